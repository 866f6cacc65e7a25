// What large pictures cost in memory: a whiteboard card's shadow at every size up to a
// 60000-point card, painted at 20 % zoom; and a 100-megapixel photo (11547 × 8660 JPEG) loaded
// into the image editor, its stage shown and zoomed in step by step to 300 %. Each run reports the
// process's peak resident size (VmHWM) as a counter. Targets: the editor under 1 GB, the
// shadows adding nothing measurable (they are painted from a small tile whatever the card).
// Run: build/bench/PictureMemoryBench
#include "core/Fonts.h"
#include "core/ui/Painting.h"
#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageEditorStage.h"
#include "features/imagetools/views/ImageEditorStudioView.h"

#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>
#include <functional>

namespace {

// The process's peak resident size in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return -1;
}

void BM_ShadowsOfCardsUpToSixtyThousandPoints(benchmark::State &state)
{
    QImage target(1200, 800, QImage::Format_ARGB32_Premultiplied);
    const double before = peakMegabytes();
    for (auto _ : state) {
        QPainter painter(&target);
        painter.scale(0.2, 0.2);
        // A resize through every size, the selection fading its blur as it goes.
        for (int i = 0; i < 200; ++i) {
            const qreal side = 2000 + i * 290;
            Painting::paintRoundedRect(painter, QRectF(10, 10, side, side * 0.8), 12, Qt::white,
                QColor(), 0,
                Painting::Shadow { QColor(0, 0, 0, 41), 2 + (i % 60) * 0.1, { 0, 4 } });
        }
    }
    state.counters["peak MB"] = peakMegabytes();
    state.counters["peak MB before"] = before;
}
BENCHMARK(BM_ShadowsOfCardsUpToSixtyThousandPoints)->Unit(benchmark::kMillisecond);

void BM_HundredMegapixelsInTheEditor(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    {
        QImage photo(11547, 8660, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
        }
        photo.save(path, "JPEG", 85);
    }
    const double before = peakMegabytes();
    for (auto _ : state) {
        ImageToolsViewModel vm;
        vm.loadImage(QUrl::fromLocalFile(path));
        EventWait::until([&] { return !vm.hasWorkInFlight(); }, 120000);
        ImageEditorStudioView page(vm);
        page.resize(1200, 800);
        page.show();
        EventWait::until([&] { return !vm.hasWorkInFlight(); }, 120000);
        for (int step = 0; step < 14; ++step) {
            page.state().zoomIn();
            QCoreApplication::processEvents();
            page.stage()->content()->grab();
        }
        EventWait::until([&] { return !vm.hasWorkInFlight(); }, 120000);
        page.stage()->content()->grab();
    }
    state.counters["peak MB"] = peakMegabytes();
    state.counters["peak MB before"] = before;
}
BENCHMARK(BM_HundredMegapixelsInTheEditor)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
