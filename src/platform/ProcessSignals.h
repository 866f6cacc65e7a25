#pragma once

#include <QString>

#include <chrono>
#include <optional>

#include <sys/types.h>

class QProcess;

// Signals to other processes, only where they are allowed and only to the process that was looked
// at: a pid is bound through a pidfd to the process first seen (its start time), so a pid that is
// reused meanwhile is never hit. A zombie counts as ended.
namespace ProcessSignals {

struct ProcessInfo
{
    int pid = 0;
    uid_t realUid = 0;
    quint64 startTime = 0; // clock ticks since boot, field 22 of /proc/<pid>/stat
    QString command; // the kernel's short name (comm)
    bool zombie = false;
};

// What /proc says of a pid; none when no such process exists.
std::optional<ProcessInfo> read(int pid, const QString &procRoot = QStringLiteral("/proc"));

// The kernel's id of the current boot (start times count from it); empty when unreadable.
QString bootId();

// Exists and has not ended (a zombie has ended).
bool isAlive(int pid);

// The login name of a uid, else the number as text.
QString userName(uid_t uid);

enum class Refusal {
    None,
    NoProcess, // nothing lives under that pid
    ReservedPid, // pid 0, 1 or below
    OwnProcess, // Kelo itself
    OtherUser, // its real uid is not Kelo's user
};

struct Permission
{
    Refusal refusal = Refusal::None;
    std::optional<ProcessInfo> process;
    bool allowed() const { return refusal == Refusal::None; }
};

// Whether Kelo may signal pid: never pid <= 1, its own pid or another user's process.
Permission mayStop(int pid);

struct StopOutcome
{
    Refusal refusal = Refusal::None;
    bool ended = false; // the process (or the whole group) is gone
    bool killed = false; // SIGKILL had to be sent
    std::optional<ProcessInfo> process;
};

// SIGTERM, then SIGKILL when the process still runs after grace, through a pidfd bound to the
// process as seen now. Blocks for up to about twice grace: run it off the main thread.
StopOutcome terminate(int pid, std::chrono::milliseconds grace);

// Whether a process group has a member that has not ended (a zombie has ended, also one its
// parent never reaps). Reads every process's stat: run it off the main thread.
bool groupHasMembers(pid_t pgid);

// The same for a process group that Kelo made (kill(-pgid, …)); refused for groups <= 1 and
// Kelo's own group.
StopOutcome terminateGroup(pid_t pgid, std::chrono::milliseconds grace);

// A pidfd of a process, or -1; the caller closes it. With startTime set, -1 when the pid now
// belongs to another process.
int openPidfd(int pid, std::optional<quint64> startTime = std::nullopt);

// Makes the child that process starts the leader of a process group of its own, whose id is then
// the child's pid: killGroup reaches the helpers it starts too. Call before start().
void startInOwnGroup(QProcess &process);

// SIGKILL to every member of a group made by startInOwnGroup; nothing for groups <= 1 or Kelo's
// own group.
void killGroup(pid_t pgid);

// Waits until the process of pidfd ends, at most timeout; true when it has ended.
bool waitForEnd(int pidfd, std::chrono::milliseconds timeout);

// A write past the file-size limit (ulimit -f, RLIMIT_FSIZE) then fails with EFBIG, which the
// writer reports and cleans up after, instead of ending the process with SIGXFSZ. The signal is
// caught by a handler that does nothing rather than ignored, so that every program this process
// starts gets it at its default again. Call first thing in main().
void surviveFileSizeLimit();

} // namespace ProcessSignals
