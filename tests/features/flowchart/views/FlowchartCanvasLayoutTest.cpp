#include "features/flowchart/FlowchartCanvasLayout.h"
#include "features/flowchart/FlowchartPainter.h"

#include "features/flowchart/FlowchartTestHelpers.h"

#include "core/Theme.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

using FlowchartCanvas::Hit;
using FlowchartTest::edge;
using FlowchartTest::node;

FlowchartCanvas::Scene sceneWith(QList<FlowchartNode> nodes, QList<FlowchartEdge> edges = {})
{
    FlowchartCanvas::Scene scene;
    scene.hasDocument = true;
    scene.nodes = std::move(nodes);
    scene.edges = std::move(edges);
    return scene;
}

TEST(FlowchartCanvasLayout, GridStartsWhereThePanPutsTheOrigin)
{
    struct Case
    {
        double origin;
        double step;
        double first; // the first line, one step before the first visible one
    };
    const Case cases[] = {
        { 0, 20, -20 }, { 35, 20, -5 }, // 35 mod 20 = 15
        { -35, 20, -15 }, // fmod keeps the sign: −15 + 20 = 5
        { -40, 20, -20 }, { 7.5, 40, -32.5 }, // zoom 2: step 40
    };
    for (const Case &c : cases) {
        const QList<double> lines = FlowchartCanvas::gridLines(c.origin, c.step, 100);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_DOUBLE_EQ(lines.first(), c.first) << c.origin;
        EXPECT_LT(lines.last(), 100 + c.step);
        EXPECT_GE(lines.last() + c.step, 100 + c.step);
    }
    EXPECT_TRUE(FlowchartCanvas::gridLines(0, 0, 100).isEmpty());
}

TEST(FlowchartCanvasLayout, ZoomAboutThePointer)
{
    // The canvas point under the pointer stays there.
    const FlowchartCanvas::Zoom in
        = FlowchartCanvas::zoomAbout(1.0, QSizeF(0, 0), 2.0, QPointF(100, 100));
    EXPECT_TRUE(in.changed);
    EXPECT_DOUBLE_EQ(in.scale, 2.0);
    EXPECT_DOUBLE_EQ(in.offset.width(), -100);
    EXPECT_DOUBLE_EQ(in.offset.height(), -100);
    // Limited to 0.25 ... 3; at a limit nothing changes, the offset neither.
    const FlowchartCanvas::Zoom atLimit
        = FlowchartCanvas::zoomAbout(3.0, QSizeF(5, 6), 3.5, QPointF(10, 10));
    EXPECT_FALSE(atLimit.changed);
    EXPECT_EQ(atLimit.offset, QSizeF(5, 6));
    EXPECT_DOUBLE_EQ(FlowchartCanvas::zoomAbout(1.0, QSizeF(0, 0), 0.1, QPointF()).scale, 0.25);
    EXPECT_DOUBLE_EQ(FlowchartCanvas::zoomAbout(1.0, QSizeF(0, 0), 9, QPointF()).scale, 3.0);
    EXPECT_FALSE(FlowchartCanvas::zoomAbout(1.0, QSizeF(0, 0), 1.00005, QPointF()).changed);

    // The panel's buttons step 0.15 within 0.4 ... 2.5.
    EXPECT_DOUBLE_EQ(FlowchartCanvas::zoomedOut(0.5), 0.4);
    EXPECT_DOUBLE_EQ(FlowchartCanvas::zoomedOut(0.4), 0.4);
    EXPECT_DOUBLE_EQ(FlowchartCanvas::zoomedIn(2.4), 2.5);
    EXPECT_NEAR(FlowchartCanvas::zoomedIn(1.0), 1.15, 1e-12);
    EXPECT_EQ(FlowchartCanvas::zoomPercentText(1.0), QStringLiteral("100%"));
    EXPECT_EQ(FlowchartCanvas::zoomPercentText(0.999), QStringLiteral("99%"));
    EXPECT_EQ(FlowchartCanvas::zoomPercentText(1.15), QStringLiteral("115%"));
}

