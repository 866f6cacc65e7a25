#include "platform/EventWait.h"

#include <QObject>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

// A wait sleeps until something arrives: the condition is looked at a few times whatever the
// wait's length, never once every few milliseconds. The bounds on the looks leave room for the
// odd stray event; a wait that woke every 5 ms would look a hundred times in these waits.
namespace {

constexpr int kFewLooks = 10;

} // namespace

TEST(EventWait, WakesForAResultAWorkerHandsBackAndLooksOnlyThen)
{
    QObject receiver;
    bool arrived = false;
    // The worker is held until a timer of the waiting thread lets it go, so the wait spans a
    // stretch in which nothing arrives: a poller would look many times in it.
    QSemaphore gate;
    std::thread worker([&receiver, &arrived, &gate] {
        gate.acquire();
        QMetaObject::invokeMethod(
            &receiver, [&arrived] { arrived = true; }, Qt::QueuedConnection);
    });
    QTimer::singleShot(300, &receiver, [&gate] { gate.release(); });
    int looks = 0;
    const bool held = EventWait::until(
        [&] {
            ++looks;
            return arrived;
        },
        60000);
    worker.join();
    EXPECT_TRUE(held);
    EXPECT_LE(looks, kFewLooks);
}

TEST(EventWait, WakesForATimer)
{
    QObject context;
    bool fired = false;
    QTimer::singleShot(300, &context, [&fired] { fired = true; });
    int looks = 0;
    EXPECT_TRUE(EventWait::until(
        [&] {
            ++looks;
            return fired;
        },
        60000));
    EXPECT_LE(looks, kFewLooks);
}

TEST(EventWait, GivesUpAtTheTimeOutWithoutPolling)
{
    // A timer due before the time-out has fired when the wait gives up, one due long after has
    // not.
    QObject context;
    bool before = false;
    bool after = false;
    QTimer::singleShot(400, Qt::PreciseTimer, &context, [&before] { before = true; });
    QTimer::singleShot(60000, &context, [&after] { after = true; });
    int looks = 0;
    EXPECT_FALSE(EventWait::until(
        [&] {
            ++looks;
            return false;
        },
        500));
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_LE(looks, kFewLooks);
}

TEST(EventWait, AConditionThatHoldsReturnsAtOnceAndDuringRunsTheLoopForItsTime)
{
    int looks = 0;
    EXPECT_TRUE(EventWait::until(
        [&] {
            ++looks;
            return true;
        },
        0));
    EXPECT_EQ(looks, 1);

    QObject context;
    bool early = false;
    bool late = false;
    QTimer::singleShot(300, Qt::PreciseTimer, &context, [&early] { early = true; });
    QTimer::singleShot(60000, &context, [&late] { late = true; });
    EventWait::during(400);
    EXPECT_TRUE(early);
    EXPECT_FALSE(late);
}

TEST(EventWait, DeletesWhatWasHandedToDeleteLater)
{
    auto *left = new QObject;
    bool deleted = false;
    QObject::connect(left, &QObject::destroyed, left, [&deleted] { deleted = true; });
    left->deleteLater();
    EXPECT_TRUE(EventWait::until([&deleted] { return deleted; }, 60000));
}
