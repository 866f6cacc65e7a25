/*
 * Turns the per-process text files of /proc, or of a folder laid out like it, into rows, names and
 * desktop-file ids. ProcFolderTable answers each question by reading files under its root and
 * handing their text to the static parsers of ProcessTable, which touch no files themselves.
 * RunningProcessTable inherits all of that and replaces only list(). Both listings end in
 * parseStatText(), so a row means the same from either. No process data is cached: a process can
 * vanish between two calls, and then yields an empty or missing answer.
 */
#include "platform/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A name of exactly this length may have been cut, a shorter one is whole. That decides whether a
// command line is read at all.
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

// A /proc/<pid>/stat text without copies: the pid, the command up to the last ")", then the
// fields from the state on (field n of proc(5)).
std::optional<ProcessTable::Process> parseStatText(
    const char *text, qsizetype size, quint64 pageSize)
{
    const char *end = text + size;
    const char *open = nullptr;
    // The first " (" ends the pid and the last ")" ends the name, so "42 (a) b) S ..." gives "a)
    // b". The scan stops one short of the end because it looks at two characters, and the text has
    // no terminator to rely on.
    for (const char *c = text; c + 1 < end; ++c) {
        if (c[0] == ' ' && c[1] == '(') {
            open = c;
            break;
        }
    }
    const char *close = nullptr;
    for (const char *c = end; c > text; --c) {
        if (c[-1] == ')') {
            close = c - 1;
            break;
        }
    }
    // After this the name's length, close - open - 2, cannot be negative.
    if (!open || open == text || !close || close < open + 1)
        return std::nullopt;
    ProcessTable::Process row;
    // The number must fill everything before the space: "12x (" is refused, and so is a pid too
    // large for an int.
    if (const auto [at, error] = std::from_chars(text, open, row.pid);
        error != std::errc() || at != open)
        return std::nullopt;
    row.name = QString::fromUtf8(open + 2, close - open - 2);
    constexpr int kLastField = 24; // rss
    // Indexed by the field numbers of proc(5), so slots 0 to 2 stay empty and one extra is needed
    // for 24.
    std::string_view fields[kLastField + 1];
    const char *c = close + 1;
    // Text after field 24 is never looked at, so a buffer that cuts the line later than that still
    // parses.
    for (int field = 3; field <= kLastField; ++field) {
        while (c < end && std::isspace(static_cast<unsigned char>(*c)))
            ++c;
        const char *start = c;
        while (c < end && !std::isspace(static_cast<unsigned char>(*c)))
            ++c;
        if (start == c)
            return std::nullopt;
        fields[field] = std::string_view(start, size_t(c - start));
    }
    bool readable = true;
    // One field that is not a plain unsigned number clears readable for good, and the whole row is
    // dropped once all are read.
    const auto number = [&](int field) {
        quint64 value = 0;
        const std::string_view token = fields[field];
        const auto [at, error] = std::from_chars(token.data(), token.data() + token.size(), value);
        readable = readable && error == std::errc() && at == token.data() + token.size();
        return value;
    };
    row.ppid = int(number(4));
    row.ticks = number(14) + number(15);
    row.startTime = number(22);
    // The kernel counts whole pages: 25 pages of 4096 bytes make 102400.
    row.rssBytes = number(24) * pageSize;
    if (!readable)
        return std::nullopt;
    return row;
}

quint64 systemPageSize()
{
    // sysconf() returns -1 on failure, which would turn into a huge unsigned factor. With 0 the
    // memory reads as 0 instead.
    return quint64(std::max<long>(::sysconf(_SC_PAGESIZE), 0));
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
            // Folders such as "sys" or "net" are no numbers and drop out here.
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
        // The kernel ends comm with a newline, which would otherwise count towards the length
        // compared below.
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
        // A process whose parent shares its cgroup is a helper inside the unit, not its first
        // process, so it gets no ids. The parent's file is read only when there are ids to
        // withhold.
        if (!ids.isEmpty() && cgroupOf(ppid) == cgroup)
            ids.clear();
        return ids;
    }

    double clockTicksPerSecond() const override { return double(::sysconf(_SC_CLK_TCK)); }

protected:
    std::optional<Process> stat(int pid) const
    {
        return parseStat(procFileBytes(pidFolder(m_procRoot, pid) + QStringLiteral("stat")),
            qint64(systemPageSize()));
    }

    QString cgroupOf(int pid) const
    {
        return cgroupPath(procFileBytes(pidFolder(m_procRoot, pid) + QStringLiteral("cgroup")));
    }

    const QString m_procRoot;
};

