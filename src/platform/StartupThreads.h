#pragma once

#include <functional>
#include <thread>

// The threads a program starts before its application object exists, to do slow work while the
// application connects to the display (open the database, read the font configuration, read the
// saved icons).
//
// Qt takes the first thread that touches it (makes any QObject, a QFile, asks for
// QThread::currentThread()) for its main thread, and only the event loop of that thread receives
// the window's input. A worker that touched Qt before the thread running main() did made a window
// that painted its first frame and then took no click or key. So the one StartupThreads is made
// first thing in main(), on the thread that runs main(): it claims Qt's main thread for it, and
// only then can any thread be started (start() is its member).
//
// The work itself makes no Qt object either (no QFile, no QDataStream, no QObject of any kind):
// plain value classes (QString, QByteArray, QDir, QFileInfo, QImage) and the C libraries only.
// Then no start, whatever the order its threads run in, depends on the claim alone.
class StartupThreads final
{
public:
    // Claims Qt's main thread for the calling thread, which must be the process's first thread
    // (the one that runs main()); a programming error otherwise.
    StartupThreads();

    StartupThreads(const StartupThreads &) = delete;
    StartupThreads &operator=(const StartupThreads &) = delete;

    // Runs work on a thread of its own; the caller joins it (a std::jthread joins when dropped).
    [[nodiscard]] std::jthread start(std::function<void()> work) const;

    // Whether Qt's main thread, the one whose event loop gets the window's input, is the calling
    // thread and the process's first thread. Meaningful once the application object exists.
    static bool qtMainThreadIsProcessMainThread();
};
