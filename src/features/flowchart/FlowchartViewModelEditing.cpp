// Placing, moving, changing, copying and deleting nodes; the selection reset and the zoom resets.
#include "features/flowchart/FlowchartViewModel.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Spelled out because a default QSizeF is -1 by -1, not zero. It stands for no pan as well as for
// no drag offset.
const QSizeF kNoSize { 0, 0 };

// Where a node without a chosen point goes: the first free spot nearest the view's centre, or,
// before the canvas gave its size, nearest this point of the view (the new node's top left).
constexpr double kDefaultX = 260;
constexpr double kDefaultY = 180;
// Free: this far from every other node at least. The spots tried lie on the grid, out to this
// many grid steps from the centre each way.
constexpr double kFreeGap = 20;
// Gives 121 by 121 spots, 14641 in all, each of which may be tested against every node when the
// canvas is crowded.
constexpr int kFreeSearchSteps = 60;
constexpr double kDuplicateOffset = 30;
// A drag that ends (after snapping) within this distance of where it began moves nothing.
constexpr double kDragThreshold = 0.5;

qsizetype indexOfNode(const FlowchartDocument &document, const QString &nodeId)
{
    for (qsizetype i = 0; i < document.nodes.size(); ++i) {
        if (document.nodes.at(i).id == nodeId)
            return i;
    }
    return -1;
}

// The top left of a node of the size, on the grid, nearest to centring it on centre without
// coming within kFreeGap of any of the nodes; the nearest spot when none is free.
QPointF freeSpot(const QList<FlowchartNode> &nodes, QSizeF size, QPointF centre)
{
    const double grid = FlowchartViewModel::gridSize;
    // Turns the centre into a top left before snapping, so it is the corner that lies on the grid,
    // not the middle of the node.
    const QPointF origin(FlowchartViewModel::snapped(centre.x() - size.width() / 2),
        FlowchartViewModel::snapped(centre.y() - size.height() / 2));
    // Each node's rectangle is grown by the gap once, so that a plain overlap test also checks the
    // distance. A node from x 100 to 150 blocks 80 to 170. Rectangles that only touch don't
    // intersect, so a gap of exactly 20 is free.
    QList<QRectF> taken;
    taken.reserve(nodes.size());
    for (const FlowchartNode &node : nodes)
        taken.append(QRectF(node.x, node.y, node.width, node.height)
                         .adjusted(-kFreeGap, -kFreeGap, kFreeGap, kFreeGap));
    const auto isFree = [&taken, size](QPointF topLeft) {
        const QRectF rect(topLeft, size);
        for (const QRectF &other : std::as_const(taken)) {
            if (other.intersects(rect))
                return false;
        }
        return true;
    };
    // Tried first, so the list of steps isn't built as long as the wanted spot is free.
    if (isFree(origin))
        return origin;
    // The spots around it, nearest first (ties: upper, then left, first).
    static const QList<QPoint> steps = [] {
        // Built on the first need and then kept for later calls; it holds offsets in grid steps,
        // which depend on neither the nodes nor the size.
        QList<QPoint> all;
        for (int dy = -kFreeSearchSteps; dy <= kFreeSearchSteps; ++dy) {
            for (int dx = -kFreeSearchSteps; dx <= kFreeSearchSteps; ++dx)
                all.append(QPoint(dx, dy));
        }
        // The squared distance orders the same as the distance and stays in whole numbers, 7200 at
        // most. The sort must be stable, since the order of the loops above settles the ties:
        // (0,-1), (-1,0), (1,0), (0,1) all have distance 1 and stay in this order.
        std::stable_sort(all.begin(), all.end(), [](QPoint a, QPoint b) {
            return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
        });
        return all;
    }();
    for (const QPoint step : steps) {
        const QPointF topLeft = origin + QPointF(step.x() * grid, step.y() * grid);
        if (isFree(topLeft))
            return topLeft;
    }
    return origin;
}

} // namespace

