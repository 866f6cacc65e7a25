#include "features/systeminfo/ProcessListing.h"

#include "features/systeminfo/MetricSamplers.h"
#include "platform/DesktopEntries.h"

#include <algorithm>

namespace ProcessListing {

QString applicationName(ProcessTable &table, int pid, int ppid, const QStringList &desktopFolders)
{
    for (const QString &id : table.applicationIds(pid, ppid)) {
        const QString name = DesktopEntries::applicationName(id, desktopFolders);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString processName(ProcessTable &table, int pid)
{
    if (const std::optional<int> ppid = table.parentOf(pid)) {
        const QString application
            = applicationName(table, pid, *ppid, DesktopEntries::applicationFolders());
        if (!application.isEmpty())
            return application;
    }
    return table.commandName(pid);
}

void nameProcesses(QList<ProcessItem> &items, const QList<ProcessRow> &rows, ProcessTable &table,
    const QStringList &desktopFolders)
{
    for (ProcessItem &item : items) {
        const auto row = std::find_if(
            rows.cbegin(), rows.cend(), [&item](const ProcessRow &r) { return r.pid == item.pid; });
        if (row == rows.cend())
            continue;
        const QString name = applicationName(table, item.pid, row->ppid, desktopFolders);
        item.name = name.isEmpty() ? table.fullName(*row) : name;
    }
}

QList<ProcessItem> topProcesses(QList<ProcessItem> items, ProcessSortOrder order, int limit)
{
    const auto busier = [order](const ProcessItem &a, const ProcessItem &b) {
        if (order == ProcessSortOrder::memory) {
            if (a.memoryBytes != b.memoryBytes)
                return a.memoryBytes > b.memoryBytes;
        } else if (a.cpuPercent != b.cpuPercent) {
            return a.cpuPercent > b.cpuPercent;
        }
        return a.pid < b.pid;
    };
    if (items.size() > limit) {
        std::partial_sort(items.begin(), items.begin() + limit, items.end(), busier);
        items.resize(limit);
    } else {
        std::sort(items.begin(), items.end(), busier);
    }
    return items;
}

ProcessSampler::ProcessSampler(double clockTicksPerSecond)
    : m_clockTicks(clockTicksPerSecond > 0 ? clockTicksPerSecond : 100)
{ }

QList<ProcessItem> ProcessSampler::next(
    const QList<ProcessRow> &rows, double seconds, quint64 memoryTotal, int selfPid)
{
    const double elapsed = m_hasPrevious ? seconds - m_seconds : 0;
    QHash<std::pair<int, quint64>, quint64> ticks;
    ticks.reserve(rows.size());
    QList<ProcessItem> items;
    items.reserve(rows.size());
    for (const ProcessRow &row : rows) {
        const std::pair<int, quint64> key { row.pid, row.startTime };
        ticks.insert(key, row.ticks);
        ProcessItem item;
        item.pid = row.pid;
        item.name = row.name;
        const auto before = m_ticks.constFind(key);
        if (elapsed > 0 && before != m_ticks.cend() && row.ticks >= *before)
            item.cpuPercent = double(row.ticks - *before) / m_clockTicks / elapsed * 100;
        item.memoryBytes = row.rssBytes;
        item.memoryPercent
            = memoryTotal > 0 ? double(row.rssBytes) / double(memoryTotal) * 100 : 0.0;
        item.isCurrentApp = row.pid == selfPid;
        items.append(item);
    }
    m_ticks = std::move(ticks);
    m_seconds = seconds;
    m_hasPrevious = true;
    return items;
}

QList<ProcessItem> ProcessSampler::listing(
    ProcessTable &table, ProcessSortOrder order, quint64 memoryTotal, int selfPid, int limit)
{
    const QList<ProcessRow> rows = table.list();
    QList<ProcessItem> items = topProcesses(
        next(rows, MetricSamplers::steadySeconds(), memoryTotal, selfPid), order, limit);
    // Only the rows kept are named: their application units and command lines are read.
    nameProcesses(items, rows, table, DesktopEntries::applicationFolders());
    return items;
}

} // namespace ProcessListing