// The running system: the listing reads each process's stat file alone, from a handle of the
// /proc folder, into a buffer on the stack.
class RunningProcessTable final : public ProcFolderTable
{
public:
    RunningProcessTable()
        : ProcFolderTable(QStringLiteral("/proc"))
    { }

    QList<Process> list() override
    {
        DIR *folder = ::opendir("/proc");
        if (!folder)
            return {};
        // This descriptor belongs to the open folder and ends with closedir(), so it is not closed
        // by itself.
        const int folderFd = ::dirfd(folder);
        const quint64 pageSize = systemPageSize();
        QList<Process> rows;
        // The previous listing's size plus some room for new processes usually spares the list
        // from growing step by step.
        rows.reserve(m_lastCount + 16);
        while (const dirent *entry = ::readdir(folder)) {
            // A filesystem may leave the type unknown. Such entries go on to the name test, which
            // decides.
            if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
                continue;
            const char *name = entry->d_name;
            const size_t length = std::strlen(name);
            // Ten digits are enough for any positive int. The limit also bounds the path: 10
            // digits and the 6 bytes below take 16 of its 24.
            if (length == 0 || length > 10
                || !std::all_of(name, name + length, [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            char path[24];
            std::memcpy(path, name, length);
            // The sixth byte is the terminating zero.
            std::memcpy(path + length, "/stat", 6);
            const int fd = ::openat(folderFd, path, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue; // gone meanwhile
            // The fields up to the resident size fit well within this; the rest is not needed.
            char text[1024];
            const ssize_t size = ::read(fd, text, sizeof text);
            ::close(fd);
            // The process can end after its file was opened, and the read then fails.
            if (size <= 0)
                continue;
            if (std::optional<Process> row = parseStatText(text, size, pageSize))
                rows.append(std::move(*row));
        }
        ::closedir(folder);
        m_lastCount = rows.size();
        return rows;
    }

private:
    qsizetype m_lastCount = 0;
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
    // A negative page size counts as 0, so rssBytes becomes 0 rather than a wrapped number.
    return parseStatText(stat.constData(), stat.size(), quint64(std::max<qint64>(pageSize, 0)));
}

QString ProcessTable::completedName(const QString &comm, const QByteArray &cmdline)
{
    if (comm.size() != kKernelNameLength)
        return comm;
    const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
    // Without a "/" lastIndexOf() gives -1, and the whole argv[0] is taken.
    const QString last = QString::fromUtf8(argv0.mid(argv0.lastIndexOf('/') + 1));
    // "gnome-terminal-" with "/usr/libexec/gnome-terminal-server" gives "gnome-terminal-server". A
    // script run by an interpreter keeps its short name if argv[0] names the interpreter, and so
    // does a process with an empty command line.
    return last.startsWith(comm) ? last : comm;
}

QString ProcessTable::cgroupPath(const QByteArray &cgroupText)
{
    QString systemd;
    for (const QByteArray &line : cgroupText.split('\n')) {
        // The unified line wins wherever it stands, even after a systemd line was noted.
        // "0::/user.slice" gives "/user.slice".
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
    // For "/x/app-shell-org.demo.Edit-77.scope" the suffix and "app-" go first, leaving
    // "shell-org.demo.Edit-77". Without the number the ids are "shell-org.demo.Edit" and
    // "org.demo.Edit".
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
    // What follows "@" is the instance, so no trailing number is left to drop.
    if (at >= 0) {
        parts = unit.left(at).split(u'-');
    } else {
        parts = unit.split(u'-');
        // A scope ends in a number (or a random text) of its launcher's.
        if (scope) {
            // A lone part would be the number itself, with no id before it.
            if (parts.size() < 2)
                return {};
            parts.removeLast();
        }
    }
    // Escapes are decoded only after the split at "-", so a "\x2d" inside an id does not part it:
    // "my\x2dapp" stays one part and becomes "my-app".
    static const QRegularExpression escape(QStringLiteral("\\\\x([0-9a-fA-F]{2})"));
    const auto unescaped = [](QString text) {
        QRegularExpressionMatch match;
        qsizetype from = 0;
        while ((match = escape.match(text, from)).hasMatch()) {
            const QChar character(char16_t(match.captured(1).toUShort(nullptr, 16)));
            text.replace(match.capturedStart(), match.capturedLength(), character);
            // The search resumes behind the decoded character, so a decoded backslash cannot start
            // another escape: "\x5cx2d" ends as "\x2d".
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
    // A name ending in "-", such as "foo-", has an empty second part and would add an empty id.
    ids.removeAll(QString());
    return ids;
}
