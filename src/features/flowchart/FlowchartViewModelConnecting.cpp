// Creating edges (click-to-connect and anchor drags) and changing existing edges.
#include "features/flowchart/FlowchartViewModel.h"

#include "core/ShortcutText.h"

namespace {

// The toast while a connection waits for its target.
QString connectHint()
{
    return QStringLiteral("请点击目标图元建立连接 (") + shortcutText(Qt::Key_Escape)
        + QStringLiteral(" 取消)");
}

// Hands back a position rather than a pointer, so that the place found in the current document can
// be used on the working copy that editEdge changes; -1 means no edge has the id.
qsizetype indexOfEdge(const FlowchartDocument &document, const QString &edgeId)
{
    for (qsizetype i = 0; i < document.edges.size(); ++i) {
        if (document.edges.at(i).id == edgeId)
            return i;
    }
    return -1;
}

// A new edge: no label, orthogonal, the theme's colour, 1.8 wide.
FlowchartEdge newEdge(const QString &fromNodeId, FlowchartAnchor fromAnchor,
    const QString &toNodeId, FlowchartAnchor toAnchor)
{
    FlowchartEdge edge;
    edge.id = FlowchartDocument::newId();
    edge.fromNodeId = fromNodeId;
    edge.fromAnchor = fromAnchor;
    edge.toNodeId = toNodeId;
    edge.toAnchor = toAnchor;
    edge.lineStyle = FlowchartLineStyle::orthogonal;
    edge.lineWidth = 1.8;
    return edge;
}

} // namespace

// Switches the two-click way of connecting on or off. While the mode is on, a second call only
// cancels it, whatever source is passed in.
void FlowchartViewModel::toggleConnectMode(const std::optional<QString> &sourceNodeId)
{
    if (m_isConnectMode) {
        cancelConnectMode();
        return;
    }
    const Batch batch(m_changes);
    // An explicit source wins over the selected node. With neither, the mode still starts, and
    // handleConnectClick takes the first node clicked as the source.
    const std::optional<QString> source = sourceNodeId ? sourceNodeId : m_selectedNodeId;
    m_isConnectMode = true;
    m_connectSourceNodeId = source;
    publish(Interaction);
    if (!source) {
        showToast(QStringLiteral("请点击起始图元"));
        return;
    }
    // The lookup only serves the toast: a source id that the document doesn't know still leaves
    // the mode on, and the hint then goes without a node name.
    const FlowchartNode *node = selectedDocument() ? selectedDocument()->node(*source) : nullptr;
    if (node)
        showToast(QStringLiteral("已选「") + node->text + QStringLiteral("」，") + connectHint());
    else
        showToast(connectHint());
}

// Ends the mode after a finished click as well as on a cancel, so the source and the hovered
// target never carry over into the next connection. The state of an anchor drag is kept apart and
// is not touched here.
void FlowchartViewModel::cancelConnectMode()
{
    m_isConnectMode = false;
    m_connectSourceNodeId.reset();
    m_hoveredMagneticTargetNodeId.reset();
    publish(Interaction);
}

void FlowchartViewModel::handleConnectClick(const QString &nodeId)
{
    const Batch batch(m_changes);
    // The first click only fixes the source; the mode stays on for the second one.
    if (!m_connectSourceNodeId) {
        m_connectSourceNodeId = nodeId;
        publish(Interaction);
        if (const FlowchartNode *node
            = selectedDocument() ? selectedDocument()->node(nodeId) : nullptr)
            showToast(QStringLiteral("已选「") + node->text + QStringLiteral("」，请点击目标图元"));
        return;
    }
    // Clicking the source again makes no edge. The mode ends below in either case, also when
    // createEdge turns the connection down.
    if (*m_connectSourceNodeId != nodeId)
        createEdge(*m_connectSourceNodeId, nodeId);
    cancelConnectMode();
}

// Adds an edge and selects it. An end without a given anchor gets the one preferredAnchors picks
// for this pair of nodes; a given anchor is kept as it is.
void FlowchartViewModel::createEdge(const QString &fromNodeId, const QString &toNodeId,
    std::optional<FlowchartAnchor> fromAnchor, std::optional<FlowchartAnchor> toAnchor)
{
    if (!selectedDocument())
        return;
    const FlowchartNode *source = selectedDocument()->node(fromNodeId);
    const FlowchartNode *target = selectedDocument()->node(toNodeId);
    // refuseReadOnly comes last, so it is asked only when both nodes exist and there is an edge to
    // refuse.
    if (!source || !target || refuseReadOnly())
        return;
    const auto [preferredFrom, preferredTo] = FlowchartNode::preferredAnchors(*source, *target);
    const FlowchartAnchor from = fromAnchor.value_or(preferredFrom);
    const FlowchartAnchor to = toAnchor.value_or(preferredTo);
    // A duplicate has the same direction and the same two anchors. A to B beside B to A is
    // allowed, and so is a second A to B that uses another anchor. The anchors must be settled
    // before this loop, since the defaults count too.
    for (const FlowchartEdge &edge : std::as_const(selectedDocument()->edges)) {
        if (edge.fromNodeId == fromNodeId && edge.toNodeId == toNodeId && edge.fromAnchor == from
            && edge.toAnchor == to) {
            showToast(QStringLiteral("两图元之间已存在该连线"));
            return;
        }
    }
    // Put together before the commit, because source and target point into the document that the
    // commit replaces.
    const QString message
        = QStringLiteral("已连接: ") + source->text + QStringLiteral(" ➔ ") + target->text;
    const Batch batch(m_changes);
    // The snapshot has to precede the commit, or undo would record the state that already holds
    // the new edge.
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    const FlowchartEdge edge = newEdge(fromNodeId, from, toNodeId, to);
    document.edges.append(edge);
    commit(std::move(document));
    // At most one of node and edge stays selected here, because deleteSelection looks at the node
    // first and would otherwise delete that instead of the new edge.
    m_selectedEdgeId = edge.id;
    m_selectedNodeId.reset();
    publish(Selection);
    showToast(message);
}

