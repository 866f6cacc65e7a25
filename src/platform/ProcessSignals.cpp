/*
 * Reads processes from /proc and ends them, singly or as a group. A single stop passes through
 * three steps in order: mayStop() reads the process and decides, openPidfd() ties the pid to the
 * start time read there, and only then are SIGTERM and, after the grace time, SIGKILL sent through
 * that descriptor. A group stop has the same two-signal course but addresses the group by number
 * and scans /proc to learn whether it has emptied. Apart from the SIGXFSZ handler, nothing is kept
 * between calls.
 */
#include "platform/ProcessSignals.h"

#include <QFile>
#include <QProcess>

#include <array>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ProcessSignals {
namespace {

// A file that cannot be opened, as when its process has just ended, gives empty bytes. The callers
// then find no ")" or "Uid:" in them and take the process as gone.
QByteArray readProcFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void onFileSizeLimit(int)
{
    // Nothing: the write that crossed the limit returns EFBIG.
}

// A failure leaves its reason in errno, which terminate() compares with ESRCH.
bool sendThroughPidfd(int pidfd, int signal)
{
    return syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0) == 0;
}

// Waits for a group to empty, polling as a group has no descriptor to wait on.
bool waitForGroupEnd(pid_t pgid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Members are looked for before the deadline is checked, so even a zero timeout gets one look.
    while (groupHasMembers(pgid)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::usleep(20'000);
    }
    return true;
}

} // namespace

bool groupHasMembers(pid_t pgid)
{
    // Signal 0 delivers nothing and only asks whether the group exists. Any error but ESRCH, such
    // as EPERM, still means it has members. Zombies count for kill() too, so a yes here must be
    // checked against /proc below.
    if (pgid <= 1 || (::kill(-pgid, 0) != 0 && errno == ESRCH))
        return false;
    DIR *processes = opendir("/proc");
    // Without /proc the members' states are unknown. Answering true makes waitForGroupEnd() run
    // out its time rather than report an end nobody saw.
    if (!processes)
        return true;
    bool found = false;
    while (!found) {
        const dirent *process = readdir(processes);
        if (!process)
            break;
        bool isPid = false;
        QByteArray(process->d_name).toInt(&isPid);
        if (!isPid)
            continue;
        const QByteArray stat
            = readProcFile(QStringLiteral("/proc/%1/stat").arg(QLatin1String(process->d_name)));
        // The name may itself hold ")" and spaces, so only the last ")" surely ends it.
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        // After the name: state (field 3), ppid, pgrp (field 5).
        const QList<QByteArray> fields = stat.mid(close + 2, 64).split(' ');
        // For "7 (sh) S 1 40 ..." the fields are "S", "1", "40", so index 2 is the group. One
        // living member is enough to end the scan.
        found = fields.size() > 2 && fields[0] != "Z" && fields[0] != "X"
            && fields[2].toLongLong() == pgid;
    }
    closedir(processes);
    return found;
}

std::optional<ProcessInfo> read(int pid, const QString &procRoot)
{
    if (pid <= 0)
        return std::nullopt;
    const QString folder = procRoot + QLatin1Char('/') + QString::number(pid);
    const QByteArray stat = readProcFile(folder + QStringLiteral("/stat"));
    // First "(" and last ")" enclose the name whatever it holds: "9 (a (b)) S" gives positions 2
    // and 8, and so the name "a (b)".
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    if (open < 0 || close < open)
        return std::nullopt;
    ProcessInfo info;
    info.pid = pid;
    info.command = QString::fromUtf8(stat.mid(open + 1, close - open - 1));
    // After the name: state (field 3) ... starttime (field 22).
    const QList<QByteArray> fields = stat.mid(close + 2).simplified().split(' ');
    // Field n stands at index n - 3, as the list begins with field 3. The start time, field 22, is
    // index 19 and needs at least 20 entries.
    if (fields.size() < 20)
        return std::nullopt;
    info.zombie = fields[0] == "Z" || fields[0] == "X";
    bool ok = false;
    info.startTime = fields[19].toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    const QByteArray status = readProcFile(folder + QStringLiteral("/status"));
    // The leading newline ties the match to the start of a line. The 5 added below skips "\nUid:".
    const qsizetype uidLine = status.indexOf("\nUid:");
    if (uidLine < 0)
        return std::nullopt;
    // The line lists the real, effective, saved and filesystem uids, parted by tabs that
    // simplified() turns into single spaces. The first is the real one.
    const QList<QByteArray> uids
        = status.mid(uidLine + 5, status.indexOf('\n', uidLine + 1) - uidLine - 5)
              .simplified()
              .split(' ');
    info.realUid = uid_t(uids.value(0).toUInt(&ok));
    if (!ok)
        return std::nullopt;
    return info;
}

