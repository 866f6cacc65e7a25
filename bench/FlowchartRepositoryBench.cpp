// Listing 1,000 stored flowcharts of 30 nodes and 35 edges each with FlowchartRepository::fetchAll,
// against a bare SqlStatement loop that reads the same rows and parses both JSON columns with
// nlohmann (no records made). Target: fetchAll within 2× the bare loop. Both run their statement
// inside dbQueue.sync, as the store does. Run: build/bench/FlowchartRepositoryBench
#include "ScratchHome.h"

#include "features/flowchart/FlowchartRepository.h"

#include "StoreBench.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kChartCount = 1000;
constexpr int kNodesPerChart = 30;
constexpr int kEdgesPerChart = 35;

FlowchartDocument makeChart(int index)
{
    FlowchartDocument chart;
    chart.id = FlowchartDocument::newId();
    chart.title = QStringLiteral("第 %1 张流程图：需求评审与发布").arg(index);
    chart.themeId = QStringLiteral("oceanBlue");
    chart.createdAt = Date { 1.7e9 + index * 60.0 };
    chart.updatedAt = chart.createdAt;
    const QList<FlowchartShapeType> shapes = EnumText::values<FlowchartShapeType>();
    for (int i = 0; i < kNodesPerChart; ++i) {
        FlowchartNode node;
        node.id = FlowchartDocument::newId();
        node.shapeType = shapes.at(i % shapes.size());
        node.text = QStringLiteral("步骤 %1 处理与确认").arg(i);
        node.x = (i % 5) * 200.0;
        node.y = (i / 5) * 120.0;
        node.width = 140;
        node.height = 60;
        if (i % 3 == 0) {
            node.fillColorHex = QStringLiteral("E8F5E9");
            node.strokeColorHex = QStringLiteral("2E7D32");
        }
        chart.nodes.append(node);
    }
    for (int i = 0; i < kEdgesPerChart; ++i) {
        FlowchartEdge edge;
        edge.id = FlowchartDocument::newId();
        edge.fromNodeId = chart.nodes.at(i % kNodesPerChart).id;
        edge.toNodeId = chart.nodes.at((i * 7 + 1) % kNodesPerChart).id;
        if (i % 4 == 0)
            edge.label = QStringLiteral("是");
        chart.edges.append(edge);
    }
    return chart;
}

void seed()
{
    StoreBench::fillInOneTransaction([] {
        for (int i = 0; i < kChartCount; ++i)
            FlowchartRepository::shared().save(makeChart(i));
    });
}

void BM_FetchAll(benchmark::State &state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<FlowchartDocument> documents = FlowchartRepository::shared().fetchAll();
        count = documents.size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["charts"] = double(count);
}
BENCHMARK(BM_FetchAll)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The floor: the same rows stepped and both columns parsed, nothing else.
void BM_BareParse(benchmark::State &state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        count = StoreBench::parseRows(
            "SELECT id, title, nodes_json, edges_json, theme_id, created_at, updated_at "
            "FROM flowchart_documents ORDER BY updated_at DESC;",
            { 2, 3 });
    }
    state.counters["charts"] = double(count);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, seed);
}
