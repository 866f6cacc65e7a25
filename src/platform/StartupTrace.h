#pragma once

#include <functional>

class QObject;

// For the start-up benchmark: with KELO_STARTUP_TRACE=1 in the environment, a window writes the
// line "first-paint" to standard output once its first frame is painted, and on a line "close"
// from standard input writes "closing" and closes itself. Without the variable nothing happens,
// so the program and a bare Qt window can be timed the same way from outside.
namespace StartupTrace {

bool isEnabled();
// With the trace on, writes line to standard output (what a driver waits for).
void say(const char *line);
// Watches window (a top-level widget) for its first paint; close closes it.
void watch(QObject *window, std::function<void()> close);
// With KELO_STARTUP_MARKS=1, writes "mark <milliseconds of CLOCK_MONOTONIC> <what> (cpu <ms>)" to
// standard error, so the steps of the start can be laid out on one time line with the process's
// launch; cpu is the processor time the calling thread has used so far.
void mark(const char *what);

} // namespace StartupTrace
