/*
 * Works out what the canvas shows and what the pointer touches, so painting and hit testing can
 * use the same numbers. sceneOf copies the view model into a Scene, sceneEdges joins its edges to
 * their nodes with their geometry, and hitTest goes through toolbar, nodes and edges from the top
 * down. A SceneEdge points into the Scene it was made from, so that Scene must stay alive and
 * unchanged while the list is in use. The grid, zoom and drop functions work on their arguments
 * alone and keep no state.
 */
#include "features/flowchart/FlowchartCanvasLayout.h"

#include "core/EnumText.h"
#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "features/flowchart/FlowchartPainter.h"
#include "features/flowchart/FlowchartViewModel.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace FlowchartCanvas {

namespace {

// The quick toolbar's measures (canvas units).
constexpr double kToolbarPadX = 6;
constexpr double kToolbarPadY = 4;
constexpr double kButtonPadX = 6;
constexpr double kButtonPadY = 4;
constexpr double kButtonSpacing = 4;
constexpr double kSymbolSize = 11;
constexpr double kBadgePadX = 3;
constexpr double kBadgePadY = 1;
constexpr double kDividerWidth = 5; // 2 + 1 + 2

// Left-to-right order of the toolbar. quickToolbar adds three dividers for these four buttons, so
// a change in their number must change that factor too.
QList<ToolbarButton> allButtons()
{
    return { ToolbarButton::connect, ToolbarButton::edit, ToolbarButton::duplicate,
        ToolbarButton::remove };
}

// Half-open, unlike QRectF::contains, which also accepts the far edges: for x from 0 to 10, 0 is
// inside and 10 is not.
bool containsPoint(const QRectF &rect, QPointF point)
{
    // Core Graphics containment: minimum edges belong to the rectangle, maximum edges do not.
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top()
        && point.y() < r.bottom();
}

} // namespace

QList<double> gridLines(double origin, double step, double extent)
{
    QList<double> lines;
    // A step of zero would never advance the loop below; the negated comparison also turns away
    // NaN.
    if (!(step > 0) || !std::isfinite(origin) || !std::isfinite(extent))
        return lines;
    // fmod keeps the sign of its argument, so a negative origin needs the second round: origin −5
    // with step 20 gives −5, then 15, and the lines start at −5.
    const double start = std::fmod(std::fmod(origin, step) + step, step);
    for (double x = start - step; x < extent + step; x += step)
        lines.append(x);
    return lines;
}

Zoom zoomAbout(double scale, QSizeF offset, double requested, QPointF anchor)
{
    const double limited = std::clamp(requested, minZoom, maxZoom);
    // An unchanged result hands back the old offset as well, so a zoom held at its limit does not
    // make the canvas drift.
    if (!std::isfinite(requested) || std::abs(limited - scale) <= 0.0001 || !(scale > 0))
        return { scale, offset, false };
    const double ratio = limited / scale;
    // Solves for the offset that leaves the anchor still: from scale 1 and offset 0 to scale 2
    // about x = 100, the offset becomes −100, and canvas x 100 is still shown at 100.
    const QSizeF moved(anchor.x() - (anchor.x() - offset.width()) * ratio,
        anchor.y() - (anchor.y() - offset.height()) * ratio);
    return { limited, moved, true };
}

double zoomedIn(double scale)
{
    // The last step is shortened to end on the limit: 2.4 gives 2.5, not 2.55.
    return std::min(scale + buttonZoomStep, buttonMaxZoom);
}

double zoomedOut(double scale)
{
    return std::max(scale - buttonZoomStep, buttonMinZoom);
}

QString zoomPercentText(double scale)
{
    // The small nudge away from zero makes up for binary rounding: 1.15 × 100 comes out just under
    // 115 and would otherwise be cut to 114%.
    const double percent = std::trunc(scale * 100 + 1e-9 * (scale > 0 ? 1 : -1));
    return QString::number(qint64(percent)) + QLatin1Char('%');
}

