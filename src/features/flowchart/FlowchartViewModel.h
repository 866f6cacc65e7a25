#pragma once

#include "core/DocumentSession.h"
#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/UndoHistory.h"
#include "core/diagrams/DiagramPictureExport.h"
#include "features/flowchart/FlowchartDocument.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class FlowchartRepository;

// The state and operations behind the flowchart page: the stored flowcharts, the open document
// with every edit applied in memory, the selection, drag, connect and zoom state the canvas reads,
// the undo history and the autosave.
//
// Every edit copies the open document, changes the copy and assigns it back in one step; a content
// edit records an undo snapshot first (nodes and edges only; nudges, title and theme are not
// recorded) and ends by marking the document changed, which restarts the 1000 ms autosave.
// Observers get one notification per operation: changed() plus the finer signals of what changed.
//
// Failures are reported, never shown as success: a failed save keeps the changes pending and the
// status as it was and toasts "保存流程图失败"; a document whose stored nodes or edges could not be
// read opens read-only and every change of it is refused with readOnlyMessage().
class FlowchartViewModel final : public QObject
{
    Q_OBJECT

public:
    // Asks the page for a place to save a file (a window-modal save dialog that returns at once);
    // chosen is called with the path once the user confirmed one, never when the dialog was
    // cancelled.
    using SavePathRequest = DiagramPictureExport::SavePathRequest;

    static constexpr int autoSaveDelayMs
        = DocumentSession<FlowchartDocument, FlowchartSummary>::autoSaveDelayMs;
    static constexpr int maxHistoryCount = 30;
    static constexpr double gridSize = 10;
    // How long the canvas animates the viewport to the values centerOnContent sets (ease-out).
    static constexpr int centerAnimationMs = 250;

    // Reads nothing: the page asks for the list (loadDocumentsWhenNeeded), or loadDocuments().
    explicit FlowchartViewModel(QObject *parent = nullptr);
    explicit FlowchartViewModel(
        FlowchartRepository &repository, ToastCallback toast = {}, QObject *parent = nullptr);
    ~FlowchartViewModel() override;

    // The toast of every refused change of a document opened read-only.
    static QString readOnlyMessage();
    // round(v ÷ 10) × 10, halves away from zero: 205 → 210, −5 → −10.
    static double snapped(double value);

    ToastCallback onShowToast;
    SavePathRequest onChooseSavePath;

    FlowchartRepository &repository() const { return m_repository; }

