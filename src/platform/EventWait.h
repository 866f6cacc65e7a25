#pragma once

#include <functional>

// Waiting on the calling thread's event loop without spinning: the thread sleeps until the next
// event (a timer, a result a worker hands back through a queued signal, a process's output) and
// looks at the condition only when it has handled what arrived. For drivers of the program that
// have no event loop of their own, such as kelo-probe's verbs and the benchmarks: their processor
// figures are then the work's own, not the wait's.
namespace EventWait {

// Runs the event loop until done() holds or timeoutMs have passed; says whether done() holds.
// done() must become true through something that arrives as an event on this thread: a value a
// worker writes without one is only seen at the next event, at the latest at the time-out. done()
// is called as the loop is about to sleep, so it must not run an event loop itself (no wait inside
// it: a predicate that has to wait for an answer keeps the answer and asks again on the next call).
bool until(const std::function<bool()> &done, int timeoutMs = 60000);

// Runs the event loop for ms milliseconds (0: what is pending now).
void during(int ms);

} // namespace EventWait