// Adds a node with the shape's default size and label, and selects it. Its position is snapped
// even when m_snapToGrid is off, unlike that of a moved or duplicated node.
void FlowchartViewModel::addNode(FlowchartShapeType shape, std::optional<QPointF> point)
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    const QSizeF size = defaultNodeSize(shape);
    double x = 0;
    double y = 0;
    // A chosen point becomes the node's middle and is taken as it is, even over another node; only
    // the case without a point looks for free room.
    if (point) {
        x = snapped(point->x() - size.width() / 2);
        y = snapped(point->y() - size.height() / 2);
    } else {
        // View to canvas is (view - offset) / scale: a view 800 wide with offset 100 and scale 2
        // has its centre at (400 - 100) / 2 = 150. The default point is a top left, so half the
        // size is added here and taken off again in freeSpot. The scale must not be zero.
        const QPointF centre = m_viewSize.isEmpty()
            ? QPointF((kDefaultX - m_offset.width()) / m_scale + size.width() / 2,
                (kDefaultY - m_offset.height()) / m_scale + size.height() / 2)
            : QPointF((m_viewSize.width() / 2 - m_offset.width()) / m_scale,
                (m_viewSize.height() / 2 - m_offset.height()) / m_scale);
        const QPointF topLeft = freeSpot(document.nodes, size, centre);
        x = topLeft.x();
        y = topLeft.y();
    }
    FlowchartNode node;
    node.id = FlowchartDocument::newId();
    node.shapeType = shape;
    node.text = EnumText::label(shape);
    node.x = x;
    node.y = y;
    node.width = size.width();
    node.height = size.height();
    node.fontSize = 13;
    document.nodes.append(node);
    commit(std::move(document));
    m_selectedNodeId = node.id;
    m_selectedEdgeId.reset();
    publish(Selection);
    showToast(QStringLiteral("已添加「") + node.text + QStringLiteral("」"));
}

