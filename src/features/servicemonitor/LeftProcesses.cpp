/*
 * Picks one member of a process list, preferring the one whose pid matches the listener.
 */
#include "features/servicemonitor/LeftProcesses.h"

#include <algorithm>

namespace LeftProcesses {

std::optional<ProcessSessions::Member> chosen(
    const QList<ProcessSessions::Member> &members, std::optional<int> listenerPid)
{
    if (members.isEmpty())
        return std::nullopt;
    if (listenerPid) {
        const auto found = std::find_if(members.cbegin(), members.cend(),
            [&](const ProcessSessions::Member &member) { return member.pid == *listenerPid; });
        if (found != members.cend())
            return *found;
    }
    // Reached without a listener pid or when no member has it; list order then decides.
    return members.first();
}

} // namespace LeftProcesses
