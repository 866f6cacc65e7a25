// The mind-map canvas's numbers: its plane and transform, zooming by wheel, touchpad, pinch and
// buttons, a bubble's second click, the outline's rows, and what the scene paints and hits.
#include "core/Theme.h"
#include "features/mindmap/MindMapCanvasScene.h"
#include "features/mindmap/MindMapConnectorRaster.h"
#include "features/mindmap/MindMapOutline.h"
#include "features/mindmap/MindMapViewport.h"

#include "features/mindmap/MindMapTestHelpers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <thread>

#include <time.h>

using namespace MindMapTest;

namespace {

MindMapNode sampleTree()
{
    MindMapNode root = tree(QStringLiteral("R"),
        { tree(QStringLiteral("a"), { tree(QStringLiteral("a1")) }), tree(QStringLiteral("b")) });
    return root;
}

// A map whose connectors run in every direction: tall ones out of the root, short ones to the
// leaves, some leaving the view.
MindMapNode fannedTree(int branches = 8, int leaves = 30)
{
    MindMapNode root = tree(QStringLiteral("中心主题"));
    for (int i = 0; i < branches; ++i) {
        MindMapNode branch = tree(QStringLiteral("分支 %1").arg(i));
        for (int j = 0; j < leaves; ++j)
            branch.children.push_back(tree(QStringLiteral("子主题 %1-%2").arg(i).arg(j)));
        root.children.push_back(branch);
    }
    return root;
}

// The canvas of the size showing the map, at 100 % and not panned.
MindMapCanvasInput showing(const MindMapNode &root, QSizeF canvasSize = QSizeF(640, 480))
{
    MindMapCanvasInput input;
    input.canvasSize = canvasSize;
    input.root = &root;
    return input;
}

// The frame on red, at ratio pixels per point, the painter moved by shift, only exposed painted
// when it is given.
QImage paintFrame(
    const MindMapCanvasInput &input, double ratio, QPointF shift = {}, const QRectF &exposed = {})
{
    const QSize pixels = ((input.canvasSize + QSizeF(shift.x(), shift.y())) * ratio).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.translate(shift);
    MindMapCanvasScene(input).paint(painter, exposed);
    painter.end();
    return image;
}

// Pans the input so that the root's centre is shown at rootAt.
void showRootAt(MindMapCanvasInput &input, QPointF rootAt)
{
    const MindMapCanvasScene unmoved(input);
    const QPointF at = unmoved.transform().map(unmoved.layout().nodes.front().frame.center());
    input.offset = QSizeF(rootAt.x() - at.x(), rootAt.y() - at.y());
}

// The largest difference of the two colours in one channel.
int channelDifference(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)) });
}

} // namespace

TEST(MindMapViewport, ThePlaneFollowsTheCanvasSize)
{
    const struct
    {
        QSizeF canvas;
        QSizeF plane;
        double originX, centerY, margin;
        QPointF base;
    } cases[] = {
        { { 1000, 800 }, { 3600, 3000 }, 1260, 1500, 220, { -1040, -1100 } },
        { { 1600, 1200 }, { 4800, 3600 }, 1680, 1800, 352, { -1328, -1200 } },
        { { 500, 400 }, { 3600, 3000 }, 1260, 1500, 140, { 140 - 1260, 200 - 1500 } },
    };
    for (const auto &c : cases) {
        const MindMapViewport::Plane plane = MindMapViewport::plane(c.canvas);
        EXPECT_EQ(plane.size, c.plane);
        EXPECT_DOUBLE_EQ(plane.originX, c.originX);
        EXPECT_DOUBLE_EQ(plane.centerY, c.centerY);
        EXPECT_DOUBLE_EQ(plane.leftMargin, c.margin);
        EXPECT_EQ(plane.baseOrigin, c.base);
    }
    // At 100 % and no pan the root's left edge sits at the margin, its centre halfway down.
    const MindMapViewport::Plane plane = MindMapViewport::plane({ 1000, 800 });
    const QTransform transform = MindMapViewport::transform(plane.baseOrigin, 1, QSizeF(0, 0));
    EXPECT_EQ(transform.map(QPointF(plane.originX, plane.centerY)), QPointF(220, 400));
    // A drag and an offset add up; the scale applies to plane points.
    const QTransform moved = MindMapViewport::transform({ 10, 20 }, 2, { 5, 6 }, { 1, 2 });
    EXPECT_EQ(moved.map(QPointF(100, 100)), QPointF(216, 228));
}

