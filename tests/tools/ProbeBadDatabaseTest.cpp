// kelo-probe on a database it cannot use: it prints what failed with the file's path and exits
// non-zero, instead of listing nothing; its log lines go to standard error; the file is left as
// it was. And its memo verbs under other writers.
#include "core/DatabaseProblem.h"
#include "support/BadDatabases.h"
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using TestSupport::finishProbe;
using TestSupport::ProbeOutput;
using TestSupport::runProbe;
using TestSupport::startProbe;

// Asks DatabaseProblem for the title of a kind, so the expected text follows the title when its
// wording changes.
QString titleOf(DatabaseProblem::Kind kind)
{
    DatabaseProblem problem;
    problem.kind = kind;
    return problem.title();
}

// Reading verbs, a writing verb and init, so that a file that cannot be used is met on each of
// these paths. The memo's content must never reach the disk.
const QList<QStringList> kDataVerbs = {
    { "memos", "list" },
    { "memos", "add", "--content", "never stored" },
    { "todos", "list", "--filter", "all" },
    { "flowchart", "list" },
    { "init" },
};

// Checks one failed run: a non-zero exit, and an error with both the problem's title and the
// file's path. ASSERT_TRUE leaves just this function, so a caller's loop goes on with its next
// verb. The "opened" field is optional, but if present it must be false.
void expectTheProblem(
    const ProbeOutput &run, const QString &path, const QString &title, const QStringList &verb)
{
    const std::string where = verb.join(u' ').toStdString();
    EXPECT_NE(run.exitCode, 0) << where;
    // Standard output is JSON alone, with the error naming the file.
    const nlohmann::json json = run.json();
    ASSERT_TRUE(json.contains("error")) << where << ": " << run.out.toStdString();
    const QString error = QString::fromStdString(json["error"].get<std::string>());
    EXPECT_TRUE(error.contains(title)) << where << ": " << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << where << ": " << error.toStdString();
    if (json.contains("opened")) {
        EXPECT_FALSE(json["opened"].get<bool>()) << where;
    }
}

TEST(ProbeBadDatabase, SaysWhatIsWrongWithTheFileAndLeavesIt)
{
    struct Case
    {
        BadDatabases::Kind kind;
        DatabaseProblem::Kind problem;
        // Starts with a slash, as it is appended directly to the home folder's path.
        QString path; // what the message names, under the home folder
    };
    const QList<Case> cases = {
        { BadDatabases::Kind::notADatabase, DatabaseProblem::Kind::damaged, "/Kelo/kelo.sqlite" },
        { BadDatabases::Kind::truncated, DatabaseProblem::Kind::damaged, "/Kelo/kelo.sqlite" },
        { BadDatabases::Kind::folder, DatabaseProblem::Kind::unreadable, "/Kelo/kelo.sqlite" },
        { BadDatabases::Kind::dataFolderIsAFile, DatabaseProblem::Kind::unreadable,
            "/Kelo/kelo.sqlite" },
    };
    for (const Case &c : cases) {
        QTemporaryDir home;
        BadDatabases::make(c.kind, home.path());
        // In this case "Kelo" is itself a file, so there is no database below it to compare and
        // the snapshot is taken of that file. The message must still name the database path.
        const QString bad = c.kind == BadDatabases::Kind::dataFolderIsAFile
            ? home.path() + QStringLiteral("/Kelo")
            : BadDatabases::databasePath(home.path());
        // Taken once, before the first verb, and compared after the last, so a change left by any
        // of the five fails the case.
        const QByteArray before = BadDatabases::snapshot(bad);
        for (const QStringList &verb : kDataVerbs) {
            const ProbeOutput run = runProbe(home.path(), verb);
            expectTheProblem(run, home.path() + c.path, titleOf(c.problem), verb);
        }
        EXPECT_EQ(BadDatabases::snapshot(bad), before) << int(c.kind);
        // Nothing was made beside it either.
        EXPECT_FALSE(QFileInfo::exists(BadDatabases::databasePath(home.path()) + "-wal"));
    }
}

TEST(ProbeBadDatabase, WaitsOneBusyTimeoutForALockedFileThenSaysSo)
{
    QTemporaryDir home;
    BadDatabases::LockHolder lock(home.path());
    // Without the lock the probe would simply succeed and the checks below would mean nothing, so
    // the test stops here.
    ASSERT_TRUE(lock.isHolding());
    const QString path = BadDatabases::databasePath(home.path());
    const QByteArray before = BadDatabases::snapshot(path);

    const ProbeOutput run = runProbe(home.path(), { "memos", "list" });
    expectTheProblem(run, path, titleOf(DatabaseProblem::Kind::busy), { "memos", "list" });
    // One busy timeout of 3 s in all, not one per set-up statement: one wait, then one line; no
    // set-up statement waited on its own after the first.
    const QString log = QString::fromUtf8(run.err);
    EXPECT_EQ(log.count(QStringLiteral("❌ ")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("SQL 执行错误"))) << log.toStdString();
    EXPECT_EQ(BadDatabases::snapshot(path), before);

    // The same verb on the same file now succeeds and finds its one memo, which ties the failure
    // above to the lock alone.
    lock.release();
    const ProbeOutput after = runProbe(home.path(), { "memos", "list" });
    EXPECT_EQ(after.exitCode, 0) << after.out.toStdString() << after.err.toStdString();
    EXPECT_EQ(after.json()["count"], 1);
}

TEST(ProbeMemos, DeleteReportsTheMemoItDeleted)
{
    QTemporaryDir home;
    // The ids are kept in the order the memos were added; deletion follows the same order, and
    // every reply must name the id it was given.
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        const ProbeOutput added = runProbe(
            home.path(), { "memos", "add", "--content", QStringLiteral("memo %1").arg(i) });
        ASSERT_EQ(added.exitCode, 0) << added.out.toStdString();
        ids.append(QString::fromStdString(added.json()["memo"]["id"].get<std::string>()));
    }
    for (const QString &id : ids) {
        const ProbeOutput deleted = runProbe(home.path(), { "memos", "delete", id });
        ASSERT_EQ(deleted.exitCode, 0) << deleted.out.toStdString();
        EXPECT_EQ(QString::fromStdString(deleted.json()["id"].get<std::string>()), id);
    }
    // Guards against a delete that reports the right id but leaves the row.
    EXPECT_EQ(runProbe(home.path(), { "memos", "list" }).json()["count"], 0);
}

TEST(ProbeMemos, AddReportsItsOwnMemoWhileOthersWrite)
{
    QTemporaryDir home;
    // Creates the database first, so the writers below compete over adding memos and not over
    // creating the file.
    ASSERT_EQ(runProbe(home.path(), { "init" }).exitCode, 0);
    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<QProcess>> probes;
    // All eight are started before the first is waited for, so their writes can overlap.
    for (int i = 0; i < kWriters; ++i) {
        probes.push_back(startProbe(
            home.path(), { "memos", "add", "--content", QStringLiteral("writer %1").arg(i) }));
    }
    // Probe i was given "writer i", so its reply must carry that text whatever order the processes
    // finished in. An add that looked up the newest memo after storing its own could print another
    // writer's here.
    for (int i = 0; i < kWriters; ++i) {
        const ProbeOutput run = finishProbe(*probes[size_t(i)]);
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.json()["memo"]["content"], QStringLiteral("writer %1").arg(i).toStdString());
    }
    // Eight successful replies must also mean eight stored memos: none lost, none doubled.
    EXPECT_EQ(runProbe(home.path(), { "memos", "list" }).json()["count"], kWriters);
}

} // namespace
