#include "features/servicemonitor/ServiceStatusCheck.h"

#include "platform/ListeningSockets.h"
#include "platform/ProcessSignals.h"

#include <QFile>

#include <algorithm>
#include <unistd.h>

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
            return process ? std::optional<Date>(startDateOfTicks(process->startTime))
                           : std::nullopt;
        },
    };
    return probes;
}

Date startDateOfTicks(quint64 startTicks)
{
    QFile file(QStringLiteral("/proc/uptime"));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0 || !file.open(QIODevice::ReadOnly))
        return Date::now();
    bool ok = false;
    const double uptime
        = QString::fromLatin1(file.read(128)).section(QLatin1Char(' '), 0, 0).toDouble(&ok);
    if (!ok)
        return Date::now();
    const double age = uptime - double(startTicks) / double(ticksPerSecond);
    return Date::now().addingSeconds(-std::max(age, 0.0));
}

std::optional<uint> portHeldByOtherUser(const MonitoredService &service, const Probes &probes)
{
    if (!service.port || *service.port < 1 || *service.port > 65535 || !probes.portOwnerUid)
        return std::nullopt;
    const std::optional<uint> uid = probes.portOwnerUid(int(*service.port));
    return uid && *uid != uint(::getuid()) ? uid : std::nullopt;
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
