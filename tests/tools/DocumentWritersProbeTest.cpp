// Flowcharts, mind maps and UI designs written by several kelo-probe processes at once: each adds
// a node or an element to the same document, and every one of them stays in it.
#include "support/ProbeProcess.h"

#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Checks that simultaneous writers to one stored document do not lose each other's additions. For
// each kind of document it makes one, counts its items, starts several probes that each add an
// item, waits for them all and counts again. Mind maps are trees and are counted recursively, the
// root included, while the other two kinds have flat lists.
size_t mindMapNodes(const nlohmann::json &node)
{
    size_t count = 1;
    for (const nlohmann::json &child : node["children"])
        count += mindMapNodes(child);
    return count;
}

TEST(DocumentWritersProbe, ItemsAddedByProcessesAtOnceAllStayInTheDocument)
{
    const struct
    {
        const char *verb;
        QStringList add; // after the document's id
    } cases[] = {
        { "flowchart", { "--shape", "process" } },
        { "mindmap", { "--title", QStringLiteral("分支") } },
        { "uidesign", { "--type", "rectangle", "--x", "40", "--y", "60" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.verb);
        const QString verb = QString::fromLatin1(c.verb);
        // A new home for each case keeps one kind's documents away from the next.
        QTemporaryDir home;
        QString id;
        // A design is created under its own title; the other two are seeded, and the first one
        // listed is used.
        if (verb == QLatin1String("uidesign")) {
            id = QString::fromStdString(TestSupport::probeJson(
                home.path(), { verb, "create", "--title", QStringLiteral("同一份设计") })["id"]);
        } else {
            ASSERT_EQ(TestSupport::runProbe(home.path(), { verb, "seed" }).exitCode, 0);
            id = QString::fromStdString(
                TestSupport::probeJson(home.path(), { verb, "list" })["documents"][0]["id"]);
        }
        // Each call starts a new probe, so it counts what was stored. All branches must return
        // size_t, or the lambda's return type could not be deduced.
        const auto items = [&] {
            const nlohmann::json shown = TestSupport::probeJson(home.path(), { verb, "show", id });
            if (verb == QLatin1String("flowchart"))
                return shown["nodes"].size();
            if (verb == QLatin1String("mindmap"))
                return mindMapNodes(shown["rootNode"]);
            return shown["elements"].size();
        };
        const size_t before = items();
        const QString add = verb == QLatin1String("flowchart") ? QStringLiteral("add-node")
            : verb == QLatin1String("mindmap")                 ? QStringLiteral("add-child")
                                                               : QStringLiteral("add");

        constexpr size_t kWriters = 8;
        std::vector<std::unique_ptr<QProcess>> probes;
        // All writers are started before any is waited for; finishing each one inside this loop
        // would run them in turn and test nothing about overlap.
        for (size_t i = 0; i < kWriters; ++i)
            probes.push_back(
                TestSupport::startProbe(home.path(), QStringList { verb, add, id } + c.add));
        for (auto &probe : probes) {
            const TestSupport::ProbeOutput run = TestSupport::finishProbe(*probe);
            EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        }
        // If one process wrote back a stale copy, the total would fall short: from 3 items, 11 are
        // expected, and one lost addition gives 10.
        EXPECT_EQ(items(), before + kWriters);
    }
}

} // namespace
