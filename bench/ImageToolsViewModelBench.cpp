// The main thread of the image tools while their heavy work runs: ten 24-megapixel JPEGs are
// added to the batch queue and converted, a stitch preview of eight of them is made and the
// filter copies of one are built, all at once. A 10 ms timer on the main thread measures the
// longest gap between its ticks (target under 50 ms: the window stays responsive), against the
// same timer on an idle main thread in the same run.
// Run: build/bench/ImageToolsViewModelBench  (figures as counters: longest_gap_ms, p99_gap_ms,
// ticks, work_ms)
#include "ScratchHome.h"

#include "core/Fonts.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "platform/EventWait.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPhotos = 10;
constexpr int kStitched = 8;

QTemporaryDir *g_folder = nullptr;
QList<QUrl> g_photos;

// A 6000 × 4000 picture with detail everywhere, about as costly to decode as a camera's.
QImage photo()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb((x / 7 + y / 13) % 256, (x * y / 97) % 256, (x + 3 * y) % 256);
    }
    return image;
}

bool prepare()
{
    Fonts::install();
    g_folder = new QTemporaryDir;
    const QString first = g_folder->filePath(QStringLiteral("photo-0.jpg"));
    QImageWriter writer(first, "jpeg");
    writer.setQuality(90);
    if (!writer.write(photo())) {
        std::fprintf(stderr, "cannot write the photos\n");
        return false;
    }
    g_photos.append(QUrl::fromLocalFile(first));
    for (int i = 1; i < kPhotos; ++i) {
        const QString path = g_folder->filePath(QStringLiteral("photo-%1.jpg").arg(i));
        QFile::copy(first, path);
        g_photos.append(QUrl::fromLocalFile(path));
    }
    return true;
}

// Ticks of a 10 ms timer while work() runs until done() holds: the gaps between them.
struct Gaps
{
    QList<qint64> gapsNs;
    qint64 workNs = 0;
};

Gaps measure(const std::function<void()> &work, const std::function<bool()> &done)
{
    Gaps gaps;
    QElapsedTimer clock;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    qint64 last = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        gaps.gapsNs.append(now - last);
        last = now;
    });
    clock.start();
    timer.start();
    work();
    EventWait::until(done, 600000);
    gaps.workNs = clock.nsecsElapsed();
    timer.stop();
    return gaps;
}

void report(benchmark::State &state, QList<qint64> gapsNs, qint64 workNs)
{
    std::sort(gapsNs.begin(), gapsNs.end());
    const double longest = gapsNs.isEmpty() ? 0 : double(gapsNs.last()) / 1e6;
    const double p99 = gapsNs.isEmpty()
        ? 0
        : double(gapsNs.at(std::min<qsizetype>(gapsNs.size() - 1, gapsNs.size() * 99 / 100))) / 1e6;
    state.counters["longest_gap_ms"] = longest;
    state.counters["p99_gap_ms"] = p99;
    state.counters["ticks"] = double(gapsNs.size());
    state.counters["work_ms"] = double(workNs) / 1e6;
}

void BM_MainThreadWhileImagesWork(benchmark::State &state)
{
    QList<qint64> gapsNs;
    qint64 workNs = 0;
    for (auto _ : state) {
        ImageToolsViewModel vm;
        vm.revealFile = [](const QString &) {};
        vm.openFolder = [](const QString &) {};
        BatchProcessOptions options;
        options.targetFormat = TargetImageFormat::jpeg;
        vm.setBatchOptions(options);
        bool queued = false;
        bool started = false;
        const Gaps gaps = measure(
            [&] {
                vm.addBatchFiles(g_photos, [&](int) { queued = true; });
                vm.addStitchImages(g_photos.mid(0, kStitched));
                vm.loadImage(g_photos.last());
                vm.setActiveTool(EditorToolType::mosaic);
            },
            [&] {
                // The run starts as soon as the queue is filled, the rest still going.
                if (queued && !started) {
                    started = true;
                    vm.startBatchProcessing();
                }
                return started && !vm.hasWorkInFlight() && !vm.mosaicBaseImage().isNull()
                    && !vm.stitchedPreviewImage().isNull();
            });
        gapsNs += gaps.gapsNs;
        workNs += gaps.workNs;
        if (vm.batchItems().size() != kPhotos)
            state.SkipWithError("not every photo was queued");
        QDir(UserFolders::downloadsFolder()).removeRecursively();
    }
    report(state, gapsNs, workNs / std::max<qint64>(1, state.iterations()));
}
BENCHMARK(BM_MainThreadWhileImagesWork)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same timer with nothing to do, for two seconds: the floor of the gaps on this machine.
void BM_MainThreadIdle(benchmark::State &state)
{
    QList<qint64> gapsNs;
    qint64 workNs = 0;
    for (auto _ : state) {
        QElapsedTimer until;
        const Gaps gaps = measure([&] { until.start(); }, [&] { return until.elapsed() >= 2000; });
        gapsNs += gaps.gapsNs;
        workNs += gaps.workNs;
    }
    report(state, gapsNs, workNs);
}
BENCHMARK(BM_MainThreadIdle)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(
        argc, argv, prepare, [] { delete g_folder; });
}
