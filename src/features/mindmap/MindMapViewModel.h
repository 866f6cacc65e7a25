#pragma once

#include "core/DocumentSession.h"
#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/UndoHistory.h"
#include "core/diagrams/DiagramPictureExport.h"
#include "features/mindmap/MindMapDocument.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class MindMapRepository;

enum class MindMapInspectorTab { properties, outline };
enum class MindMapDirection { up, down, left, right };

// The state and operations behind the mind-map page: the stored mind maps, the open document
// with every edit applied in memory, the node selection and in-place editor, zoom and pan, the
// panels, the undo history (30 snapshots of the root, taken before the change is tried by the
// tree-changing node operations only) and the autosave (1000 ms after the last change).
//
// Failures are reported as warnings, never as success: a failed save keeps the changes pending
// and the status as it was and says "保存导图失败"; a document whose stored tree could not be
// read opens read-only and every change of it is refused with readOnlyMessage().
class MindMapViewModel final : public QObject
{
    Q_OBJECT

public:
    // Asks the page for a place to save a file (a save dialog holding the window); chosen is
    // called with the path once the user confirmed one, never when the dialog was cancelled.
    using SavePathRequest = DiagramPictureExport::SavePathRequest;

    static constexpr int autoSaveDelayMs
        = DocumentSession<MindMapDocument, MindMapSummary>::autoSaveDelayMs;
    static constexpr int maxHistoryCount = 30;
    static constexpr double exportScale = 2.0;

    // Reads nothing: the page asks for the list (loadDocumentsWhenNeeded), or loadDocuments().
    explicit MindMapViewModel(QObject *parent = nullptr);
    explicit MindMapViewModel(
        MindMapRepository &repository, ToastCallback toast = {}, QObject *parent = nullptr);
    ~MindMapViewModel() override;

    static QString readOnlyMessage();

    ToastCallback onShowToast;
    SavePathRequest onChooseSavePath;

    MindMapRepository &repository() const { return m_repository; }

    // Published state. The setters are for the fields the views write.
    // What the list shows of each stored mind map; a map is read whole when it opens.
    const QList<MindMapSummary> &documents() const { return m_session.documents(); }
    const std::optional<MindMapDocument> &selectedDocument() const { return m_session.selected(); }
    const QString &documentSearchText() const { return m_documentSearchText; }
    void setDocumentSearchText(const QString &text);
    bool isDocumentsSidebarOpen() const { return m_isDocumentsSidebarOpen; }
    void setDocumentsSidebarOpen(bool open);
    const std::optional<QString> &selectedNodeId() const { return m_selectedNodeId; }
    void setSelectedNodeId(const std::optional<QString> &id);
    const std::optional<QString> &editingNodeId() const { return m_editingNodeId; }
    const QString &editingNodeText() const { return m_editingNodeText; }
    void setEditingNodeText(const QString &text);
    double scale() const { return m_scale; }
    void setScale(double scale);
    QSizeF offset() const { return m_offset; }
    void setOffset(QSizeF offset);
    bool isInspectorOpen() const { return m_isInspectorOpen; }
    void setInspectorOpen(bool open);
    MindMapInspectorTab inspectorTab() const { return m_inspectorTab; }
    void setInspectorTab(MindMapInspectorTab tab);
    bool hasUnsavedChanges() const { return m_session.hasUnsavedChanges(); }
    const QString &lastSavedTimeString() const { return m_session.lastSavedTimeString(); }
    bool isNewDocumentSheetOpen() const { return m_isNewDocumentSheetOpen; }
    void setNewDocumentSheetOpen(bool open);
    bool isExportSheetOpen() const { return m_isExportSheetOpen; }
    void setExportSheetOpen(bool open);
    bool isImportSheetOpen() const { return m_isImportSheetOpen; }
    void setImportSheetOpen(bool open);
    const QString &importTextContent() const { return m_importTextContent; }
    void setImportTextContent(const QString &text);
    bool isDeleteNodeConfirmOpen() const { return m_isDeleteNodeConfirmOpen; }
    void setDeleteNodeConfirmOpen(bool open);
    const std::optional<MindMapNode> &nodeToDelete() const { return m_nodeToDelete; }

    int undoCount() const { return m_history.undoCount(); }
    int redoCount() const { return m_history.redoCount(); }
    bool isAutoSavePending() const { return m_session.isAutoSavePending(); }
    // Whether a save is being written on a worker now.
    bool isSaving() const { return m_session.isSaving(); }

    // Derived values.
    MindMapThemeType currentTheme() const;
    std::optional<MindMapNode> selectedNode() const;

    // Documents.
    // Lists the stored mind maps for the search text, then keeps, picks or closes the open one
    // (pending changes are saved before it is closed for an empty list, and it stays open when
    // that fails).
    void loadDocuments();
    // The list as the page first needs it: read on a worker and applied as loadDocuments()
    // applies it; nothing once it was read or while it is being read.
    void loadDocumentsWhenNeeded();
    bool hasLoadedDocuments() const { return m_session.isLoaded(); }
    // The number of listed mind maps; before the list is read, of the stored ones as
    // countStoredDocuments() counted them (0 until then).
    qsizetype documentCount() const { return m_session.documentCount(); }
    // Counts the stored mind maps on a worker, while the list waits for its page.
    void countStoredDocuments();
    // Opens the document, saving pending changes of the open one first; stays (false) when that
    // save failed. Cancels the pending autosave.
    bool selectDocument(const MindMapDocument &document);
    // Opens the stored mind map with the id, read whole, likewise; false also when none has it.
    bool selectDocument(const QString &id);
    void createDocument(const QString &title);
    void duplicateDocument(const QString &id);
    void deleteDocument(const QString &id);
    void renameCurrentDocument(const QString &title);
    void applyTheme(MindMapThemeType theme);
    // Stamps updatedAt and the node count and stores the open document; true when stored.
    bool saveCurrentDocument(bool isAutoSave);
    // Writes the open map's pending changes now, the in-place editor's text taken first (the
    // window closes, a page is left); returns the map, named for the user, when they could not
    // be written: they stay pending and the save is tried again.
    QStringList savePendingEdits();
    // The same for a page left, the save started on a worker without waiting for it.
    void startSavingPendingEdits();