QString bootId()
{
    return QString::fromLatin1(readProcFile(QStringLiteral("/proc/sys/kernel/random/boot_id")))
        .trimmed();
}

bool isAlive(int pid)
{
    const std::optional<ProcessInfo> info = read(pid);
    return info && !info->zombie;
}

QString userName(uid_t uid)
{
    // Reentrant: asked off the main thread too.
    passwd entry {};
    passwd *found = nullptr;
    std::array<char, 4096> buffer {};
    // An unknown uid is no error: the call returns 0 and leaves found null, so both are checked.
    // An entry too long for the buffer also falls back to the number.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(uid);
    return QString::fromLocal8Bit(found->pw_name);
}

Permission mayStop(int pid)
{
    if (pid <= 1)
        return { Refusal::ReservedPid, std::nullopt };
    // Checked before the user, since this process would pass that test and be allowed to stop
    // itself.
    if (pid == int(getpid()))
        return { Refusal::OwnProcess, read(pid) };
    const std::optional<ProcessInfo> info = read(pid);
    if (!info || info->zombie)
        return { Refusal::NoProcess, info };
    if (info->realUid != getuid())
        return { Refusal::OtherUser, info };
    return { Refusal::None, info };
}

int openPidfd(int pid, std::optional<quint64> startTime)
{
    if (pid <= 0)
        return -1;
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return -1;
    if (startTime) {
        // Read after the pidfd exists: the pid cannot change hands while it is open.
        const std::optional<ProcessInfo> now = read(pid);
        // If the pid was first seen with start time 9000 and now shows 12000, the descriptor
        // belongs to a newcomer and is given up.
        if (!now || now->startTime != *startTime) {
            ::close(pidfd);
            return -1;
        }
    }
    return pidfd;
}

bool waitForEnd(int pidfd, std::chrono::milliseconds timeout)
{
    // A pidfd turns readable when its process exits, so poll() can wait for a process that is not
    // a child.
    pollfd entry { pidfd, POLLIN, 0 };
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, int(timeout.count()));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

StopOutcome terminate(int pid, std::chrono::milliseconds grace)
{
    const Permission permission = mayStop(pid);
    StopOutcome outcome;
    outcome.process = permission.process;
    // Having nothing left to stop is a success for the caller, not a refusal.
    if (permission.refusal == Refusal::NoProcess) {
        outcome.ended = true;
        return outcome;
    }
    if (!permission.allowed()) {
        outcome.refusal = permission.refusal;
        return outcome;
    }
    // The process is set here: mayStop() returns Refusal::None only after it has read one.
    const int pidfd = openPidfd(pid, permission.process->startTime);
    if (pidfd < 0) { // ended (or replaced) since it was read
        outcome.ended = true;
        return outcome;
    }
    // Only ESRCH proves the end. After any other failure the wait and SIGKILL still follow.
    if (!sendThroughPidfd(pidfd, SIGTERM) && errno == ESRCH) {
        ::close(pidfd);
        outcome.ended = true;
        return outcome;
    }
    outcome.ended = waitForEnd(pidfd, grace);
    if (!outcome.ended) {
        // SIGKILL takes effect asynchronously, so the end is waited for once more before it is
        // reported.
        outcome.killed = sendThroughPidfd(pidfd, SIGKILL);
        outcome.ended = waitForEnd(pidfd, grace);
    }
    ::close(pidfd);
    return outcome;
}

StopOutcome terminateGroup(pid_t pgid, std::chrono::milliseconds grace)
{
    StopOutcome outcome;
    // kill() with -1 would reach every process this user may signal, and with 0 this process's own
    // group.
    if (pgid <= 1) {
        outcome.refusal = Refusal::ReservedPid;
        return outcome;
    }
    if (pgid == getpgrp()) {
        outcome.refusal = Refusal::OwnProcess;
        return outcome;
    }
    if (::kill(-pgid, SIGTERM) != 0 && errno == ESRCH) {
        outcome.ended = true;
        return outcome;
    }
    outcome.ended = waitForGroupEnd(pgid, grace);
    if (!outcome.ended) {
        outcome.killed = ::kill(-pgid, SIGKILL) == 0;
        outcome.ended = waitForGroupEnd(pgid, grace);
    }
    return outcome;
}

void startInOwnGroup(QProcess &process)
{
    // The modifier runs in the child before exec, where only async-signal-safe calls such as
    // setpgid() are allowed. Both zeros mean the calling process, making it leader of a group
    // numbered as its pid.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void killGroup(pid_t pgid)
{
    if (pgid > 1 && pgid != ::getpgrp())
        ::kill(-pgid, SIGKILL);
}

void surviveFileSizeLimit()
{
    struct sigaction action
    {
    };
    action.sa_handler = onFileSizeLimit;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace ProcessSignals
