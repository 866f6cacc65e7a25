#include "features/systeminfo/ProcessListing.h"

#include "features/systeminfo/MetricSamplers.h"
#include "platform/DesktopEntries.h"
#include "platform/LibProc2.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace ProcessListing {

namespace {

constexpr int kKernelNameLength = 15; // TASK_COMM_LEN - 1

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The running system's processes through libproc2: one reap of the process table.
QList<ProcessRow> readLive()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    if (!proc)
        return {};
    // The library reads the table through buffers of its own.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    pids_item items[] = { PIDS_ID_PID, PIDS_ID_PPID, PIDS_ID_EUID, PIDS_CMD, PIDS_CMDLINE_V,
        PIDS_TICS_ALL, PIDS_TICS_BEGAN, PIDS_VM_RSS, PIDS_STATE };
    enum { pid, ppid, euid, cmd, cmdline, ticsAll, ticsBegan, vmRss, state };
    pids_info *info = nullptr;
    if (proc->pidsNew(&info, items, int(std::size(items))) < 0)
        return {};
    QList<ProcessRow> rows;
    if (const pids_fetch *fetch = proc->pidsReap(info, PIDS_FETCH_TASKS_ONLY)) {
        const int total = fetch->counts->total;
        rows.reserve(total);
        for (int i = 0; i < total; ++i) {
            const pids_stack *stack = fetch->stacks[i];
            ProcessRow row;
            row.pid = PIDS_VAL(pid, s_int, stack, info);
            row.ppid = PIDS_VAL(ppid, s_int, stack, info);
            row.euid = PIDS_VAL(euid, u_int, stack, info);
            const QString comm = QString::fromUtf8(PIDS_VAL(cmd, str, stack, info));
            const char *const *argv = PIDS_VAL(cmdline, strv, stack, info);
            row.name = comm.size() == kKernelNameLength && argv && argv[0]
                ? processName(comm, QByteArray(argv[0], qsizetype(std::strlen(argv[0])) + 1))
                : comm;
            row.ticks = PIDS_VAL(ticsAll, ull_int, stack, info);
            row.startTime = PIDS_VAL(ticsBegan, ull_int, stack, info);
            row.rssBytes = quint64(PIDS_VAL(vmRss, ul_int, stack, info)) * 1024;
            row.state = char(PIDS_VAL(state, s_ch, stack, info));
            rows.append(row);
        }
    }
    proc->pidsUnref(&info);
    return rows;
}

} // namespace

std::optional<ProcessRow> parseStat(const QByteArray &stat, qint64 pageSize)
{
    const qsizetype open = stat.indexOf(" (");
    const qsizetype close = stat.lastIndexOf(')');
    if (open <= 0 || close < open)
        return std::nullopt;
    bool ok = false;
    ProcessRow row;
    row.pid = stat.left(open).toInt(&ok);
    if (!ok)
        return std::nullopt;
    row.name = QString::fromUtf8(stat.mid(open + 2, close - open - 2));
    // Fields from the state on: field n of proc(5) is at n - 3.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 22)
        return std::nullopt;
    bool readable = true;
    const auto number = [&](int field) {
        bool fieldOk = false;
        const quint64 value = fields[field - 3].toULongLong(&fieldOk);
        readable = readable && fieldOk;
        return value;
    };
    row.ppid = int(number(4));
    row.ticks = number(14) + number(15);
    row.startTime = number(22);
    row.rssBytes = number(24) * quint64(std::max<qint64>(pageSize, 0));
    row.state = fields[0].isEmpty() ? 0 : fields[0].front();
    if (!readable)
        return std::nullopt;
    return row;
}

QString processName(const QString &comm, const QByteArray &cmdline)
{
    if (comm.size() != kKernelNameLength)
        return comm;
    const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
    const QString last = QString::fromUtf8(argv0.mid(argv0.lastIndexOf('/') + 1));
    return last.startsWith(comm) ? last : comm;
}

QString cgroupPath(const QByteArray &cgroupText)
{
    QString systemd;
    for (const QByteArray &line : cgroupText.split('\n')) {
        if (line.startsWith("0::"))
            return QString::fromUtf8(line.mid(3));
        const qsizetype path = line.indexOf(":name=systemd:");
        if (path >= 0 && systemd.isEmpty())
            systemd = QString::fromUtf8(line.mid(path + 14));
    }
    return systemd;
}

