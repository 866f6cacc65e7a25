#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The machine's processes as the kernel lists them in /proc (not the ps program): the running
// system's, or the files of a folder laid out as /proc (fixtures). Any thread.
class ProcessTable
{
public:
    struct Process
    {
        int pid = 0;
        int ppid = 0;
        QString name; // the kernel's short name (cut to 15 characters)
        quint64 ticks = 0; // utime + stime, in clock ticks
        quint64 startTime = 0; // clock ticks since boot: with pid, one process
        quint64 rssBytes = 0;

        bool operator==(const Process &) const = default;
    };

    virtual ~ProcessTable() = default;

    // Every process (not its threads) that can be read now.
    virtual QList<Process> list() = 0;
    // The parent of a running process; none when it is gone.
    virtual std::optional<int> parentOf(int pid) = 0;
    // The name of a running process: its short name, or argv[0]'s last path component where the
    // kernel cut the short name and that component begins with it. Empty when it is gone.
    virtual QString commandName(int pid) = 0;
    // commandName of a listed process, reading the command line only where the kernel cut the
    // short name.
    virtual QString fullName(const Process &process) = 0;
    // The desktop-file ids of the application unit (systemd's app-….scope or .service) whose
    // first process pid is, the likelier first: its cgroup is one and its parent's (ppid) is
    // another. Empty otherwise.
    virtual QStringList applicationIds(int pid, int ppid) = 0;
    virtual double clockTicksPerSecond() const = 0;

    // The running system's processes: each one's stat file alone, without copies of its text.
    static std::shared_ptr<ProcessTable> running();
    // The stat, comm, cmdline and cgroup files of procRoot's <pid> folders.
    static std::shared_ptr<ProcessTable> inFolder(const QString &procRoot);

    // One /proc/<pid>/stat text (the command may hold spaces and parentheses); none when it does
    // not read. rss is in pages of pageSize bytes.
    static std::optional<Process> parseStat(const QByteArray &stat, qint64 pageSize);
    // The short name, except that a 15-character one (cut by the kernel) that begins the last
    // path component of argv[0] (the first field of a /proc/<pid>/cmdline text) gives that
    // component.
    static QString completedName(const QString &comm, const QByteArray &cmdline);
    // The cgroup of a /proc/<pid>/cgroup text: the unified hierarchy's path ("0::/..."), else the
    // systemd one's (name=systemd). Empty when it has neither.
    static QString cgroupPath(const QByteArray &cgroupText);
    // The desktop-file ids an application unit names, the likelier first: for a cgroup whose last
    // component is app-[<launcher>-]<desktop-id>[@…|-<n>].scope|.service, the id with and without
    // the part before its first "-" (systemd writes a "-" of the id itself as \x2d). Empty for any
    // other cgroup.
    static QStringList applicationUnitIds(const QString &cgroupPath);
};
