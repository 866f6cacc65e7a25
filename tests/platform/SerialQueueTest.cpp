/*
 * Checks that a queue runs its items one at a time and in the order given, with isCurrent() true
 * inside an item and false outside, and that a nested sync() ends the process.
 */
#include "platform/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(SerialQueue, RunsItemsInOrderOnItsOwnThread)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    std::vector<int> order;
    for (int i = 0; i < 100; ++i)
        queue.async([&order, i] { order.push_back(i); });
    // sync() waits for its own item, which runs after the hundred queued before it, so order is
    // complete and can be read here without a lock.
    const bool onQueue = queue.sync([&] { return queue.isCurrent(); });
    EXPECT_TRUE(onQueue);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[size_t(i)], i);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, SyncFromManyThreadsNeverOverlaps)
{
    SerialQueue queue(QStringLiteral("test.queue"));
    std::atomic<int> inside = 0;
    std::atomic<int> maxInside = 0;
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                queue.sync([&] {
                    const int now = ++inside;
                    maxInside = std::max(maxInside.load(), now);
                    // A plain int is enough: 8 threads times 200 calls add up to 1600 when no two
                    // items overlap.
                    ++total;
                    --inside;
                });
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(total, 1600);
    EXPECT_EQ(maxInside.load(), 1);
}

TEST(SerialQueueDeathTest, SyncFromInsideTheQueueAborts)
{
    // This style runs the child as a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SerialQueue queue(QStringLiteral("test.queue"));
            queue.sync([&] { queue.sync([] {}); });
        },
        "sync\\(\\) called from inside the queue");
}
