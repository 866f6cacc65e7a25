/*
 * Holds the flowchart page's state and carries out its document and history operations. The
 * setters store one field and publish its aspect, while edits copy the open document, change the
 * copy and pass it to commit(). The session lists, opens and saves documents through the
 * repository callbacks given to it in the constructor, and calls documentOpened() to reset the
 * page's state. Operations made of several steps hold a Batch, so observers hear of them once.
 */
#include "features/flowchart/FlowchartViewModel.h"

#include "features/flowchart/FlowchartRepository.h"

#include <cmath>

namespace {

// Spelled out because a default-constructed QSizeF is −1 × −1, not zero.
const QSizeF kZeroSize { 0, 0 };

} // namespace

FlowchartViewModel::FlowchartViewModel(QObject *parent)
    : FlowchartViewModel(FlowchartRepository::shared(), {}, parent)
{ }

// Members are initialized in the order the header declares them: m_session comes last because it
// takes onShowToast, m_changes and the repository. It is given the member onShowToast, since the
// toast parameter has been moved from by then. The callbacks hold the repository by reference, so
// it must outlive the view model.
FlowchartViewModel::FlowchartViewModel(
    FlowchartRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
    , m_session(
          {
              [&repository](const QString &search) { return repository.fetchSummaries(search); },
              [&repository](const QString &id) { return repository.fetch(id); },
              [&repository](const QString &search) { return repository.fetchNewest(search); },
              [&repository](const FlowchartDocument &document, const FlowchartDocument &loaded) {
                  return repository.save(document, loaded);
              },
              [this](const QString &id) { return m_repository.deleteDocument(id); },
              [&repository] { return repository.count(); },
          },
          {
              readOnlyMessage(),
              QStringLiteral("保存流程图失败"),
              QStringLiteral("流程图已保存"),
              QStringLiteral("删除流程图失败"),
              QStringLiteral("已删除流程图: "),
          },
          { Documents, Document, SaveStatus }, m_changes, onShowToast, [this] { documentOpened(); },
          QStringLiteral("已加载"))
{ }

FlowchartViewModel::~FlowchartViewModel() = default;

QString FlowchartViewModel::readOnlyMessage()
{
    return QStringLiteral("流程图数据无法读取，已以只读方式打开");
}

double FlowchartViewModel::snapped(double value)
{
    return std::round(value / gridSize) * gridSize;
}

// Published fields

void FlowchartViewModel::setDocumentSearchText(const QString &text)
{
    // Like the setters below, this publishes without comparing the new value with the old one.
    m_documentSearchText = text;
    publish(Panels);
}

void FlowchartViewModel::setSidebarOpen(bool open)
{
    m_isSidebarOpen = open;
    publish(Panels);
}

void FlowchartViewModel::setSidebarTab(FlowchartSidebarTab tab)
{
    m_sidebarTab = tab;
    publish(Panels);
}

void FlowchartViewModel::setInspectorOpen(bool open)
{
    m_isInspectorOpen = open;
    publish(Panels);
}

void FlowchartViewModel::setSnapToGrid(bool snap)
{
    m_snapToGrid = snap;
    publish(Panels);
}

void FlowchartViewModel::setSelectedNodeId(const std::optional<QString> &id)
{
    m_selectedNodeId = id;
    publish(Selection);
}

void FlowchartViewModel::setSelectedEdgeId(const std::optional<QString> &id)
{
    m_selectedEdgeId = id;
    publish(Selection);
}

void FlowchartViewModel::setEditingNodeId(const std::optional<QString> &id)
{
    // Id and text are set separately, and commitEditingText() puts whatever text is stored on this
    // node, so a new id needs its own text as well. Without an id the text is not used there.
    m_editingNodeId = id;
    publish(Selection);
}

void FlowchartViewModel::setEditingNodeText(const QString &text)
{
    m_editingNodeText = text;
    publish(Selection);
}

void FlowchartViewModel::setConnectingCurrentPoint(const std::optional<QPointF> &point)
{
    m_connectingCurrentPoint = point;
    publish(Interaction);
}

void FlowchartViewModel::setScale(double scale)
{
    // Stored as given, with no bounds applied.
    m_scale = scale;
    publish(Viewport);
}

void FlowchartViewModel::setOffset(QSizeF offset)
{
    m_offset = offset;
    publish(Viewport);
}

// Derived values

FlowchartThemeType FlowchartViewModel::currentTheme() const
{
    return selectedDocument() ? selectedDocument()->theme() : FlowchartThemeType::classicLight;
}

// Returns a copy, so changing it leaves the document alone. An id whose node is gone, for example
// after an undo, gives nullopt.
std::optional<FlowchartNode> FlowchartViewModel::selectedNode() const
{
    if (!selectedDocument() || !m_selectedNodeId)
        return std::nullopt;
    if (const FlowchartNode *node = selectedDocument()->node(*m_selectedNodeId))
        return *node;
    return std::nullopt;
}

std::optional<FlowchartEdge> FlowchartViewModel::selectedEdge() const
{
    if (!selectedDocument() || !m_selectedEdgeId)
        return std::nullopt;
    if (const FlowchartEdge *edge = selectedDocument()->edge(*m_selectedEdgeId))
        return *edge;
    return std::nullopt;
}

QList<FlowchartNode> FlowchartViewModel::liveNodes() const
{
    if (!selectedDocument())
        return {};
    QList<FlowchartNode> nodes = selectedDocument()->nodes;
    // Returning here keeps the list shared with the document; the non-const loop below detaches
    // it, which copies every node.
    if (!m_draggingNodeId || m_draggingNodeOffset == kZeroSize)
        return nodes;
    for (FlowchartNode &node : nodes) {
        if (node.id == *m_draggingNodeId) {
            // A node stored at (195, 200) and dragged by (12, −5) is returned at (207, 195). The
            // stored node stays put and no grid rounding is applied here.
            node.x += m_draggingNodeOffset.width();
            node.y += m_draggingNodeOffset.height();
            break;
        }
    }
    return nodes;
}

// Documents

void FlowchartViewModel::loadDocuments()
{
    m_session.load(m_documentSearchText);
}

void FlowchartViewModel::loadDocumentsWhenNeeded()
{
    m_session.loadWhenNeeded(*this, m_documentSearchText);
}

void FlowchartViewModel::countStoredDocuments()
{
    m_session.countWhenNeeded(*this);
}

bool FlowchartViewModel::selectDocument(const FlowchartDocument &document)
{
    return m_session.open(document);
}

bool FlowchartViewModel::selectDocument(const QString &id)
{
    return m_session.open(id);
}

// Called by the session through the constructor's callback. It writes the fields directly and
// publishes once at the end instead of going through the setters.
void FlowchartViewModel::documentOpened()
{
    m_selectedNodeId.reset();
    m_selectedEdgeId.reset();
    m_editingNodeId.reset();
    m_draggingNodeId.reset();
    m_draggingNodeOffset = kZeroSize;
    // The snapshots hold the previous chart's nodes and edges; an undo would put them into the new
    // one.
    m_history.clear();
    m_scale = 1.0;
    m_offset = kZeroSize;
    publish(Selection | Interaction | Viewport);
}

void FlowchartViewModel::createDocument(const QString &title)
{
    // Declared first so that it spans the save, the reload and the opening, and ends on the early
    // return too.
    const Batch batch(m_changes);
    const Date now = Date::now();

    FlowchartNode start;
    start.id = FlowchartDocument::newId();
    start.shapeType = FlowchartShapeType::startEnd;
    start.text = QStringLiteral("开始");
    start.x = 200;
    start.y = 100;
    start.width = 130;
    start.height = 46;
    start.fillColorHex = QStringLiteral("E8F5E9");
    start.strokeColorHex = QStringLiteral("2E7D32");

    // With x as the left edge both nodes centre on 265 (200 + 65 and 195 + 70), so the edge from
    // bottom to top anchor runs straight down. Changing one width means changing its x as well.
    FlowchartNode step;
    step.id = FlowchartDocument::newId();
    step.shapeType = FlowchartShapeType::process;
    step.text = QStringLiteral("步骤 1");
    step.x = 195;
    step.y = 200;
    step.width = 140;
    step.height = 60;

    // The edge names its nodes by id, so both ids have to be assigned before this.
    FlowchartEdge edge;
    edge.id = FlowchartDocument::newId();
    edge.fromNodeId = start.id;
    edge.fromAnchor = FlowchartAnchor::bottom;
    edge.toNodeId = step.id;
    edge.toAnchor = FlowchartAnchor::top;

    FlowchartDocument document;
    document.id = FlowchartDocument::newId();
    document.title = title;
    document.nodes = { start, step };
    document.edges = { edge };
    document.themeId = QStringLiteral("classicLight");
    document.createdAt = now;
    document.updatedAt = now;

    // Stored before anything else is touched: on failure the list and the open chart stay as they
    // were.
    if (!m_repository.save(document)) {
        showToast(QStringLiteral("创建流程图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    // False when the open chart's pending changes could not be saved. The new chart is then stored
    // but not opened, and the success toast is left out.
    if (selectDocument(document))
        showToast(QStringLiteral("已创建新流程图"));
}

void FlowchartViewModel::duplicateDocument(const QString &id)
{
    const Batch batch(m_changes);
    const std::optional<FlowchartDocument> copy = m_repository.duplicate(id);
    if (!copy) {
        showToast(QStringLiteral("复制流程图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    if (selectDocument(*copy))
        showToast(QStringLiteral("已复制流程图副本"));
}

void FlowchartViewModel::deleteDocument(const QString &id)
{
    m_session.remove(id, m_documentSearchText);
}

void FlowchartViewModel::renameSelectedDocument(const QString &title)
{
    const QString trimmed = title.trimmed();
    // refuseReadOnly() comes last because it shows a toast; a blank title or no open chart returns
    // silently.
    if (trimmed.isEmpty() || !selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    FlowchartDocument document = *selectedDocument();
    document.title = trimmed;
    commit(std::move(document));
}

void FlowchartViewModel::renameDocument(const QString &id, const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    // The open chart goes through the session: writing only the stored one would leave the old
    // title on the copy in memory and pass over its pending edits.
    if (selectedDocument() && selectedDocument()->id == id) {
        renameSelectedDocument(trimmed);
        return;
    }
    const Batch batch(m_changes);
    std::optional<FlowchartDocument> stored = m_repository.fetch(id);
    if (!stored || stored->isReadOnly) {
        showToast(
            stored ? readOnlyMessage() : QStringLiteral("重命名流程图失败"), ToastKind::warning);
        return;
    }
    stored->title = trimmed;
    // Stamped here because this path does not go through saveDocument().
    stored->updatedAt = Date::now();
    if (!m_repository.save(*stored)) {
        showToast(QStringLiteral("重命名流程图失败"), ToastKind::warning);
        return;
    }
    // Reached only after the write succeeded, so a failed rename leaves the list entry alone.
    m_session.replaceListed(*stored);
}

void FlowchartViewModel::switchTheme(FlowchartThemeType theme)
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    FlowchartDocument document = *selectedDocument();
    // The document keeps the theme as text; currentTheme() gets the enum value back through
    // theme().
    document.themeId = EnumText::text(theme);
    commit(std::move(document));
    showToast(QStringLiteral("已切换主题: ") + EnumText::label(theme));
}

bool FlowchartViewModel::saveDocument(bool isAutoSave)
{
    return m_session.save(isAutoSave);
}

void FlowchartViewModel::commitEditingText()
{
    // Takes a copy of the id, because setEditingNodeId() clears the member. The editor is closed
    // even when the text could not be applied.
    if (const std::optional<QString> editing = m_editingNodeId) {
        setNodeText(*editing, m_editingNodeText);
        setEditingNodeId(std::nullopt);
    }
}

QStringList FlowchartViewModel::savePendingEdits()
{
    // The typed text has to reach the document before the flush, or the save would miss it;
    // startSavingPendingEdits() keeps the same order.
    commitEditingText();
    if (m_session.flush() || !selectedDocument())
        return {};
    return { QStringLiteral("流程图「") + selectedDocument()->title + QStringLiteral("」") };
}

void FlowchartViewModel::startSavingPendingEdits()
{
    commitEditingText();
    m_session.startSaving();
}

// History

void FlowchartViewModel::pushUndoSnapshot()
{
    // Records the present state, so it has to be called before the edit, not after.
    if (!selectedDocument())
        return;
    m_history.record(currentSnapshot());
}

FlowchartViewModel::Snapshot FlowchartViewModel::currentSnapshot() const
{
    // Does not check for an open document; callers do. QList shares its data until one side
    // changes, so taking a snapshot copies no nodes.
    return { selectedDocument()->nodes, selectedDocument()->edges };
}

void FlowchartViewModel::restore(Snapshot snapshot)
{
    // Starts from the document as it is now, so a title or theme changed since the snapshot
    // survives the undo. Going through commit() makes the result an unsaved change like any other
    // edit.
    FlowchartDocument document = *selectedDocument();
    document.nodes = std::move(snapshot.nodes);
    document.edges = std::move(snapshot.edges);
    commit(std::move(document));
}

void FlowchartViewModel::undo()
{
    // Checked before the read-only state, so an empty history gets its own message even in a
    // read-only chart.
    if (!selectedDocument() || !m_history.canUndo()) {
        showToast(QStringLiteral("没有可撤销的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    // The current state is handed in as the one redo() can return to: after an edit from A to B,
    // undo gives B and gets A, and redo gives A and gets B.
    restore(m_history.undo(currentSnapshot()));
    showToast(QStringLiteral("已撤销"));
}

void FlowchartViewModel::redo()
{
    if (!selectedDocument() || !m_history.canRedo()) {
        showToast(QStringLiteral("没有可重做的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    restore(m_history.redo(currentSnapshot()));
    showToast(QStringLiteral("已重做"));
}
