// The service monitor's checks against their floors. Finding the process that listens on a port
// held by a child (findListeningPid over /proc) against `ss -Hltnp 'sport = :PORT'` run in the
// same benchmark; target within 0.75x of ss. A closed port's check (acceptsConnections); target
// under 1 ms. Run: build/bench/ServiceMonitorBench
#include "ScratchHome.h"

#include "platform/ListeningSockets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>

#include <cstdio>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A child that listens on a free loopback port until the benchmark ends.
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
                               "time.sleep(3600)\n") });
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

void SsOfTheSamePort(benchmark::State &state)
{
    const QString filter = QStringLiteral("sport = :%1").arg(listener().port);
    for (auto _ : state) {
        QProcess ss;
        ss.start(QStringLiteral("ss"), { QStringLiteral("-Hltnp"), filter });
        ss.waitForFinished(-1);
        benchmark::DoNotOptimize(ss.readAllStandardOutput());
    }
}

void ClosedPortCheck(benchmark::State &state)
{
    const int port = closedPort();
    for (auto _ : state)
        benchmark::DoNotOptimize(ListeningSockets::acceptsConnections(port));
}

BENCHMARK(FindListeningPidOfAChild)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(SsOfTheSamePort)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(ClosedPortCheck)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, [] {
        if (listener().port <= 0) {
            std::fprintf(stderr, "the listening child did not start (python3)\n");
            return false;
        }
        return true;
    }, [] {
        listener().process.kill();
        listener().process.waitForFinished();
    });
}