TEST(FlowchartCanvasLayout, QuickToolbarSitsAboveTheNode)
{
    FlowchartCanvas::Scene scene = sceneWith({ node(QStringLiteral("A"), 100, 200, 140, 60) });
    scene.selectedNodeId = QStringLiteral("A");
    ASSERT_TRUE(scene.showsQuickToolbar());
    const FlowchartCanvas::QuickToolbar toolbar
        = FlowchartCanvas::quickToolbar(scene.nodes.first());
    EXPECT_DOUBLE_EQ(toolbar.card.center().x(), 170);
    EXPECT_DOUBLE_EQ(toolbar.card.center().y(), 176);
    ASSERT_EQ(toolbar.buttons.size(), 4);
    // At zoom 2 the 24 units above the node are 48 points.
    scene.scale = 2;
    EXPECT_DOUBLE_EQ(
        scene.toView(QPointF(170, 200)).y() - scene.toView(toolbar.card.center()).y(), 48);

    // It gives way while editing, dragging and in connect mode.
    for (const auto &hide : std::initializer_list<std::function<void(FlowchartCanvas::Scene &)>> {
             [](FlowchartCanvas::Scene &s) { s.editingNodeId = QStringLiteral("A"); },
             [](FlowchartCanvas::Scene &s) { s.draggingNodeId = QStringLiteral("A"); },
             [](FlowchartCanvas::Scene &s) { s.isConnectMode = true; },
             [](FlowchartCanvas::Scene &s) { s.selectedNodeId = QStringLiteral("gone"); } }) {
        FlowchartCanvas::Scene hidden = scene;
        hide(hidden);
        EXPECT_FALSE(hidden.showsQuickToolbar());
    }

    // Each button is hit where it is drawn, above the node.
    for (const auto &[button, rect] : toolbar.buttons) {
        const Hit hit = FlowchartCanvas::hitTest(scene, rect.center());
        EXPECT_EQ(hit.kind, Hit::Kind::toolbar);
        EXPECT_EQ(hit.button, button);
    }
}

TEST(FlowchartCanvasLayout, HitsInZOrder)
{
    // B lies over A; a line runs from A's right side to C's left side along y = 25.
    FlowchartEdge line = edge(QStringLiteral("E"), QStringLiteral("A"), QStringLiteral("C"));
    line.fromAnchor = FlowchartAnchor::right;
    line.toAnchor = FlowchartAnchor::left;
    line.lineStyle = FlowchartLineStyle::straight;
    FlowchartCanvas::Scene scene = sceneWith(
        { node(QStringLiteral("A"), 0, 0, 100, 50), node(QStringLiteral("B"), 50, 0, 100, 50),
            node(QStringLiteral("C"), 400, 0, 100, 50) },
        { line });

    const auto hit = [&](QPointF p) { return FlowchartCanvas::hitTest(scene, p); };
    EXPECT_EQ(hit({ 75, 25 }).id, QStringLiteral("B")); // the later node is on top
    EXPECT_EQ(hit({ 25, 25 }).id, QStringLiteral("A"));
    // The line's 16-point outline: 7.9 off is a hit, 8.1 a miss.
    EXPECT_EQ(hit({ 300, 25 + 7.9 }).kind, Hit::Kind::edge);
    EXPECT_EQ(hit({ 300, 25 - 7.9 }).id, QStringLiteral("E"));
    EXPECT_EQ(hit({ 300, 25 + 8.1 }).kind, Hit::Kind::background);

    // The label box is hit beside the line as well.
    scene.edges.first().label = QStringLiteral("一个较长的标签");
    const QRectF box = FlowchartPainter::labelRect(*scene.edges.first().label, QPointF(250, 25));
    EXPECT_EQ(hit(box.bottomRight() - QPointF(2, 1)).kind, Hit::Kind::label);
    EXPECT_EQ(hit(box.bottomRight() + QPointF(2, 1)).kind, Hit::Kind::background);

    // Handles show for the selected node and lie above it and the nodes before it.
    EXPECT_EQ(hit({ 167, 40 }).kind, Hit::Kind::background);
    scene.selectedNodeId = QStringLiteral("B");
    const Hit handle = hit({ 167, 40 });
    EXPECT_EQ(handle.kind, Hit::Kind::handle);
    EXPECT_EQ(handle.id, QStringLiteral("B"));
    EXPECT_EQ(handle.anchor, FlowchartAnchor::right);
    // Not while the node is edited in place.
    scene.editingNodeId = QStringLiteral("B");
    EXPECT_EQ(hit({ 167, 40 }).kind, Hit::Kind::background);
    // No document: background everywhere.
    scene.hasDocument = false;
    EXPECT_EQ(hit({ 75, 25 }).kind, Hit::Kind::background);
}

