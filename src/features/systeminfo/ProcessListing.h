#pragma once

#include "features/systeminfo/SystemMetrics.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The busiest processes of the machine, read through libproc2 (procps' library, not the ps
// program: its %cpu is a lifetime average). A process's CPU share is the time it ran between two
// listings over the wall time between them, so the monitor keeps the previous listing's ticks
// (ProcessSampler); one CPU is 100.
namespace ProcessListing {

struct ProcessRow
{
    int pid = 0;
    int ppid = 0;
    QString name; // the display name (processName)
    quint64 ticks = 0; // utime + stime, in clock ticks
    quint64 startTime = 0; // clock ticks since boot: with pid, one process
    quint64 rssBytes = 0;
    uint euid = 0;
    char state = 0; // 'R', 'S', 'Z' ...

    bool operator==(const ProcessRow &) const = default;
};

// One /proc/<pid>/stat text (the command may hold spaces and parentheses); none when it does not
// read. name is the kernel's short name; rss is in pages of pageSize bytes.
std::optional<ProcessRow> parseStat(const QByteArray &stat, qint64 pageSize);

// The kernel's short name, except that a 15-character one (cut by the kernel) that begins the
// last path component of argv[0] gives that component.
QString processName(const QString &comm, const QByteArray &cmdline);

// The cgroup of a /proc/<pid>/cgroup text: the unified hierarchy's path ("0::/..."), else the
// systemd one's (name=systemd). Empty when it has neither.
QString cgroupPath(const QByteArray &cgroupText);
// The desktop-file ids an application unit names, the likelier first: for a cgroup whose last
// component is app-[<launcher>-]<desktop-id>[@…|-<n>].scope|.service, the id with and without the
// part before its first "-" (systemd writes a "-" of the id itself as \x2d). Empty for any other
// cgroup.
QStringList applicationUnitIds(const QString &cgroupPath);
// The desktop application's name (DesktopEntries::applicationName) when pid is the first process
// of an application unit: its cgroup is one and its parent's (ppid) is another. Empty otherwise.
QString applicationName(
    int pid, int ppid, const QString &procRoot, const QStringList &desktopFolders);

// The name of a running process: its application's, else the short name's rule above; empty when
// it is gone.
QString processName(int pid, const QString &procRoot = QStringLiteral("/proc"));
// Gives the items that are the first process of an application unit their application's name
// (the rows give the parents).
void nameApplications(QList<ProcessItem> &items, const QList<ProcessRow> &rows,
    const QString &procRoot, const QStringList &desktopFolders);

// Every process (not its threads) that can be read: the running system's through libproc2 when
// procRoot is /proc, else the stat files of a fixture folder (no effective user there).
QList<ProcessRow> readAll(const QString &procRoot = QStringLiteral("/proc"));

// Highest CPU share or resident size first, pid on ties; the first limit kept.
QList<ProcessItem> topProcesses(QList<ProcessItem> items, ProcessSortOrder order, int limit = 30);

class ProcessSampler final
{
public:
    explicit ProcessSampler(double clockTicksPerSecond = 0); // 0: sysconf(_SC_CLK_TCK)

    // The items of rows at seconds (a steady clock): CPU shares against the previous listing,
    // 0 for a process not in it (and for every process the first time).
    QList<ProcessItem> next(
        const QList<ProcessRow> &rows, double seconds, quint64 memoryTotal, int selfPid);
    bool hasPrevious() const { return m_hasPrevious; }
    // One listing of the running system (or a fixture /proc): every process read, its CPU share
    // against the previous listing, the first limit kept in order and named after their
    // applications.
    QList<ProcessItem> listing(const QString &procRoot, ProcessSortOrder order, quint64 memoryTotal,
        int selfPid, int limit = 30);

private:
    double m_clockTicks = 100;
    QHash<std::pair<int, quint64>, quint64> m_ticks;
    double m_seconds = 0;
    bool m_hasPrevious = false;
};

} // namespace ProcessListing
