#include "features/servicemonitor/LeftProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <unistd.h>

namespace LeftProcesses {

namespace {

QByteArray readLeftStat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

} // namespace

QList<Member> ofSession(int leader, const QString &procRoot)
{
    QList<Member> members;
    if (leader <= 1)
        return members;
    const uint uid = ::getuid();
    const QStringList entries = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid || pid <= 1)
            continue;
        const QString folder = procRoot + QLatin1Char('/') + entry;
        if (QFileInfo(folder).ownerId() != uid)
            continue;
        const QByteArray stat = readLeftStat(folder + QStringLiteral("/stat"));
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0)
            continue;
        // After the name: state (field 3), ppid, pgrp, session ... starttime (field 22).
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
            continue;
        if (fields[2].toLongLong() != leader && fields[3].toLongLong() != leader)
            continue;
        members.append({ pid, fields[19].toULongLong() });
    }
    std::sort(members.begin(), members.end(), [](const Member &a, const Member &b) {
        return a.startTicks != b.startTicks ? a.startTicks < b.startTicks : a.pid < b.pid;
    });
    return members;
}

std::optional<Member> chosen(const QList<Member> &members, std::optional<int> listenerPid)
{
    if (members.isEmpty())
        return std::nullopt;
    if (listenerPid) {
        const auto found = std::find_if(members.cbegin(), members.cend(),
            [&](const Member &member) { return member.pid == *listenerPid; });
        if (found != members.cend())
            return *found;
    }
    return members.first();
}

} // namespace LeftProcesses
