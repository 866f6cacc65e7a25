#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartPainter.h"

#include "features/flowchart/views/FlowchartCanvasView.h"

#include "FlowchartViewsTestSupport.h"

#include "core/Theme.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <thread>

// The canvas keeps pictures between paints (the grid and the lines at rest, each node as last
// drawn). A paint served from them must show what a paint from scratch shows, and a change must
// never leave an old picture on screen.
namespace {

using FlowchartTest::edge;
using FlowchartTest::node;

const QSize kSize(520, 380);

FlowchartCanvas::Scene chart()
{
    FlowchartCanvas::Scene scene;
    scene.hasDocument = true;
    const QList<FlowchartShapeType> shapes = EnumText::values<FlowchartShapeType>();
    for (int i = 0; i < 12; ++i) {
        FlowchartNode item = node(QStringLiteral("n%1").arg(i), 30 + (i % 4) * 170,
            40 + (i / 4) * 130, 120, 56, QStringLiteral("步骤 %1").arg(i));
        item.shapeType = shapes.at(i % shapes.size());
        scene.nodes.append(item);
    }
    for (int i = 0; i < 11; ++i) {
        FlowchartEdge line = edge(QStringLiteral("e%1").arg(i), QStringLiteral("n%1").arg(i),
            QStringLiteral("n%1").arg(i + 1));
        if (i % 3 == 0)
            line.label = QStringLiteral("是");
        scene.edges.append(line);
    }
    scene.scale = 0.8;
    scene.offset = QSizeF(10.5, 6.25);
    return scene;
}

QImage paint(const FlowchartCanvas::Scene &scene, QSize size = kSize)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    FlowchartPainter::paintCanvas(painter, scene, QSizeF(size));
    return image;
}

// The same paint away from the main thread, where nothing is kept: the reference picture (the
// appearance is chosen per thread).
QImage paintFromScratch(const FlowchartCanvas::Scene &scene, bool dark = false, QSize size = kSize)
{
    QImage image;
    std::thread worker([&] {
        const Theme::AppearanceScope appearance(dark);
        image = paint(scene, size);
    });
    worker.join();
    return image;
}

// Pixels off by more than a shade: antialiased edges composed from a kept picture may differ in
// rounding, an old picture differs by whole shapes and words.
int pixelsOff(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
            count += d > 40 ? 1 : 0;
        }
    }
    return count;
}

TEST(FlowchartCanvasPainting, KeptPicturesShowWhatAFreshPaintShowsThroughEveryChange)
{
    struct Step
    {
        const char *name;
        std::function<void(FlowchartCanvas::Scene &)> change;
    };
    const Step steps[] = {
        { "at rest", [](FlowchartCanvas::Scene &) {} },
        { "a node dragged",
            [](FlowchartCanvas::Scene &s) {
                s.draggingNodeId = QStringLiteral("n5");
                s.nodes[5].x += 37;
            } },
        { "dragged further", [](FlowchartCanvas::Scene &s) { s.nodes[5].y += 12.5; } },
        { "dropped", [](FlowchartCanvas::Scene &s) { s.draggingNodeId.reset(); } },
        { "text changed",
            [](FlowchartCanvas::Scene &s) { s.nodes[2].text = QStringLiteral("新文字"); } },
        { "node selected",
            [](FlowchartCanvas::Scene &s) { s.selectedNodeId = QStringLiteral("n1"); } },
        { "line restyled",
            [](FlowchartCanvas::Scene &s) {
                s.edges[3].colorHex = QStringLiteral("#E53935");
                s.edges[3].label = QStringLiteral("否");
            } },
        { "line selected",
            [](FlowchartCanvas::Scene &s) { s.selectedEdgeId = QStringLiteral("e6"); } },
        { "panned by whole points", [](FlowchartCanvas::Scene &s) { s.offset += QSizeF(-7, 3); } },
        { "panned within a point", [](FlowchartCanvas::Scene &s) { s.offset += QSizeF(0.4, 0); } },
        { "panned past the kept margin",
            [](FlowchartCanvas::Scene &s) { s.offset += QSizeF(-400, 0); } },
        { "zoomed", [](FlowchartCanvas::Scene &s) { s.scale = 1.1; } },
        { "theme switched",
            [](FlowchartCanvas::Scene &s) { s.theme = FlowchartThemeType::darkSlate; } },
        { "hovered", [](FlowchartCanvas::Scene &s) { s.hoveredNodeId = QStringLiteral("n0"); } },
        { "node nudged at rest", [](FlowchartCanvas::Scene &s) { s.nodes[7].x += 25; } },
        { "line moved to another anchor",
            [](FlowchartCanvas::Scene &s) { s.edges[4].fromAnchor = FlowchartAnchor::left; } },
        { "node removed", [](FlowchartCanvas::Scene &s) { s.nodes.removeAt(8); } },
        { "node put back in its place",
            [](FlowchartCanvas::Scene &s) {
                s.nodes.insert(
                    8, node(QStringLiteral("n8"), 40, 330, 120, 56, QStringLiteral("回来")));
            } },
    };
    const Theme::AppearanceScope light(false);
    FlowchartCanvas::Scene scene = chart();
    for (const Step &step : steps) {
        step.change(scene);
        paint(scene); // the first paint after a change keeps what the next one can reuse
        const QImage kept = paint(scene);
        EXPECT_LE(pixelsOff(kept, paintFromScratch(scene)), 12) << step.name;
    }
    // The appearance changes colours the pictures were drawn in.
    const Theme::AppearanceScope dark(true);
    scene.theme = FlowchartThemeType::classicLight;
    paint(scene);
    EXPECT_LE(pixelsOff(paint(scene), paintFromScratch(scene, true)), 12) << "dark appearance";
}

