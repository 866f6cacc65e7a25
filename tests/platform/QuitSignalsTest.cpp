// SIGTERM, SIGINT and SIGHUP caught: each arrives as received() through the event loop, also one
// that came before anyone listened, and a program this process starts gets them at their default
// again, so it still ends by them.
#include "platform/QuitSignals.h"

#include "support/Waiting.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

TEST(QuitSignals, EachCaughtSignalArrivesThroughTheEventLoop)
{
    QuitSignals::catchSignals();
    // Before anything reads them: they wait.
    ASSERT_EQ(::raise(SIGHUP), 0);
    QuitSignals caught;
    QSignalSpy received(&caught, &QuitSignals::received);
    EXPECT_TRUE(received.isEmpty()) << "delivered on the next turn, not inside the constructor";
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 1; }));
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return received.size() == 3; }));
    EXPECT_EQ(received.at(0).first().toInt(), SIGHUP);
    EXPECT_EQ(received.at(1).first().toInt(), SIGTERM);
    EXPECT_EQ(received.at(2).first().toInt(), SIGINT);

    QProcess child;
    child.start(QStringLiteral("sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(child.waitForStarted());
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "ended by SIGTERM";
    EXPECT_EQ(received.size(), 3);
}
