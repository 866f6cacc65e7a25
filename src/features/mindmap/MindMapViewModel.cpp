#include "features/mindmap/MindMapViewModel.h"

#include "features/mindmap/MindMapRepository.h"

namespace {

const QSizeF kZeroSize { 0, 0 };

} // namespace

MindMapViewModel::MindMapViewModel(QObject *parent)
    : MindMapViewModel(MindMapRepository::shared(), {}, parent)
{ }

MindMapViewModel::MindMapViewModel(
    MindMapRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
{
    loadDocuments();
}

MindMapViewModel::~MindMapViewModel() = default;

QString MindMapViewModel::readOnlyMessage()
{
    return QStringLiteral("导图数据无法读取，已以只读方式打开");
}

// MARK: Publishing

void MindMapViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

bool MindMapViewModel::refuseReadOnly() const
{
    if (!m_selectedDocument || !m_selectedDocument->isReadOnly)
        return false;
    showToast(readOnlyMessage(), ToastKind::warning);
    return true;
}

void MindMapViewModel::commit(MindMapDocument document)
{
    m_selectedDocument = std::move(document);
    publish(Document);
    markChanged();
}

void MindMapViewModel::markChanged()
{
    m_hasUnsavedChanges = true;
    publish(SaveStatus);
    m_autoSave.schedule(autoSaveDelayMs, [this] { saveCurrentDocument(true); });
}

// MARK: Published fields

void MindMapViewModel::setDocumentSearchText(const QString &text)
{
    m_documentSearchText = text;
    publish(Panels);
}

void MindMapViewModel::setDocumentsSidebarOpen(bool open)
{
    m_isDocumentsSidebarOpen = open;
    publish(Panels);
}

void MindMapViewModel::setSelectedNodeId(const std::optional<QString> &id)
{
    m_selectedNodeId = id;
    publish(Selection);
}

void MindMapViewModel::setEditingNodeText(const QString &text)
{
    m_editingNodeText = text;
    publish(Selection);
}

void MindMapViewModel::setScale(double scale)
{
    m_scale = scale;
    publish(Viewport);
}

void MindMapViewModel::setOffset(QSizeF offset)
{
    m_offset = offset;
    publish(Viewport);
}

void MindMapViewModel::setInspectorOpen(bool open)
{
    m_isInspectorOpen = open;
    publish(Panels);
}

void MindMapViewModel::setInspectorTab(MindMapInspectorTab tab)
{
    m_inspectorTab = tab;
    publish(Panels);
}

void MindMapViewModel::setNewDocumentSheetOpen(bool open)
{
    m_isNewDocumentSheetOpen = open;
    publish(Panels);
}

void MindMapViewModel::setExportSheetOpen(bool open)
{
    m_isExportSheetOpen = open;
    publish(Panels);
}

void MindMapViewModel::setImportSheetOpen(bool open)
{
    m_isImportSheetOpen = open;
    publish(Panels);
}

void MindMapViewModel::setImportTextContent(const QString &text)
{
    m_importTextContent = text;
    publish(Panels);
}

void MindMapViewModel::setDeleteNodeConfirmOpen(bool open)
{
    m_isDeleteNodeConfirmOpen = open;
    publish(Selection);
}

// MARK: Derived values

MindMapThemeType MindMapViewModel::currentTheme() const
{
    return m_selectedDocument ? m_selectedDocument->theme() : MindMapThemeType::warmOrange;
}

std::optional<MindMapNode> MindMapViewModel::selectedNode() const
{
    if (!m_selectedDocument || !m_selectedNodeId)
        return std::nullopt;
    return m_selectedDocument->rootNode.findNode(*m_selectedNodeId);
}

// MARK: Documents

void MindMapViewModel::loadDocuments()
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
        if (m_hasUnsavedChanges && !saveCurrentDocument(true))
            return;
        m_autoSave.cancel();
        m_selectedDocument.reset();
        publish(Document);
        return;
    }
    const QString openId = m_selectedDocument->id;
    for (const MindMapDocument &document : std::as_const(m_documents)) {
        if (document.id == openId)
            return;
    }
    selectDocument(m_documents.first());
}

bool MindMapViewModel::selectDocument(const MindMapDocument &document)
{
    const Batch batch(m_changes);
    if (m_hasUnsavedChanges && !saveCurrentDocument(true))
        return false;
    // An autosave still pending would stamp the newly opened, untouched document.
    m_autoSave.cancel();
    m_selectedDocument = document;
    m_selectedNodeId.reset();
    m_editingNodeId.reset();
    m_editingNodeText.clear();
    m_history.clear();
    m_scale = 1.0;
    m_offset = kZeroSize;
    m_hasUnsavedChanges = false;
    m_lastSavedTimeString = QStringLiteral("已加载");
    m_isDeleteNodeConfirmOpen = false;
    m_nodeToDelete.reset();
    publish(Document | Selection | Viewport | SaveStatus);
    if (document.isReadOnly)
        showToast(readOnlyMessage(), ToastKind::warning);
    return true;
}

