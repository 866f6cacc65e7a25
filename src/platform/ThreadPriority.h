#pragma once

// The scheduling priority of the program's own threads.
namespace ThreadPriority {

// Lowers the calling thread to background priority (nice 10) so that work on it yields to the
// interface thread; later calls on the same thread do nothing. A thread that may not be lowered
// keeps its priority.
void lowerCurrentThread();

} // namespace ThreadPriority