TEST(MindMapViewport, ZoomingKeepsThePointUnderThePointer)
{
    const QPointF base = MindMapViewport::plane({ 1000, 800 }).baseOrigin;
    // A pinch of 0.1 at 100 % at (500, 400).
    const MindMapViewport::Zoom pinch = MindMapViewport::zoomAbout(
        MindMapViewport::pinchZoom(0.1, 1.0), { 500, 400 }, 1.0, QSizeF(0, 0), base);
    EXPECT_TRUE(pinch.changed);
    EXPECT_DOUBLE_EQ(pinch.scale, 1.1);
    EXPECT_NEAR(pinch.offset.width(), -154, 1e-9);
    EXPECT_NEAR(pinch.offset.height(), -150, 1e-9);
    const QTransform before = MindMapViewport::transform(base, 1.0, QSizeF(0, 0));
    const QTransform after = MindMapViewport::transform(base, pinch.scale, pinch.offset);
    const QPointF under = before.inverted().map(QPointF(500, 400));
    EXPECT_NEAR(after.map(under).x(), 500, 1e-9);
    EXPECT_NEAR(after.map(under).y(), 400, 1e-9);

    // Clamps: requests beyond 25–300 % end there; at the limit nothing changes.
    EXPECT_DOUBLE_EQ(MindMapViewport::zoomAbout(0.1, {}, 1.0, QSizeF(0, 0), base).scale, 0.25);
    EXPECT_DOUBLE_EQ(MindMapViewport::zoomAbout(9, {}, 1.0, QSizeF(0, 0), base).scale, 3.0);
    EXPECT_FALSE(MindMapViewport::zoomAbout(3.5, {}, 3.0, QSizeF(0, 0), base).changed);
    EXPECT_FALSE(MindMapViewport::zoomAbout(1.00005, {}, 1.0, QSizeF(0, 0), base).changed);
}

TEST(MindMapViewport, WheelTouchpadAndCommand)
{
    using Kind = MindMapViewport::ScrollOutcome::Kind;
    const auto scroll = [](QPointF angle, QPointF pixel, bool touchpad, bool command) {
        return MindMapViewport::scroll({ angle, pixel, touchpad, command }, 1.0);
    };
    // A wheel step either way.
    EXPECT_EQ(scroll({ 0, 120 }, {}, false, false).kind, Kind::zoom);
    EXPECT_DOUBLE_EQ(scroll({ 0, 120 }, {}, false, false).zoom, 1.035);
    EXPECT_DOUBLE_EQ(scroll({ 0, -120 }, {}, false, false).zoom, 0.965);
    // A sideways wheel is left to others.
    EXPECT_EQ(scroll({ 120, 0 }, {}, false, false).kind, Kind::pass);
    // A touchpad pans by its deltas, or zooms 0.005 a unit with Command held.
    const MindMapViewport::ScrollOutcome pan = scroll({ 0, 80 }, { 3, 10 }, true, false);
    EXPECT_EQ(pan.kind, Kind::pan);
    EXPECT_EQ(pan.pan, QSizeF(3, 10));
    EXPECT_EQ(scroll({}, { 0.1, -0.05 }, true, false).kind, Kind::pass);
    EXPECT_DOUBLE_EQ(scroll({ 0, 80 }, { 0, 10 }, true, true).zoom, 1.05);
    EXPECT_EQ(scroll({}, { 4, 0.005 }, true, true).kind, Kind::pass);
}

TEST(MindMapViewport, ZoomButtonsStepAndLabel)
{
    QStringList up;
    double scale = 1.0;
    for (int i = 0; i < 12; ++i) {
        scale = MindMapViewport::zoomedIn(scale);
        up << MindMapViewport::percentText(scale);
    }
    EXPECT_EQ(up.mid(0, 3), (QStringList { "114%", "129%", "144%" }));
    EXPECT_EQ(up.mid(7, 5), (QStringList { "219%", "234%", "249%", "250%", "250%" }));
    QStringList down;
    scale = 1.0;
    for (int i = 0; i < 5; ++i) {
        scale = MindMapViewport::zoomedOut(scale);
        down << MindMapViewport::percentText(scale);
    }
    EXPECT_EQ(down, (QStringList { "85%", "70%", "54%", "40%", "40%" }));
    // From beyond the buttons' range they step back into it.
    EXPECT_DOUBLE_EQ(MindMapViewport::zoomedOut(0.3), 0.4);
    EXPECT_DOUBLE_EQ(MindMapViewport::zoomedIn(2.8), 2.5);
    EXPECT_EQ(MindMapViewport::percentText(1.0), QStringLiteral("100%"));
}

