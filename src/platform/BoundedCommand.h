#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Running a program for its standard output within a time limit, from any thread: standard input
// is /dev/null, standard error is dropped, and a program still running at the limit is killed
// with everything it started (it runs in a process group of its own). No shell is involved.
namespace BoundedCommand {

// Ends commands early from another thread, as their owner goes: cancel() kills every program
// running under it with its group at once, and the ones not started yet are not started.
class Cancellation final
{
public:
    Cancellation();
    ~Cancellation();
    Cancellation(const Cancellation &) = delete;
    Cancellation &operator=(const Cancellation &) = delete;

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // Readable once cancelled, for poll().
    int descriptor() const { return m_descriptor; }

private:
    std::atomic<bool> m_cancelled = false;
    int m_descriptor = -1;
};

struct Command
{
    QString program; // an absolute path, or a name looked up in PATH
    QStringList arguments;
};

struct Result
{
    bool started = false;
    bool timedOut = false;
    bool cancelled = false; // killed (or never started) because its cancellation came
    int exitCode = -1; // -1 unless it exited by itself
    QByteArray output;

    // It ran to its end within the limit (whatever its exit code).
    bool finished() const { return started && !timedOut && !cancelled; }
};

Result run(const Command &command, int timeoutMs, const Cancellation *cancellation = nullptr);
// All at once, each on a thread of its own, under one deadline: the whole set takes no longer
// than the limit, however many of them hang, and ends as soon as the cancellation comes.
QList<Result> runAll(
    const QList<Command> &commands, int timeoutMs, const Cancellation *cancellation = nullptr);

} // namespace BoundedCommand
