// One paint of the mind-map canvas for a 1,000-node map at 1200 × 800, the layout included as on
// every drag step, against that layout alone. Target: the paint within 2× the layout (bubbles out
// of view are not painted) and under 16 ms. Both report the processor time of the whole process,
// so that work Qt hands to its thread pool counts too; at the end the two are measured once more
// in turns, so both meet the same load, and the ratio of the fastest of each is printed.
// Run: build/bench/MindMapCanvasBench
#include "core/Fonts.h"
#include "features/mindmap/MindMapCanvasScene.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Twenty branches of 49 leaves, every title different, one note in seven.
MindMapNode makeMap()
{
    MindMapNode root = MindMapNode::make(QStringLiteral("年度产品规划"));
    for (int i = 0; i < 20; ++i) {
        MindMapNode branch = MindMapNode::make(QStringLiteral("第 %1 条业务线").arg(i + 1));
        for (int j = 0; j < 49; ++j) {
            MindMapNode leaf
                = MindMapNode::make(QStringLiteral("任务 %1-%2 需求评审").arg(i).arg(j));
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

double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The fastest of eleven paints against the fastest of eleven layouts, taken in turns.
void printRatio()
{
    const MindMapNode root = makeMap();
    const MindMapCanvasInput input = inputFor(root);
    const MindMapViewport::Plane plane = MindMapViewport::plane(input.canvasSize);
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    const auto time = [](const auto &work) {
        const double start = processorSeconds();
        work();
        return processorSeconds() - start;
    };
    double layout = std::numeric_limits<double>::max();
    double paint = std::numeric_limits<double>::max();
    for (int i = 0; i < 11; ++i) {
        layout = std::min(layout, time([&] {
            const MindMapLayoutResult result
                = MindMapLayoutEngine::layout(root, input.theme, plane.originX, plane.centerY);
            benchmark::DoNotOptimize(result.bounds);
        }));
        paint = std::min(paint, time([&] {
            QPainter painter(&image);
            MindMapCanvasScene(input).paint(painter);
        }));
    }
    std::printf("\nFastest of eleven, processor time:\n");
    std::printf(
        "  paint with its layout / layout alone (held to 2x): %7.3f ms / %7.3f ms = %5.2fx\n",
        paint * 1000, layout * 1000, paint / layout);
    std::printf("  paint with its layout (held to 16 ms): %7.3f ms\n", paint * 1000);
}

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
    printRatio();
    return 0;
}