// A drag step repaints only the area where the dragged node and its lines were and are: painted
// there over the last picture, it shows what a whole paint shows.
TEST(FlowchartCanvasPainting, DragStepAreaCoversAllThatChanges)
{
    const Theme::AppearanceScope light(false);
    FlowchartCanvas::Scene before = chart();
    before.selectedNodeId = QStringLiteral("n5");
    before.edges[4].label = QStringLiteral("是的是的");
    before.edges.append(edge(QStringLiteral("far"), QStringLiteral("n5"), QStringLiteral("n11")));
    before.edges.last().lineStyle = FlowchartLineStyle::curved;
    before.draggingNodeId = QStringLiteral("n5");
    QImage image = paint(before);
    FlowchartCanvas::Scene after = before;
    for (const QPointF step : { QPointF(37, 12.5), QPointF(-90, 60), QPointF(0.3, -140) }) {
        after.nodes[5].x += step.x();
        after.nodes[5].y += step.y();
        const std::optional<QRect> area = FlowchartPainter::dragStepArea(before, after);
        ASSERT_TRUE(area.has_value());
        EXPECT_LT(area->width() * area->height(), kSize.width() * kSize.height());
        {
            QPainter painter(&image);
            painter.setClipRect(*area);
            FlowchartPainter::paintCanvas(painter, after, QSizeF(kSize));
        }
        EXPECT_LE(pixelsOff(image, paintFromScratch(after)), 12) << step.x() << "," << step.y();
        before = after;
    }
    // Anything else changed too: the whole view.
    const std::function<void(FlowchartCanvas::Scene &)> others[] = {
        [](FlowchartCanvas::Scene &s) { s.nodes[2].x += 1; },
        [](FlowchartCanvas::Scene &s) { s.selectedNodeId.reset(); },
        [](FlowchartCanvas::Scene &s) { s.offset += QSizeF(0.25, 0); },
        [](FlowchartCanvas::Scene &s) { s.draggingNodeId.reset(); },
        [](FlowchartCanvas::Scene &s) { s.edges[1].toAnchor = FlowchartAnchor::left; },
    };
    for (const auto &change : others) {
        FlowchartCanvas::Scene other = after;
        other.nodes[5].x += 5;
        change(other);
        EXPECT_FALSE(FlowchartPainter::dragStepArea(after, other).has_value());
    }
}

// On screen the canvas sits somewhere in its window: the kept pictures land where the nodes and
// lines are, as a paint from scratch puts them.
TEST(FlowchartCanvasPainting, FadingRingsAndHandlesShowInPart)
{
    const Theme::AppearanceScope light(false);
    FlowchartCanvas::Scene scene = chart();
    scene.scale = 1;
    scene.offset = QSizeF(0, 0);
    const FlowchartNode &target = scene.nodes.at(1);
    // The band around the node where its ring and handles lie.
    const QRect band = target.frame().adjusted(-12, -12, 12, 12).toAlignedRect();
    const auto differing = [&band](const QImage &a, const QImage &b) {
        return pixelsOff(a.copy(band), b.copy(band));
    };
    const QImage plain = paintFromScratch(scene);
    scene.fadingSelectionNodeId = target.id;
    scene.fadingSelectionAmount = 1;
    const QImage full = paintFromScratch(scene);
    scene.fadingSelectionAmount = 0.4;
    const QImage part = paintFromScratch(scene);
    EXPECT_GT(differing(full, plain), 30);
    EXPECT_GT(differing(part, plain), 10);
    EXPECT_GT(differing(full, part), 10);
    scene.fadingSelectionAmount = 0;
    EXPECT_EQ(differing(paintFromScratch(scene), plain), 0);

    // A hover coming in: no handles at nothing, all of them when it is in.
    scene.fadingSelectionNodeId.reset();
    scene.hoveredNodeId = target.id;
    scene.hoverAmount = 0;
    EXPECT_EQ(differing(paintFromScratch(scene), plain), 0);
    scene.hoverAmount = 1;
    const QImage hovered = paintFromScratch(scene);
    EXPECT_GT(differing(hovered, plain), 30);
    scene.hoverAmount = 0.5;
    EXPECT_GT(differing(paintFromScratch(scene), hovered), 10);
}

using FlowchartCanvasInWindow = FlowchartViewsTest::Fixture;

TEST_F(FlowchartCanvasInWindow, KeptPicturesLandInPlaceOnACanvasInsideItsWindow)
{
    const Theme::AppearanceScope light(false);
    QList<FlowchartNode> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.append(node(QStringLiteral("n%1").arg(i), 40 + (i % 3) * 170, 30 + (i / 3) * 120, 120,
            56, QStringLiteral("步骤 %1").arg(i)));
    open(nodes, { edge(QStringLiteral("e"), QStringLiteral("n0"), QStringLiteral("n4")) });
    vm->setSelectedEdgeId(QStringLiteral("e"));
    QWidget window;
    window.resize(700, 420);
    auto *canvas = new FlowchartCanvasView(*vm, &window);
    canvas->setGeometry(37, 21, 600, 360);
    window.show();
    TestSupport::settle();
    window.grab(); // keeps what the next paint reuses
    const QImage shown = window.grab().toImage().copy(QRect(37, 21, 600, 260));
    const QImage fresh
        = paintFromScratch(canvas->scene(), false, QSize(600, 360)).copy(QRect(0, 0, 600, 260));
    EXPECT_LE(pixelsOff(shown.convertToFormat(QImage::Format_ARGB32),
                  QImage(fresh).convertToFormat(QImage::Format_ARGB32)),
        12);
}

} // namespace
