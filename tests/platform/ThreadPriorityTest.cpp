// Background threads lowered for the interface's sake: the thread itself, never the others.
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

int niceOfThisThread()
{
    return getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

} // namespace

TEST(ThreadPriority, LowersTheCallingThreadAlone)
{
    const int mainBefore = niceOfThisThread();
    int lowered = 0;
    std::thread worker([&] {
        ThreadPriority::lowerCurrentThread();
        lowered = niceOfThisThread();
    });
    worker.join();
    EXPECT_EQ(lowered, std::max(mainBefore, 10));
    EXPECT_EQ(niceOfThisThread(), mainBefore);
}