TEST(MindMapViewport, ASecondClickWithinAThirdOfASecond)
{
    EXPECT_TRUE(MindMapViewport::isSecondClick(10.2, 10.0));
    EXPECT_FALSE(MindMapViewport::isSecondClick(10.4, 10.0));
    EXPECT_FALSE(MindMapViewport::isSecondClick(0.35, 0.0)); // exactly 0.35 s: a first click
    EXPECT_FALSE(MindMapViewport::isSecondClick(5.0, 0)); // never clicked
}

TEST(MindMapOutlineRows, APreOrderWalkThatStopsAtFolds)
{
    MindMapNode root = sampleTree();
    const auto rows = [](const MindMapNode &node) {
        QStringList list;
        for (const MindMapOutlineItem &item : flattenOutline(node))
            list << item.title + QString::number(item.depth);
        return list;
    };
    EXPECT_EQ(rows(root), (QStringList { "R0", "a1", "a12", "b1" }));
    root.children[0].isCollapsed = true;
    EXPECT_EQ(rows(root), (QStringList { "R0", "a1", "b1" }));
    EXPECT_EQ(flattenOutline(root).at(1).childrenCount, 1);
    root.isCollapsed = true;
    EXPECT_EQ(rows(root), (QStringList { "R0" }));
    EXPECT_EQ(rows(tree(QStringLiteral("solo"))), (QStringList { "solo0" }));
    // Below a collapsed node nothing is listed, even an expanded grandchild.
    MindMapNode deep = tree(QStringLiteral("R"),
        { tree(
            QStringLiteral("a"), { tree(QStringLiteral("b"), { tree(QStringLiteral("c")) }) }) });
    deep.children[0].isCollapsed = true;
    EXPECT_EQ(rows(deep), (QStringList { "R0", "a1" }));
}

