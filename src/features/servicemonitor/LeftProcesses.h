#pragma once

#include <QList>
#include <QString>

#include <optional>

// What a service's command left running after its shell ended: a daemon that forked and let its
// parent exit stays in the session and process group Kelo gave the shell (or in its user scope).
// Read from /proc; blocks briefly, use it off the main thread.
namespace LeftProcesses {

struct Member
{
    int pid = 0;
    quint64 startTicks = 0; // field 22 of /proc/<pid>/stat
    bool operator==(const Member &) const = default;
};

// The live processes of Kelo's user whose process group or session is leader (which has
// ended), oldest first. None for leader <= 1.
QList<Member> ofSession(int leader, const QString &procRoot = QStringLiteral("/proc"));

// The member to follow as the service: the port's listener when it is one of them, else the
// oldest.
std::optional<Member> chosen(const QList<Member> &members, std::optional<int> listenerPid);

} // namespace LeftProcesses
