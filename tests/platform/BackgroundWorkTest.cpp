#include "platform/BackgroundWork.h"

#include "support/Waiting.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <semaphore>

using TestSupport::waitFor;

TEST(BackgroundWork, HandsTheResultBackOnTheOwnersThreadAfterTheCountWentBack)
{
    QObject owner;
    BackgroundWork work;
    std::atomic<QThread *> workedOn = nullptr;
    QThread *doneOn = nullptr;
    std::optional<int> result;
    int countInDone = -1;
    work.run(
        &owner,
        [&workedOn] {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            doneOn = QThread::currentThread();
            countInDone = work.inFlight();
            result = value;
        });
    work.run(
        &owner, [] { return 1; }, [](int) {});
    EXPECT_EQ(work.inFlight(), 2);
    EXPECT_TRUE(work.isBusy());

    ASSERT_TRUE(waitFor([&] { return !work.isBusy(); }));
    ASSERT_EQ(result, 42);
    EXPECT_NE(workedOn.load(), owner.thread());
    EXPECT_EQ(doneOn, owner.thread());
    EXPECT_LE(countInDone, 1); // its own unit was back before done ran
}

TEST(BackgroundWork, DropsTheResultOfAnOwnerGoneAndTakesItsCountBack)
{
    auto owner = std::make_unique<QObject>();
    BackgroundWork work;
    std::binary_semaphore release(0);
    std::atomic<bool> finished = false;
    bool doneRan = false;
    bool freeDoneRan = false;
    work.run(
        owner.get(),
        [&] {
            release.acquire();
            finished = true;
            return QStringLiteral("late");
        },
        [&](const QString &) { doneRan = true; });
    runInBackground(
        owner.get(), [] { return 7; }, [&](int) { freeDoneRan = true; });
    ASSERT_EQ(work.inFlight(), 1);

    owner.reset();
    EXPECT_EQ(work.inFlight(), 0);
    release.release();
    ASSERT_TRUE(
        waitFor([&] { return finished && WorkerPool::shared()->activeThreadCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(doneRan);
    EXPECT_FALSE(freeDoneRan);
    EXPECT_EQ(work.inFlight(), 0);
}

TEST(BackgroundWork, KeepsItsCountRightWhenItGoesBeforeItsWork)
{
    // A BackgroundWork member goes before the owner's children, the watchers, are deleted.
    auto owner = std::make_unique<QObject>();
    std::binary_semaphore release(0);
    {
        BackgroundWork work;
        work.run(
            owner.get(),
            [&] {
                release.acquire();
                return 1;
            },
            [](int) {});
    }
    owner.reset();
    release.release();
    EXPECT_TRUE(waitFor([] { return WorkerPool::shared()->activeThreadCount() == 0; }));
}