TEST(MindMapCanvasScene, TheActionBarAndTheClusterAreWhereTheyAreHit)
{
    const MindMapNode root = sampleTree();
    MindMapCanvasInput input = showing(root, { 1000, 800 });
    input.selectedNodeId = QStringLiteral("R");
    const MindMapCanvasScene rootScene(input);
    const MindMapLayoutNode *rootNode = rootScene.node(QStringLiteral("R"));
    ASSERT_TRUE(rootNode);
    // The root's bar: child and edit, one divider; centred 26 points above the bubble.
    const MindMapPainter::ActionBar rootBar = MindMapPainter::actionBar(*rootNode);
    EXPECT_EQ(rootBar.buttons.size(), 2);
    EXPECT_EQ(rootBar.dividers.size(), 1);
    EXPECT_DOUBLE_EQ(rootBar.bounds.center().x(), rootNode->frame.center().x());
    EXPECT_DOUBLE_EQ(rootBar.bounds.center().y(), rootNode->frame.top() - 26);
    const QTransform toCanvas = rootScene.transform();
    EXPECT_EQ(rootScene.hitTest(toCanvas.map(rootBar.buttons[1].second.center())),
        (MindMapCanvasHit { MindMapCanvasTarget::barEdit, QStringLiteral("R") }));
    EXPECT_EQ(rootScene.hitTest(toCanvas.map(rootNode->frame.center())),
        (MindMapCanvasHit { MindMapCanvasTarget::bubble, QStringLiteral("R") }));
    EXPECT_EQ(rootScene.hitTest(QPointF(5, 5)), MindMapCanvasHit {});

    // Any other node: four buttons, three dividers; the last deletes.
    input.selectedNodeId = QStringLiteral("a");
    input.scale = 1.5;
    input.offset = QSizeF(30, -20);
    const MindMapCanvasScene branchScene(input);
    const MindMapLayoutNode *branch = branchScene.node(QStringLiteral("a"));
    ASSERT_TRUE(branch);
    const MindMapPainter::ActionBar bar = MindMapPainter::actionBar(*branch);
    ASSERT_EQ(bar.buttons.size(), 4);
    EXPECT_EQ(bar.dividers.size(), 3);
    EXPECT_EQ(
        branchScene.hitTest(branchScene.transform().map(bar.buttons[3].second.center())).target,
        MindMapCanvasTarget::barDelete);

    // The selected branch shows its collapse and add buttons; a hovered leaf only the add button;
    // an unhovered leaf nothing.
    const MindMapPainter::ActionCluster cluster
        = MindMapPainter::actionCluster(*branch, branchScene.stateOf(*branch));
    EXPECT_FALSE(cluster.collapseControl.isEmpty());
    EXPECT_FALSE(cluster.isExpandBadge);
    EXPECT_DOUBLE_EQ(cluster.bounds.left(), branch->frame.right());
    EXPECT_DOUBLE_EQ(cluster.collapseControl.left(), branch->frame.right() + 6);
    EXPECT_EQ(branchScene.hitTest(branchScene.transform().map(cluster.addChild.center())).target,
        MindMapCanvasTarget::addChildButton);
    const MindMapLayoutNode *leaf = branchScene.node(QStringLiteral("b"));
    EXPECT_TRUE(MindMapPainter::actionCluster(*leaf, branchScene.stateOf(*leaf)).bounds.isEmpty());
    input.hoveredNodeId = QStringLiteral("b");
    const MindMapCanvasScene hovered(input);
    const MindMapPainter::ActionCluster leafCluster = MindMapPainter::actionCluster(
        *hovered.node(QStringLiteral("b")), hovered.stateOf(*hovered.node(QStringLiteral("b"))));
    EXPECT_TRUE(leafCluster.collapseControl.isEmpty());
    EXPECT_FALSE(leafCluster.addChild.isEmpty());

    // While a title is edited: no bar, no buttons for that node.
    input.editingNodeId = QStringLiteral("a");
    const MindMapCanvasScene editing(input);
    EXPECT_EQ(editing.actionBarNode(), nullptr);
    const MindMapLayoutNode *edited = editing.node(QStringLiteral("a"));
    EXPECT_TRUE(MindMapPainter::actionCluster(*edited, editing.stateOf(*edited)).bounds.isEmpty());
}

TEST(MindMapCanvasScene, HoverButtonsFadeAndTheAddButtonSprings)
{
    MindMapNode root = sampleTree();
    MindMapCanvasInput input = showing(root, { 800, 600 });
    input.selectedNodeId = QStringLiteral("a");
    input.hoveredNodeId = QStringLiteral("b");
    input.isPlusHovered = true;
    input.hoverOpacity = 0.4;
    input.plusScale = 1.07;
    input.fadingNodeId = QStringLiteral("a1");
    input.fadingOpacity = 0.3;
    const MindMapCanvasScene scene(input);

    // The hovered node's buttons come in with the fade and the spring.
    const MindMapPainter::ScreenNodeState hovered
        = scene.paintedStateOf(*scene.node(QStringLiteral("b")));
    EXPECT_TRUE(hovered.showsActions);
    EXPECT_DOUBLE_EQ(hovered.actionsOpacity, 0.4);
    EXPECT_EQ(hovered.plusScale, 1.07);
    // The node left keeps its buttons while they fade, at rest size, and takes no clicks on them.
    const MindMapLayoutNode *left = scene.node(QStringLiteral("a1"));
    const MindMapPainter::ScreenNodeState fading = scene.paintedStateOf(*left);
    EXPECT_TRUE(fading.showsActions);
    EXPECT_DOUBLE_EQ(fading.actionsOpacity, 0.3);
    EXPECT_FALSE(fading.plusScale);
    const MindMapPainter::ActionCluster painted = MindMapPainter::actionCluster(*left, fading);
    ASSERT_FALSE(painted.addChild.isEmpty());
    EXPECT_FALSE(scene.stateOf(*left).showsActions);
    EXPECT_NE(scene.hitTest(scene.transform().map(painted.addChild.center())).target,
        MindMapCanvasTarget::addChildButton);
    // The selected node shows its buttons whole whatever the hover does.
    const MindMapPainter::ScreenNodeState selected
        = scene.paintedStateOf(*scene.node(QStringLiteral("a")));
    EXPECT_DOUBLE_EQ(selected.actionsOpacity, 1);
    EXPECT_FALSE(selected.plusScale);
}

