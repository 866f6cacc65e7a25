#pragma once

class QThreadPool;

// The threads the program's own work runs on off the main thread (BackgroundWork, the memos'
// read, big lists let go of), instead of Qt's global pool: Qt 6.4 paints large fills (a window's
// background, a card, a scroll bar) in slices on the global pool and waits for them on the
// painting thread, so long work queued there held up every frame, the first one by seconds.
// Like the global pool it is drained when the application object goes.
namespace WorkerPool {

QThreadPool *shared();

} // namespace WorkerPool
