#pragma once

#include "core/DocumentSession.h"
#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/UndoHistory.h"
#include "features/uidesign/UIDesignDocument.h"
#include "platform/BackgroundWork.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class UIDesignRepository;

// The one owner of the UI design board's data: the stored designs, the open design (a working
// copy that every operation changes and the autosave stores), the selection, the tool, the view
// settings of the canvas, the panels, the export settings and the undo history of element lists.
//
// The stored designs and the open one are kept in a DocumentSession. Every change of the element
// list records one snapshot first (40 kept; a new one empties the redo stack), assigns the changed
// design back in one step and asks for a save, which runs 400 ms after the last request. Pending
// edits are stored before another design opens, is created or deleted, and when the application
// quits. A design whose stored elements could not be read opens read-only: nothing is ever
// written over it (deleting it stays possible). Failed writes are reported with a warning toast.
class UIDesignViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int autoSaveDelayMs = 400;
    static constexpr int maxHistoryCount = 40;
    static constexpr double minZoom = 0.1;
    static constexpr double maxZoom = 32;

    static QString damagedMessage();

    // Reads nothing: the page asks for the list (loadDocumentsWhenNeeded), or loadDocuments().
    explicit UIDesignViewModel(QObject *parent = nullptr);
    explicit UIDesignViewModel(
        UIDesignRepository &repository, ToastCallback toast = {}, QObject *parent = nullptr);
    ~UIDesignViewModel() override;

    ToastCallback onShowToast;

    UIDesignRepository &repository() const { return m_repository; }

    // Published state.
    // What the list shows of each stored design; a design is read whole when it opens.
    const QList<UIDesignSummary> &documents() const { return m_session.documents(); }
    const std::optional<UIDesignDocument> &selectedDocument() const { return m_session.selected(); }
    const QString &documentSearchText() const { return m_documentSearchText; }
    void setDocumentSearchText(const QString &text);
    bool isSidebarOpen() const { return m_isSidebarOpen; }
    void setSidebarOpen(bool open);
    UIDesignSidebarTab sidebarTab() const { return m_sidebarTab; }
    void setSidebarTab(UIDesignSidebarTab tab);
    bool isInspectorOpen() const { return m_isInspectorOpen; }
    void setInspectorOpen(bool open);
    UIDesignTool currentTool() const { return m_currentTool; }
    void setCurrentTool(UIDesignTool tool);
    const QSet<QString> &selectedElementIds() const { return m_selectedElementIds; }
    void setSelectedElementIds(const QSet<QString> &ids);
    // Zoom and pan of the canvas; writing them stores nothing (the next save takes them along).
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    QPointF panOffset() const { return m_panOffset; }
    void setPanOffset(QPointF offset);
    bool showGrid() const { return m_showGrid; }
    double gridSize() const { return m_gridSize; }
    bool showRulers() const { return m_showRulers; }
    const QString &canvasBackgroundHex() const { return m_canvasBackgroundHex; }
    double exportScale() const { return m_exportScale; }
    void setExportScale(double scale);
    UIDesignExportFormat exportFormat() const { return m_exportFormat; }
    void setExportFormat(UIDesignExportFormat format);

    const QList<QList<UIDesignElement>> &undoStack() const { return m_history.undoSteps(); }
    const QList<QList<UIDesignElement>> &redoStack() const { return m_history.redoSteps(); }
    bool isAutoSavePending() const { return m_session.isAutoSavePending(); }
    // Whether the open design may be changed (one is open and it is not damaged).
    bool isEditable() const;

    // The one selected element, when exactly one id is selected and names an element.
    std::optional<UIDesignElement> selectedElement() const;
    bool selectionContainsGroup() const;

    // Documents. Listing opens the first design when none is open; the open one stays while it is
    // stored (one no longer stored gives way to the first listed, or to none, and what was
    // pending for it is dropped).
    void loadDocuments();
    // The list as the page first needs it: read on a worker and applied as loadDocuments()
    // applies it; nothing once it was read or while it is being read.
    void loadDocumentsWhenNeeded();
    bool hasLoadedDocuments() const { return m_session.isLoaded(); }
    // The number of listed designs; before the list is read, of the stored ones as
    // countStoredDocuments() counted them (0 until then).
    qsizetype documentCount() const { return m_session.documentCount(); }
    // Counts the stored designs on a worker, while the list waits for its page.
    void countStoredDocuments();
    void selectDocument(const QString &id);
    void createDocument(const QString &title);
    void deleteDocument(const QString &id);
    // Stores the open design with the current canvas settings; true when it was stored.
    bool saveCurrentDocument();
    // Writes the open design's pending changes now, in place of the autosave or the retry of a
    // failed save (nothing when none are pending).
    void flushPendingSave();
    // The same for the window closing or a page left; returns the design, named for the user,
    // when its changes could not be written: they stay pending and are tried again.
    QStringList savePendingEdits();
    // For a page left: the save started on a worker without waiting for it.
    void startSavingPendingEdits();

    // Canvas settings, stored at once.
    void setCanvasBackground(const QString &hex);
    void toggleShowGrid();
    void setGridSize(double size);
    void toggleShowRulers();

    // Canvas gestures: a drag step writes the open design's elements in place, without a snapshot
    // or a save (the snapshot was taken when the gesture began); the gesture's end applies its
    // last change, if any, and asks for one save. Nothing on a read-only design.
    void applyGestureStep(const std::function<void(QList<UIDesignElement> &)> &change);
    void finishGesture(const std::function<void(QList<UIDesignElement> &)> &change = {});

    // History.
    void pushUndo();
    void undo();
    void redo();

    // Creation.
    void addElement(UIElementType type, QPointF point);
    void addElementInRect(UIDesignElement element);
    void insertElements(const QList<UIDesignElement> &elements, const QString &message);
    void insertFramePreset(const FramePreset &preset);
    // Decodes the picture file off the main thread and adds it as an image element (stored as
    // PNG); imageInsertionFinished() follows when it was added or refused.
    void insertImage(const QString &path);
    int pendingImageInsertions() const { return m_imageInsertions.inFlight(); }

    // Property editing of the selected elements.
    void setSelectedPosition(std::optional<double> x, std::optional<double> y);
    void setSelectedSize(std::optional<double> width, std::optional<double> height);
    void setSelectedRotation(double degrees);
    void setSelectedCornerRadius(double radius);
    void setSelectedOpacity(double opacity);
    void setSelectedHasFill(bool on);
    void setSelectedFillColor(const QString &hex);
    void setSelectedHasStroke(bool on);
    void setSelectedStrokeColor(const QString &hex);
    void setSelectedStrokeWidth(double width);
    void setSelectedStrokeStyle(StrokeStyleType style);
    void setSelectedHasShadow(bool on);
    void setSelectedShadow(std::optional<QString> color, std::optional<double> opacity,
        std::optional<double> x, std::optional<double> y, std::optional<double> blur);
    void setSelectedText(const QString &text);
    void setSelectedFontSize(double size);
    void setSelectedFontWeight(const QString &weight);
    void setSelectedTextAlign(TextAlignmentType alignment);
    void setSelectedPointCount(std::int64_t count);
    void setSelectedInnerRadiusRatio(double ratio);
    void toggleElementVisibility(const QString &id);
    void toggleElementLock(const QString &id);
    void renameElement(const QString &id, const QString &name);

    // Arrangement.
    void bringSelectionToFront();
    void sendSelectionToBack();
    void moveElementForward();
    void moveElementBackward();
    void groupSelection();
    void ungroupSelection();
    void duplicateSelection();
    void deleteSelection();
    void alignSelection(UIDesignAlignment mode);
    void zoomToFit();

    // Export of the open design (the selection, or all of it) at exportScale: rendered, encoded
    // and written on a worker thread; the outcome arrives as a toast. exportsInFlight() counts
    // the exports and copies not answered yet.
    void exportDesign(UIDesignExportFormat format, const QString &path);
    void copyDesignImage();
    int exportsInFlight() const { return m_exports.inFlight(); }