TEST(MindMapCanvasScene, ACollapsedNodeShowsItsBadgeAndHidesItsBranch)
{
    MindMapNode root = sampleTree();
    root.children[0].isCollapsed = true;
    MindMapCanvasInput input = showing(root, { 800, 600 });
    input.selectedNodeId = QStringLiteral("a1"); // inside the fold: no bar
    const MindMapCanvasScene scene(input);
    EXPECT_EQ(scene.node(QStringLiteral("a1")), nullptr);
    EXPECT_EQ(scene.actionBarNode(), nullptr);
    const MindMapLayoutNode *folded = scene.node(QStringLiteral("a"));
    const MindMapPainter::ActionCluster cluster
        = MindMapPainter::actionCluster(*folded, scene.stateOf(*folded));
    EXPECT_TRUE(cluster.isExpandBadge);
    EXPECT_TRUE(cluster.addChild.isEmpty());
    EXPECT_EQ(scene.hitTest(scene.transform().map(cluster.collapseControl.center())).target,
        MindMapCanvasTarget::expandBadge);
    EXPECT_EQ(scene.toolTip(scene.transform().map(cluster.collapseControl.center())),
        QStringLiteral("展开全部 1 个子节点"));
}

TEST(MindMapCanvasScene, AConnectorLeavingTheViewIsStrokedOnlyWhereItCanShow)
{
    const QPointF from(100, 50);
    const QPointF to(180, 5000);
    const QPainterPath whole = MindMapPainter::connectorPath(from, to);
    // The cubic itself at t (pointAtPercent walks by length, not by parameter).
    const auto onCurve = [&](double t) {
        const QPointF p1(whole.elementAt(1)), p2(whole.elementAt(2));
        const double u = 1 - t;
        return u * u * u * from + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * to;
    };

    // Inside the area: the curve as it is; above, below or beside it: nothing.
    EXPECT_EQ(MindMapPainter::connectorPathWithin(from, to, QRectF(0, 0, 400, 6000)), whole);
    EXPECT_TRUE(MindMapPainter::connectorPathWithin(from, to, QRectF(0, 5100, 400, 100)).isEmpty());
    EXPECT_TRUE(MindMapPainter::connectorPathWithin(from, to, QRectF(300, 0, 100, 6000)).isEmpty());

    // Across a band: the piece runs from the band's top to its bottom along the same curve.
    const QPainterPath piece
        = MindMapPainter::connectorPathWithin(from, to, QRectF(0, 1000, 400, 800));
    ASSERT_EQ(piece.elementCount(), 4);
    EXPECT_NEAR(piece.elementAt(0).y, 1000, 1e-6);
    EXPECT_NEAR(piece.elementAt(3).y, 1800, 1e-6);
    // Every point of the piece is a point of the curve: find its parameter by its height.
    for (double s : { 0.0, 0.25, 0.5, 0.75, 1.0 }) {
        const QPointF a(piece.elementAt(0)), b(piece.elementAt(1)), c(piece.elementAt(2)),
            d(piece.elementAt(3));
        const double u = 1 - s;
        const QPointF p = u * u * u * a + 3 * u * u * s * b + 3 * u * s * s * c + s * s * s * d;
        double low = 0, high = 1;
        for (int i = 0; i < 60; ++i)
            (onCurve((low + high) / 2).y() < p.y() ? low : high) = (low + high) / 2;
        EXPECT_NEAR(onCurve(low).x(), p.x(), 1e-6) << s;
    }
    // A connector running upward is cut alike.
    const QPainterPath up = MindMapPainter::connectorPathWithin(
        to, from + QPointF(400, 0), QRectF(0, 1000, 1000, 800));
    ASSERT_EQ(up.elementCount(), 4);
    EXPECT_NEAR(up.elementAt(0).y, 1800, 1e-6);
    EXPECT_NEAR(up.elementAt(3).y, 1000, 1e-6);
}

