#include "features/flowchart/FlowchartViewModel.h"

#include "features/flowchart/FlowchartRepository.h"

#include <cmath>

namespace {

const QSizeF kZeroSize { 0, 0 };

} // namespace

FlowchartViewModel::FlowchartViewModel(QObject *parent)
    : FlowchartViewModel(FlowchartRepository::shared(), {}, parent)
{ }

FlowchartViewModel::FlowchartViewModel(
    FlowchartRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
{
    loadDocuments();
}

FlowchartViewModel::~FlowchartViewModel() = default;

QString FlowchartViewModel::readOnlyMessage()
{
    return QStringLiteral("流程图数据无法读取，已以只读方式打开");
}

double FlowchartViewModel::snapped(double value)
{
    return std::round(value / gridSize) * gridSize;
}

// MARK: Publishing

void FlowchartViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

bool FlowchartViewModel::refuseReadOnly() const
{
    if (!m_selectedDocument || !m_selectedDocument->isReadOnly)
        return false;
    showToast(readOnlyMessage(), ToastKind::warning);
    return true;
}

void FlowchartViewModel::commit(FlowchartDocument document)
{
    m_selectedDocument = std::move(document);
    publish(Document);
    markChanged();
}

void FlowchartViewModel::markChanged()
{
    m_hasUnsavedChanges = true;
    publish(SaveStatus);
    m_autoSave.schedule(autoSaveDelayMs, [this] { saveDocument(true); });
}

// MARK: Published fields

void FlowchartViewModel::setDocumentSearchText(const QString &text)
{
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
    m_scale = scale;
    publish(Viewport);
}

void FlowchartViewModel::setOffset(QSizeF offset)
{
    m_offset = offset;
    publish(Viewport);
}

// MARK: Derived values

FlowchartThemeType FlowchartViewModel::currentTheme() const
{
    return m_selectedDocument ? m_selectedDocument->theme() : FlowchartThemeType::classicLight;
}

std::optional<FlowchartNode> FlowchartViewModel::selectedNode() const
{
    if (!m_selectedDocument || !m_selectedNodeId)
        return std::nullopt;
    if (const FlowchartNode *node = m_selectedDocument->node(*m_selectedNodeId))
        return *node;
    return std::nullopt;
}

std::optional<FlowchartEdge> FlowchartViewModel::selectedEdge() const
{
    if (!m_selectedDocument || !m_selectedEdgeId)
        return std::nullopt;
    if (const FlowchartEdge *edge = m_selectedDocument->edge(*m_selectedEdgeId))
        return *edge;
    return std::nullopt;
}

QList<FlowchartNode> FlowchartViewModel::liveNodes() const
{
    if (!m_selectedDocument)
        return {};
    QList<FlowchartNode> nodes = m_selectedDocument->nodes;
    if (!m_draggingNodeId || m_draggingNodeOffset == kZeroSize)
        return nodes;
    for (FlowchartNode &node : nodes) {
        if (node.id == *m_draggingNodeId) {
            node.x += m_draggingNodeOffset.width();
            node.y += m_draggingNodeOffset.height();
            break;
        }
    }
    return nodes;
}

// MARK: Documents

void FlowchartViewModel::loadDocuments()
{
    const Batch batch(m_changes);
    m_documents = m_repository.fetchAll(m_documentSearchText);
    publish(Documents);
    if (!m_selectedDocument) {
        if (!m_documents.isEmpty())
            selectDocument(m_documents.first());
        return;
    }
    if (m_documents.isEmpty()) {
        // Closing drops what is not stored: store it first, and keep it open when that fails.
        if (m_hasUnsavedChanges && !saveDocument(true))
            return;
        m_autoSave.cancel();
        m_selectedDocument.reset();
        publish(Document);
        return;
    }
    const QString openId = m_selectedDocument->id;
    for (const FlowchartDocument &document : std::as_const(m_documents)) {
        if (document.id == openId)
            return;
    }
    selectDocument(m_documents.first());
}

bool FlowchartViewModel::selectDocument(const FlowchartDocument &document)
{
    const Batch batch(m_changes);
    if (m_hasUnsavedChanges && !saveDocument(true))
        return false;
    // An autosave still pending would stamp the newly opened, untouched document.
    m_autoSave.cancel();
    m_selectedDocument = document;
    m_selectedNodeId.reset();
    m_selectedEdgeId.reset();
    m_editingNodeId.reset();
    m_draggingNodeId.reset();
    m_draggingNodeOffset = kZeroSize;
    m_history.clear();
    m_scale = 1.0;
    m_offset = kZeroSize;
    m_hasUnsavedChanges = false;
    m_lastSavedTimeString = QStringLiteral("已加载");
    publish(Document | Selection | Interaction | Viewport | SaveStatus);
    if (document.isReadOnly)
        showToast(readOnlyMessage(), ToastKind::warning);
    return true;
}

void FlowchartViewModel::createDocument(const QString &title)
{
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

    FlowchartNode step;
    step.id = FlowchartDocument::newId();
    step.shapeType = FlowchartShapeType::process;
    step.text = QStringLiteral("步骤 1");
    step.x = 195;
    step.y = 200;
    step.width = 140;
    step.height = 60;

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

    if (!m_repository.save(document)) {
        showToast(QStringLiteral("创建流程图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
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
    const Batch batch(m_changes);
    QString title;
    bool listed = false;
    for (const FlowchartDocument &document : std::as_const(m_documents)) {
        if (document.id == id) {
            title = document.title;
            listed = true;
            break;
        }
    }
    if (!listed)
        return;
    if (!m_repository.deleteDocument(id)) {
        showToast(QStringLiteral("删除流程图失败"), ToastKind::warning);
        return;
    }
    if (m_selectedDocument && m_selectedDocument->id == id) {
        // Its pending changes go with it: neither the reselection nor the autosave stores it.
        m_autoSave.cancel();
        m_hasUnsavedChanges = false;
        publish(SaveStatus);
    }
    loadDocuments();
    showToast(QStringLiteral("已删除流程图: ") + title);
}

void FlowchartViewModel::renameSelectedDocument(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || !m_selectedDocument || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    FlowchartDocument document = *m_selectedDocument;
    document.title = trimmed;
    commit(std::move(document));
}

void FlowchartViewModel::renameDocument(const QString &id, const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    if (m_selectedDocument && m_selectedDocument->id == id) {
        renameSelectedDocument(trimmed);
        return;
    }
    const Batch batch(m_changes);
    std::optional<FlowchartDocument> stored = m_repository.fetch(id);
    if (!stored || stored->isReadOnly) {
        showToast(stored ? readOnlyMessage() : QStringLiteral("重命名流程图失败"), ToastKind::warning);
        return;
    }
    stored->title = trimmed;
    stored->updatedAt = Date::now();
    if (!m_repository.save(*stored)) {
        showToast(QStringLiteral("重命名流程图失败"), ToastKind::warning);
        return;
    }
    for (FlowchartDocument &entry : m_documents) {
        if (entry.id == id)
            entry = *stored;
    }
    publish(Documents);
}

void FlowchartViewModel::switchTheme(FlowchartThemeType theme)
{
    if (!m_selectedDocument || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    FlowchartDocument document = *m_selectedDocument;
    document.themeId = rawValue(theme);
    commit(std::move(document));
    showToast(QStringLiteral("已切换主题: ") + displayName(theme));
}

bool FlowchartViewModel::saveDocument(bool isAutoSave)
{
    if (!m_selectedDocument)
        return false;
    if (refuseReadOnly())
        return false;
    const Batch batch(m_changes);
    const Date now = Date::now();
    FlowchartDocument document = *m_selectedDocument;
    document.updatedAt = now;
    if (!m_repository.save(document)) {
        showToast(QStringLiteral("保存流程图失败"), ToastKind::warning);
        return false;
    }
    m_selectedDocument = document;
    m_hasUnsavedChanges = false;
    m_lastSavedTimeString
        = QStringLiteral("已自动保存 ") + now.toDateTime().toString(QStringLiteral("HH:mm:ss"));
    for (FlowchartDocument &entry : m_documents) {
        if (entry.id == document.id) {
            entry = document;
            publish(Documents);
            break;
        }
    }
    publish(Document | SaveStatus);
    if (!isAutoSave)
        showToast(QStringLiteral("流程图已保存"));
    return true;
}

// MARK: History

void FlowchartViewModel::pushUndoSnapshot()
{
    if (!m_selectedDocument)
        return;
    m_history.record(currentSnapshot());
}

FlowchartViewModel::Snapshot FlowchartViewModel::currentSnapshot() const
{
    return { m_selectedDocument->nodes, m_selectedDocument->edges };
}

void FlowchartViewModel::restore(Snapshot snapshot)
{
    FlowchartDocument document = *m_selectedDocument;
    document.nodes = std::move(snapshot.nodes);
    document.edges = std::move(snapshot.edges);
    commit(std::move(document));
}

void FlowchartViewModel::undo()
{
    if (!m_selectedDocument || !m_history.canUndo()) {
        showToast(QStringLiteral("没有可撤销的操作"));
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    restore(m_history.undo(currentSnapshot()));
    showToast(QStringLiteral("已撤销"));
}

void FlowchartViewModel::redo()
{
    if (!m_selectedDocument || !m_history.canRedo()) {
        showToast(QStringLiteral("没有可重做的操作"));
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    restore(m_history.redo(currentSnapshot()));
    showToast(QStringLiteral("已重做"));
}