    // Published state. The setters are for the fields the screens write directly.
    // What the list shows of each stored flowchart; a chart is read whole when it opens.
    const QList<FlowchartSummary> &documents() const { return m_session.documents(); }
    const std::optional<FlowchartDocument> &selectedDocument() const
    {
        return m_session.selected();
    }
    // The title filter of loadDocuments; changing it loads nothing by itself.
    const QString &documentSearchText() const { return m_documentSearchText; }
    void setDocumentSearchText(const QString &text);
    bool isSidebarOpen() const { return m_isSidebarOpen; }
    void setSidebarOpen(bool open);
    FlowchartSidebarTab sidebarTab() const { return m_sidebarTab; }
    void setSidebarTab(FlowchartSidebarTab tab);
    bool isInspectorOpen() const { return m_isInspectorOpen; }
    void setInspectorOpen(bool open);
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool snap);

    const std::optional<QString> &selectedNodeId() const { return m_selectedNodeId; }
    void setSelectedNodeId(const std::optional<QString> &id);
    const std::optional<QString> &selectedEdgeId() const { return m_selectedEdgeId; }
    void setSelectedEdgeId(const std::optional<QString> &id);
    const std::optional<QString> &editingNodeId() const { return m_editingNodeId; }
    void setEditingNodeId(const std::optional<QString> &id);
    const QString &editingNodeText() const { return m_editingNodeText; }
    void setEditingNodeText(const QString &text);

    // Anchor drag: started and ended here; the node views write the pointer.
    const std::optional<QString> &connectingStartNodeId() const { return m_connectingStartNodeId; }
    const std::optional<FlowchartAnchor> &connectingStartAnchor() const
    {
        return m_connectingStartAnchor;
    }
    const std::optional<QPointF> &connectingCurrentPoint() const
    {
        return m_connectingCurrentPoint;
    }
    void setConnectingCurrentPoint(const std::optional<QPointF> &point);

    // Click-to-connect.
    bool isConnectMode() const { return m_isConnectMode; }
    const std::optional<QString> &connectSourceNodeId() const { return m_connectSourceNodeId; }
    const std::optional<QString> &hoveredMagneticTargetNodeId() const
    {
        return m_hoveredMagneticTargetNodeId;
    }

    // Node drag.
    const std::optional<QString> &draggingNodeId() const { return m_draggingNodeId; }
    QSizeF draggingNodeOffset() const { return m_draggingNodeOffset; }

    // Canvas zoom and pan.
    double scale() const { return m_scale; }
    void setScale(double scale);
    QSizeF offset() const { return m_offset; }
    void setOffset(QSizeF offset);

    bool hasUnsavedChanges() const { return m_session.hasUnsavedChanges(); }
    const QString &lastSavedTimeString() const { return m_session.lastSavedTimeString(); }
    bool isAutoSavePending() const { return m_session.isAutoSavePending(); }
    int undoCount() const { return m_history.undoCount(); }
    int redoCount() const { return m_history.redoCount(); }

    // Derived values, computed at every call.
    FlowchartThemeType currentTheme() const;
    std::optional<FlowchartNode> selectedNode() const;
    std::optional<FlowchartEdge> selectedEdge() const;
    // The open document's nodes as drawn during a node drag: the dragged node moved by the drag.
    QList<FlowchartNode> liveNodes() const;

    // Documents.
    // Lists the stored flowcharts for the search text, then keeps, picks or closes the open one
    // (pending changes are saved before it is closed for an empty list).
    void loadDocuments();
    // The list as the page first needs it: read on a worker and applied as loadDocuments()
    // applies it; nothing once it was read or while it is being read.
    void loadDocumentsWhenNeeded();
    bool hasLoadedDocuments() const { return m_session.isLoaded(); }
    // The number of listed flowcharts; before the list is read, of the stored ones as
    // countStoredDocuments() counted them (0 until then).
    qsizetype documentCount() const { return m_session.documentCount(); }
    // Counts the stored flowcharts on a worker, while the list waits for its page.
    void countStoredDocuments();
    // Opens the document, saving the pending changes of the open one first; stays (false) when
    // that save failed. Cancels the pending autosave.
    bool selectDocument(const FlowchartDocument &document);
    // Opens the stored flowchart with the id, read whole, likewise; false also when none has it.
    bool selectDocument(const QString &id);
    void createDocument(const QString &title);
    void duplicateDocument(const QString &id);
    void deleteDocument(const QString &id);
    void renameSelectedDocument(const QString &title);
    // Renames any listed chart: the open one as renameSelectedDocument does; another one is
    // written at once through the repository (updatedAt now) and its list entry replaced, the
    // open chart untouched. A blank title does nothing; a failed write says so.
    void renameDocument(const QString &id, const QString &title);
    void switchTheme(FlowchartThemeType theme);
    // Stamps updatedAt and stores the open document; true when it was stored.
    bool saveDocument(bool isAutoSave);
    // Writes the open chart's pending changes now, the in-place editor's text taken first (the
    // window closes, a page is left); returns the chart, named for the user, when they could not
    // be written: they stay pending and the save is tried again.
    QStringList savePendingEdits();
    // The same for a page left, the save started on a worker without waiting for it.
    void startSavingPendingEdits();

    // The canvas's size, for placing new nodes in the middle of the view (not published).
    void setViewSize(QSizeF size) { m_viewSize = size; }

    // Nodes.
    // A node of the shape centred on the point (rounded to the grid), or, without one, at the
    // first free spot on the grid nearest the middle of the view: 20 clear of every other node.
    void addNode(FlowchartShapeType shape, std::optional<QPointF> point = std::nullopt);
    void moveNode(const QString &nodeId, double dx, double dy);
    void updateDrag(const QString &nodeId, QSizeF translation);
    void endDrag(const QString &nodeId, QSizeF translation);
    // Ends a node drag leaving the node where it is stored (a click, or a node edited in place).
    void cancelDrag();
    void setNodeText(const QString &nodeId, const QString &text);
    void setNodeFillColor(const QString &nodeId, const QString &hex);
    void setNodeStrokeColor(const QString &nodeId, const QString &hex);
    void duplicateSelectedNode();
    void deleteSelection();
    void clearSelection();
    void resetZoom();
    // Pans so the nodes' bounding box is centred in the view (or resets the zoom without nodes);
    // the canvas animates to the new values over centerAnimationMs after viewportCentred().
    void centerOnContent(double viewWidth, double viewHeight);

    // History.
    void pushUndoSnapshot();
    void undo();
    void redo();

    // Connecting and edges.
    void toggleConnectMode(const std::optional<QString> &sourceNodeId = std::nullopt);
    void cancelConnectMode();
    void handleConnectClick(const QString &nodeId);
    void createEdge(const QString &fromNodeId, const QString &toNodeId,
        std::optional<FlowchartAnchor> fromAnchor = std::nullopt,
        std::optional<FlowchartAnchor> toAnchor = std::nullopt);
    void beginAnchorDrag(const QString &nodeId, FlowchartAnchor anchor);
    void endAnchorDrag(const QString &targetNodeId, FlowchartAnchor targetAnchor);
    void resetAnchorDrag();
    void reverseSelectedEdge();
    void setEdgeAnchors(const QString &edgeId, std::optional<FlowchartAnchor> fromAnchor,
        std::optional<FlowchartAnchor> toAnchor);
    void setEdgeLineStyle(const QString &edgeId, FlowchartLineStyle style);
    void setEdgeLabel(const QString &edgeId, const std::optional<QString> &label);

    // Exports. The picture is taken from the open document at the call, rendered light on a
    // worker at scale 2 and applied only while it is the latest request for the same document:
    // exportPNG asks for a file (onChooseSavePath) and writes it atomically, copyImageToPasteboard
    // puts it on the clipboard as image/png; the outcome is a toast.
    void exportPNG();
    void copyImageToPasteboard();
    // The open document as pretty-printed JSON; "{}" without one.
    QString exportJSONString() const;
    // The JSON file of the open document, taken when asked for (what is written is the chart as
    // it was then, whatever is open when the file is chosen), with the file name offered for it.
    // Nothing without an open document.
    struct JsonExport
    {
        QString text;
        QString suggestedFileName;
    };
    std::optional<JsonExport> prepareJSONFileExport() const;
    // Writes the export to path atomically and toasts the outcome; true when written.
    bool exportJSONFile(const JsonExport &exported, const QString &path);
    // A Markdown description of the nodes and connections; empty without an open document.
    QString markdownDescription() const;

