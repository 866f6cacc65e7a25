#include "features/servicemonitor/ServiceStatusCheck.h"

#include "platform/ListeningSockets.h"
#include "platform/ProcessSessions.h"
#include "platform/ProcessSignals.h"

namespace ServiceStatusCheck {

const Probes &systemProbes()
{
    static const Probes probes {
        [](int pid) { return ProcessSignals::isAlive(pid); },
        [](int port) { return ListeningSockets::acceptsConnections(port); },
        [](int port) { return ListeningSockets::findListeningPid(port); },
        [](int port) -> std::optional<uint> {
            const auto listener = ListeningSockets::findListener(port);
            return listener ? std::optional<uint>(listener->socket.uid) : std::nullopt;
        },
        [](int pid) -> std::optional<Date> {
            const auto process = ProcessSignals::read(pid);
            return process
                ? std::optional<Date>(ProcessSessions::startDateOfTicks(process->startTime))
                : std::nullopt;
        },
    };
    return probes;
}

std::optional<uint> portHeldByOtherUser(const MonitoredService &service, const Probes &probes)
{
    if (!service.port || *service.port < 1 || *service.port > 65535 || !probes.portOwnerUid)
        return std::nullopt;
    const std::optional<uint> uid = probes.portOwnerUid(int(*service.port));
    return uid && *uid != uint(ProcessSessions::userId()) ? uid : std::nullopt;
}

namespace {

ServiceStatusCheck::Answer withStart(
    ServiceStatusCheck::Answer answer, const ServiceStatusCheck::Probes &probes)
{
    if (answer.running && answer.pid && probes.startedAt)
        answer.startedAt = probes.startedAt(*answer.pid);
    return answer;
}

ServiceStatusCheck::Answer decideBare(const MonitoredService &service, std::optional<int> ownPid,
    const ServiceStatusCheck::Probes &probes)
{
    if (ownPid)
        return { true, ownPid, std::nullopt };
    const auto port = service.port;
    const bool validPort = port && *port >= 1 && *port <= 65535;
    std::optional<bool> portOpen;
    const auto isPortOpen = [&] {
        if (!portOpen)
            portOpen = validPort && probes.isPortOpen(int(*port));
        return *portOpen;
    };
    if (service.pid && probes.isAlive(*service.pid) && (!port || isPortOpen()))
        return { true, service.pid, std::nullopt };
    if (!port || !isPortOpen())
        return { false, std::nullopt, std::nullopt };
    const std::optional<int> listener = probes.findListeningPid(int(*port));
    return { true, listener ? listener : service.pid, std::nullopt };
}

} // namespace

Answer decide(const MonitoredService &service, std::optional<int> ownPid, const Probes &probes)
{
    return withStart(decideBare(service, ownPid, probes), probes);
}

} // namespace ServiceStatusCheck
