/*
 * Finds processes by scanning the numbered folders under a proc root. One shared scan drops other
 * users' processes and dead ones, then lets a caller's test decide: by group or session number, or
 * by an exact environment entry. Nothing is kept between calls, so a process may end during or
 * after a scan. The pid with its start time tells a process from a later one that reuses the pid.
 */
#include "platform/ProcessSessions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace ProcessSessions {

namespace {

QByteArray readSessionStat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

// An environment past this is no service's: read no further.
constexpr qint64 kLongestEnvironment = 1024 * 1024;

// The pid and start time of each live process of Kelo's user under procRoot that keep(folder,
// pid) accepts, oldest first.
template<typename Keep> QList<Member> liveMembers(const QString &procRoot, Keep keep)
{
    QList<Member> found;
    const uint uid = ::getuid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid <= 1)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry;
        // The folder of a process that ended since the listing has no owner to match, so it is
        // skipped here.
        if (QFileInfo(folder).ownerId() != uid)
            continue;
        const QByteArray stat = readSessionStat(folder + QStringLiteral("/stat"));
        // The name may itself hold spaces and parentheses, so the last ')' ends it: in "42 (a) b)
        // S 1 42" the state is S. Field n of the file is then fields[n - 3].
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        // After the name: state (field 3), ppid, pgrp, session ... starttime (field 22).
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        // Index 19, the start time, is read below, so 20 fields are needed.
        if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
            continue;
        if (!keep(folder, pid, fields))
            continue;
        found.append({ pid, fields[19].toULongLong() });
    }
    std::sort(found.begin(), found.end(), [](const Member &a, const Member &b) {
        return a.startTicks != b.startTicks ? a.startTicks < b.startTicks : a.pid < b.pid;
    });
    return found;
}

} // namespace

QList<Member> members(int leader, const QString &procRoot)
{
    if (leader <= 1)
        return {};
    return liveMembers(procRoot, [leader](const QString &, int, const QList<QByteArray> &fields) {
        return fields[2].toLongLong() == leader || fields[3].toLongLong() == leader;
    });
}

QList<Member> withEnvironmentEntry(const QByteArray &entry, const QString &procRoot)
{
    if (entry.isEmpty())
        return {};
    const int self = int(::getpid());
    return liveMembers(
        procRoot, [&entry, self](const QString &folder, int pid, const QList<QByteArray> &) {
            if (pid == self)
                return false;
            QFile file(folder + QStringLiteral("/environ"));
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QByteArray environment = file.read(kLongestEnvironment);
            // Whole entries are compared: "A=1" does not match "A=12".
            return environment.split('\0').contains(entry);
        });
}

std::optional<int> groupOf(int pid)
{
    // getpgid(0) would give the caller's own group.
    if (pid <= 0)
        return std::nullopt;
    const pid_t group = ::getpgid(pid);
    return group < 0 ? std::nullopt : std::optional<int>(group);
}

uint userId()
{
    return uint(::getuid());
}

Date startDateOfTicks(quint64 startTicks)
{
    QFile file(QStringLiteral("/proc/uptime"));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0 || !file.open(QIODevice::ReadOnly))
        return Date::now();
    bool ok = false;
    const double uptime
        = QString::fromLatin1(file.read(128)).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (!ok)
        return Date::now();
    // With an uptime of 1000 s and 100 ticks a second, 90000 ticks give an age of 100 s. A
    // negative age becomes 0, so the start is never put in the future.
    const double age = uptime - double(startTicks) / double(ticksPerSecond);
    return Date::now().addingSeconds(-std::max(age, 0.0));
}

} // namespace ProcessSessions
