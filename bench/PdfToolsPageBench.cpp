// The PDF tools page showing a long list: the merge tab with 500 listed PDFs and the
// images-to-PDF tab with 500 images, from building the page to its first paint, against the same
// tab with 50 measured in the same run. Rows are made only as they scroll into view, so the two
// should cost about the same; the counter ratio_500_to_50 is the figure to watch (within 2).
// Run: build/bench/PdfToolsPageBench
#include "ScratchHome.h"

#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfToolsMainView.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

PdfThumbnail thumbnail(int i)
{
    auto image = std::make_shared<QImage>(140, 180, QImage::Format_RGB32);
    image->fill(QColor::fromHsv(i * 37 % 360, 90, 230));
    return image;
}

void fill(PdfToolsViewModel &vm, PdfToolTab tab, int count)
{
    QList<PdfFileItem> pdfs;
    QList<ImageToPdfItem> images;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("文档_%1.pdf").arg(i);
        const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/") + name);
        pdfs.append(
            { QUuid::createUuid(), url, name, 10 + i % 40, 100'000 + i * 1'337, thumbnail(i) });
        images.append({ QUuid::createUuid(), url, QStringLiteral("照片_%1.jpg").arg(i),
            QSizeF(1200 + i, 800), 200'000 + i * 911, thumbnail(i), {} });
    }
    vm.setMergeItems(pdfs);
    vm.setImageToPdfItems(images);
    vm.setSelectedTab(tab);
}

// Builds the page on the tab with count items and paints it once; the milliseconds taken.
double firstPaint(KeloState &state, PdfToolTab tab, int count)
{
    PdfToolsViewModel &vm = state.viewModel<PdfToolsViewModel>();
    fill(vm, tab, count);
    QElapsedTimer timer;
    timer.start();
    PdfToolsMainView page(state);
    page.resize(1200, 760);
    page.show();
    QApplication::processEvents();
    const QPixmap picture = page.grab();
    benchmark::DoNotOptimize(picture.cacheKey());
    return double(timer.nsecsElapsed()) / 1e6;
}

void measure(benchmark::State &run, PdfToolTab tab)
{
    KeloState state { { PdfToolsFeature::model() } };
    double small = 0;
    double large = 0;
    for (auto _ : run) {
        small += firstPaint(state, tab, 50);
        large += firstPaint(state, tab, 500);
    }
    run.counters["ms_50"] = small / double(run.iterations());
    run.counters["ms_500"] = large / double(run.iterations());
    run.counters["ratio_500_to_50"] = large / small;
}

void MergeTabFirstPaint(benchmark::State &run)
{
    measure(run, PdfToolTab::merge);
}

void ImageToPdfTabFirstPaint(benchmark::State &run)
{
    measure(run, PdfToolTab::imageToPdf);
}

BENCHMARK(MergeTabFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ImageToPdfTabFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
