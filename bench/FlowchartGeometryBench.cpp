// One repaint's line geometry of a large flowchart: anchor points, route, clean-up, label
// position, drawn path and arrowhead for the 400 edges of a 300-node chart, as the canvas and the
// picture export compute them on every drawing. Target: under 1 ms (a sixteenth of a 60 Hz
// frame). Run: build/bench/FlowchartGeometryBench
#include "features/flowchart/FlowchartGeometry.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QRandomGenerator>

namespace {

constexpr int kNodeCount = 300;
constexpr int kEdgeCount = 400;
constexpr int kColumns = 15;

struct Chart
{
    QList<FlowchartNode> nodes;
    QList<FlowchartEdge> edges;
};

// Nodes on a loose grid; edges mostly to near neighbours (as people draw them), every anchor pair
// and every line style represented, a few long lines across the chart.
Chart makeChart()
{
    QRandomGenerator random(20240601);
    Chart chart;
    const QList<FlowchartShapeType> shapes = EnumText::values<FlowchartShapeType>();
    for (int i = 0; i < kNodeCount; ++i) {
        FlowchartNode node;
        node.id = QStringLiteral("node-%1").arg(i);
        node.shapeType = shapes.at(i % shapes.size());
        node.width = 110 + random.bounded(60);
        node.height = 46 + random.bounded(30);
        node.x = (i % kColumns) * 220 + random.bounded(40);
        node.y = (i / kColumns) * 150 + random.bounded(40);
        chart.nodes.append(node);
    }
    const QList<FlowchartAnchor> anchors = EnumText::values<FlowchartAnchor>();
    for (int i = 0; i < kEdgeCount; ++i) {
        const int from = i % kNodeCount;
        const int step
            = i % 10 == 0 ? int(random.bounded(kNodeCount)) : 1 + int(random.bounded(kColumns + 1));
        FlowchartEdge edge;
        edge.id = QStringLiteral("edge-%1").arg(i);
        edge.fromNodeId = chart.nodes.at(from).id;
        edge.toNodeId = chart.nodes.at((from + step) % kNodeCount).id;
        edge.fromAnchor = anchors.at(i % 4);
        edge.toAnchor = anchors.at((i / 4) % 4);
        edge.lineStyle = i % 8 == 0 ? FlowchartLineStyle::curved
            : i % 8 == 1            ? FlowchartLineStyle::straight
                                    : FlowchartLineStyle::orthogonal;
        chart.edges.append(edge);
    }
    return chart;
}

const FlowchartNode *find(const QList<FlowchartNode> &nodes, const QString &id)
{
    for (const FlowchartNode &node : nodes) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}

// A whole repaint of the lines: the nodes indexed by id once per repaint (a linear search for both
// ends of every edge costs more than the geometry itself at this size), then everything drawn for
// each edge, arrowhead and curves included.
void BM_RepaintLines(benchmark::State &state)
{
    const Chart chart = makeChart();
    for (auto _ : state) {
        QHash<QString, const FlowchartNode *> byId;
        byId.reserve(chart.nodes.size());
        for (const FlowchartNode &node : chart.nodes)
            byId.insert(node.id, &node);
        for (const FlowchartEdge &edge : chart.edges) {
            const FlowchartNode *from = byId.value(edge.fromNodeId);
            const FlowchartNode *to = byId.value(edge.toNodeId);
            if (!from || !to)
                continue;
            const FlowchartGeometry::EdgeGeometry geometry
                = FlowchartGeometry::edgeGeometry(edge, *from, *to);
            benchmark::DoNotOptimize(geometry.path.elementCount());
        }
    }
    state.counters["edges"] = kEdgeCount;
}
BENCHMARK(BM_RepaintLines)->Unit(benchmark::kMicrosecond);

// The four functions the picture export calls, without the node look-ups.
void BM_RouteSimplifyLabelPath(benchmark::State &state)
{
    const Chart chart = makeChart();
    QList<std::pair<const FlowchartNode *, const FlowchartNode *>> ends;
    for (const FlowchartEdge &edge : chart.edges)
        ends.append(
            std::pair(find(chart.nodes, edge.fromNodeId), find(chart.nodes, edge.toNodeId)));
    for (auto _ : state) {
        for (qsizetype i = 0; i < chart.edges.size(); ++i) {
            const FlowchartEdge &edge = chart.edges.at(i);
            const auto [from, to] = ends.at(i);
            const QPointF start = FlowchartGeometry::flowchartAnchorPoint(*from, edge.fromAnchor);
            const QPointF end = FlowchartGeometry::flowchartAnchorPoint(*to, edge.toAnchor);
            const QList<QPointF> route = FlowchartGeometry::simplifyOrthogonalPolyline(
                FlowchartGeometry::routeOrthogonalEdge(
                    start, edge.fromAnchor, from->frame(), end, edge.toAnchor, to->frame()));
            benchmark::DoNotOptimize(
                FlowchartGeometry::edgeLabelPosition(route, edge.lineStyle, start, end));
            benchmark::DoNotOptimize(
                FlowchartGeometry::roundedPolylinePath(route, FlowchartGeometry::cornerRadius)
                    .elementCount());
        }
    }
    state.counters["edges"] = kEdgeCount;
}
BENCHMARK(BM_RouteSimplifyLabelPath)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
