#include "platform/ProcessTable.h"

#include "platform/LibProc2.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

#include <unistd.h>

namespace {

constexpr int kKernelNameLength = 15; // TASK_COMM_LEN - 1
// More than any stat, comm or cgroup file holds; a command line is read only for its argv[0].
constexpr qint64 kProcFileLimit = 64 * 1024;

QByteArray procFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kProcFileLimit);
}

QString pidFolder(const QString &procRoot, int pid)
{
    return procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/');
}

// What both tables read from the pid folders: the running system's is /proc itself.
class ProcFolderTable : public ProcessTable
{
public:
    explicit ProcFolderTable(QString procRoot)
        : m_procRoot(std::move(procRoot))
    { }

    QList<Process> list() override
    {
        QList<Process> rows;
        const QStringList entries = QDir(m_procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool isPid = false;
            const int pid = entry.toInt(&isPid);
            if (!isPid)
                continue;
            if (std::optional<Process> row = stat(pid))
                rows.append(*row);
            // else gone meanwhile
        }
        return rows;
    }

    std::optional<int> parentOf(int pid) override
    {
        const std::optional<Process> row = stat(pid);
        return row ? std::optional<int>(row->ppid) : std::nullopt;
    }

    QString commandName(int pid) override
    {
        const QString folder = pidFolder(m_procRoot, pid);
        const QString comm
            = QString::fromUtf8(procFileBytes(folder + QStringLiteral("comm")).trimmed());
        if (comm.size() != kKernelNameLength)
            return comm;
        return completedName(comm, procFileBytes(folder + QStringLiteral("cmdline")));
    }

    QString fullName(const Process &process) override
    {
        if (process.name.size() != kKernelNameLength)
            return process.name;
        return completedName(process.name,
            procFileBytes(pidFolder(m_procRoot, process.pid) + QStringLiteral("cmdline")));
    }

    QStringList applicationIds(int pid, int ppid) override
    {
        const QString cgroup = cgroupOf(pid);
        QStringList ids = applicationUnitIds(cgroup);
        if (!ids.isEmpty() && cgroupOf(ppid) == cgroup)
            ids.clear();
        return ids;
    }

    double clockTicksPerSecond() const override { return double(::sysconf(_SC_CLK_TCK)); }

protected:
    std::optional<Process> stat(int pid) const
    {
        return parseStat(procFileBytes(pidFolder(m_procRoot, pid) + QStringLiteral("stat")),
            ::sysconf(_SC_PAGESIZE));
    }

    QString cgroupOf(int pid) const
    {
        return cgroupPath(procFileBytes(pidFolder(m_procRoot, pid) + QStringLiteral("cgroup")));
    }

    const QString m_procRoot;
};

// The running system: the listing is one reap of libproc2's table, which keeps its buffers from
// one listing to the next and reads each process's stat file alone.
class RunningProcessTable final : public ProcFolderTable
{
public:
    RunningProcessTable()
        : ProcFolderTable(QStringLiteral("/proc"))
    { }

    ~RunningProcessTable() override
    {
        if (m_info)
            LibProc2::functions()->pidsUnref(&m_info);
    }

    QList<Process> list() override
    {
        const LibProc2::Functions *proc = LibProc2::functions();
        if (!proc)
            return {};
        const std::lock_guard lock(m_mutex);
        enum { pid, ppid, cmd, ticsAll, ticsBegan, rss };
        if (!m_info) {
            pids_item items[]
                = { PIDS_ID_PID, PIDS_ID_PPID, PIDS_CMD, PIDS_TICS_ALL, PIDS_TICS_BEGAN, PIDS_RSS };
            if (proc->pidsNew(&m_info, items, int(std::size(items))) < 0) {
                m_info = nullptr;
                return {};
            }
        }
        const quint64 pageSize = quint64(std::max<long>(::sysconf(_SC_PAGESIZE), 0));
        QList<Process> rows;
        if (const pids_fetch *fetch = proc->pidsReap(m_info, PIDS_FETCH_TASKS_ONLY)) {
            const int total = fetch->counts->total;
            rows.reserve(total);
            for (int i = 0; i < total; ++i) {
                const pids_stack *stack = fetch->stacks[i];
                Process row;
                row.pid = PIDS_VAL(pid, s_int, stack, m_info);
                row.ppid = PIDS_VAL(ppid, s_int, stack, m_info);
                row.name = QString::fromUtf8(PIDS_VAL(cmd, str, stack, m_info));
                row.ticks = PIDS_VAL(ticsAll, ull_int, stack, m_info);
                row.startTime = PIDS_VAL(ticsBegan, ull_int, stack, m_info);
                row.rssBytes = quint64(PIDS_VAL(rss, ul_int, stack, m_info)) * pageSize;
                rows.append(row);
            }
        }
        return rows;
    }

private:
    std::mutex m_mutex;
    pids_info *m_info = nullptr;
};

} // namespace

std::shared_ptr<ProcessTable> ProcessTable::running()
{
    return std::make_shared<RunningProcessTable>();
}

std::shared_ptr<ProcessTable> ProcessTable::inFolder(const QString &procRoot)
{
    return std::make_shared<ProcFolderTable>(procRoot);
}

std::optional<ProcessTable::Process> ProcessTable::parseStat(
    const QByteArray &stat, qint64 pageSize)
{
    const qsizetype open = stat.indexOf(" (");
    const qsizetype close = stat.lastIndexOf(')');
    if (open <= 0 || close < open)
        return std::nullopt;
    bool ok = false;
    Process row;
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
    if (!readable)
        return std::nullopt;
    return row;
}

QString ProcessTable::completedName(const QString &comm, const QByteArray &cmdline)
{
    if (comm.size() != kKernelNameLength)
        return comm;
    const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
    const QString last = QString::fromUtf8(argv0.mid(argv0.lastIndexOf('/') + 1));
    return last.startsWith(comm) ? last : comm;
}

QString ProcessTable::cgroupPath(const QByteArray &cgroupText)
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

QStringList ProcessTable::applicationUnitIds(const QString &cgroupPath)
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
