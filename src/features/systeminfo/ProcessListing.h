#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "platform/ProcessTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The busiest processes of the machine, from its process table (platform/ProcessTable; not the
// ps program: its %cpu is a lifetime average). A process's CPU share is the time it ran between
// two listings over the wall time between them, so the monitor keeps the previous listing's ticks
// (ProcessSampler); one CPU is 100.
namespace ProcessListing {

using ProcessRow = ProcessTable::Process;

// The desktop application's name (DesktopEntries::applicationName) when pid is the first process
// of an application unit of the table's. Empty otherwise.
QString applicationName(ProcessTable &table, int pid, int ppid, const QStringList &desktopFolders);

// The name of a running process: its application's, else the table's command name; empty when
// it is gone.
QString processName(ProcessTable &table, int pid);
// Names the items kept: the first process of an application unit by its application, any other
// by its full command name (the rows give the parents and the short names).
void nameProcesses(QList<ProcessItem> &items, const QList<ProcessRow> &rows, ProcessTable &table,
    const QStringList &desktopFolders);

// Highest CPU share or resident size first, pid on ties; the first limit kept.
QList<ProcessItem> topProcesses(QList<ProcessItem> items, ProcessSortOrder order, int limit = 30);

class ProcessSampler final
{
public:
    explicit ProcessSampler(double clockTicksPerSecond); // the table's clockTicksPerSecond

    // The items of rows at seconds (a steady clock): CPU shares against the previous listing,
    // 0 for a process not in it (and for every process the first time).
    QList<ProcessItem> next(
        const QList<ProcessRow> &rows, double seconds, quint64 memoryTotal, int selfPid);
    bool hasPrevious() const { return m_hasPrevious; }
    // One listing of the table: every process read, its CPU share against the previous listing,
    // the first limit kept in order and named.
    QList<ProcessItem> listing(ProcessTable &table, ProcessSortOrder order, quint64 memoryTotal,
        int selfPid, int limit = 30);

private:
    double m_clockTicks = 100;
    QHash<std::pair<int, quint64>, quint64> m_ticks;
    double m_seconds = 0;
    bool m_hasPrevious = false;
};

} // namespace ProcessListing