QStringList applicationUnitIds(const QString &cgroupPath)
{
    QString unit = cgroupPath.section(u'/', -1);
    bool scope = false;
    if (unit.endsWith(QLatin1String(".scope"))) {
        scope = true;
        unit.chop(6);
    } else if (unit.endsWith(QLatin1String(".service"))) {
        unit.chop(8);
    } else {
        return {};
    }
    if (!unit.startsWith(QLatin1String("app-")))
        return {};
    unit.remove(0, 4);
    const qsizetype at = unit.indexOf(u'@');
    QStringList parts;
    if (at >= 0) {
        parts = unit.left(at).split(u'-');
    } else {
        parts = unit.split(u'-');
        // A scope ends in a number (or a random text) of its launcher's.
        if (scope) {
            if (parts.size() < 2)
                return {};
            parts.removeLast();
        }
    }
    static const QRegularExpression escape(QStringLiteral("\\\\x([0-9a-fA-F]{2})"));
    const auto unescaped = [](QString text) {
        QRegularExpressionMatch match;
        qsizetype from = 0;
        while ((match = escape.match(text, from)).hasMatch()) {
            const QChar character(char16_t(match.captured(1).toUShort(nullptr, 16)));
            text.replace(match.capturedStart(), match.capturedLength(), character);
            from = match.capturedStart() + 1;
        }
        return text;
    };
    QStringList ids;
    if (parts.isEmpty() || parts.first().isEmpty())
        return ids;
    ids.append(unescaped(parts.join(u'-')));
    if (parts.size() >= 2)
        ids.append(unescaped(parts.mid(1).join(u'-')));
    ids.removeAll(QString());
    return ids;
}

QString applicationName(
    int pid, int ppid, const QString &procRoot, const QStringList &desktopFolders)
{
    const auto cgroupOf = [&procRoot](int process) {
        return cgroupPath(fileBytes(
            procRoot + QLatin1Char('/') + QString::number(process) + QStringLiteral("/cgroup")));
    };
    const QString cgroup = cgroupOf(pid);
    const QStringList ids = applicationUnitIds(cgroup);
    if (ids.isEmpty() || cgroupOf(ppid) == cgroup)
        return {};
    for (const QString &id : ids) {
        const QString name = DesktopEntries::applicationName(id, desktopFolders);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString processName(int pid, const QString &procRoot)
{
    const QString folder = procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/');
    const std::optional<ProcessRow> row
        = parseStat(fileBytes(folder + QStringLiteral("stat")), ::sysconf(_SC_PAGESIZE));
    if (row) {
        const QString application
            = applicationName(pid, row->ppid, procRoot, DesktopEntries::applicationFolders());
        if (!application.isEmpty())
            return application;
    }
    const QString comm = QString::fromUtf8(fileBytes(folder + QStringLiteral("comm")).trimmed());
    if (comm.size() != kKernelNameLength)
        return comm;
    return processName(comm, fileBytes(folder + QStringLiteral("cmdline")));
}

void nameApplications(QList<ProcessItem> &items, const QList<ProcessRow> &rows,
    const QString &procRoot, const QStringList &desktopFolders)
{
    for (ProcessItem &item : items) {
        const auto row = std::find_if(
            rows.cbegin(), rows.cend(), [&item](const ProcessRow &r) { return r.pid == item.pid; });
        if (row == rows.cend())
            continue;
        const QString name = applicationName(item.pid, row->ppid, procRoot, desktopFolders);
        if (!name.isEmpty())
            item.name = name;
    }
}

QList<ProcessRow> readAll(const QString &procRoot)
{
    if (MetricSamplers::isLiveProc(procRoot))
        return readLive();
    const qint64 pageSize = ::sysconf(_SC_PAGESIZE);
    QList<ProcessRow> rows;
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        entry.toInt(&isPid);
        if (!isPid)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry + QLatin1Char('/');
        std::optional<ProcessRow> row
            = parseStat(fileBytes(folder + QStringLiteral("stat")), pageSize);
        if (!row)
            continue; // gone meanwhile
        if (row->name.size() == kKernelNameLength)
            row->name = processName(row->name, fileBytes(folder + QStringLiteral("cmdline")));
        rows.append(*row);
    }
    return rows;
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
    : m_clockTicks(clockTicksPerSecond > 0 ? clockTicksPerSecond : double(::sysconf(_SC_CLK_TCK)))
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
    const QString &procRoot, ProcessSortOrder order, quint64 memoryTotal, int selfPid, int limit)
{
    const QList<ProcessRow> rows = readAll(procRoot);
    QList<ProcessItem> items = topProcesses(
        next(rows, MetricSamplers::steadySeconds(), memoryTotal, selfPid), order, limit);
    // Only the rows kept are looked up in the application units.
    nameApplications(items, rows, procRoot, DesktopEntries::applicationFolders());
    return items;
}

} // namespace ProcessListing
