#pragma once

#include <QString>

// What identifies the process Kelo launched for a service, stored beside the service while it
// runs, so that a later run of Kelo finds that same process again: the same pid with the same
// start time in the same boot, never another process that was given the pid since.
struct ServiceRun
{
    int pid = 0; // the launched shell's, also its process group (it leads a session of its own)
    int processGroup = 0;
    quint64 startTicks = 0; // its start time, in clock ticks after boot
    QString bootId; // the kernel's boot id: ticks count from that boot
    QString scopeUnit; // the user scope it runs in, empty for a process group

    bool operator==(const ServiceRun &) const = default;
};
