// The detailed system report against its floors. The fast stage (the local probes a sheet shows
// at once) against `lscpu -J` spawned in the same run: target within 1.5x. The search over all
// categories and the Markdown export against building every category's sections once: targets
// within 2x and 1.5x. A whole load with a developer tool that never answers: it ends within 7 s
// (every program is killed at 5 s). The ratios print under the table.
// Run: build/bench/SystemReportBench
#include "BusySystemReport.h"
#include "ScratchHome.h"

#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemReportInventory.h"
#include "platform/BoundedCommand.h"
#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Times the report's stages and keeps the mean seconds of each benchmark under a short name in one
// map that lives for the whole process. Each benchmark runs its own clock around its loop and
// hands the total to record; after the runs, main reads the map and prints each figure against its
// target. The names are plain strings repeated in the benchmarks and in main, so a renamed key
// silently drops its line from the output.
std::map<std::string, double> &secondsPerRun()
{
    static std::map<std::string, double> figures;
    return figures;
}

// Stores the mean, not the total: 1.5 s over 50 iterations becomes 0.03. A state with no
// iterations stores nothing, which avoids a division by zero, and a second run under the same name
// replaces the first figure.
void record(const benchmark::State &state, const char *name, double seconds)
{
    if (state.iterations() > 0)
        secondsPerRun()[name] = seconds / double(state.iterations());
}

// A report of a busy machine: the live fast stage and the busy inventory with seven tools.
const DetailedSystemReport &busyReport()
{
    // Built on the first call and then shared, so the sections, search and Markdown figures all
    // come from the same data and their ratios compare like with like. Those benchmarks fetch it
    // before starting their clocks, which keeps the cost of building it out of the figures.
    static const DetailedSystemReport report = [] {
        DetailedSystemReport fast;
        SystemReportLocalInfo::collect(fast, SystemReportLocalInfo::liveSources());
        QList<DevToolReportItem> tools;
        for (const char *tool :
            { "GCC", "Clang", "CMake", "Git", "Python 3", "Node.js", "Cargo / Rust" })
            tools.append({ QLatin1String(tool), QStringLiteral("/usr/bin/tool"),
                QStringLiteral("tool version 1.2.3"), QStringLiteral("hammer.fill") });
        return mergeProfilerData(fast, parseSystemProfilerOutput(busySystemInventory()), tools);
    }();
    return report;
}

void FastStage(benchmark::State &state)
{
    // The sources are made before the clock starts, so only collect and the fresh report it fills
    // are measured.
    const SystemReportLocalInfo::Sources sources = SystemReportLocalInfo::liveSources();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        DetailedSystemReport report;
        SystemReportLocalInfo::collect(report, sources);
        benchmark::DoNotOptimize(report);
    }
    record(state, "fast", double(timer.nsecsElapsed()) / 1e9);
}

void LscpuJson(benchmark::State &state)
{
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BoundedCommand::run({ QStringLiteral("lscpu"), { QStringLiteral("-J") } }, 10000));
    record(state, "lscpu", double(timer.nsecsElapsed()) / 1e9);
}

void AllSectionsOnce(benchmark::State &state)
{
    const DetailedSystemReport &report = busyReport();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // One iteration covers every category, because this figure is the baseline for both the
        // search and the Markdown ratio.
        for (ReportCategory category : EnumText::values<ReportCategory>())
            benchmark::DoNotOptimize(report.sections(category));
    }
    record(state, "sections", double(timer.nsecsElapsed()) / 1e9);
}

void SearchItems(benchmark::State &state)
{
    const DetailedSystemReport &report = busyReport();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(report.searchItems(QStringLiteral("cpu")));
    record(state, "search", double(timer.nsecsElapsed()) / 1e9);
}

void MarkdownReport(benchmark::State &state)
{
    const DetailedSystemReport &report = busyReport();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(report.markdownReport());
    record(state, "markdown", double(timer.nsecsElapsed()) / 1e9);
}

// The live slow stage, with one more developer tool that never answers.
void FullLoadWithAHangingTool(benchmark::State &state)
{
    // Declared before the service, so it is destroyed after it and the script stays on disk for as
    // long as the service exists.
    QTemporaryDir dir;
    const QString hangs = dir.path() + QStringLiteral("/hangs");
    QFile script(hangs);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nsleep 3600\n");
    // Closed before it is used: this writes out the buffered text, and Linux will not execute a
    // file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DetailedSystemReportService::Options options;
    // Takes the path by value, so the function does not depend on this scope's variable when the
    // service calls it.
    options.inventory = [hangs](const DetailedSystemReport &fastStage,
                            const QList<SystemReportLocalInfo::Screen> &screens,
                            const BoundedCommand::Cancellation &cancellation) {
        SystemReportInventory::Input input = SystemReportInventory::liveInput(fastStage, screens);
        // Only a pointer is kept; it stays valid because run returns its result before this
        // function ends.
        input.cancellation = &cancellation;
        // Appended to the live tools, so the load still does its usual work besides waiting for
        // the script, which ignores its argument and sleeps for an hour.
        input.tools.append({ QStringLiteral("Hangs"), { hangs }, QStringLiteral("--version"), {} });
        const SystemReportInventory::Result result = SystemReportInventory::run(input);
        return DetailedSystemReportService::SlowStage { parseSystemProfilerOutput(result.output),
            result.devTools };
    };
    DetailedSystemReportService service(options);
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        service.loadReport(true);
        // The load goes on after loadReport returns, so the clock has to run until none is in
        // flight.
        EventWait::until([&service] { return service.loadsInFlight() == 0; }, 60000);
    }
    record(state, "full load", double(timer.nsecsElapsed()) / 1e9);
}

// The fixed iteration counts below spare the library its trial runs, each of which would call
// record again.
BENCHMARK(FastStage)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(LscpuJson)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(AllSectionsOnce)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(SearchItems)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(MarkdownReport)->Unit(benchmark::kMicrosecond)->Iterations(300);
// Once is enough, since a single load has to wait for the hanging tool to be killed.
BENCHMARK(FullLoadWithAHangingTool)->Unit(benchmark::kMillisecond)->Iterations(1);

void printRatio(const char *what, const char *measured, const char *baseline, double target)
{
    const auto &figures = secondsPerRun();
    if (!figures.count(measured) || !figures.count(baseline) || figures.at(baseline) <= 0)
        return;
    const double ratio = figures.at(measured) / figures.at(baseline);
    std::printf(
        "%-44s %6.2fx  (target %.1fx) %s\n", what, ratio, target, ratio <= target ? "ok" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    // The last argument prints the ratios, so it has to run after the benchmarks have filled the
    // map; NothingToDo takes the place of the hook before it.
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv, NothingToDo {}, [] {
        printRatio("fast stage / lscpu -J", "fast", "lscpu", 1.5);
        printRatio("searchItems / all sections once", "search", "sections", 2.0);
        printRatio("markdownReport / all sections once", "markdown", "sections", 1.5);
        // Compared with a fixed number of seconds, not with another benchmark, so it cannot go
        // through printRatio.
        if (secondsPerRun().count("full load"))
            std::printf("%-44s %6.2f s  (target 7 s) %s\n", "full load with a hanging tool",
                secondsPerRun().at("full load"),
                secondsPerRun().at("full load") <= 7 ? "ok" : "OVER");
    });
}
