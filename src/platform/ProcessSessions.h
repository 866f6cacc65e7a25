#pragma once

#include "platform/Date.h"

#include <QList>
#include <QString>

#include <optional>

// Processes by the session and process group they belong to, read from /proc: a command started
// in a session of its own (see platform/WatchedProcess) leaves what it forked in that session and
// group after its shell has ended. Reads block briefly: use them off the main thread.
namespace ProcessSessions {

struct Member
{
    int pid = 0;
    quint64 startTicks = 0; // field 22 of /proc/<pid>/stat
    bool operator==(const Member &) const = default;
};

// The live processes of Kelo's user whose process group or session is leader, oldest first.
// None for leader <= 1.
QList<Member> members(int leader, const QString &procRoot = QStringLiteral("/proc"));

// The live processes of Kelo's user, Kelo aside, whose environment holds entry ("NAME=value"),
// oldest first: what a command left running keeps the environment it was started with, also once
// it has left its session and group (a daemon's setsid) and its parent has ended.
QList<Member> withEnvironmentEntry(
    const QByteArray &entry, const QString &procRoot = QStringLiteral("/proc"));

// The process group of pid; none when no such process exists.
std::optional<int> groupOf(int pid);

// Kelo's own real user id.
uint userId();

// When a process that started startTicks clock ticks after boot started; now when the machine's
// uptime cannot be read.
Date startDateOfTicks(quint64 startTicks);

} // namespace ProcessSessions
