#include "features/servicemonitor/ServiceStatusCheck.h"

#include "platform/ProcessSessions.h"
#include "platform/ServiceMachine.h"

namespace ServiceStatusCheck {

Probes probesOf(const std::shared_ptr<ServiceMachine> &machine)
{
    return {
        [machine](int pid) { return machine->isAlive(pid); },
        [machine](int port) { return machine->acceptsConnections(port); },
        [machine](int port) { return machine->findListeningPid(port); },
        [machine](int port) -> std::optional<uint> {
            const auto listener = machine->listener(port);
            return listener ? std::optional<uint>(listener->socket.uid) : std::nullopt;
        },
        [machine](int pid) -> std::optional<Date> {
            const auto process = machine->process(pid);
            return process ? std::optional<Date>(machine->startDateOfTicks(process->startTime))
                           : std::nullopt;
        },
    };
}

const Probes &systemProbes()
{
    static const Probes probes = probesOf(ServiceMachine::system());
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
