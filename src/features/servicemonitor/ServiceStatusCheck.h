#pragma once

#include "features/servicemonitor/MonitoredService.h"

#include <functional>
#include <optional>

// Whether a service runs, decided in this order: the process Kelo started for it; else its known
// pid while alive (and its port open, when it has one); else its port open, with the pid of the
// port's listener or the known pid; else not running.
namespace ServiceStatusCheck {

struct Probes
{
    std::function<bool(int pid)> isAlive;
    std::function<bool(int port)> isPortOpen;
    std::function<std::optional<int>(int port)> findListeningPid;
};

// The machine's own: ProcessSignals::isAlive and ListeningSockets.
const Probes &systemProbes();

struct Answer
{
    bool running = false;
    std::optional<int> pid;
    bool operator==(const Answer &) const = default;
};

// ownPid: the pid of the process Kelo started for the service while it runs.
Answer decide(const MonitoredService &service, std::optional<int> ownPid, const Probes &probes);

} // namespace ServiceStatusCheck
