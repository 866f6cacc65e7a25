// The design canvas at scale, on a 2,000-element design painted at 1440 × 900.
// Drag step: one moving step of a single selected element (the snapping pass over every element,
// the model write, the full repaint) against a bare repaint of the same picture. Target: within
// 1.3×. On screen the canvas repaints only what the step changed (BM_DragStepOnScreen).
// Grid: the dot grid at its densest (6-point spacing) over 2560 × 1440 against one background
// fill of the same size. Target: at most 3× (the dots come from a cached tile).
// Run: build/bench/UIDesignCanvasBench
#include "ScratchHome.h"

#include "features/uidesign/UIDesignCanvasController.h"
#include "features/uidesign/UIDesignCanvasPainter.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "core/Theme.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kElements = 2000;
const QSize kCanvas(1440, 900);
const QSize kLargeCanvas(2560, 1440);

UIDesignDocument bigDesign()
{
    UIDesignDocument document;
    document.id = QStringLiteral("bench");
    document.title = QStringLiteral("Bench");
    const QList<UIElementType> kinds { UIElementType::rectangle, UIElementType::ellipse,
        UIElementType::text, UIElementType::star, UIElementType::line, UIElementType::polygon };
    for (int i = 0; i < kElements; ++i) {
        UIDesignElement e = UIDesignElement::defaultElement(
            kinds.at(i % kinds.size()), 20 + (i % 50) * 28.0, 20 + (i / 50) * 22.0);
        e.id = QStringLiteral("e%1").arg(i);
        e.width = 24;
        e.height = e.type == UIElementType::line ? 2 : 18;
        document.elements.append(e);
    }
    return document;
}

UIDesignViewModel &viewModel()
{
    static UIDesignViewModel *vm = [] {
        UIDesignRepository::shared().save(bigDesign());
        auto *made = new UIDesignViewModel(UIDesignRepository::shared());
        made->setPanOffset(QPointF(0, 0));
        made->setZoom(1);
        return made;
    }();
    return *vm;
}

void paintOnce(QImage &target, const UIDesignCanvasPainter::Scene &scene)
{
    QPainter painter(&target);
    UIDesignCanvasPainter::paint(painter, QSizeF(target.size()), scene);
}

void BM_BareRepaint(benchmark::State &state)
{
    UIDesignViewModel &vm = viewModel();
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    UIDesignCanvasController controller(&vm);
    for (auto _ : state)
        paintOnce(target, UIDesignCanvasPainter::sceneOf(vm, &controller));
}
BENCHMARK(BM_BareRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DragStep(benchmark::State &state)
{
    UIDesignViewModel &vm = viewModel();
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    UIDesignCanvasController controller(&vm);
    vm.setSelectedElementIds({});
    const QPointF start = controller.viewPoint(QPointF(20 + 12, 20 + 9)); // the first element
    controller.mousePress(start, Qt::NoModifier);
    int step = 0;
    for (auto _ : state) {
        controller.mouseDrag(start + QPointF(step % 40, (step / 40) % 30), Qt::NoModifier);
        paintOnce(target, UIDesignCanvasPainter::sceneOf(vm, &controller));
        ++step;
    }
    controller.mouseRelease();
    vm.undo();
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drag step as the canvas widget does it: the same step, then only the parts of the picture
// that the moved element and the selection covered before and cover now are repainted.
void BM_DragStepOnScreen(benchmark::State &state)
{
    UIDesignViewModel &vm = viewModel();
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    paintOnce(target, UIDesignCanvasPainter::sceneOf(vm));
    UIDesignCanvasController controller(&vm);
    vm.setSelectedElementIds({});
    const QPointF start = controller.viewPoint(QPointF(20 + 12, 20 + 9)); // the first element
    controller.mousePress(start, Qt::NoModifier);
    QRegion before = UIDesignCanvasPainter::changingRegion(
        UIDesignCanvasPainter::sceneOf(vm, &controller), QSizeF(kCanvas));
    int step = 0;
    for (auto _ : state) {
        controller.mouseDrag(start + QPointF(step % 40, (step / 40) % 30), Qt::NoModifier);
        const UIDesignCanvasPainter::Scene scene = UIDesignCanvasPainter::sceneOf(vm, &controller);
        const QRegion now = UIDesignCanvasPainter::changingRegion(scene, QSizeF(kCanvas));
        const QRegion exposed = before.united(now);
        QPainter painter(&target);
        painter.setClipRegion(exposed);
        UIDesignCanvasPainter::paint(painter, QSizeF(kCanvas), scene, exposed);
        before = now;
        ++step;
    }
    controller.mouseRelease();
    vm.undo();
}
BENCHMARK(BM_DragStepOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The demonstration design (frames, cards and buttons with shadows, texts) at 1440 × 900.
void BM_DemoRepaint(benchmark::State &state)
{
    UIDesignCanvasPainter::Scene scene;
    scene.document = makeDemoUIDesignDocument();
    scene.pan = QPointF(40, 30);
    QImage target(kCanvas, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        paintOnce(target, scene);
}
BENCHMARK(BM_DemoRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DenseGrid(benchmark::State &state)
{
    QImage target(kLargeCanvas, QImage::Format_ARGB32_Premultiplied);
    UIDesignCanvasPainter::Scene scene;
    scene.gridSize = 6;
    scene.showRulers = false;
    for (auto _ : state)
        paintOnce(target, scene);
}
BENCHMARK(BM_DenseGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackgroundFill(benchmark::State &state)
{
    QImage target(kLargeCanvas, QImage::Format_ARGB32_Premultiplied);
    const QColor background = colorFromHex(QStringLiteral("#F7F3EB"));
    for (auto _ : state) {
        QPainter painter(&target);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(kLargeCanvas)), background);
    }
}
BENCHMARK(BM_BackgroundFill)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Text painting needs the fonts of a GUI application.
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