signals:
    void changed();
    void documentsChanged(); // documents
    void documentChanged(); // selectedDocument
    void selectionChanged(); // selected and edited node or edge, the editor's text
    void interactionChanged(); // connect mode, anchor drag, node drag
    void viewportChanged(); // scale, offset
    void viewportCentred(); // centerOnContent set the viewport: animate to it
    void panelsChanged(); // sidebar, its tab, inspector, search text, snapping
    void saveStatusChanged(); // hasUnsavedChanges, lastSavedTimeString
    void exportFinished(); // a picture export or copy reported its outcome

private:
    // The in-place editor's text, put on its node.
    void commitEditingText();

    struct Snapshot
    {
        QList<FlowchartNode> nodes;
        QList<FlowchartEdge> edges;
    };
    enum Aspect : unsigned {
        Documents = 1 << 0,
        Document = 1 << 1,
        Selection = 1 << 2,
        Interaction = 1 << 3,
        Viewport = 1 << 4,
        Panels = 1 << 5,
        SaveStatus = 1 << 6,
    };
    using Batch = PublishedChanges::Batch;

    void publish(unsigned aspects) { m_changes.publish(aspects); }
    void showToast(const QString &message, ToastKind kind = ToastKind::success) const
    {
        m_session.toast(message, kind);
    }
    // True (and the read-only toast shown) when the open document may not be changed.
    bool refuseReadOnly() const { return m_session.refuseReadOnly(); }
    // Assigns the changed copy as the open document and marks it changed.
    void commit(FlowchartDocument document) { m_session.commit(std::move(document)); }
    // The page's own state for a newly opened document: no selection, gesture, history or zoom.
    void documentOpened();
    // Records a snapshot and commits the change of the node (first with the id), when there is
    // one and the document may be changed.
    void editNode(const QString &nodeId, const std::function<void(FlowchartNode &)> &change);
    // Records a snapshot and commits the change of the edge, likewise.
    void editEdge(const QString &edgeId, const std::function<void(FlowchartEdge &)> &change);
    // The open document's nodes and edges (there is one).
    Snapshot currentSnapshot() const;
    // Puts the snapshot's nodes and edges in the open document and marks it changed.
    void restore(Snapshot snapshot);
    void renderPicture(bool toClipboard);
    void finishExport(const QString &message, ToastKind kind = ToastKind::success);

    FlowchartRepository &m_repository;

    QString m_documentSearchText;
    bool m_isSidebarOpen = true;
    FlowchartSidebarTab m_sidebarTab = FlowchartSidebarTab::shapes;
    std::optional<QString> m_selectedNodeId;
    std::optional<QString> m_selectedEdgeId;
    std::optional<QString> m_editingNodeId;
    QString m_editingNodeText;
    std::optional<QString> m_connectingStartNodeId;
    std::optional<FlowchartAnchor> m_connectingStartAnchor;
    std::optional<QPointF> m_connectingCurrentPoint;
    bool m_isConnectMode = false;
    std::optional<QString> m_connectSourceNodeId;
    std::optional<QString> m_hoveredMagneticTargetNodeId;
    std::optional<QString> m_draggingNodeId;
    QSizeF m_draggingNodeOffset { 0, 0 };
    double m_scale = 1.0;
    QSizeF m_offset { 0, 0 };
    QSizeF m_viewSize; // empty until the canvas gives its size
    bool m_snapToGrid = true;
    bool m_isInspectorOpen = true;
    UndoHistory<Snapshot> m_history { maxHistoryCount };

    PublishedChanges m_changes { this,
        {
            { Documents, &FlowchartViewModel::documentsChanged },
            { Document, &FlowchartViewModel::documentChanged },
            { Selection, &FlowchartViewModel::selectionChanged },
            { Interaction, &FlowchartViewModel::interactionChanged },
            { Viewport, &FlowchartViewModel::viewportChanged },
            { Panels, &FlowchartViewModel::panelsChanged },
            { SaveStatus, &FlowchartViewModel::saveStatusChanged },
        } };
    DocumentSession<FlowchartDocument, FlowchartSummary> m_session;
};
