// The stitching studio's canvas over a 30-image smart collage in a 1048 × 648 preview area: a
// hover change (the shared pointed-at image moves on) and a zoom step (in and out by 0.15), each
// one full repaint of the canvas widget, against drawing the preview image once, smoothly scaled,
// at the displayed size of that zoom. Target: each within 2× of its baseline. Neither rebuilds the
// stitch.
// Run: build/bench/ImageStitchCanvasBench
#include "ScratchHome.h"

#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/StitchStudioState.h"
#include "features/imagetools/views/ImageStitchCanvas.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace {

const QSizeF kArea(1048, 648);

struct Fixture
{
    ImageToolsViewModel vm;
    StitchStudioState state { vm };
    ImageStitchCanvas canvas { state, nullptr };

    Fixture()
    {
        QList<StitchImageItem> items;
        for (int i = 0; i < 30; ++i) {
            StitchImageItem item;
            item.image = QImage(
                600 + (i % 4) * 150, 450 + (i % 3) * 150, QImage::Format_ARGB32_Premultiplied);
            item.image.fill(QColor::fromHsv((i * 37) % 360, 150, 210));
            item.originalDimensions = item.image.size();
            item.originalName = QStringLiteral("照片_%1.jpg").arg(i + 1);
            items.append(item);
        }
        StitchOptions options;
        options.direction = StitchLayoutDirection::smartCollage;
        options.smartPreset = SmartCollagePreset::wide16x9;
        const auto result = ImageProcessingService::shared().stitch(items, options);
        vm.setStitchItems(items);
        vm.setStitchOptions(options);
        vm.setStitchedPreviewImage(result->image);
        vm.setStitchLayoutInfo(result->layoutInfo);
        canvas.setArea(kArea);
    }

    // One full repaint of the canvas into a picture of its size.
    void repaint(QImage &target)
    {
        target.fill(Qt::transparent);
        canvas.render(&target);
    }

    // The preview image drawn once at the displayed size of the zoom.
    void drawPreviewOnce(QImage &target, qreal zoom)
    {
        const StitchCanvasGeometry g = StitchCanvasGeometry::compute(
            kArea, vm.stitchedPreviewImage().size(), vm.stitchLayoutInfo()->canvasSize, zoom);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(24, 24), g.displayed), vm.stitchedPreviewImage());
    }
};

Fixture &fixture()
{
    static Fixture made;
    return made;
}

void BM_DrawPreviewOnce(benchmark::State &run)
{
    Fixture &f = fixture();
    QImage target(f.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : run)
        f.drawPreviewOnce(target, 1.0);
}
BENCHMARK(BM_DrawPreviewOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HoverChange(benchmark::State &run)
{
    Fixture &f = fixture();
    f.state.resetZoom();
    QImage target(f.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    f.repaint(target); // the scaled preview made once, as on screen
    int i = 0;
    for (auto _ : run) {
        f.state.canvasLeave(f.vm.stitchItems().at(i % 30).id);
        f.state.canvasEnter(f.vm.stitchItems().at(++i % 30).id);
        f.repaint(target);
    }
}
BENCHMARK(BM_HoverChange)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawPreviewOnceZoomed(benchmark::State &run)
{
    Fixture &f = fixture();
    f.state.resetZoom();
    f.state.zoomIn();
    QImage target(f.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : run)
        f.drawPreviewOnce(target, f.state.previewZoomScale());
}
BENCHMARK(BM_DrawPreviewOnceZoomed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZoomStep(benchmark::State &run)
{
    Fixture &f = fixture();
    f.state.resetZoom();
    f.state.zoomIn();
    QImage target(f.canvas.size(), QImage::Format_ARGB32_Premultiplied);
    bool in = false;
    for (auto _ : run) {
        // Between 100 % and 115 %: each step draws the preview at a new size.
        in ? f.state.zoomIn() : f.state.zoomOut();
        in = !in;
        f.repaint(target);
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
