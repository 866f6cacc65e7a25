// The service monitor's checks against their floors. Finding the process that listens on a port
// held by a child (findListeningPid: the kernel's socket diagnostics, then the owner among the
// socket user's processes in /proc) against `ss -Hltnp 'sport = :PORT'` run in the same
// benchmark, and both in turn in one (counter ratioToSs); target within 0.75x of ss. A closed
// port's check (acceptsConnections); target under 1 ms. A heartbeat over 50 services (25 with
// ports, 12 of them open): the main thread only hands the copy to the check and merges its answers
// (counters dispatchMicroseconds and mergeMicroseconds, against the check's own time off the main
// thread, checkMilliseconds). Run: build/bench/ServiceMonitorBench
#include "ScratchHome.h"

#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "platform/EventWait.h"
#include "platform/ListeningSockets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A child that listens on a free loopback port until the benchmark ends, taking every connection
// (the heartbeat's checks connect to it).
struct Listener
{
    QProcess process;
    int port = 0;
};

Listener &listener()
{
    static Listener *made = [] {
        auto *child = new Listener;
        child->process.start(QStringLiteral("python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import socket,time\n"
                               "s=socket.socket(); s.bind(('127.0.0.1',0)); s.listen()\n"
                               "print(s.getsockname()[1], flush=True)\n"
                               "while True: s.accept()[0].close()\n") });
        child->process.waitForReadyRead(10000);
        child->port = child->process.readLine().trimmed().toInt();
        return child;
    }();
    return *made;
}

// A loopback port the system just handed out and nothing listens on any more.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void FindListeningPidOfAChild(benchmark::State &state)
{
    const int port = listener().port;
    for (auto _ : state)
        benchmark::DoNotOptimize(ListeningSockets::findListeningPid(port));
}

void runSs(const QString &filter)
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), { QStringLiteral("-Hltnp"), filter });
    ss.waitForFinished(-1);
    benchmark::DoNotOptimize(ss.readAllStandardOutput());
}

void SsOfTheSamePort(benchmark::State &state)
{
    const QString filter = QStringLiteral("sport = :%1").arg(listener().port);
    for (auto _ : state)
        runSs(filter);
}

// The two in turn, so both see the same machine: the target as one figure.
void FindListeningPidAgainstSs(benchmark::State &state)
{
    const int port = listener().port;
    const QString filter = QStringLiteral("sport = :%1").arg(port);
    qint64 own = 0;
    qint64 ss = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(ListeningSockets::findListeningPid(port));
        own += timer.nsecsElapsed();
        timer.restart();
        runSs(filter);
        ss += timer.nsecsElapsed();
    }
    state.counters["ratioToSs"] = ss > 0 ? double(own) / double(ss) : 0.0;
}

void ClosedPortCheck(benchmark::State &state)
{
    const int port = closedPort();
    for (auto _ : state)
        benchmark::DoNotOptimize(ListeningSockets::acceptsConnections(port));
}

// 50 services: every other one with a port, the first 12 of those on the listening child's port.
void storeFiftyServices()
{
    static bool stored = false;
    if (stored)
        return;
    stored = true;
    ServiceMonitorRepository &repository = ServiceMonitorRepository::shared();
    int withPort = 0;
    for (int i = 0; i < 50; ++i) {
        MonitoredService service;
        service.id = QStringLiteral("SERVICE-%1").arg(i);
        service.name = QStringLiteral("服务 %1").arg(i);
        service.workingDirectory = QStringLiteral("~");
        service.launchCommand = QStringLiteral("true");
        service.category = QStringLiteral("开发环境");
        service.colorHex = QStringLiteral("D97B29");
        service.sortOrder = i;
        if (i % 2 == 0)
            service.port = withPort++ < 12 ? listener().port : closedPort();
        repository.insert(service);
    }
}

double microseconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

void HeartbeatOfFiftyServices(benchmark::State &state)
{
    storeFiftyServices();
    ServiceMonitorViewModel viewModel;
    viewModel.loadServices();
    EventWait::until([&viewModel] { return viewModel.checksInFlight() == 0; }, 600000);
    const QList<MonitoredService> services = viewModel.monitoredServices();
    double dispatch = 0;
    double merge = 0;
    double check = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        viewModel.checkAllServices();
        dispatch += microseconds(timer);
        EventWait::until([&viewModel] { return viewModel.checksInFlight() == 0; }, 600000);

        // The two halves on their own: the check the heartbeat runs off the main thread, and
        // the merge of its answers that the main thread does.
        timer.restart();
        QList<ServiceStatusCheck::Answer> answers;
        for (const MonitoredService &service : services)
            answers.append(ServiceStatusCheck::decide(
                service, std::nullopt, ServiceStatusCheck::systemProbes()));
        check += microseconds(timer) / 1e3;
        QHash<QString, quint64> revisions;
        for (const MonitoredService &service : services)
            revisions.insert(service.id, 0);
        timer.restart();
        benchmark::DoNotOptimize(viewModel.mergeCheck(services, answers, revisions));
        merge += microseconds(timer);
    }
    const double rounds = double(state.iterations());
    state.counters["dispatchMicroseconds"] = dispatch / rounds;
    state.counters["mergeMicroseconds"] = merge / rounds;
    state.counters["checkMilliseconds"] = check / rounds;
}

BENCHMARK(FindListeningPidOfAChild)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(SsOfTheSamePort)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(FindListeningPidAgainstSs)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(ClosedPortCheck)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(HeartbeatOfFiftyServices)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(
        argc, argv,
        [] {
            if (listener().port <= 0) {
                std::fprintf(stderr, "the listening child did not start (python3)\n");
                return false;
            }
            return true;
        },
        [] {
            listener().process.kill();
            listener().process.waitForFinished();
        });
}
