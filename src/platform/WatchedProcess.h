#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// A process Kelo watches until it ends: one it launched, or one found running. A launched process
// is a program in a session of its own (so its whole process group can be stopped), with stdin
// /dev/null, stdout and stderr on one pipe Kelo reads, and signals as a fresh program expects
// them; it is Kelo's child, reaped with its exit status the moment it ends. A process found
// running is bound through a pidfd to the process seen, so a pid that changes hands is never
// taken for it; it has no output and is not Kelo's to reap. Letting go of a launched process whose
// output has not ended hands its pipe to a drain (/bin/cat to /dev/null in a session of its own),
// so the process neither blocks on a full pipe nor dies of SIGPIPE once Kelo is gone.
class WatchedProcess
{
public:
    virtual ~WatchedProcess() = default;

    virtual int pid() const = 0;
    // Exact, also before its end was reported.
    virtual bool runs() const = 0;
    // Reaps it once it has ended; false while it runs.
    virtual bool reap() = 0;
    // Once reaped: the exit code, or 128 + the signal; -1 when not known.
    virtual int exitStatus() const = 0;
    // ended runs once, on context's thread, when the process has ended (reaped by then when it
    // could be). Call it once.
    virtual void watchEnd(QObject *context, std::function<void()> ended) = 0;
    // Reads the output on a thread of its own: bytes as they come, then finished once when the
    // pipe closes. Nothing for a process found running. Call it once.
    virtual void readOutput(
        std::function<void(const QByteArray &bytes)> bytes, std::function<void()> finished)
        = 0;
    // Whether all of its output was read (always for a process found running).
    virtual bool outputEnded() const = 0;

    struct Launched
    {
        std::unique_ptr<WatchedProcess> process; // null when it could not be started
        int error = 0; // errno of a failed start
    };
    // program (an absolute path) with its argv (argv[0] first) in folder, with exactly the
    // environment given ("NAME=value" entries).
    static Launched launch(const QString &program, const QStringList &argv, const QString &folder,
        const QStringList &environment);
    // The process pid while it is still the one that started startTicks clock ticks after boot;
    // null when it has ended or its pid was given to another process.
    static std::unique_ptr<WatchedProcess> findRunning(int pid, quint64 startTicks);
};
