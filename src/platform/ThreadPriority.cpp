#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadPriority {

namespace {

constexpr int kBackgroundNice = 10;

} // namespace

void lowerCurrentThread()
{
    // On Linux a nice value belongs to one thread, named by its thread id.
    static thread_local const bool lowered
        = setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), kBackgroundNice) == 0;
    (void)lowered;
}

} // namespace ThreadPriority
