// One paint of the mind-map canvas for a 1,000-node map at 1200 × 800, the layout included as on
// every drag step, against that layout alone. Target: the paint within 2× the layout (bubbles out
// of view are not painted) and under 16 ms. Both report the processor time of the whole process,
// so that work Qt hands to its thread pool counts too. Run: build/bench/MindMapCanvasBench
#include "core/Fonts.h"
#include "features/mindmap/MindMapCanvasScene.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

// Twenty branches of 49 leaves, every title different, one note in seven.
MindMapNode makeMap()
{
    MindMapNode root = MindMapNode::make(QStringLiteral("年度产品规划"));
    for (int i = 0; i < 20; ++i) {
        MindMapNode branch = MindMapNode::make(QStringLiteral("第 %1 条业务线").arg(i + 1));
        for (int j = 0; j < 49; ++j) {
            MindMapNode leaf = MindMapNode::make(QStringLiteral("任务 %1-%2 需求评审").arg(i).arg(j));
            if (j % 7 == 0)
                leaf.notes = QStringLiteral("备注");
            branch.children.push_back(std::move(leaf));
        }
        root.children.push_back(std::move(branch));
    }
    return root;
}

MindMapCanvasInput inputFor(const MindMapNode &root)
{
    MindMapCanvasInput input;
    input.canvasSize = QSizeF(1200, 800);
    input.root = &root;
    input.selectedNodeId = root.children.front().id;
    return input;
}

void BM_CanvasPaint(benchmark::State &state)
{
    const MindMapNode root = makeMap();
    const MindMapCanvasInput input = inputFor(root);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        MindMapCanvasScene(input).paint(painter);
    }
    state.counters["nodes"] = root.nodeCount();
}
BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The frames of a drag (the pan moves by whole points) and of a zoom (the scale changes every
// frame): what a frame keeps for the next serves the first and not the second.
void BM_CanvasPaintDragging(benchmark::State &state)
{
    const MindMapNode root = makeMap();
    MindMapCanvasInput input = inputFor(root);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        input.drag = QPointF(3 * (step % 40), 2 * (step % 40));
        ++step;
        QPainter painter(&image);
        MindMapCanvasScene(input).paint(painter);
    }
}
BENCHMARK(BM_CanvasPaintDragging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CanvasPaintZooming(benchmark::State &state)
{
    const MindMapNode root = makeMap();
    MindMapCanvasInput input = inputFor(root);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        input.scale = 1 + 0.01 * (step % 40);
        ++step;
        QPainter painter(&image);
        MindMapCanvasScene(input).paint(painter);
    }
}
BENCHMARK(BM_CanvasPaintZooming)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_LayoutAlone(benchmark::State &state)
{
    const MindMapNode root = makeMap();
    const MindMapViewport::Plane plane = MindMapViewport::plane(QSizeF(1200, 800));
    for (auto _ : state) {
        const MindMapLayoutResult result = MindMapLayoutEngine::layout(
            root, MindMapThemeType::warmOrange, plane.originX, plane.centerY);
        benchmark::DoNotOptimize(result.bounds);
    }
}
BENCHMARK(BM_LayoutAlone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    Fonts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