TEST(FlowchartCanvasLayout, DropTargets)
{
    const QList<FlowchartNode> nodes { node(QStringLiteral("S"), 0, 0, 100, 50),
        node(QStringLiteral("T1"), 200, 0, 100, 50), node(QStringLiteral("T2"), 250, 60, 100, 50) };
    const QString source = QStringLiteral("S");
    // The frame grown by 45: its minimum edge belongs to it, its maximum edge does not.
    EXPECT_EQ(
        FlowchartCanvas::dropTarget(nodes, source, { 155, 20 })->nodeId, QStringLiteral("T1"));
    EXPECT_FALSE(FlowchartCanvas::dropTarget(nodes, source, { 154.9, 20 }));
    EXPECT_FALSE(FlowchartCanvas::dropTarget(nodes, source, { 200, -45.1 }));
    // Nearest anchor of the target: left side.
    EXPECT_EQ(
        FlowchartCanvas::dropTarget(nodes, source, { 170, 25 })->anchor, FlowchartAnchor::left);
    // Where two grown frames overlap, the first in document order wins.
    EXPECT_EQ(
        FlowchartCanvas::dropTarget(nodes, source, { 260, 55 })->nodeId, QStringLiteral("T1"));
    // Near its own node only: nothing.
    EXPECT_FALSE(FlowchartCanvas::dropTarget(nodes, source, { 50, 80 }));

    // The magnetic ring follows the same rule.
    FlowchartCanvas::Scene scene = sceneWith(nodes);
    scene.connectingStartNodeId = source;
    scene.connectingCurrentPoint = QPointF(260, 55);
    EXPECT_TRUE(scene.isMagneticTarget(nodes.at(1)));
    EXPECT_TRUE(scene.isMagneticTarget(nodes.at(2)));
    EXPECT_FALSE(scene.isMagneticTarget(nodes.at(0)));
}

} // namespace

TEST(FlowchartCanvasLayout, TextStaysLegibleOnLightFillsInTheDarkAppearance)
{
    // A node with its own light fill and a line label on its white box: in the dark appearance
    // the theme's light text would vanish on both, so they are written in a dark colour.
    FlowchartNode start
        = node(QStringLiteral("a"), 40, 40, 160, 60, QStringLiteral("开始新的一天"));
    start.fillColorHex = QStringLiteral("#E8F5E9");
    FlowchartNode end = node(QStringLiteral("b"), 40, 240, 160, 60, QStringLiteral("结束"));
    FlowchartEdge line = edge(QStringLiteral("e"), QStringLiteral("a"), QStringLiteral("b"));
    line.label = QStringLiteral("是 (高认知)");
    const FlowchartCanvas::Scene scene = sceneWith({ start, end }, { line });
    const auto darkPixels = [](const QImage &image, const QRectF &area) {
        int count = 0;
        const QRect box = area.toAlignedRect() & image.rect();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                count += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
        }
        return count;
    };
    const Theme::AppearanceScope dark(true);
    QImage image(260, 340, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        FlowchartPainter::paintCanvas(painter, scene, QSizeF(image.size()));
    }
    EXPECT_GT(darkPixels(image, start.frame().adjusted(12, 12, -12, -12)), 20);
    const QList<FlowchartCanvas::SceneEdge> edges = FlowchartCanvas::sceneEdges(scene);
    ASSERT_EQ(edges.size(), 1);
    const QRectF label
        = FlowchartPainter::labelRect(*line.label, edges.first().geometry.labelPosition);
    EXPECT_GT(darkPixels(image, label.adjusted(3, 3, -3, -3)), 10);
}
