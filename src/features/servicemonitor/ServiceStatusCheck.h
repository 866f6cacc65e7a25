#pragma once

#include "features/servicemonitor/MonitoredService.h"
#include "platform/Date.h"

#include <functional>
#include <memory>
#include <optional>

class ServiceMachine;

// Whether a service runs, decided in this order: the process Kelo started for it; else its known
// pid while alive (and its port open, when it has one); else its port open, with the pid of the
// port's listener or the known pid; else not running.
namespace ServiceStatusCheck {

struct Probes
{
    std::function<bool(int pid)> isAlive;
    std::function<bool(int port)> isPortOpen;
    std::function<std::optional<int>(int port)> findListeningPid;
    // The user of the socket listening on port, seen also when its process is not.
    std::function<std::optional<uint>(int port)> portOwnerUid;
    // When the process pid started.
    std::function<std::optional<Date>(int pid)> startedAt;
};

// The probes of a machine: its processes and listening sockets.
Probes probesOf(const std::shared_ptr<ServiceMachine> &machine);
// Those of this machine.
const Probes &systemProbes();

struct Answer
{
    Answer() = default;
    Answer(bool isRunning, std::optional<int> processId, std::optional<Date> started = std::nullopt)
        : running(isRunning)
        , pid(processId)
        , startedAt(started)
    { }

    bool running = false;
    std::optional<int> pid;
    std::optional<Date> startedAt; // of pid, when known
    bool operator==(const Answer &) const = default;
};

// ownPid: the pid of the process Kelo started for the service while it runs.
Answer decide(const MonitoredService &service, std::optional<int> ownPid, const Probes &probes);

// The user other than Kelo's whose process listens on the service's port: a start then fails,
// as the port is not the service's to serve.
std::optional<uint> portHeldByOtherUser(const MonitoredService &service, const Probes &probes);

} // namespace ServiceStatusCheck