void FlowchartViewModel::beginAnchorDrag(const QString &nodeId, FlowchartAnchor anchor)
{
    m_connectingStartNodeId = nodeId;
    m_connectingStartAnchor = anchor;
    // Cleared so that a point left from an earlier drag can't be taken for the end of this one.
    m_connectingCurrentPoint.reset();
    publish(Interaction);
}

void FlowchartViewModel::endAnchorDrag(const QString &targetNodeId, FlowchartAnchor targetAnchor)
{
    const Batch batch(m_changes);
    // A drop on the very anchor the drag began at counts as no connection, while another anchor of
    // the same node gives an edge from the node to itself. Every refusal still clears the drag
    // state.
    if (!m_connectingStartNodeId || !m_connectingStartAnchor || !selectedDocument()
        || (targetNodeId == *m_connectingStartNodeId && targetAnchor == *m_connectingStartAnchor)
        || refuseReadOnly()) {
        resetAnchorDrag();
        return;
    }
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    const FlowchartEdge edge
        = newEdge(*m_connectingStartNodeId, *m_connectingStartAnchor, targetNodeId, targetAnchor);
    document.edges.append(edge);
    commit(std::move(document));
    m_selectedEdgeId = edge.id;
    m_selectedNodeId.reset();
    publish(Selection);
    showToast(QStringLiteral("已建立连接线"));
    // Must follow newEdge, which reads the start node and anchor from the members cleared here.
    resetAnchorDrag();
}

void FlowchartViewModel::resetAnchorDrag()
{
    m_connectingStartNodeId.reset();
    m_connectingStartAnchor.reset();
    m_connectingCurrentPoint.reset();
    publish(Interaction);
}

// The common path for changes to an existing edge: one call makes one undo step and one commit. An
// unknown id or a refused edit returns before change is called.
void FlowchartViewModel::editEdge(
    const QString &edgeId, const std::function<void(FlowchartEdge &)> &change)
{
    if (!selectedDocument())
        return;
    const qsizetype index = indexOfEdge(*selectedDocument(), edgeId);
    if (index < 0 || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    FlowchartDocument document = *selectedDocument();
    // Works on the copy; the non-const access detaches its list from the shared data, so the
    // current document keeps its old edge until the commit.
    change(document.edges[index]);
    commit(std::move(document));
}

void FlowchartViewModel::reverseSelectedEdge()
{
    if (!m_selectedEdgeId || !selectedDocument()
        || indexOfEdge(*selectedDocument(), *m_selectedEdgeId) < 0)
        return;
    const Batch batch(m_changes);
    // Set only inside the callback, so the toast stays away when editEdge refuses and never runs
    // it.
    bool reversed = false;
    editEdge(*m_selectedEdgeId, [&](FlowchartEdge &edge) {
        // Nodes and anchors swap together, so each anchor stays with its node and the line keeps
        // its two end points.
        std::swap(edge.fromNodeId, edge.toNodeId);
        std::swap(edge.fromAnchor, edge.toAnchor);
        reversed = true;
    });
    if (reversed)
        showToast(QStringLiteral("已反转连线方向 ⇄"));
}

void FlowchartViewModel::setEdgeAnchors(const QString &edgeId,
    std::optional<FlowchartAnchor> fromAnchor, std::optional<FlowchartAnchor> toAnchor)
{
    // An end passed as nullopt keeps its anchor, so one end can be moved alone.
    editEdge(edgeId, [&](FlowchartEdge &edge) {
        if (fromAnchor)
            edge.fromAnchor = *fromAnchor;
        if (toAnchor)
            edge.toAnchor = *toAnchor;
    });
}

void FlowchartViewModel::setEdgeLineStyle(const QString &edgeId, FlowchartLineStyle style)
{
    editEdge(edgeId, [&](FlowchartEdge &edge) { edge.lineStyle = style; });
}

void FlowchartViewModel::setEdgeLabel(const QString &edgeId, const std::optional<QString> &label)
{
    editEdge(edgeId, [&](FlowchartEdge &edge) {
        // A missing label and one of blanks alone both remove the label, so a stored one is never
        // empty here: "  ok " is kept as "ok", "   " as none. markdownDescription picks its arrow
        // by that difference.
        const QString trimmed = label ? label->trimmed() : QString();
        if (trimmed.isEmpty())
            edge.label.reset();
        else
            edge.label = trimmed;
    });
}