TEST(MindMapCanvasScene, TheGuiThreadPaintsWhatAnotherThreadPaints)
{
    // On the GUI thread the background and the layer the connectors are stroked into are kept
    // for the next frame; anywhere else they are made for the one frame. Both give the same
    // pixels, at one and two pixels per point, panned and zoomed, in both appearances.
    const MindMapNode root = fannedTree();
    const struct
    {
        double ratio, scale;
        QSizeF offset;
        bool dark;
    } cases[] = { { 1, 1, { 0, 0 }, false }, { 2, 1.3, { -200, 400 }, true },
        { 1, 0.4, { 60, -30 }, false } };
    for (const auto &c : cases) {
        MindMapCanvasInput input = showing(root);
        input.scale = c.scale;
        input.offset = c.offset;
        input.selectedNodeId = QStringLiteral("分支 3");
        const auto paint = [&] {
            const Theme::AppearanceScope appearance(c.dark); // for the thread it is made on
            return paintFrame(input, c.ratio);
        };
        const QImage onGuiThread = paint();
        MindMapCanvasScene::releaseKeptImages(); // made again for the next frame
        EXPECT_EQ(paint(), onGuiThread);
        QImage elsewhere;
        std::thread([&] { elsewhere = paint(); }).join();
        EXPECT_EQ(onGuiThread, elsewhere) << c.ratio << " " << c.scale;
    }
}

TEST(MindMapCanvasScene, APartOfTheCanvasShowsWhatTheWholeFrameShowsThere)
{
    const MindMapNode root = fannedTree();
    MindMapCanvasInput input = showing(root);
    input.selectedNodeId = QStringLiteral("分支 4");
    for (const double ratio : { 1.0, 2.0 }) {
        const QImage whole = paintFrame(input, ratio);
        // Across the root's connectors and a bubble's edge.
        const QRect part(150, 170, 260, 120);
        const QImage partly = paintFrame(input, ratio, {}, part);
        const QRect pixels(part.topLeft() * ratio, part.size() * ratio);
        EXPECT_EQ(partly.copy(pixels), whole.copy(pixels)) << ratio;
        EXPECT_EQ(partly.pixel(pixels.left() - 1, pixels.top()), QColor(Qt::red).rgba());
        EXPECT_EQ(partly.pixel(pixels.right() + 1, pixels.bottom()), QColor(Qt::red).rgba());
    }
}

TEST(MindMapCanvasScene, ConnectorsStrokedIntoTheLayerLookAsThePainterStrokesThem)
{
    // A painter moved by whole pixels strokes the connectors itself; on a plain one they are
    // stroked into the kept layer. The pictures agree but for the antialiased edges, by a few
    // levels: at one and two pixels per point, zoomed out and in (thick strokes, round caps
    // and tight turns), and with the root off the left of the view.
    const MindMapNode root = fannedTree();
    const struct
    {
        double ratio, scale;
        QPointF rootAt; // where the root's centre is shown
    } cases[] = { { 1, 1, { 200, 240 } }, { 2, 1, { 120, 100 } }, { 1, 0.4, { 150, 240 } },
        { 1, 3, { 60, 300 } }, { 2, 2.2, { -40, 200 } } };
    for (const auto &c : cases) {
        MindMapCanvasInput input = showing(root);
        input.scale = c.scale;
        showRootAt(input, c.rootAt);
        const QImage layered = paintFrame(input, c.ratio);
        const QPointF shift(7, 5);
        const QImage direct = paintFrame(input, c.ratio, shift)
                                  .copy(QRect((shift * c.ratio).toPoint(), layered.size()));
        ASSERT_EQ(direct.size(), layered.size());
        int differing = 0, large = 0;
        double total = 0;
        for (int y = 0; y < layered.height(); ++y) {
            for (int x = 0; x < layered.width(); ++x) {
                const int d = channelDifference(layered.pixel(x, y), direct.pixel(x, y));
                differing += d > 0;
                large += d > 24;
                total += d;
            }
        }
        // Something is stroked; the edges differ by a few levels, and by more only in a few
        // places (where a tight turn is zoomed in, the painter's outline strays from the true
        // one by up to half a pixel).
        EXPECT_GT(differing, 1000) << c.ratio << " " << c.scale;
        EXPECT_LT(large, differing / 20) << c.ratio << " " << c.scale;
        EXPECT_LT(total / differing, 10) << c.ratio << " " << c.scale;
    }
}

