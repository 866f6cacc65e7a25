// The annotation canvas at scale: 300 annotations (30 texts, 20 strokes of 200 points, 10 mosaic
// and 10 blur areas with their copies, the rest boxes, ellipses, arrows and badges) on a
// 1600 × 1000 canvas showing a 3200 × 2000 image.
// Move step: one moving step of a selected box (the controller's update through the view model
// and a full repaint) against a bare repaint of the same picture. Target: within 1.5×.
// Filter layers: the mosaic and blur copies stretched and masked by their areas against one
// drawImage of a full-size copy. Target: at most 2×.
// Run: build/bench/AnnotationCanvasBench
#include "ScratchHome.h"

#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/AnnotationScreenPainter.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const QSize kImage(3200, 2000);
const QSize kCanvas(1600, 1000);

QImage copyOf(QColor colour)
{
    QImage image(kImage, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

AnnotationElement make(EditorToolType tool, QPointF from, QPointF to)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = from;
    e.endPoint = to;
    e.strokeColor = colorFromHex(QStringLiteral("D32F2F"));
    e.strokeWidth = 4;
    return e;
}

ImageToolsViewModel &viewModel()
{
    static ImageToolsViewModel *vm = [] {
        auto *made = new ImageToolsViewModel;
        QList<AnnotationElement> list;
        for (int i = 0; i < 10; ++i) {
            const QPointF at(100 + i * 300, 1500);
            list.append(make(EditorToolType::mosaic, at, at + QPointF(200, 150)));
            list.append(make(EditorToolType::blur, at + QPointF(0, 200), at + QPointF(200, 350)));
        }
        for (int i = 0; i < 20; ++i) {
            AnnotationElement stroke = make(
                i % 2 ? EditorToolType::highlighter : EditorToolType::pencil, QPointF(), QPointF());
            for (int k = 0; k < 200; ++k)
                stroke.points.append(QPointF(50 + k * 15, 100 + i * 60 + 20 * std::sin(k / 5.0)));
            list.append(stroke);
        }
        for (int i = 0; i < 30; ++i) {
            AnnotationElement text = make(i % 2 ? EditorToolType::textBox : EditorToolType::text,
                QPointF(80 + (i % 10) * 300, 200 + (i / 10) * 400),
                QPointF(330 + (i % 10) * 300, 320 + (i / 10) * 400));
            text.text = QStringLiteral("第 %1 条说明文字，较长的一句用来换行").arg(i);
            text.fontSize = 32;
            list.append(text);
        }
        const EditorToolType kinds[] = { EditorToolType::rectangle, EditorToolType::circle,
            EditorToolType::arrow, EditorToolType::stepBadge, EditorToolType::censorBar };
        for (int i = 0; list.size() < 300; ++i) {
            const QPointF at(60 + (i % 20) * 155, 80 + (i / 20) * 170);
            AnnotationElement e = make(kinds[i % 5], at, at + QPointF(120, 90));
            e.fillOpacity = i % 3 ? 0 : 0.25;
            e.borderCornerRadius = i % 4 * 6;
            list.append(e);
        }
        made->setAnnotations(list);
        made->setMosaicBaseImage(copyOf(QColor(120, 140, 160)));
        made->setBlurBaseImage(copyOf(QColor(200, 210, 220)));
        return made;
    }();
    return *vm;
}

AnnotationCanvasPicture pictureOf(
    const ImageToolsViewModel &vm, const AnnotationCanvasController &c)
{
    AnnotationCanvasPicture picture;
    picture.imageSize = QSizeF(kImage);
    picture.displayedSize = QSizeF(kCanvas);
    picture.annotations = vm.annotations();
    picture.preview = c.currentPreviewElement();
    picture.selected = vm.selectedAnnotation();
    picture.mosaicBaseImage = vm.mosaicBaseImage();
    picture.blurBaseImage = vm.blurBaseImage();
    return picture;
}

void paintOnce(QImage &target, const AnnotationCanvasPicture &picture)
{
    target.fill(Qt::transparent);
    QPainter painter(&target);
    AnnotationScreenPainter::paint(painter, picture);
}

void BM_BareRepaint(benchmark::State &state)
{
    ImageToolsViewModel &vm = viewModel();
    AnnotationCanvasController controller(vm, QSizeF(kImage), QSizeF(kCanvas));
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintOnce(target, pictureOf(vm, controller));
}
BENCHMARK(BM_BareRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoveStep(benchmark::State &state)
{
    ImageToolsViewModel &vm = viewModel();
    AnnotationCanvasController controller(vm, QSizeF(kImage), QSizeF(kCanvas));
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    // The last box: pressed in its middle.
    const AnnotationElement box = vm.annotations().at(vm.annotations().size() - 5);
    const QPointF press = box.displayRect(QSizeF(kCanvas), QSizeF(kImage)).center();
    controller.handleDragChanged(press, press);
    int step = 0;
    for (auto _ : state) {
        controller.handleDragChanged(press + QPointF(step % 40, (step / 40) % 30), press);
        paintOnce(target, pictureOf(vm, controller));
        ++step;
    }
    controller.handleDragEnded(press);
    vm.undo();
}
BENCHMARK(BM_MoveStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterLayers(benchmark::State &state)
{
    ImageToolsViewModel &vm = viewModel();
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    const qreal scale = 0.5;
    const FilterMaskShape mosaic { vm.annotations(), std::nullopt, EditorToolType::mosaic, scale,
        scale };
    const FilterMaskShape blur { vm.annotations(), std::nullopt, EditorToolType::blur, scale,
        scale };
    for (auto _ : state) {
        QPainter painter(&target);
        AnnotationScreenPainter::drawFilterLayer(
            painter, vm.mosaicBaseImage(), QSizeF(kCanvas), mosaic.path());
        AnnotationScreenPainter::drawFilterLayer(
            painter, vm.blurBaseImage(), QSizeF(kCanvas), blur.path());
    }
}
BENCHMARK(BM_FilterLayers)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OneCopyDrawn(benchmark::State &state)
{
    ImageToolsViewModel &vm = viewModel();
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(), QSizeF(kCanvas)), vm.mosaicBaseImage());
    }
}
BENCHMARK(BM_OneCopyDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Text painting needs the fonts of a GUI application.
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
