// A start whose thread touches Qt at once, before the application object exists, and lives on
// until it does: the worst order a start's threads can run in. The program says which thread Qt
// took for its main thread (StartupThreadsTest runs it).
#include "platform/StartupThreads.h"

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <cstdio>

int main(int argc, char *argv[])
{
    const StartupThreads threads;
    std::atomic<bool> touched = false;
    std::atomic<bool> applicationMade = false;
    std::jthread worker = threads.start([&] {
        const QObject early; // the first use of Qt on this thread
        touched = true;
        touched.notify_all();
        applicationMade.wait(false);
    });
    touched.wait(false);
    const QCoreApplication application(argc, argv);
    const bool onMain = StartupThreads::qtMainThreadIsProcessMainThread();
    applicationMade = true;
    applicationMade.notify_all();
    worker.join();
    std::puts(onMain ? "main" : "worker");
    return onMain ? 0 : 1;
}
