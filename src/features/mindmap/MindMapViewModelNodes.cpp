// MindMapViewModel: selecting, editing and changing nodes, moving the selection, the outline
// import and the text exports.
#include "features/mindmap/MindMapViewModel.h"

#include "features/mindmap/MindMapRepository.h"

namespace {

const QString kNewNodeTitle = QStringLiteral("分支主题");

// Titles that come from the user pass through here, so whitespace around them is dropped and a
// blank one becomes the placeholder: "  A " gives "A", and "   " gives kNewNodeTitle.
QString titleOrPlaceholder(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? kNewNodeTitle : trimmed;
}

} // namespace

// Applies one change to one node. The change runs on a copy of the selected document, and only
// commit puts that copy in place, so an unknown id leaves the document as it was. False means no
// document, a read-only refusal or no such node.
bool MindMapViewModel::editNode(
    const QString &nodeId, const std::function<void(MindMapNode &)> &change)
{
    if (!selectedDocument() || refuseReadOnly())
        return false;
    const Batch batch(m_changes);
    // The snapshot takes no argument, so it has to be made before commit for undo to return to the
    // state before the change.
    pushUndoSnapshot();
    MindMapDocument document = *selectedDocument();
    if (!document.rootNode.updateNode(nodeId, change))
        return false;
    commit(std::move(document));
    return true;
}

// Selects the node as well as opening it for editing. The field starts with initialText when one
// is given, otherwise with the node's title; an unknown id changes nothing.
void MindMapViewModel::startEditing(
    const QString &nodeId, const std::optional<QString> &initialText)
{
    if (!selectedDocument())
        return;
    const std::optional<MindMapNode> node = selectedDocument()->rootNode.findNode(nodeId);
    if (!node)
        return;
    m_selectedNodeId = node->id;
    m_editingNodeId = node->id;
    m_editingNodeText = initialText.value_or(node->title);
    publish(Selection);
}

void MindMapViewModel::commitEditing()
{
    const Batch batch(m_changes);
    if (m_editingNodeId && selectedDocument()) {
        const QString title = titleOrPlaceholder(m_editingNodeText);
        const std::optional<MindMapNode> node
            = selectedDocument()->rootNode.findNode(*m_editingNodeId);
        // A title that trims to the present one skips editNode, so confirming without a change
        // adds no undo snapshot.
        if (!node || node->title != title)
            editNode(*m_editingNodeId, [&](MindMapNode &edited) { edited.title = title; });
    }
    // The id is cleared last because editNode receives a reference to the string inside
    // m_editingNodeId. Editing ends here even when the edit was refused.
    m_editingNodeId.reset();
    m_editingNodeText.clear();
    publish(Selection);
}

// Drops the typed text and keeps the node selected. A node just added by insertNewNode stays in
// the map with the placeholder title, because it was committed before its editing began.
void MindMapViewModel::cancelEditing()
{
    m_editingNodeId.reset();
    m_editingNodeText.clear();
    publish(Selection);
}

void MindMapViewModel::clearSelection()
{
    m_selectedNodeId.reset();
    m_editingNodeId.reset();
    m_editingNodeText.clear();
    publish(Selection);
}

void MindMapViewModel::renameNode(const QString &nodeId, const QString &title)
{
    if (!selectedDocument())
        return;
    const QString newTitle = titleOrPlaceholder(title);
    const std::optional<MindMapNode> node = selectedDocument()->rootNode.findNode(nodeId);
    // The comparison uses the trimmed title, so renaming "A" to " A " makes no undo snapshot and
    // no commit.
    if (!node || node->title == newTitle)
        return;
    editNode(nodeId, [&](MindMapNode &edited) { edited.title = newTitle; });
}

// Shared by child and sibling insertion: the callback places the new node in a copy of the tree
// and returns false when it cannot, in which case nothing is committed.
void MindMapViewModel::insertNewNode(
    const std::function<bool(MindMapNode &root, const MindMapNode &node)> &insert)
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    const MindMapNode node = MindMapNode::make(kNewNodeTitle);
    MindMapDocument document = *selectedDocument();
    if (!insert(document.rootNode, node))
        return;
    commit(std::move(document));
    // startEditing looks the id up in the selected document, so it can find the new node only
    // after the commit.
    startEditing(node.id, kNewNodeTitle);
}

void MindMapViewModel::addChildNode(const std::optional<QString> &to)
{
    if (!selectedDocument())
        return;
    // The parent is the given node, else the selected one, else the root.
    const QString parentId
        = to.value_or(m_selectedNodeId.value_or(selectedDocument()->rootNode.id));
    insertNewNode(
        [&](MindMapNode &root, const MindMapNode &node) { return root.addChild(node, parentId); });
}

void MindMapViewModel::addSiblingNode(const std::optional<QString> &after)
{
    if (!selectedDocument())
        return;
    const QString rootId = selectedDocument()->rootNode.id;
    const QString referenceId = after.value_or(m_selectedNodeId.value_or(rootId));
    // The root has no siblings, so a request for one adds a child to it. The same happens when no
    // node is given and none is selected, since referenceId then falls back to the root.
    if (referenceId == rootId) {
        addChildNode(rootId);
        return;
    }
    insertNewNode([&](MindMapNode &root, const MindMapNode &node) {
        return root.insertSibling(node, referenceId);
    });
}