namespace {

// The first text is also the id of a toolbar hit, so a hit on remove carries "delete".
constexpr EnumTextRow<ToolbarButton, 3> kToolbarButtons[] = {
    { ToolbarButton::connect, u"connect", u"连线",
        u"point.filled.topleft.down.curvedto.point.bottomright.up" },
    { ToolbarButton::edit, u"edit", u"编辑", u"pencil" },
    { ToolbarButton::duplicate, u"duplicate", u"复制", u"plus.square.on.square" },
    { ToolbarButton::remove, u"delete", u"删除", u"trash" },
};

} // namespace

EnumTextTable<ToolbarButton, 3> enumTextTable(ToolbarButton)
{
    return kToolbarButtons;
}

QString toolbarButtonBadge(ToolbarButton button)
{
    switch (button) {
    case ToolbarButton::connect:
        return shortcutText(Qt::Key_C);
    case ToolbarButton::edit:
        return shortcutText(Qt::Key_Space);
    case ToolbarButton::duplicate:
        return shortcutText(Qt::CTRL | Qt::Key_D);
    case ToolbarButton::remove:
        return shortcutText(Qt::Key_Delete);
    }
    return {};
}

// Measures the buttons first, because the card is centred over the node and its left edge depends
// on the total width; a second pass then places them.
QuickToolbar quickToolbar(const FlowchartNode &node)
{
    const QFontMetricsF title(Fonts::font(11, QFont::Medium));
    const QFontMetricsF badge(Fonts::monospaced(8, QFont::Bold));
    QList<QSizeF> sizes;
    double width = 2 * kToolbarPadX;
    double height = 0;
    for (const ToolbarButton button : allButtons()) {
        const double badgeWidth
            = badge.horizontalAdvance(toolbarButtonBadge(button)) + 2 * kBadgePadX;
        const double rowHeight
            = std::max({ kSymbolSize, title.height(), badge.height() + 2 * kBadgePadY });
        const QSizeF size(2 * kButtonPadX + kSymbolSize + kButtonSpacing
                + title.horizontalAdvance(EnumText::label(button)) + kButtonSpacing + badgeWidth,
            rowHeight + 2 * kButtonPadY);
        sizes.append(size);
        width += size.width();
        // The tallest button sets the card's height; shorter ones are centred on the same line.
        height = std::max(height, size.height());
    }
    // Buttons 50, 60, 60 and 60 wide make a card of 12 + 230 + 15 = 257, which leaves the same
    // padding after the last button as before the first.
    width += 3 * kDividerWidth;
    height += 2 * kToolbarPadY;
    const QPointF centre(node.x + node.width * 0.5, node.y - quickToolbarLift);
    QuickToolbar toolbar;
    toolbar.card = QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
    double x = toolbar.card.left() + kToolbarPadX;
    const QList<ToolbarButton> buttons = allButtons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QSizeF size = sizes.at(i);
        toolbar.buttons.append({ buttons.at(i),
            QRectF(x, centre.y() - size.height() / 2, size.width(), size.height()) });
        x += size.width() + kDividerWidth;
    }
    return toolbar;
}

QPointF Scene::toView(QPointF canvas) const
{
    return { canvas.x() * scale + offset.width(), canvas.y() * scale + offset.height() };
}

QPointF Scene::toCanvas(QPointF view) const
{
    // Without a positive scale there is no inverse of toView, so the point comes back as it is
    // instead of being divided by zero.
    if (!(scale > 0))
        return view;
    return { (view.x() - offset.width()) / scale, (view.y() - offset.height()) / scale };
}

