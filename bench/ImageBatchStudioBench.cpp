// The batch studio's queue with 2,000 images against 20, in the same run: making the page over
// the queue, painting it and scrolling through it 40 screens' worth, painting each step. Only
// the rows on screen are laid out and painted, so the larger queue stays within 2× of the small.
// Run: build/bench/ImageBatchStudioBench  (the ratio is printed under the table)
#include "ScratchHome.h"

#include "core/Fonts.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageBatchQueueList.h"
#include "features/imagetools/views/ImageBatchStudioView.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kScrollSteps = 40;

// Keyed by queue length. The library may call a benchmark several times with growing iteration
// counts, and each call overwrites its entry, so the last one stays.
std::map<int, double> g_millisecondsPerRun;

// Statuses cycle by four: of 20 items, 5 succeed, 5 fail and 10 keep the default, so both queue
// sizes paint the same mix. Each item gets a thumbnail buffer of its own.
QList<ImageBatchItem> queue(int count)
{
    QList<ImageBatchItem> items;
    for (int i = 0; i < count; ++i) {
        ImageBatchItem item;
        item.fileURL = QUrl::fromLocalFile(QStringLiteral("/photos/IMG_%1.jpg").arg(i));
        item.originalName = item.fileURL.fileName();
        item.originalFormat = QStringLiteral("JPG");
        item.originalDimensions = QSizeF(4032, 3024);
        item.originalByteSize = 2'400'000 + i;
        QImage thumbnail(200, 150, QImage::Format_RGB32);
        thumbnail.fill(QColor::fromHsv(i * 37 % 360, 140, 210));
        item.thumbnail = thumbnail;
        if (i % 4 == 1)
            item.status = BatchItemStatus::success(item.fileURL, 2'400'000, 1'500'000);
        else if (i % 4 == 2)
            item.status = BatchItemStatus::failed(QStringLiteral("无法解码图片数据"));
        items.append(item);
    }
    return items;
}

void BM_ShowAndScrollQueue(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QList<ImageBatchItem> items = queue(count);
    KeloState keloState { { ImageToolsFeature::model() } };
    ImageToolsViewModel &vm = keloState.viewModel<ImageToolsViewModel>();
    QImage canvas(1100, 700, QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    qint64 total = 0;
    for (auto _ : state) {
        clock.start();
        vm.setBatchItems(items);
        ImageBatchStudioView page(vm, keloState, nullptr);
        page.resize(canvas.size());
        // The page is never shown. render() carries out the pending layout and resizing first, so
        // it has to come before the viewport height is read below.
        page.render(&canvas);
        ImageBatchQueueList *list = page.queueList();
        for (int step = 0; step < kScrollSteps; ++step) {
            // setValue stops at the bar's maximum, so once the end is reached the remaining steps
            // paint the same rows again.
            list->verticalScrollBar()->setValue(
                list->verticalScrollBar()->value() + list->viewport()->height());
            list->viewport()->render(&canvas);
        }
        total += clock.nsecsElapsed();
        // Emptying the queue and destroying the page fall outside this clock but inside the
        // library's timing, so the table's figures include them and the printed ratio does not.
        vm.setBatchItems({});
    }
    g_millisecondsPerRun[count] = double(total) / 1e6 / double(state.iterations());
}
BENCHMARK(BM_ShowAndScrollQueue)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

void report()
{
    // Both sizes must have run. If a filter leaves one out, operator[] would insert a zero and the
    // ratio would mean nothing.
    if (g_millisecondsPerRun.count(20) && g_millisecondsPerRun.count(2000))
        std::printf("2,000 against 20 queued images: %.2f× (target within 2×)\n",
            g_millisecondsPerRun[2000] / g_millisecondsPerRun[20]);
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, Fonts::install, report);
}
