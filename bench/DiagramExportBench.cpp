// The PNG export of a mind map (the larger sample grown to 300 nodes) against the floor of that
// work: painting the same layout into a QImage and encoding it with QImageWriter directly, with
// no second layout, copy or encode. Target: the export within 1.3× of the floor.
// Run: build/bench/DiagramExportBench
#include "ScratchHome.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramExportService.h"
#include "features/mindmap/MindMapPainter.h"
#include "features/mindmap/MindMapRepository.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

MindMapDocument makeDocument()
{
    MindMapDocument document = MindMapRepository::efficiencySample(Date::now());
    int n = 0;
    for (MindMapNode &branch : document.rootNode.children) {
        for (MindMapNode &leaf : branch.children) {
            for (int i = 0; i < 12; ++i)
                leaf.children.push_back(MindMapNode::make(QStringLiteral("细分任务 %1").arg(++n)));
        }
    }
    return document;
}

void BM_ExportPNG(benchmark::State &state)
{
    const MindMapDocument document = makeDocument();
    for (auto _ : state) {
        const std::optional<DiagramPicture> picture
            = MindMapPainter::exportPicture(document, document.theme());
        const DiagramRender render = DiagramExportService::renderPNG(*picture, 2);
        benchmark::DoNotOptimize(render.png.size());
    }
    state.counters["nodes"] = document.rootNode.nodeCount();
}
BENCHMARK(BM_ExportPNG)->Unit(benchmark::kMillisecond);

// The floor: the layout made once outside the loop, then painted and encoded directly.
void BM_PaintAndEncodeDirectly(benchmark::State &state)
{
    const MindMapDocument document = makeDocument();
    const MindMapLayoutResult layout = MindMapLayoutEngine::layout(document.rootNode,
        document.theme(), MindMapPainter::exportOriginX, MindMapPainter::exportCenterY);
    for (auto _ : state) {
        QImage image((layout.bounds.size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        {
            const Theme::AppearanceScope light(false);
            QPainter painter(&image);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            MindMapPainter::paintPicture(painter, layout, document.theme());
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(image);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_PaintAndEncodeDirectly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv, Fonts::install);
}