TEST(MindMapConnectorRaster, OneConnectorAsThePainterStrokesIt)
{
    // One connector on white, stroked into the pixels and by the painter, zoomed out to a
    // stroke thinner than a pixel, as shown, and zoomed in; short and tall: the same ink in the
    // same place, its edges a few levels apart.
    const struct
    {
        double scale, width, rise;
    } cases[] = { { 1, 2, 60 }, { 1, 2.5, 900 }, { 0.4, 2, 200 }, { 0.45, 2.5, 300 }, { 2, 2, 120 },
        { 3, 2.5, 40 } };
    for (const auto &c : cases) {
        MindMapConnectionLine line;
        line.fromPoint = QPointF(20, 40);
        line.toPoint = QPointF(110, 40 + c.rise);
        line.color = QColor(40, 90, 200, 224);
        line.lineWidth = c.width;
        const QList<MindMapConnectionLine> lines { line };
        const QTransform toPixels = QTransform::fromScale(c.scale, c.scale);
        const QRectF area(0, 0, 160, 160 / c.scale);
        const QSize size = (QSizeF(160, 160) * c.scale).toSize();
        QImage raster(size, QImage::Format_ARGB32_Premultiplied);
        raster.fill(Qt::white);
        MindMapConnectorRaster::strokeConnectors(
            raster, lines, toPixels, area, area, raster.rect());
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        QPainter painter(&painted);
        painter.setTransform(toPixels);
        MindMapPainter::paintConnectorsWithin(painter, lines, area, area);
        painter.end();
        double inkRaster = 0, inkPainted = 0;
        int large = 0, touched = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int a = 255 - qRed(raster.pixel(x, y));
                const int b = 255 - qRed(painted.pixel(x, y));
                inkRaster += a;
                inkPainted += b;
                touched += a > 0 || b > 0;
                large += std::abs(a - b) > 32;
            }
        }
        ASSERT_GT(inkPainted, 0) << c.scale << " " << c.rise;
        EXPECT_NEAR(inkRaster / inkPainted, 1, 0.03) << c.scale << " " << c.rise;
        // A hairline's ends are drawn a little differently.
        EXPECT_LE(large, std::max(6, touched / 50)) << c.scale << " " << c.rise;
    }
}

TEST(MindMapCanvasScene, AFrameAfterAnotherShowsNothingOfTheLastOne)
{
    // The kept layer is put back to the background only where the last frame's connectors
    // went: frames panned, zoomed, partly exposed or without a map after one another show the
    // same pixels as each painted first.
    const MindMapNode root = fannedTree();
    MindMapCanvasInput input = showing(root);
    std::vector<MindMapCanvasInput> frames;
    for (const QSizeF offset : { QSizeF(0, 0), QSizeF(-120, 260), QSizeF(30, -300) }) {
        input.offset = offset;
        frames.push_back(input);
    }
    input.scale = 2.5;
    frames.push_back(input);
    input.root = nullptr;
    frames.push_back(input);
    for (const double ratio : { 1.0, 2.0 }) {
        std::vector<QImage> alone;
        for (const MindMapCanvasInput &frame : frames) {
            MindMapCanvasScene::releaseKeptImages();
            alone.push_back(paintFrame(frame, ratio));
        }
        MindMapCanvasScene::releaseKeptImages();
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(paintFrame(frames[i], ratio), alone[i]) << ratio << " " << i;
        // A part painted in between leaves the rest of the layer as it was.
        QImage image = paintFrame(frames[0], ratio);
        QPainter painter(&image);
        MindMapCanvasScene(frames[1]).paint(painter, QRectF(100, 100, 200, 150));
        painter.end();
        EXPECT_EQ(paintFrame(frames[2], ratio), alone[2]) << ratio;
    }
}

