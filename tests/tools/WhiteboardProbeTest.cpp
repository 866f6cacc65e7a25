// kelo-probe's boards beside another process: boards made at the same time by several processes
// (new ones and the sample board) all stay in the index.
#include "support/ProbeProcess.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

TEST(WhiteboardProbe, BoardsMadeByProcessesAtOnceAllStayInTheIndex)
{
    QTemporaryDir home;
    ASSERT_EQ(TestSupport::runProbe(home.path(), { "whiteboard", "list" }).exitCode, 0);
    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<QProcess>> probes;
    for (int i = 0; i < kWriters; ++i) {
        // A few make the sample board, which is written by a way of its own.
        const QStringList args = i % 3 == 0
            ? QStringList { "whiteboard", "demo" }
            : QStringList { "whiteboard", "create", "--name", QStringLiteral("board %1").arg(i) };
        probes.push_back(TestSupport::startProbe(home.path(), args));
    }
    for (auto &probe : probes) {
        const TestSupport::ProbeOutput run = TestSupport::finishProbe(*probe);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }
    const TestSupport::ProbeOutput listed
        = TestSupport::runProbe(home.path(), { "whiteboard", "list" });
    const nlohmann::json json = listed.json();
    ASSERT_EQ(json["count"], kWriters) << listed.out.toStdString();
    QSet<QString> ids;
    for (const nlohmann::json &entry : json["projects"])
        ids.insert(QString::fromStdString(entry["id"].get<std::string>()));
    EXPECT_EQ(ids.size(), kWriters);
}

} // namespace