signals:
    void changed();
    void documentsChanged(); // documents
    void documentChanged(); // selectedDocument
    void selectionChanged(); // selectedElementIds
    void toolChanged(); // currentTool
    void viewportChanged(); // zoom, panOffset
    void canvasChanged(); // background, grid, rulers
    void panelsChanged(); // sidebar, its tab, inspector, search text
    void exportSettingsChanged(); // exportScale, exportFormat
    void imageInsertionFinished();
    void exportFinished();

private:
    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;
    // True (and the read-only toast shown) when the open design may not be changed.
    bool refuseChange() const;
    void applyCanvasConfig(const UIDesignDocument &document);
    // The session's hook: a design was opened (fresh selection and history, its canvas shown).
    void documentOpened();
    bool isListed(const QString &id) const;
    // The open design's canvas settings as the canvas now has them.
    CanvasConfig canvasConfigToStore() const;
    // Records a snapshot, applies change to a copy of the open design and assigns it back, then
    // asks for a save. Nothing without an editable open design.
    void edit(const std::function<void(QList<UIDesignElement> &)> &change);
    // The setter family: nothing without a selection; else one snapshot and change applied to
    // every selected element.
    void editSelected(const std::function<void(UIDesignElement &)> &change);
    // The single-element operations: no snapshot.
    void editElement(const QString &id, const std::function<void(UIDesignElement &)> &change,
        bool deselectWhenLocked = false);
    void commitElements(QList<UIDesignElement> elements);
    void appendNamedAttached(UIDesignElement element, QPointF attachPoint);
    void addDecodedImage(const QString &documentId, QSize size, const std::optional<QString> &data);

    enum Aspect : unsigned {
        Documents = 1 << 0,
        Document = 1 << 1,
        Selection = 1 << 2,
        Tool = 1 << 3,
        Canvas = 1 << 4,
        Viewport = 1 << 5,
        Panels = 1 << 6,
        ExportSettings = 1 << 7,
    };

    UIDesignRepository &m_repository;
    PublishedChanges m_changes { this,
        {
            { Documents, &UIDesignViewModel::documentsChanged },
            { Document, &UIDesignViewModel::documentChanged },
            { Selection, &UIDesignViewModel::selectionChanged },
            { Tool, &UIDesignViewModel::toolChanged },
            { Canvas, &UIDesignViewModel::canvasChanged },
            { Viewport, &UIDesignViewModel::viewportChanged },
            { Panels, &UIDesignViewModel::panelsChanged },
            { ExportSettings, &UIDesignViewModel::exportSettingsChanged },
        } };
    DocumentSession<UIDesignDocument, UIDesignSummary, autoSaveDelayMs> m_session;
    QString m_documentSearchText;
    bool m_isSidebarOpen = true;
    UIDesignSidebarTab m_sidebarTab = UIDesignSidebarTab::layers;
    UIDesignTool m_currentTool = UIDesignTool::select;
    QSet<QString> m_selectedElementIds;
    double m_zoom = 1;
    QPointF m_panOffset { 40, 30 };
    bool m_showGrid = true;
    double m_gridSize = 16;
    bool m_showRulers = true;
    QString m_canvasBackgroundHex = QStringLiteral("#F7F3EB");
    bool m_isInspectorOpen = true;
    double m_exportScale = 2;
    UIDesignExportFormat m_exportFormat = UIDesignExportFormat::png;
    UndoHistory<QList<UIDesignElement>> m_history { maxHistoryCount };
    BackgroundWork m_imageInsertions;
    BackgroundWork m_exports;
};