// Shifts a node by a distance in canvas units and commits at once. It records no undo snapshot,
// unlike endDrag and editNode.
void FlowchartViewModel::moveNode(const QString &nodeId, double dx, double dy)
{
    if (!selectedDocument())
        return;
    const qsizetype index = indexOfNode(*selectedDocument(), nodeId);
    if (index < 0 || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    FlowchartDocument document = *selectedDocument();
    FlowchartNode &node = document.nodes[index];
    // The sum is snapped, not the distance, so a node that lay off the grid comes onto it with the
    // move.
    node.x = m_snapToGrid ? snapped(node.x + dx) : node.x + dx;
    node.y = m_snapToGrid ? snapped(node.y + dy) : node.y + dy;
    commit(std::move(document));
}

void FlowchartViewModel::updateDrag(const QString &nodeId, QSizeF translation)
{
    // A read-only document's nodes stay where they are.
    if (selectedDocument() && selectedDocument()->isReadOnly)
        return;
    if (m_draggingNodeId != nodeId)
        m_draggingNodeId = nodeId;
    // The whole way since the drag began, so it replaces the last value instead of adding to it.
    // The document keeps the old position until endDrag adds the final translation.
    m_draggingNodeOffset = translation;
    publish(Interaction);
}

void FlowchartViewModel::endDrag(const QString &nodeId, QSizeF translation)
{
    const Batch batch(m_changes);
    if (selectedDocument()) {
        const qsizetype index = indexOfNode(*selectedDocument(), nodeId);
        if (index >= 0) {
            const FlowchartNode &node = selectedDocument()->nodes.at(index);
            const double x = node.x + translation.width();
            const double y = node.y + translation.height();
            const double newX = m_snapToGrid ? snapped(x) : x;
            const double newY = m_snapToGrid ? snapped(y) : y;
            // Compared after snapping: a drag that snaps back to its start, or one from 100 to
            // 100.4 without snapping, leaves no undo step. The read-only check comes last, so such
            // a small drag doesn't reach it.
            if ((std::fabs(newX - node.x) > kDragThreshold
                    || std::fabs(newY - node.y) > kDragThreshold)
                && !refuseReadOnly()) {
                pushUndoSnapshot();
                FlowchartDocument document = *selectedDocument();
                document.nodes[index].x = newX;
                document.nodes[index].y = newY;
                commit(std::move(document));
            }
        }
    }
    // Reached on every path, also when the node is gone or the move was refused, so no drag state
    // is left behind.
    m_draggingNodeId.reset();
    m_draggingNodeOffset = kNoSize;
    publish(Interaction);
}

void FlowchartViewModel::cancelDrag()
{
    // Without a drag nothing is published, so calling this needlessly causes no refresh.
    if (!m_draggingNodeId && m_draggingNodeOffset == kNoSize)
        return;
    m_draggingNodeId.reset();
    m_draggingNodeOffset = kNoSize;
    publish(Interaction);
}

// The node counterpart of editEdge: snapshot, copy, change, commit, as one undo step. change may
// alter the node it gets but must not keep the reference, which belongs to the local copy.
void FlowchartViewModel::editNode(
    const QString &nodeId, const std::function<void(FlowchartNode &)> &change)
{
    if (!selectedDocument())
        return;
    const qsizetype index = indexOfNode(*selectedDocument(), nodeId);
    if (index < 0 || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    change(document.nodes[index]);
    commit(std::move(document));
}

void FlowchartViewModel::setNodeText(const QString &nodeId, const QString &text)
{
    // Stored untrimmed, and an empty text is allowed; markdownDescription writes a placeholder for
    // it in its node list.
    editNode(nodeId, [&](FlowchartNode &node) { node.text = text; });
}

void FlowchartViewModel::setNodeFillColor(const QString &nodeId, const QString &hex)
{
    editNode(nodeId, [&](FlowchartNode &node) { node.fillColorHex = hex; });
}

void FlowchartViewModel::setNodeStrokeColor(const QString &nodeId, const QString &hex)
{
    editNode(nodeId, [&](FlowchartNode &node) { node.strokeColorHex = hex; });
}

// Copies the selected node a little down and to the right and selects the copy, so repeated calls
// form a staircase. Edges of the original are not copied.
void FlowchartViewModel::duplicateSelectedNode()
{
    if (!selectedDocument() || !m_selectedNodeId)
        return;
    const qsizetype index = indexOfNode(*selectedDocument(), *m_selectedNodeId);
    if (index < 0 || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    const FlowchartNode &original = document.nodes.at(index);
    FlowchartNode copy = original;
    copy.id = FlowchartDocument::newId();
    copy.textColorHex.reset();
    // Read before the append below, which may move the list's storage and leave original dangling.
    const double x = original.x + kDuplicateOffset;
    const double y = original.y + kDuplicateOffset;
    copy.x = m_snapToGrid ? snapped(x) : x;
    copy.y = m_snapToGrid ? snapped(y) : y;
    document.nodes.append(copy);
    commit(std::move(document));
    m_selectedNodeId = copy.id;
    m_selectedEdgeId.reset();
    publish(Selection);
    showToast(QStringLiteral("已复制图元"));
}

void FlowchartViewModel::deleteSelection()
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    // Recorded before the selection is looked at: a delete with nothing selected leaves an undo
    // step that restores the same state.
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    // A selected node goes before a selected edge; one call never deletes both selections.
    if (m_selectedNodeId) {
        const QString nodeId = *m_selectedNodeId;
        document.nodes.removeIf([&](const FlowchartNode &node) { return node.id == nodeId; });
        // The node's edges go in the same commit, so no edge keeps an end that doesn't exist and a
        // single undo brings back node and edges together.
        document.edges.removeIf([&](const FlowchartEdge &edge) {
            return edge.fromNodeId == nodeId || edge.toNodeId == nodeId;
        });
        commit(std::move(document));
        m_selectedNodeId.reset();
        publish(Selection);
        showToast(QStringLiteral("已删除选中图元"));
    } else if (m_selectedEdgeId) {
        const QString edgeId = *m_selectedEdgeId;
        document.edges.removeIf([&](const FlowchartEdge &edge) { return edge.id == edgeId; });
        commit(std::move(document));
        m_selectedEdgeId.reset();
        publish(Selection);
        showToast(QStringLiteral("已删除连线"));
    }
}

// Also ends text editing, a node drag and an anchor drag, since these belong to what was selected.
// Connect mode is left alone.
void FlowchartViewModel::clearSelection()
{
    const Batch batch(m_changes);
    m_selectedNodeId.reset();
    m_selectedEdgeId.reset();
    m_editingNodeId.reset();
    m_draggingNodeId.reset();
    m_draggingNodeOffset = kNoSize;
    publish(Selection | Interaction);
    resetAnchorDrag();
}

void FlowchartViewModel::resetZoom()
{
    m_scale = 1.0;
    m_offset = kNoSize;
    publish(Viewport);
}

// Pans so that the middle of the box around all nodes meets the middle of the view. The zoom is
// kept, so large content may still reach past the edges; without nodes, pan and zoom both go back
// to their defaults.
void FlowchartViewModel::centerOnContent(double viewWidth, double viewHeight)
{
    const Batch batch(m_changes);
    if (!selectedDocument() || selectedDocument()->nodes.isEmpty()) {
        m_offset = kNoSize;
        m_scale = 1.0;
    } else {
        const QList<FlowchartNode> &nodes = selectedDocument()->nodes;
        // Started from the first node rather than from zero, which would pull the origin into the
        // box when all nodes lie away from it.
        double minX = nodes.first().x;
        double minY = nodes.first().y;
        double maxX = nodes.first().x + nodes.first().width;
        double maxY = nodes.first().y + nodes.first().height;
        for (const FlowchartNode &node : nodes) {
            minX = std::min(minX, node.x);
            minY = std::min(minY, node.y);
            maxX = std::max(maxX, node.x + node.width);
            maxY = std::max(maxY, node.y + node.height);
        }
        const double cx = (minX + maxX) / 2;
        const double cy = (minY + maxY) / 2;
        // The reverse of the mapping in addNode: content from 100 to 300 has its middle at 200, so
        // with scale 1.5 and a view 800 wide the offset is 400 - 300 = 100.
        m_offset = QSizeF(viewWidth / 2 - cx * m_scale, viewHeight / 2 - cy * m_scale);
    }
    publish(Viewport);
    emit viewportCentred();
}