// A node without children is deleted at once. One with children is only remembered here with the
// confirmation opened, and the document stays unchanged until deleteNode is called.
void MindMapViewModel::requestDeleteSelectedNode()
{
    if (!selectedDocument() || !m_selectedNodeId)
        return;
    if (*m_selectedNodeId == selectedDocument()->rootNode.id) {
        showToast(QStringLiteral("中心主题不可删除"), ToastKind::warning);
        return;
    }
    const std::optional<MindMapNode> node = selectedNode();
    if (!node)
        return;
    if (node->children.empty()) {
        deleteNode(node->id);
        return;
    }
    m_nodeToDelete = node;
    m_isDeleteNodeConfirmOpen = true;
    publish(Selection);
}

void MindMapViewModel::dismissDeleteRequest()
{
    m_nodeToDelete.reset();
    m_isDeleteNodeConfirmOpen = false;
    publish(Selection);
}

void MindMapViewModel::deleteNode(const QString &nodeId)
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    pushUndoSnapshot();
    MindMapDocument document = *selectedDocument();
    // The parent has to be found before removeNode, because afterwards the node is no longer in
    // the tree to search from.
    const std::optional<MindMapNode> parent = document.rootNode.findParent(nodeId);
    if (!document.rootNode.removeNode(nodeId))
        return;
    // The selection moves to the parent before the commit, so it does not go on naming the removed
    // node. The root's id must also be read before document is moved from.
    m_selectedNodeId = parent ? parent->id : document.rootNode.id;
    m_editingNodeId.reset();
    publish(Selection);
    commit(std::move(document));
    showToast(QStringLiteral("已删除分支节点"));
}

// Folding goes through editNode, so it takes an undo snapshot and is refused for a read-only
// document, like a change of title.
void MindMapViewModel::toggleCollapse(const QString &nodeId)
{
    editNode(nodeId, [](MindMapNode &node) { node.isCollapsed = !node.isCollapsed; });
}

void MindMapViewModel::setNodeColor(const QString &nodeId, const std::optional<QString> &colorHex)
{
    editNode(nodeId, [&](MindMapNode &node) { node.colorHex = colorHex; });
}

void MindMapViewModel::setNodeNotes(const QString &nodeId, const QString &notes)
{
    const QString trimmed = notes.trimmed();
    editNode(nodeId, [&](MindMapNode &node) {
        // Blank notes are stored as no value, not as an empty string, so a node without notes has
        // one form.
        node.notes = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    });
}

// Up and down move among siblings, left goes to the parent and right to the first child. Without a
// selection there is no starting point, and nothing happens.
void MindMapViewModel::navigateSelection(MindMapDirection direction)
{
    if (!selectedDocument() || !m_selectedNodeId)
        return;
    const MindMapNode &root = selectedDocument()->rootNode;
    std::optional<MindMapNode> target;
    switch (direction) {
    case MindMapDirection::up:
        target = root.siblings(*m_selectedNodeId).previous;
        break;
    case MindMapDirection::down:
        target = root.siblings(*m_selectedNodeId).next;
        break;
    case MindMapDirection::left:
        target = root.findParent(*m_selectedNodeId);
        break;
    case MindMapDirection::right:
        // A collapsed node is not entered, so the selection cannot land on a child that is folded
        // away.
        if (const auto node = root.findNode(*m_selectedNodeId);
            node && !node->isCollapsed && !node->children.empty())
            target = node->children.front();
        break;
    }
    // At an edge, such as right on a leaf, the present selection stays and nothing is published.
    if (!target)
        return;
    m_selectedNodeId = target->id;
    publish(Selection);
}

void MindMapViewModel::resetZoom()
{
    m_scale = 1.0;
    m_offset = QSizeF(0, 0);
    publish(Viewport);
}

void MindMapViewModel::resetViewport()
{
    resetZoom();
}

// Outline import and text exports

void MindMapViewModel::importMarkdown(const QString &text, const std::optional<QString> &title)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    const Batch batch(m_changes);
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.rootNode = MindMapNode::fromMarkdown(trimmed);
    // A given title wins, then the title of the parsed root, then a fixed text.
    if (title)
        document.title = *title;
    else if (!document.rootNode.title.isEmpty())
        document.title = document.rootNode.title;
    else
        document.title = QStringLiteral("导入的思维导图");
    document.themeId = EnumText::text(MindMapThemeType::warmOrange);
    document.nodeCount = document.rootNode.nodeCount();
    document.createdAt = Date::now();
    // Copied instead of read from the clock again, so a fresh import has equal times.
    document.updatedAt = document.createdAt;
    // The document must be stored before loadDocuments reads the list again. If storing fails, the
    // function ends here and the current selection stays.
    if (!m_repository.upsert(document)) {
        showToast(QStringLiteral("导入思维导图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    if (selectDocument(document))
        showToast(QStringLiteral("已成功导入思维导图"));
}

QString MindMapViewModel::markdownOutline() const
{
    return selectedDocument() ? selectedDocument()->rootNode.toMarkdown(0) : QString();
}

// Without a document this gives an empty object, so the result still parses as JSON, while
// markdownOutline gives an empty string.
QString MindMapViewModel::documentJSON() const
{
    if (!selectedDocument())
        return QStringLiteral("{}");
    return QString::fromStdString(selectedDocument()->toJSONString());
}
