#pragma once

#include "platform/ProcessSessions.h"

#include <QList>

#include <optional>

// What a service's command left running after its shell ended: a daemon that forked and let its
// parent exit stays in the session and process group Kelo gave the shell (or in its user scope).
namespace LeftProcesses {

// The member to follow as the service: the port's listener when it is one of them, else the
// oldest.
std::optional<ProcessSessions::Member> chosen(
    const QList<ProcessSessions::Member> &members, std::optional<int> listenerPid);

} // namespace LeftProcesses