void MindMapViewModel::createDocument(const QString &title)
{
    const Batch batch(m_changes);
    const Date now = Date::now();
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.title = title;
    document.rootNode = MindMapNode::make(title);
    document.themeId = rawValue(MindMapThemeType::warmOrange);
    document.nodeCount = 1;
    document.createdAt = now;
    document.updatedAt = now;
    if (!m_repository.upsert(document)) {
        showToast(QStringLiteral("创建思维导图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    if (selectDocument(document))
        showToast(QStringLiteral("已创建新思维导图: ") + title);
}

void MindMapViewModel::duplicateDocument(const QString &id)
{
    const Batch batch(m_changes);
    const std::optional<MindMapDocument> copy = m_repository.duplicateDocument(id);
    if (!copy) {
        showToast(QStringLiteral("复制思维导图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    if (selectDocument(*copy))
        showToast(QStringLiteral("已复制思维导图副本"));
}

void MindMapViewModel::deleteDocument(const QString &id)
{
    const Batch batch(m_changes);
    std::optional<QString> title;
    for (const MindMapDocument &document : std::as_const(m_documents)) {
        if (document.id == id) {
            title = document.title;
            break;
        }
    }
    if (!title)
        return;
    if (!m_repository.deleteDocument(id)) {
        showToast(QStringLiteral("删除导图失败"), ToastKind::warning);
        return;
    }
    if (m_selectedDocument && m_selectedDocument->id == id) {
        // Its pending changes go with it: neither the reselection nor the autosave stores it.
        m_autoSave.cancel();
        m_hasUnsavedChanges = false;
        publish(SaveStatus);
    }
    loadDocuments();
    showToast(QStringLiteral("已删除导图: ") + *title);
}

void MindMapViewModel::renameCurrentDocument(const QString &title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty() || !m_selectedDocument || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    MindMapDocument document = *m_selectedDocument;
    document.title = trimmed;
    commit(std::move(document));
}

void MindMapViewModel::applyTheme(MindMapThemeType theme)
{
    if (!m_selectedDocument || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    MindMapDocument document = *m_selectedDocument;
    document.themeId = rawValue(theme);
    commit(std::move(document));
    showToast(QStringLiteral("已应用主题: ") + MindMapTheme::displayName(theme));
}

bool MindMapViewModel::saveCurrentDocument(bool isAutoSave)
{
    if (!m_selectedDocument || refuseReadOnly())
        return false;
    const Batch batch(m_changes);
    const Date now = Date::now();
    MindMapDocument document = *m_selectedDocument;
    document.updatedAt = now;
    document.nodeCount = document.rootNode.nodeCount();
    if (!m_repository.upsert(document)) {
        showToast(QStringLiteral("保存导图失败"), ToastKind::warning);
        return false;
    }
    m_selectedDocument = document;
    m_hasUnsavedChanges = false;
    m_lastSavedTimeString
        = QStringLiteral("已自动保存 ") + now.toDateTime().toString(QStringLiteral("HH:mm:ss"));
    for (MindMapDocument &entry : m_documents) {
        if (entry.id == document.id) {
            entry = document;
            publish(Documents);
            break;
        }
    }
    publish(Document | SaveStatus);
    if (!isAutoSave)
        showToast(QStringLiteral("导图已成功保存"));
    return true;
}

// MARK: History

void MindMapViewModel::pushUndoSnapshot()
{
    if (!m_selectedDocument)
        return;
    m_history.record(m_selectedDocument->rootNode);
}

void MindMapViewModel::restore(MindMapNode root)
{
    MindMapDocument document = *m_selectedDocument;
    document.rootNode = std::move(root);
    if (m_selectedNodeId && !document.rootNode.findNode(*m_selectedNodeId)) {
        m_selectedNodeId = document.rootNode.id;
        publish(Selection);
    }
    commit(std::move(document));
}

void MindMapViewModel::undo()
{
    if (!m_selectedDocument || !m_history.canUndo()) {
        showToast(QStringLiteral("没有可撤销的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    restore(m_history.undo(m_selectedDocument->rootNode));
    showToast(QStringLiteral("已撤销"));
}

void MindMapViewModel::redo()
{
    if (!m_selectedDocument || !m_history.canRedo()) {
        showToast(QStringLiteral("没有可重做的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    restore(m_history.redo(m_selectedDocument->rootNode));
    showToast(QStringLiteral("已重做"));
}
