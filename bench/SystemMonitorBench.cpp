// The system monitor's refresh against the programs it stands in for, in the same run.
//
// BM_ProcessesAndPortsRefresh: one listing of the busiest processes (libproc2, CPU shares against
// the previous listing, application names) plus one of the listening ports, against running
// `ps -eo pid,ppid,user,%cpu,rss,comm` and `ss -tulpn` and reading their output; best of 5 each.
// Target: refreshVsPsSs <= 0.75.
//
// BM_FiveSamplers: the CPU, memory, disk, network and power samplers of one cycle; best of 5.
// Target: samplersMs < 2.
//
// Run: build/bench/SystemMonitorBench
#include "ScratchHome.h"

#include "features/systeminfo/MetricSamplers.h"
#include "features/systeminfo/PortListing.h"
#include "features/systeminfo/ProcessListing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>

#include <unistd.h>

namespace {

constexpr int kRounds = 5;

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The output of a program run to its end.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

void BM_ProcessesAndPortsRefresh(benchmark::State &state)
{
    const quint64 memoryTotal = MetricSamplers::sampleMemory({}, *MachineMetrics::running())
                                    .value_or(MemoryMetrics {})
                                    .totalBytes;
    const std::shared_ptr<ProcessTable> table = ProcessTable::running();
    ProcessListing::ProcessSampler sampler(table->clockTicksPerSecond());
    // The monitor's first listing only stores the ticks the next one compares with.
    sampler.listing(*table, ProcessSortOrder::cpu, memoryTotal, int(::getpid()));
    double refresh = std::numeric_limits<double>::max();
    double programs = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(
            sampler.listing(*table, ProcessSortOrder::cpu, memoryTotal, int(::getpid())));
        benchmark::DoNotOptimize(PortListing::read(*PortOwners::running(), *table));
        const double ours = elapsedMs(timer);
        refresh = std::min(refresh, ours);

        timer.restart();
        benchmark::DoNotOptimize(run(QStringLiteral("ps"),
            { QStringLiteral("-eo"), QStringLiteral("pid,ppid,user,%cpu,rss,comm") }));
        benchmark::DoNotOptimize(run(QStringLiteral("ss"), { QStringLiteral("-tulpn") }));
        programs = std::min(programs, elapsedMs(timer));
        state.SetIterationTime(ours / 1e3);
    }
    state.counters["refreshMs"] = refresh;
    state.counters["psSsMs"] = programs;
    state.counters["refreshVsPsSs"] = refresh / programs;
}

void BM_FiveSamplers(benchmark::State &state)
{
    const std::shared_ptr<MachineMetrics> machine = MachineMetrics::running();
    MetricSamplers::CpuSampler cpu;
    MetricSamplers::NetworkSampler network;
    CPUMetrics cpuRecord;
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (const std::optional<CPUMetrics> next = cpu.sample(cpuRecord, *machine))
            cpuRecord = *next;
        benchmark::DoNotOptimize(MetricSamplers::sampleMemory({}, *machine));
        benchmark::DoNotOptimize(MetricSamplers::sampleDisk({}, *machine));
        benchmark::DoNotOptimize(network.sample({}, *machine));
        benchmark::DoNotOptimize(MetricSamplers::samplePower({}, *machine));
        const double ms = elapsedMs(timer);
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["samplersMs"] = best;
}

BENCHMARK(BM_ProcessesAndPortsRefresh)
    ->UseManualTime()
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveSamplers)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv);
}
