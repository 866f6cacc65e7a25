// The split page's grid of page cards: painting a screenful of a 2,000-page document against a
// 100-page one, and relayouting after a card-size change, both measured in the same run. The
// grid paints only the cards in view and makes no widget per page, so the counters
// ratio_paint and ratio_resize should stay within 1.5. No page is rendered: the thumbnails are
// made here, as the view model's loader would hand them over.
// Run: build/bench/PdfSplitGridBench
#include "ScratchHome.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfPageGrid.h"

#include "platform/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A view model with a blank document of pageCount pages loaded, its thumbnails rendered by the
// view model's own loader.
std::unique_ptr<PdfToolsViewModel> documentOf(int pageCount, const QString &folder)
{
    auto vm = std::make_unique<PdfToolsViewModel>();
    const QString path = folder + QStringLiteral("/pages_%1.pdf").arg(pageCount);
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int page = 1; page < pageCount; ++page)
            writer.newPage();
    }
    vm->loadSplitSource(QUrl::fromLocalFile(path));
    EventWait::until([&vm] { return vm->workInFlight() == 0 && !vm->isLoadingPages(); }, 600000);
    return vm;
}

double paintMs(PdfPageGrid &grid)
{
    QPixmap canvas(1000, 800);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 5; ++i) {
        QPainter painter(&canvas);
        grid.render(&painter, QPoint(), QRegion(0, 0, 1000, 800));
    }
    return double(timer.nsecsElapsed()) / 1e6 / 5;
}

double resizeMs(PdfToolsViewModel &vm, PdfPageGrid &grid)
{
    QElapsedTimer timer;
    timer.start();
    for (int size = 120; size <= 240; size += 12) {
        vm.setGridCardSize(size);
        grid.refresh();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

void GridOf2000AgainstGridOf100(benchmark::State &run)
{
    const QString folder = QDir::homePath();
    auto small = documentOf(100, folder);
    auto large = documentOf(2000, folder);
    PdfPageGrid smallGrid(*small);
    PdfPageGrid largeGrid(*large);
    for (PdfPageGrid *grid : { &smallGrid, &largeGrid }) {
        grid->resize(1000, 800);
        grid->refresh();
    }
    double paintSmall = 0, paintLarge = 0, resizeSmall = 0, resizeLarge = 0;
    for (auto _ : run) {
        paintSmall += paintMs(smallGrid);
        paintLarge += paintMs(largeGrid);
        resizeSmall += resizeMs(*small, smallGrid);
        resizeLarge += resizeMs(*large, largeGrid);
    }
    run.counters["paint_ms_100"] = paintSmall / double(run.iterations());
    run.counters["paint_ms_2000"] = paintLarge / double(run.iterations());
    run.counters["ratio_paint"] = paintLarge / paintSmall;
    run.counters["ratio_resize"] = resizeLarge / resizeSmall;
}

BENCHMARK(GridOf2000AgainstGridOf100)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
