// Laying out a 2,000-node nested mind map, as the canvas does on every redraw, against the floor
// of that work: measuring its 2,000 titles once with QFontMetricsF in the three fonts. Target:
// the layout within 1.5× of the measuring (each size measured once per layout; nothing is kept
// between layouts). Run: build/bench/MindMapLayoutBench
#include "ScratchHome.h"

#include "core/Fonts.h"
#include "features/mindmap/MindMapLayout.h"

#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRandomGenerator>

#include <vector>

namespace {

constexpr int kNodeCount = 2000;

// Titles of mixed Chinese and Latin words, 4 to 18 characters.
QString title(QRandomGenerator &random)
{
    static const QStringList words = { QStringLiteral("需求"), QStringLiteral("设计"),
        QStringLiteral("评审"), QStringLiteral("Release"), QStringLiteral("测试"),
        QStringLiteral("API"), QStringLiteral("数据库"), QStringLiteral("性能优化"),
        QStringLiteral("用户"), QStringLiteral("v2") };
    QString text;
    const int count = 2 + int(random.bounded(5));
    for (int i = 0; i < count; ++i)
        text += words.at(int(random.bounded(words.size())));
    return text;
}

// Five branches, each a tree three to five levels deep, with notes on one node in seven.
MindMapNode makeMap()
{
    QRandomGenerator random(20261217);
    MindMapNode root = MindMapNode::make(QStringLiteral("年度规划"));
    int made = 1;
    for (int branch = 0; branch < 5; ++branch) {
        root.children.push_back(MindMapNode::make(title(random)));
        ++made;
    }
    // Breadth-first growth keeps pointers valid: children vectors are filled before descending.
    std::vector<MindMapNode *> level;
    for (MindMapNode &child : root.children)
        level.push_back(&child);
    int depth = 1;
    while (made < kNodeCount && !level.empty()) {
        std::vector<MindMapNode *> next;
        for (MindMapNode *node : level) {
            const int count = depth < 4 ? 3 + int(random.bounded(4)) : int(random.bounded(3));
            for (int i = 0; i < count && made < kNodeCount; ++i, ++made) {
                MindMapNode child = MindMapNode::make(title(random));
                if (made % 7 == 0)
                    child.notes = QStringLiteral("备注");
                node->children.push_back(std::move(child));
            }
        }
        for (MindMapNode *node : level)
            for (MindMapNode &child : node->children)
                next.push_back(&child);
        level = std::move(next);
        ++depth;
    }
    return root;
}

struct Title
{
    QString text;
    int depth;
};

void collect(const MindMapNode &node, int depth, std::vector<Title> &titles)
{
    titles.push_back({ node.title, depth });
    for (const MindMapNode &child : node.children)
        collect(child, depth + 1, titles);
}

void BM_Layout(benchmark::State &state)
{
    const MindMapNode root = makeMap();
    for (auto _ : state) {
        const MindMapLayoutResult result
            = MindMapLayoutEngine::layout(root, MindMapThemeType::warmOrange, 100, 100);
        benchmark::DoNotOptimize(result.bounds);
    }
    state.counters["nodes"] = root.nodeCount();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

// The floor: every title measured once in its depth's font, metrics made per run.
void BM_MeasureTitlesOnce(benchmark::State &state)
{
    std::vector<Title> titles;
    collect(makeMap(), 0, titles);
    for (auto _ : state) {
        const QFontMetricsF metrics[3] = { QFontMetricsF(Fonts::font(16, QFont::Bold)),
            QFontMetricsF(Fonts::font(14, QFont::DemiBold)), QFontMetricsF(Fonts::font(13)) };
        double width = 0;
        for (const Title &title : titles)
            width += metrics[std::min(title.depth, 2)].size(0, title.text).width();
        benchmark::DoNotOptimize(width);
    }
    state.counters["titles"] = double(titles.size());
}
BENCHMARK(BM_MeasureTitlesOnce)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv, Fonts::install);
}