// The pointer leads into nodes and is valid only until that list changes; null means the id is not
// in the scene.
const FlowchartNode *Scene::node(const QString &id) const
{
    for (const FlowchartNode &candidate : nodes) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

bool Scene::showsQuickToolbar() const
{
    // Looking the node up, not just testing the id, hides the toolbar for a selection whose node
    // is gone, and lets hitTest dereference the result.
    return hasDocument && selectedNodeId && node(*selectedNodeId) && !editingNodeId
        && !isConnectMode && !draggingNodeId;
}

bool Scene::showsHandles(const FlowchartNode &candidate) const
{
    if (editingNodeId == candidate.id)
        return false;
    // While an anchor drag runs, every node but the one being edited shows its handles, as each
    // may be where the drag ends. An unset optional equals no id.
    return hoveredNodeId == candidate.id || selectedNodeId == candidate.id
        || connectingStartNodeId.has_value();
}

bool Scene::isMagneticTarget(const FlowchartNode &candidate) const
{
    // The node the drag started from never attracts it.
    if (!connectingStartNodeId || *connectingStartNodeId == candidate.id || !connectingCurrentPoint)
        return false;
    // Same test as in dropTarget: a frame from x = 100 to 200 attracts from 55 up to, but not
    // including, 245. Several nodes can attract at once, while a drop connects to the first of
    // them.
    return containsPoint(
        candidate.frame().adjusted(-magnetMargin, -magnetMargin, magnetMargin, magnetMargin),
        *connectingCurrentPoint);
}

// Hover, fading and toolbar amounts keep their defaults here; whoever paints with them sets them
// afterwards.
Scene sceneOf(const FlowchartViewModel &viewModel)
{
    Scene scene;
    scene.hasDocument = viewModel.selectedDocument().has_value();
    if (scene.hasDocument) {
        // Edges are measured against these live nodes, so they follow a node while it is being
        // dragged.
        scene.nodes = viewModel.liveNodes();
        scene.edges = viewModel.selectedDocument()->edges;
    }
    scene.theme = viewModel.currentTheme();
    scene.selectedNodeId = viewModel.selectedNodeId();
    scene.selectedEdgeId = viewModel.selectedEdgeId();
    scene.editingNodeId = viewModel.editingNodeId();
    scene.draggingNodeId = viewModel.draggingNodeId();
    scene.isConnectMode = viewModel.isConnectMode();
    scene.connectSourceNodeId = viewModel.connectSourceNodeId();
    scene.connectingStartNodeId = viewModel.connectingStartNodeId();
    scene.connectingStartAnchor = viewModel.connectingStartAnchor();
    scene.connectingCurrentPoint = viewModel.connectingCurrentPoint();
    scene.scale = viewModel.scale();
    scene.offset = viewModel.offset();
    return scene;
}

// Holds pointers to the scene's edges, so never pass a temporary Scene and keep the result.
QList<SceneEdge> sceneEdges(const Scene &scene)
{
    QList<SceneEdge> result;
    result.reserve(scene.edges.size());
    // Nodes by id (the first of an id wins, as a linear search would find it).
    QHash<QString, const FlowchartNode *> byId;
    byId.reserve(scene.nodes.size());
    for (const FlowchartNode &node : scene.nodes) {
        if (!byId.contains(node.id))
            byId.insert(node.id, &node);
    }
    for (const FlowchartEdge &edge : scene.edges) {
        const FlowchartNode *from = byId.value(edge.fromNodeId);
        const FlowchartNode *to = byId.value(edge.toNodeId);
        // An edge with a missing end has no geometry; it is left out and so cannot be hit either.
        if (!from || !to)
            continue;
        result.append({ &edge, FlowchartGeometry::edgeGeometry(edge, *from, *to) });
    }
    return result;
}

namespace {

constexpr EnumTextRow<Hit::Kind> kHitKindNames[] = {
    { Hit::Kind::background, u"background" },
    { Hit::Kind::toolbar, u"toolbar" },
    { Hit::Kind::handle, u"handle" },
    { Hit::Kind::node, u"node" },
    { Hit::Kind::label, u"label" },
    { Hit::Kind::edge, u"edge" },
};

} // namespace

EnumTextTable<Hit::Kind> enumTextTable(Hit::Kind)
{
    return kHitKindNames;
}

// Computes the geometry of the edges on each call; use the other overload when the list is already
// at hand.
Hit hitTest(const Scene &scene, QPointF canvasPoint)
{
    return hitTest(scene, sceneEdges(scene), canvasPoint);
}

// The edges must come from this same scene, or the hit would name something that is not shown
// there.
Hit hitTest(const Scene &scene, const QList<SceneEdge> &edges, QPointF canvasPoint)
{
    if (!scene.hasDocument)
        return {};
    if (scene.showsQuickToolbar()) {
        const QuickToolbar toolbar = quickToolbar(*scene.node(*scene.selectedNodeId));
        for (const auto &[button, rect] : toolbar.buttons) {
            if (rect.contains(canvasPoint))
                return { Hit::Kind::toolbar, EnumText::text(button), std::nullopt, button };
        }
        if (toolbar.card.contains(canvasPoint)) // the gaps between the buttons take no click
            return { Hit::Kind::toolbar, QString(), std::nullopt, std::nullopt };
    }
    // Nodes from the last; a node's handles lie above it (and above earlier nodes).
    for (qsizetype i = scene.nodes.size() - 1; i >= 0; --i) {
        const FlowchartNode &node = scene.nodes.at(i);
        // Hidden handles take no hits, so a press near the border of a plain node reaches the node
        // or what lies beneath it.
        if (scene.showsHandles(node)) {
            for (const FlowchartAnchor anchor : EnumText::values<FlowchartAnchor>()) {
                const QPointF centre = FlowchartGeometry::flowchartAnchorPoint(node, anchor);
                // The square reaches 18 units to each side of the anchor, so it also catches
                // presses a little outside the frame.
                const QRectF square(centre.x() - handleHitSize / 2, centre.y() - handleHitSize / 2,
                    handleHitSize, handleHitSize);
                if (square.contains(canvasPoint))
                    return { Hit::Kind::handle, node.id, anchor, std::nullopt };
            }
        }
        if (node.frame().normalized().contains(canvasPoint))
            return { Hit::Kind::node, node.id, std::nullopt, std::nullopt };
    }
    // Edges from the last: a later edge lies above an earlier one's label.
    QPainterPathStroker stroker;
    // The full width of the stroke: a point up to 8 units to either side of the line hits it, and
    // the flat cap adds nothing beyond its ends.
    stroker.setWidth(lineHitWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    for (qsizetype i = edges.size() - 1; i >= 0; --i) {
        const SceneEdge &item = edges.at(i);
        const FlowchartEdge &edge = *item.edge;
        // An edge's label is tried before its own line, so a press where they overlap reports the
        // label.
        if (edge.label && !edge.label->isEmpty()
            && FlowchartPainter::labelRect(*edge.label, item.geometry.labelPosition)
                   .contains(canvasPoint))
            return { Hit::Kind::label, edge.id, std::nullopt, std::nullopt };
        // Cheap check that spares building a stroke for distant edges. The margin also gives a
        // straight horizontal or vertical line, whose bounding box is flat, an area that can
        // contain a point.
        const QRectF reach = item.geometry.path.boundingRect().adjusted(
            -lineHitWidth, -lineHitWidth, lineHitWidth, lineHitWidth);
        if (!reach.contains(canvasPoint))
            continue;
        if (stroker.createStroke(item.geometry.path).contains(canvasPoint))
            return { Hit::Kind::edge, edge.id, std::nullopt, std::nullopt };
    }
    return {};
}

std::optional<DropTarget> dropTarget(
    const QList<FlowchartNode> &nodes, const QString &sourceNodeId, QPointF point)
{
    // Goes forwards, whereas hitTest goes backwards: where the grown frames of two nodes overlap,
    // the earlier node gets the connection even if the later one is drawn above it.
    for (const FlowchartNode &node : nodes) {
        // Skipping the source means a drop back on it connects nothing, unless another node's
        // margin also holds the point.
        if (node.id == sourceNodeId)
            continue;
        if (containsPoint(
                node.frame().adjusted(-magnetMargin, -magnetMargin, magnetMargin, magnetMargin),
                point))
            return DropTarget { node.id, node.nearestAnchor(point) };
    }
    return std::nullopt;
}

} // namespace FlowchartCanvas
