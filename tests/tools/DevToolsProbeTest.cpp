// kelo-probe's developer tools run as a person would from a shell: hashing what is not a regular
// file (a FIFO nobody writes to, a device without end) answers at once with the reason.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DevToolsProbe, HashFileRefusesWhatIsNotARegularFile)
{
    QTemporaryDir home;
    const QString fifo = home.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        const TestSupport::ProbeOutput probe = TestSupport::runProbe(
            home.path(), { QStringLiteral("devtools"), QStringLiteral("hash-file"), path });
        ASSERT_EQ(probe.exitCode, 0) << path.toStdString() << probe.err.toStdString();
        const nlohmann::json answer = nlohmann::json::parse(probe.out.toStdString(), nullptr, false);
        EXPECT_EQ(answer["error"], std::string("只能计算普通文件的哈希")) << path.toStdString();
    }
}
