/*
 * Keeps the state of the mind-map page and passes document work to m_session, which reaches the
 * storage through the lambdas given in the constructor. The setters store their value and publish
 * the aspect that covers it. An edit copies the open document, changes the copy and hands it to
 * commit(), so the open one is not altered in place. Opening a document leads to documentOpened(),
 * which drops what belonged to the previous tree. Undo and redo exchange the root node alone.
 */
#include "features/mindmap/MindMapViewModel.h"

#include "features/mindmap/MindMapRepository.h"

namespace {

// Spelled out because a default-constructed QSizeF is -1 by -1, not zero.
const QSizeF kZeroSize { 0, 0 };

} // namespace

MindMapViewModel::MindMapViewModel(QObject *parent)
    : MindMapViewModel(MindMapRepository::shared(), {}, parent)
{ }

// The session is declared after m_changes and onShowToast, so both exist when it is built. It gets
// onShowToast because toast has been moved from by then. The repository is held by reference and
// must outlive the view model.
MindMapViewModel::MindMapViewModel(
    MindMapRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
    , m_session(
          {
              [&repository](const QString &search) { return repository.fetchSummaries(search); },
              [&repository](const QString &id) { return repository.fetch(id); },
              [&repository](const QString &search) { return repository.fetchNewest(search); },
              [&repository](const MindMapDocument &document, const MindMapDocument &loaded) {
                  return repository.upsert(document, loaded);
              },
              [this](const QString &id) { return m_repository.deleteDocument(id); },
              [&repository] { return repository.count(); },
              [](MindMapDocument &document) { document.nodeCount = document.rootNode.nodeCount(); },
          },
          {
              readOnlyMessage(),
              QStringLiteral("保存导图失败"),
              QStringLiteral("导图已成功保存"),
              QStringLiteral("删除导图失败"),
              QStringLiteral("已删除导图: "),
          },
          { Documents, Document, SaveStatus }, m_changes, onShowToast, [this] { documentOpened(); },
          QStringLiteral("刚刚已保存"))
{ }

MindMapViewModel::~MindMapViewModel() = default;

QString MindMapViewModel::readOnlyMessage()
{
    return QStringLiteral("导图数据无法读取，已以只读方式打开");
}

// Published fields

void MindMapViewModel::setDocumentSearchText(const QString &text)
{
    // Stores the text without filtering; the list follows it at the next load.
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
    // The id is not checked against the tree; selectedNode() looks it up when asked.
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
    // Published as Selection because the delete request belongs to that signal, although it looks
    // like a panel. m_nodeToDelete is left as it is.
    m_isDeleteNodeConfirmOpen = open;
    publish(Selection);
}

// Derived values

MindMapThemeType MindMapViewModel::currentTheme() const
{
    return selectedDocument() ? selectedDocument()->theme() : MindMapThemeType::warmOrange;
}

// Returns a copy, so changing it does not change the open document. It is empty without a document
// or a selection, or when the id is no longer in the tree.
std::optional<MindMapNode> MindMapViewModel::selectedNode() const
{
    if (!selectedDocument() || !m_selectedNodeId)
        return std::nullopt;
    return selectedDocument()->rootNode.findNode(*m_selectedNodeId);
}

// Documents

void MindMapViewModel::loadDocuments()
{
    m_session.load(m_documentSearchText);
}

void MindMapViewModel::loadDocumentsWhenNeeded()
{
    m_session.loadWhenNeeded(*this, m_documentSearchText);
}

void MindMapViewModel::countStoredDocuments()
{
    m_session.countWhenNeeded(*this);
}

bool MindMapViewModel::selectDocument(const MindMapDocument &document)
{
    return m_session.open(document);
}

bool MindMapViewModel::selectDocument(const QString &id)
{
    return m_session.open(id);
}

void MindMapViewModel::documentOpened()
{
    m_selectedNodeId.reset();
    m_editingNodeId.reset();
    m_editingNodeText.clear();
    // The snapshots are roots of the previous document; an undo after the switch would put that
    // document's tree into this one.
    m_history.clear();
    m_scale = 1.0;
    m_offset = kZeroSize;
    m_isDeleteNodeConfirmOpen = false;
    m_nodeToDelete.reset();
    publish(Selection | Viewport);
}

void MindMapViewModel::createDocument(const QString &title)
{
    const Batch batch(m_changes);
    const Date now = Date::now();
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.title = title;
    document.rootNode = MindMapNode::make(title);
    document.themeId = EnumText::text(MindMapThemeType::warmOrange);
    // A new map is its root alone.
    document.nodeCount = 1;
    document.createdAt = now;
    document.updatedAt = now;
    // Stored before anything else changes, so a failure leaves the list and the open document as
    // they were.
    if (!m_repository.upsert(document)) {
        showToast(QStringLiteral("创建思维导图失败"), ToastKind::warning);
        return;
    }
    loadDocuments();
    // Opening fails when the previous map's pending changes cannot be saved. The new map is then
    // stored but not open, and no success is announced.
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
    m_session.remove(id, m_documentSearchText);
}

void MindMapViewModel::renameCurrentDocument(const QString &title)
{
    const QString trimmed = title.trimmed();
    // The read-only check comes last because it warns the user; a blank title or a missing
    // document returns silently. "  Plan  " is stored as "Plan".
    if (trimmed.isEmpty() || !selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    MindMapDocument document = *selectedDocument();
    document.title = trimmed;
    commit(std::move(document));
}

void MindMapViewModel::applyTheme(MindMapThemeType theme)
{
    if (!selectedDocument() || refuseReadOnly())
        return;
    const Batch batch(m_changes);
    MindMapDocument document = *selectedDocument();
    // The document keeps the case name, such as "freshMint", while the toast below shows the label
    // "清新薄荷 (Mint)".
    document.themeId = EnumText::text(theme);
    commit(std::move(document));
    showToast(QStringLiteral("已应用主题: ") + EnumText::label(theme));
}

bool MindMapViewModel::saveCurrentDocument(bool isAutoSave)
{
    return m_session.save(isAutoSave);
}

QStringList MindMapViewModel::savePendingEdits()
{
    // The editor's text is not in the document until it is committed, so a flush before this would
    // miss it.
    if (m_editingNodeId)
        commitEditing();
    if (m_session.flush() || !selectedDocument())
        return {};
    return { QStringLiteral("思维导图「") + selectedDocument()->title + QStringLiteral("」") };
}

void MindMapViewModel::startSavingPendingEdits()
{
    if (m_editingNodeId)
        commitEditing();
    m_session.startSaving();
}

// History

void MindMapViewModel::pushUndoSnapshot()
{
    if (!selectedDocument())
        return;
    // Must run before the tree is changed, or the snapshot would already contain the change.
    m_history.record(selectedDocument()->rootNode);
}

void MindMapViewModel::restore(MindMapNode root)
{
    // Requires an open document; undo() and redo() check this before calling.
    MindMapDocument document = *selectedDocument();
    // Title and theme stay as they are now: undoing a node edit made before a theme change keeps
    // the new theme.
    document.rootNode = std::move(root);
    // For example, undoing the addition of a child that is selected removes its node, and the
    // selection moves to the root. With nothing selected it stays that way.
    if (m_selectedNodeId && !document.rootNode.findNode(*m_selectedNodeId)) {
        m_selectedNodeId = document.rootNode.id;
        publish(Selection);
    }
    commit(std::move(document));
}

void MindMapViewModel::undo()
{
    // Checked before the read-only state, so an empty history gives this message even for a
    // read-only map.
    if (!selectedDocument() || !m_history.canUndo()) {
        showToast(QStringLiteral("没有可撤销的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    // The current root is passed in because it is the state a later redo has to return to.
    restore(m_history.undo(selectedDocument()->rootNode));
    showToast(QStringLiteral("已撤销"));
}

void MindMapViewModel::redo()
{
    if (!selectedDocument() || !m_history.canRedo()) {
        showToast(QStringLiteral("没有可重做的操作"), ToastKind::warning);
        return;
    }
    if (refuseReadOnly())
        return;
    const Batch batch(m_changes);
    // The mirror of undo(): the root being left is handed over so that the step can be undone
    // again.
    restore(m_history.redo(selectedDocument()->rootNode));
    showToast(QStringLiteral("已重做"));
}
