// The system information page under a live monitor: applying one published sample (six cards,
// 30 process rows, 60 port rows, with the repaint it causes) against one grab() of the whole page
// measured in the same run. The rows are painted only where they are in view and keep their
// identity across samples, so a sample should cost no more than a full picture of the page; the
// counter ratio_apply_to_grab is the figure to watch (target within 1.5).
// A keystroke in the detailed report sheet's search (the results, the eight navigation counts
// and the relayout and repaint they cause) with a report of 40 volumes and 12 interfaces: the
// counter ms_keystroke, target under 16.
// Run: build/bench/SystemInfoPageBench
#include "BusySystemReport.h"
#include "ScratchHome.h"

#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemInfoFeature.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportHeaderBar.h"
#include "features/systeminfo/views/SystemReportSheet.h"
#include "state/KeloState.h"

#include "platform/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr quint64 kGiB = 1024ull * 1024 * 1024;

// The sample of step: every figure and history moves, every process's CPU share changes and the
// busiest two swap places; the ports stay, one changes its address.
SystemInfoMainView::Snapshot sample(int step)
{
    SystemInfoMainView::Snapshot s;
    SystemCardsInput &c = s.cards;
    c.hardware.modelName = QStringLiteral("ThinkPad X1 Carbon Gen 11");
    c.hardware.chipName = QStringLiteral("13th Gen Intel(R) Core(TM) i7-1365U");
    c.hardware.physicalCoreCount = 10;
    c.hardware.logicalCoreCount = 12;
    c.hardware.architecture = QStringLiteral("x86_64");
    c.uptimeText = QStringLiteral("2天 5小时");
    c.cpu.totalUsage = 30 + step % 40;
    c.cpu.userUsage = 20 + step % 30;
    c.memory.totalBytes = 32 * kGiB;
    c.memory.usedBytes = (20 + step % 8) * kGiB;
    c.disk.totalBytes = 1862 * kGiB;
    c.disk.freeBytes = 1100 * kGiB;
    c.network.downloadSpeedBytes = 1024.0 * (step % 500);
    c.power.loadAverage1m = 1 + (step % 10) / 10.0;
    for (int i = 0; i < kHistoryLength; ++i) {
        const double wave = 50 + 45 * std::sin((i + step) / 3.0);
        c.cpu.history = appendedHistory(c.cpu.history, wave);
        c.memory.history = appendedHistory(c.memory.history, 60 + (i + step) % 20);
        c.disk.history = appendedHistory(c.disk.history, 41);
        c.network.history = appendedHistory(c.network.history, (i + step) % 5 == 0 ? 70 : 12);
        c.power.history = appendedHistory(c.power.history, 20 + (i + step) % 30);
    }
    for (int i = 0; i < 30; ++i) {
        ProcessItem item;
        item.pid = 1000 + i;
        item.name = QStringLiteral("worker-%1").arg(i);
        item.cpuPercent = 60.0 - i * 2 + (step % 7);
        item.memoryBytes = quint64(200 + i * 13) * 1024 * 1024;
        s.processes.append(item);
    }
    if (step % 2)
        s.processes.swapItemsAt(0, 1);
    for (int i = 0; i < 60; ++i) {
        ListeningPortItem item;
        item.port = 3000 + i;
        item.processName = QStringLiteral("service-%1").arg(i);
        item.pid = 2000 + i;
        item.address = i == 7 && step % 2 ? QStringLiteral("127.0.0.1") : QStringLiteral("*");
        s.ports.append(item);
    }
    s.filteredPorts = s.ports;
    return s;
}

struct Page
{
    KeloState state { QList<FeatureModel> { SystemInfoFeature::model() } };
    SystemInfoMainView page { state };

    Page()
    {
        SystemMonitorService &monitor = state.viewModel<SystemMonitorService>();
        monitor.setPaused(true);
        EventWait::until(
            [&monitor] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; },
            30000);
        QApplication::processEvents();
        page.resize(1200, 800);
        page.show();
        page.showSnapshot(sample(0));
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.grab().cacheKey());
    }
};

void ApplyOneSampleAgainstOneGrab(benchmark::State &run)
{
    Page fixture;
    double applying = 0;
    double grabbing = 0;
    int step = 1;
    for (auto _ : run) {
        const SystemInfoMainView::Snapshot next = sample(step++);
        QElapsedTimer timer;
        timer.start();
        fixture.page.showSnapshot(next);
        // The repaint the sample asked for, done now.
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        applying += double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        const QPixmap picture = fixture.page.grab();
        grabbing += double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    run.counters["ms_apply"] = applying / double(run.iterations());
    run.counters["ms_grab"] = grabbing / double(run.iterations());
    run.counters["ratio_apply_to_grab"] = applying / grabbing;
}

BENCHMARK(ApplyOneSampleAgainstOneGrab)->Unit(benchmark::kMillisecond)->Iterations(60);

void KeystrokeInTheReportSearch(benchmark::State &run)
{
    // A service over the busy inventory alone: no probe of this machine.
    DetailedSystemReportService::Options options;
    options.localSources = SystemReportLocalInfo::Sources {};
    options.localSources.root = QStringLiteral("/nonexistent-kelo-root");
    options.inventory
        = [](const DetailedSystemReport &, const QList<SystemReportLocalInfo::Screen> &,
              const BoundedCommand::Cancellation &) {
              return DetailedSystemReportService::SlowStage {
                  parseSystemProfilerOutput(busySystemInventory()), {}
              };
          };
    DetailedSystemReportService service(options);
    SystemReportSheet sheet(service, ReportCategory::hardware);
    sheet.show();
    EventWait::until([&service] { return service.loadsInFlight() == 0; }, 30000);
    QApplication::processEvents();

    // Typing "cpu", deleting it again, over and over.
    const QStringList texts { QStringLiteral("c"), QStringLiteral("cp"), QStringLiteral("cpu"),
        QStringLiteral("cp") };
    QLineEdit *field = sheet.headerBar()->searchField();
    double typing = 0;
    int step = 0;
    for (auto _ : run) {
        QElapsedTimer timer;
        timer.start();
        field->setText(texts.at(step++ % texts.size()));
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        typing += double(timer.nsecsElapsed()) / 1e6;
    }
    run.counters["ms_keystroke"] = typing / double(run.iterations());
}

BENCHMARK(KeystrokeInTheReportSearch)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
