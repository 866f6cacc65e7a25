// One paint of the flowchart canvas for a 300-node, 400-edge chart at 1400 × 900 at a step of a
// node drag, the lines' geometry recomputed: the whole chart in view (target under 16 ms, one
// 60 Hz frame) and zoomed so a tenth of it shows (target at most a third of that: what is off
// screen is not painted). A pan step and a zoom step (a first paint) for comparison.
// Run: build/bench/FlowchartCanvasBench
#include "ScratchHome.h"

#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartPainter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

constexpr int kNodeCount = 300;
constexpr int kEdgeCount = 400;
constexpr int kColumns = 20;
const QSize kViewport(1400, 900);

// Nodes on a loose grid, edges mostly to near neighbours, every shape and line style, labels on
// a quarter of the edges and one node selected.
FlowchartCanvas::Scene makeScene()
{
    QRandomGenerator random(20240601);
    FlowchartCanvas::Scene scene;
    scene.hasDocument = true;
    const QList<FlowchartShapeType> shapes = EnumText::values<FlowchartShapeType>();
    for (int i = 0; i < kNodeCount; ++i) {
        FlowchartNode node;
        node.id = QStringLiteral("node-%1").arg(i);
        node.shapeType = shapes.at(i % shapes.size());
        node.text = QStringLiteral("步骤 %1 处理").arg(i);
        node.width = 110 + random.bounded(40);
        node.height = 46 + random.bounded(20);
        node.x = (i % kColumns) * 200 + random.bounded(30);
        node.y = (i / kColumns) * 130 + random.bounded(30);
        scene.nodes.append(node);
    }
    const QList<FlowchartAnchor> anchors = EnumText::values<FlowchartAnchor>();
    for (int i = 0; i < kEdgeCount; ++i) {
        const int from = i % kNodeCount;
        const int step = 1 + int(random.bounded(kColumns + 1));
        FlowchartEdge edge;
        edge.id = QStringLiteral("edge-%1").arg(i);
        edge.fromNodeId = scene.nodes.at(from).id;
        edge.toNodeId = scene.nodes.at((from + step) % kNodeCount).id;
        edge.fromAnchor = anchors.at(i % 4);
        edge.toAnchor = anchors.at((i / 4) % 4);
        edge.lineStyle = i % 8 == 0 ? FlowchartLineStyle::curved
            : i % 8 == 1            ? FlowchartLineStyle::straight
                                    : FlowchartLineStyle::orthogonal;
        if (i % 4 == 0)
            edge.label = QStringLiteral("是");
        scene.edges.append(edge);
    }
    scene.selectedNodeId = scene.nodes.at(5).id;
    return scene;
}

// One drag step per iteration: the selected node follows the pointer by one unit, so its picture
// and its lines are drawn anew over what the canvas keeps from the last paint, as in a real drag.
// The paint goes through the canvas's own entry (the one its paint event calls), so the routes
// are those the canvas recomputes at a drag step: the dragged node's lines, the others kept. As
// on the canvas, the step repaints only its drag-step area (the canvas asks for that area's
// repaint; here the painter is clipped to it), the rest of the picture stays from the last paint.
void paintOnce(benchmark::State &state, double scale, QSizeF offset)
{
    FlowchartCanvas::Scene scene = makeScene();
    scene.scale = scale;
    scene.offset = offset;
    scene.draggingNodeId = scene.selectedNodeId;
    FlowchartNode &dragged = scene.nodes[5];
    const double startX = dragged.x;
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&image); // the paint before the drag
        FlowchartPainter::paintCanvas(warm, scene, QSizeF(kViewport));
    }
    int step = 0;
    for (auto _ : state) {
        const FlowchartCanvas::Scene before = scene;
        dragged.x = startX + 1 + step++ % 40;
        QPainter painter(&image);
        const std::optional<QRect> area = FlowchartPainter::dragStepArea(before, scene);
        if (area)
            painter.setClipRect(*area);
        FlowchartPainter::paintCanvas(painter, scene, QSizeF(kViewport));
    }
}

// The whole chart (4,000 × 2,000 units) fits at a third of its size.
void BM_PaintWholeChart(benchmark::State &state)
{
    paintOnce(state, 0.33, QSizeF(20, 20));
}
BENCHMARK(BM_PaintWholeChart)->Unit(benchmark::kMillisecond);

// A tenth of the chart's area in view.
void BM_PaintTenthOfChart(benchmark::State &state)
{
    paintOnce(state, 1.0, QSizeF(-200, -100));
}
BENCHMARK(BM_PaintTenthOfChart)->Unit(benchmark::kMillisecond);

// A pan of 3 points per step over the whole chart: the canvas's picture of the grid and lines is
// reused while the pan stays within its margin, then drawn anew.
void BM_PanStep(benchmark::State &state)
{
    FlowchartCanvas::Scene scene = makeScene();
    scene.scale = 0.33;
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        scene.offset = QSizeF(20 + 3 * (step % 200), 20);
        ++step;
        QPainter painter(&image);
        FlowchartPainter::paintCanvas(painter, scene, QSizeF(kViewport));
    }
}
BENCHMARK(BM_PanStep)->Unit(benchmark::kMillisecond);

// A zoom step (every paint at another scale): no picture kept from the last paint applies (only
// the lines' routes, which do not depend on the zoom), so this is nearly the cost of a first paint.
void BM_ZoomStep(benchmark::State &state)
{
    FlowchartCanvas::Scene scene = makeScene();
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        scene.scale = 0.33 + 0.001 * (step++ % 20);
        scene.offset = QSizeF(20, 20);
        QPainter painter(&image);
        FlowchartPainter::paintCanvas(painter, scene, QSizeF(kViewport));
    }
}
BENCHMARK(BM_ZoomStep)->Unit(benchmark::kMillisecond);

// The lines' geometry alone (what every drag step recomputes), for comparison.
void BM_RoutesOnly(benchmark::State &state)
{
    const FlowchartCanvas::Scene scene = makeScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(FlowchartCanvas::sceneEdges(scene));
}
BENCHMARK(BM_RoutesOnly)->Unit(benchmark::kMillisecond);

// The background and grid alone, for comparison.
void BM_PaintGridOnly(benchmark::State &state)
{
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        FlowchartPainter::paintGrid(
            painter, FlowchartThemeType::classicLight, 1.0, QSizeF(3, 7), QSizeF(kViewport));
    }
}
BENCHMARK(BM_PaintGridOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
