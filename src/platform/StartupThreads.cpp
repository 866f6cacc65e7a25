#include "platform/StartupThreads.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The process's first thread has the process's id as its thread id.
bool isProcessMainThread()
{
    return gettid() == getpid();
}

} // namespace

StartupThreads::StartupThreads()
{
    if (!isProcessMainThread()) {
        std::fputs("StartupThreads made off the thread that runs main()\n", stderr);
        std::abort();
    }
    // The first call of any thread into Qt's thread data makes that thread Qt's main thread; no
    // other thread of this program exists yet.
    QThread::currentThread();
}

std::jthread StartupThreads::start(std::function<void()> work) const
{
    return std::jthread(std::move(work));
}

bool StartupThreads::qtMainThreadIsProcessMainThread()
{
    // Qt's main thread is not public before Qt 6.8; the application's event dispatcher is the one
    // of Qt's main thread, and that thread has one only once the application object made it there.
    const QAbstractEventDispatcher *mainThreadDispatcher = QCoreApplication::eventDispatcher();
    return isProcessMainThread() && mainThreadDispatcher
        && mainThreadDispatcher == QThread::currentThread()->eventDispatcher();
}
