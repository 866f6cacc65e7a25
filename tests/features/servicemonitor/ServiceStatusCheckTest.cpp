// The order of the status check over a made-up process table and ports.
#include "features/servicemonitor/ServiceStatusCheck.h"

#include <gtest/gtest.h>

#include <QSet>

// Each row of the table is given to decide together with lambdas over the two sets, so no real
// process or socket takes part. The rows follow the precedence: an own process answers at once, a
// live pid comes next but fails when its port is closed, and an open port counts even if the pid
// is dead.
TEST(ServiceStatusCheck, DecidesByOwnProcessThenPidThenPort)
{
    // Alive: 100, 200. Open ports: 8080 (listener 300), 9090 (listener unseen).
    const QSet<int> alive { 100, 200 };
    const QSet<int> open { 8080, 9090 };
    // The answers cannot show a needless probe, so the ports asked about are noted too.
    QList<int> probedPorts;
    const ServiceStatusCheck::Probes probes {
        [&](int pid) { return alive.contains(pid); },
        [&](int port) {
            probedPorts.append(port);
            return open.contains(port);
        },
        [](int port) { return port == 8080 ? std::optional<int>(300) : std::nullopt; },
        {},
        {},
    };
    using Answer = ServiceStatusCheck::Answer;
    struct Case
    {
        const char *name;
        std::optional<int> ownPid;
        std::optional<int> pid;
        std::optional<qint64> port;
        Answer answer;
    };
    const Case cases[] = {
        { "own process decides", 55, 100, 1234, { true, 55 } },
        { "live pid without port", std::nullopt, 100, std::nullopt, { true, 100 } },
        { "live pid, open port keeps the pid", std::nullopt, 200, 8080, { true, 200 } },
        { "live pid, closed port", std::nullopt, 100, 1234, { false, std::nullopt } },
        { "dead pid without port", std::nullopt, 999, std::nullopt, { false, std::nullopt } },
        { "no pid, open port: its listener", std::nullopt, std::nullopt, 8080, { true, 300 } },
        { "dead pid, open port: its listener", std::nullopt, 999, 8080, { true, 300 } },
        { "listener unseen: the known pid", std::nullopt, 999, 9090, { true, 999 } },
        { "listener unseen, no pid", std::nullopt, std::nullopt, 9090, { true, std::nullopt } },
        { "port 0", std::nullopt, std::nullopt, 0, { false, std::nullopt } },
        { "port past 65535", std::nullopt, std::nullopt, 65536 + 8080, { false, std::nullopt } },
    };
    for (const Case &c : cases) {
        MonitoredService service;
        service.pid = c.pid;
        service.port = c.port;
        EXPECT_EQ(ServiceStatusCheck::decide(service, c.ownPid, probes), c.answer) << c.name;
    }
    EXPECT_FALSE(probedPorts.contains(0));
    // 65536 + 8080 is 73616. Cut to 16 bits it would be 8080, which is open, so a port narrowed
    // before the range check would show here.
    EXPECT_FALSE(probedPorts.contains(65536 + 8080));
    // Two rows use port 1234, and the one with an own process must not probe it.
    EXPECT_EQ(probedPorts.count(1234), 1)
        << "one probe per check, none when the own process decides";
}
