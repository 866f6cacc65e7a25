// Running programs for their output within a time limit.
#include "platform/BoundedCommand.h"

#include "support/Waiting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using BoundedCommand::Command;

TEST(BoundedCommand, OutputExitCodeAndFailuresToStart)
{
    const BoundedCommand::Result echo = BoundedCommand::run(
        { QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 3") } },
        10000);
    EXPECT_TRUE(echo.finished());
    EXPECT_EQ(echo.output, "out\n") << "standard error is dropped";
    EXPECT_EQ(echo.exitCode, 3);

    // Standard input is empty: a program that reads it ends.
    EXPECT_EQ(BoundedCommand::run({ QStringLiteral("/bin/cat"), {} }, 10000).output, QByteArray());

    for (const QString &missing :
        { QStringLiteral("/nonexistent/tool"), QStringLiteral("no-such-program-kelo") }) {
        const BoundedCommand::Result result = BoundedCommand::run({ missing, {} }, 10000);
        EXPECT_FALSE(result.started) << missing.toStdString();
        EXPECT_FALSE(result.finished());
    }
}

TEST(BoundedCommand, HangingProgramsAreKilledAtTheSharedDeadline)
{
    const Command hangs { QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("echo partial; sleep 60") } };
    const Command quick { QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("echo done") } };
    const QList<BoundedCommand::Result> results
        = BoundedCommand::runAll({ hangs, quick, hangs }, 300);
    ASSERT_EQ(results.size(), 3);
    for (int i : { 0, 2 }) {
        EXPECT_TRUE(results.at(i).started);
        EXPECT_TRUE(results.at(i).timedOut);
        EXPECT_EQ(results.at(i).output, "partial\n");
    }
    EXPECT_TRUE(results.at(1).finished());
    EXPECT_EQ(results.at(1).output, "done\n");
}

TEST(BoundedCommand, CancellationKillsRunningProgramsAtOnceAndStartsNoMore)
{
    QTemporaryDir dir;
    const QString marker = dir.path() + QStringLiteral("/started");
    // Far past the test's own limit: only the cancellation can end it.
    const Command hangs { QStringLiteral("sh"),
        { QStringLiteral("-c"),
            QStringLiteral("echo partial; touch '%1'; sleep 600").arg(marker) } };
    BoundedCommand::Cancellation cancellation;
    QList<BoundedCommand::Result> results;
    std::thread running(
        [&] { results = BoundedCommand::runAll({ hangs }, 3600 * 1000, &cancellation); });
    const bool started = TestSupport::waitFor([&] { return QFile::exists(marker); });
    cancellation.cancel();
    running.join();
    ASSERT_TRUE(started);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.at(0).started);
    EXPECT_TRUE(results.at(0).cancelled);
    EXPECT_FALSE(results.at(0).timedOut);
    EXPECT_FALSE(results.at(0).finished());

    const BoundedCommand::Result late = BoundedCommand::run(
        { QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("echo done") } }, 10000,
        &cancellation);
    EXPECT_FALSE(late.started);
    EXPECT_TRUE(late.cancelled);
}
