#include "features/servicemonitor/ServiceStatusCheck.h"

#include "platform/ListeningSockets.h"
#include "platform/ProcessSignals.h"

namespace ServiceStatusCheck {

const Probes &systemProbes()
{
    static const Probes probes {
        [](int pid) { return ProcessSignals::isAlive(pid); },
        [](int port) { return ListeningSockets::acceptsConnections(port); },
        [](int port) { return ListeningSockets::findListeningPid(port); },
    };
    return probes;
}

Answer decide(const MonitoredService &service, std::optional<int> ownPid, const Probes &probes)
{
    if (ownPid)
        return { true, ownPid };
    const auto port = service.port;
    const bool validPort = port && *port >= 1 && *port <= 65535;
    std::optional<bool> portOpen;
    const auto isPortOpen = [&] {
        if (!portOpen)
            portOpen = validPort && probes.isPortOpen(int(*port));
        return *portOpen;
    };
    if (service.pid && probes.isAlive(*service.pid) && (!port || isPortOpen()))
        return { true, service.pid };
    if (!port || !isPortOpen())
        return { false, std::nullopt };
    const std::optional<int> listener = probes.findListeningPid(int(*port));
    return { true, listener ? listener : service.pid };
}

} // namespace ServiceStatusCheck