TEST(MindMapCanvasScene, ABubbleAtRestLooksAsPaintedDirectly)
{
    // Bubbles at rest come from images kept for their look and sub-pixel place; drawn straight
    // onto the canvas they look the same, to a few levels where edges meet the background:
    // the root, a branch with notes, a collapsed one with its badge, at one and two pixels per
    // point, zoomed and panned by parts of a pixel, in both appearances.
    MindMapNode collapsed = tree(QStringLiteral("收起的分支"), { tree(QStringLiteral("x")) });
    collapsed.isCollapsed = true;
    MindMapNode noted = tree(QStringLiteral("带备注"));
    noted.notes = QStringLiteral("备注");
    const MindMapNode root = tree(QStringLiteral("中心主题"), { noted, collapsed });
    const struct
    {
        double ratio, scale;
        QPointF rootAt; // where the root's centre is shown
        bool dark;
    } cases[] = { { 1, 1, { 200, 240 }, false }, { 2, 1, { 150.25, 200.5 }, true },
        { 1, 1.7, { 100.3, 150.6 }, false }, { 2, 0.6, { 300.1, 250.7 }, true } };
    for (const auto &c : cases) {
        const Theme::AppearanceScope appearance(c.dark);
        MindMapCanvasInput input = showing(root);
        input.scale = c.scale;
        showRootAt(input, c.rootAt);
        const MindMapCanvasScene scene(input);
        const QImage kept = paintFrame(input, c.ratio);
        // The same frame with every bubble drawn by the painter: the bare background, the
        // connectors stroked as the frame strokes them, then the bubbles.
        MindMapCanvasInput bare = input;
        bare.root = nullptr;
        QImage direct = paintFrame(bare, c.ratio);
        const double fringe = 2 / c.scale;
        const QRectF area = scene.transform()
                                .inverted()
                                .mapRect(QRectF(QPointF(0, 0), input.canvasSize))
                                .adjusted(-fringe, -fringe, fringe, fringe);
        MindMapConnectorRaster::strokeConnectors(direct, scene.layout().lines,
            scene.transform() * QTransform::fromScale(c.ratio, c.ratio), area, area, direct.rect());
        QPainter painter(&direct);
        painter.setTransform(scene.transform());
        for (const MindMapLayoutNode &node : scene.layout().nodes)
            MindMapPainter::paintScreenNode(painter, node, scene.paintedStateOf(node));
        painter.end();
        int large = 0, inBubbles = 0;
        for (const MindMapLayoutNode &node : scene.layout().nodes) {
            const QRect pixels
                = scene.transform().mapRect(node.frame.adjusted(-8, -8, 40, 10)).toAlignedRect();
            const QRect inImage(pixels.topLeft() * c.ratio, pixels.size() * c.ratio);
            for (int y = inImage.top(); y <= inImage.bottom(); ++y) {
                for (int x = inImage.left(); x <= inImage.right(); ++x) {
                    if (!kept.rect().contains(x, y))
                        continue;
                    const int d = channelDifference(kept.pixel(x, y), direct.pixel(x, y));
                    ++inBubbles;
                    large += d > 8;
                }
            }
        }
        EXPECT_GT(inBubbles, 3000) << c.ratio << " " << c.scale;
        EXPECT_LT(large, inBubbles / 100) << c.ratio << " " << c.scale;
    }
}

TEST(MindMapConnectorRaster, StrokesOnlyWithinTheImageWhateverTheCoordinates)
{
    // Lines far outside, huge, crossing the image's sides or not numbers at all: nothing is
    // written outside the image (a guard row around it stays as it was) and a line across it
    // still shows.
    const auto line = [](QPointF from, QPointF to) {
        MindMapConnectionLine l;
        l.fromPoint = from;
        l.toPoint = to;
        l.color = Qt::black;
        return l;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<MindMapConnectionLine> lines { line({ -500, 50 }, { 500, 60 }),
        line({ 30, -1e12 }, { 90, 1e12 }), line({ 1e15, 1e15 }, { 2e15, -1e15 }),
        line({ 5000, 10 }, { 6000, 90 }), line({ nan, 10 }, { 50, nan }),
        line({ 40, 40 }, { 40, 40 }) };
    QImage framed(120, 102, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::red);
    // The image the lines are stroked into: rows 1 to 100 of the framed one, sharing its memory.
    QImage image(
        framed.scanLine(1), 120, 100, framed.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QRectF area(-1e16, -1e16, 2e16, 2e16);
    MindMapConnectorRaster::strokeConnectors(
        image, lines, QTransform(), area, QRectF(), image.rect());
    for (int x = 0; x < framed.width(); ++x) {
        EXPECT_EQ(framed.pixel(x, 0), QColor(Qt::red).rgba()) << x;
        EXPECT_EQ(framed.pixel(x, 101), QColor(Qt::red).rgba()) << x;
    }
    EXPECT_NE(image.pixel(60, 55), QColor(Qt::white).rgba()); // the first line, across
}