    // History.
    void pushUndoSnapshot();
    void undo();
    void redo();

    // Nodes.
    void startEditing(const QString &nodeId, const std::optional<QString> &initialText = {});
    void commitEditing();
    // Leaves the in-place editor without storing its text: no undo step, nothing saved.
    void cancelEditing();
    void clearSelection();
    void renameNode(const QString &nodeId, const QString &title);
    void addChildNode(const std::optional<QString> &to = {});
    void addSiblingNode(const std::optional<QString> &after = {});
    void requestDeleteSelectedNode();
    // Closes the delete-branch question and forgets its node.
    void dismissDeleteRequest();
    void deleteNode(const QString &nodeId);
    void toggleCollapse(const QString &nodeId);
    void setNodeColor(const QString &nodeId, const std::optional<QString> &colorHex);
    void setNodeNotes(const QString &nodeId, const QString &notes);
    void navigateSelection(MindMapDirection direction);
    void resetZoom();
    void resetViewport();

    // Import and export.
    // A new document from an outline (nesting kept); nothing for blank text. The title is the
    // given one whenever given, else the root's, else "导入的思维导图".
    void importMarkdown(const QString &text, const std::optional<QString> &title = {});
    // Renders the open map light on a worker, then asks for a file (onChooseSavePath) and writes
    // it atomically; the outcome is a toast.
    void exportPNG();
    // Renders likewise and puts the picture on the clipboard as image/png.
    void copyImageToClipboard();
    QString markdownOutline() const;
    QString documentJSON() const;
    // A text file of the open map: its Markdown outline or its JSON, taken when asked for (what
    // is written is the map as it was then, whatever is open when the file is chosen), with the
    // file name offered for it. Nothing without an open map.
    enum class TextExportKind { markdown, json };
    struct TextExport
    {
        TextExportKind kind = TextExportKind::markdown;
        QByteArray bytes;
        QString suggestedFileName;
    };
    std::optional<TextExport> prepareTextFileExport(TextExportKind kind) const;
    // Writes the export to path atomically and toasts the outcome; true when written.
    bool exportTextFile(const TextExport &exported, const QString &path);

signals:
    void changed();
    void documentsChanged(); // documents
    void documentChanged(); // selectedDocument
    void selectionChanged(); // selected and edited node, the editor's text, the delete request
    void viewportChanged(); // scale, offset
    void panelsChanged(); // sidebar, inspector and its tab, sheets, search and import text
    void saveStatusChanged(); // hasUnsavedChanges, lastSavedTimeString
    void exportFinished(); // a picture export or copy reported its outcome

private:
    enum Aspect : unsigned {
        Documents = 1 << 0,
        Document = 1 << 1,
        Selection = 1 << 2,
        Viewport = 1 << 3,
        Panels = 1 << 4,
        SaveStatus = 1 << 5,
    };
    enum class PictureUse { file, clipboard };

    using Batch = PublishedChanges::Batch;

    void publish(unsigned aspects) { m_changes.publish(aspects); }
    void showToast(const QString &message, ToastKind kind = ToastKind::success) const
    {
        m_session.toast(message, kind);
    }
    bool refuseReadOnly() const { return m_session.refuseReadOnly(); }
    void commit(MindMapDocument document) { m_session.commit(std::move(document)); }
    // The page's own state for a newly opened document: no selection, editor, history or zoom.
    void documentOpened();
    // Snapshot, then the change of the node with the id (the root included); commits when a node
    // had the id. False when nothing was changed.
    bool editNode(const QString &nodeId, const std::function<void(MindMapNode &)> &change);
    // Puts the tree in the open document (the selection falls back to the root when its node
    // is gone) and marks it changed.
    void restore(MindMapNode root);
    void insertNewNode(
        const std::function<bool(MindMapNode &root, const MindMapNode &node)> &insert);
    void renderPicture(PictureUse use);
    void finishExport(const QString &message, ToastKind kind);

    MindMapRepository &m_repository;

    QString m_documentSearchText;
    bool m_isDocumentsSidebarOpen = true;
    std::optional<QString> m_selectedNodeId;
    std::optional<QString> m_editingNodeId;
    QString m_editingNodeText;
    double m_scale = 1.0;
    QSizeF m_offset { 0, 0 };
    bool m_isInspectorOpen = false;
    MindMapInspectorTab m_inspectorTab = MindMapInspectorTab::properties;
    bool m_isNewDocumentSheetOpen = false;
    bool m_isExportSheetOpen = false;
    bool m_isImportSheetOpen = false;
    QString m_importTextContent;
    bool m_isDeleteNodeConfirmOpen = false;
    std::optional<MindMapNode> m_nodeToDelete;
    UndoHistory<MindMapNode> m_history { maxHistoryCount };

    PublishedChanges m_changes { this,
        {
            { Documents, &MindMapViewModel::documentsChanged },
            { Document, &MindMapViewModel::documentChanged },
            { Selection, &MindMapViewModel::selectionChanged },
            { Viewport, &MindMapViewModel::viewportChanged },
            { Panels, &MindMapViewModel::panelsChanged },
            { SaveStatus, &MindMapViewModel::saveStatusChanged },
        } };
    DocumentSession<MindMapDocument, MindMapSummary> m_session;
};
