/*
 * Connects the board's editing state to a DocumentSession, which holds the open design and stores
 * it through callbacks into the repository. An element edit checks that the design may change,
 * records the old list in the history, changes a copy and commits it to the session; undo and redo
 * commit lists in the same way. Canvas settings live in fields of their own, filled from a design
 * when it opens and merged back when it is saved. Pending edits are flushed before another design
 * takes the open one's place. Changes reach the views through m_changes, which maps aspect flags
 * to signals.
 */
#include "features/uidesign/UIDesignViewModel.h"

#include "features/uidesign/UIDesignRepository.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// The same start position as the initial value of m_panOffset, so a new design opens where an
// untouched canvas already is.
const QPointF kInitialPan { 40, 30 };

} // namespace

UIDesignViewModel::UIDesignViewModel(QObject *parent)
    : UIDesignViewModel(UIDesignRepository::shared(), {}, parent)
{ }

// The session is given m_changes and onShowToast, so both must stay declared before m_session in
// the class. It receives onShowToast and not toast, which has been moved from by then. The store
// callbacks capture just the repository, because some run on a worker thread that must not touch
// the view model's fields.
UIDesignViewModel::UIDesignViewModel(
    UIDesignRepository &repository, ToastCallback toast, QObject *parent)
    : QObject(parent)
    , onShowToast(std::move(toast))
    , m_repository(repository)
    , m_session(
          {
              // Read on a worker for the page: the store alone.
              [&repository](const QString &) { return repository.fetchSummaries(); },
              [&repository](const QString &id) { return repository.fetch(id); },
              [&repository](const QString &) { return repository.fetchNewest(); },
              [&repository](const UIDesignDocument &document, const UIDesignDocument &loaded) {
                  return repository.save(document, loaded);
              },
              [&repository](const QString &id) { return repository.deleteDocument(id); },
              [&repository] { return repository.count(); },
              // What it holds comes back as stored: the canvas text the one written.
              [this](UIDesignDocument &document) { document.canvasConfig = canvasConfigToStore(); },
          },
          {
              damagedMessage(),
              QStringLiteral("设计稿保存失败"),
              QString(), // every save is quiet
              QStringLiteral("删除设计稿失败"),
              QString(),
          },
          { Documents, Document, 0 }, m_changes, onShowToast, [this] { documentOpened(); },
          QString())
{ }

// The flush has to happen in this body, while the session and the canvas fields it reads still
// exist. Signals are blocked first, so that no listener is called back into an object that is
// being destroyed.
UIDesignViewModel::~UIDesignViewModel()
{
    const QSignalBlocker blocker(this);
    flushPendingSave();
}

QString UIDesignViewModel::damagedMessage()
{
    return QStringLiteral("该设计稿的图元数据已损坏，已以只读方式打开，原始数据不会被覆盖");
}

// Published fields

void UIDesignViewModel::setDocumentSearchText(const QString &text)
{
    // Like the setters below, this hands field, value and aspect to m_changes; the aspect selects
    // the signal from the table in the header.
    m_changes.set(m_documentSearchText, text, Panels);
}

void UIDesignViewModel::setSidebarOpen(bool open)
{
    m_changes.set(m_isSidebarOpen, open, Panels);
}

void UIDesignViewModel::setSidebarTab(UIDesignSidebarTab tab)
{
    m_changes.set(m_sidebarTab, tab, Panels);
}

void UIDesignViewModel::setInspectorOpen(bool open)
{
    m_changes.set(m_isInspectorOpen, open, Panels);
}

void UIDesignViewModel::setCurrentTool(UIDesignTool tool)
{
    m_changes.set(m_currentTool, tool, Tool);
}

void UIDesignViewModel::setSelectedElementIds(const QSet<QString> &ids)
{
    m_changes.set(m_selectedElementIds, ids, Selection);
}

void UIDesignViewModel::setZoom(double zoom)
{
    // The value is taken as given, without the clamp that shownZoom() applies to a stored one.
    m_changes.set(m_zoom, zoom, Viewport);
}

void UIDesignViewModel::setPanOffset(QPointF offset)
{
    m_changes.set(m_panOffset, offset, Viewport);
}

void UIDesignViewModel::setExportScale(double scale)
{
    m_changes.set(m_exportScale, scale, ExportSettings);
}

void UIDesignViewModel::setExportFormat(UIDesignExportFormat format)
{
    m_changes.set(m_exportFormat, format, ExportSettings);
}

// Derived values

bool UIDesignViewModel::isEditable() const
{
    // The silent check, for paths that should do nothing without telling the user; refuseChange()
    // is the one that shows the read-only toast.
    return selectedDocument() && !selectedDocument()->isReadOnly;
}

std::optional<UIDesignElement> UIDesignViewModel::selectedElement() const
{
    // The size test comes first because cbegin() of an empty set must not be dereferenced. An id
    // whose element is gone, for instance after an undo, gives nullopt. The result is a copy, so
    // changing it does not change the design.
    if (!selectedDocument() || m_selectedElementIds.size() != 1)
        return std::nullopt;
    if (const UIDesignElement *element
        = selectedDocument()->element(*m_selectedElementIds.cbegin()))
        return *element;
    return std::nullopt;
}

bool UIDesignViewModel::selectionContainsGroup() const
{
    if (!selectedDocument())
        return false;
    return std::any_of(selectedDocument()->elements.cbegin(), selectedDocument()->elements.cend(),
        [this](const UIDesignElement &e) {
            return e.type == UIElementType::group && m_selectedElementIds.contains(e.id);
        });
}

// Helpers

void UIDesignViewModel::showToast(const QString &message, ToastKind kind) const
{
    m_session.toast(message, kind);
}

bool UIDesignViewModel::refuseChange() const
{
    // With no design open there is nothing to explain, so this refuses without a toast.
    if (!selectedDocument())
        return true;
    return m_session.refuseReadOnly();
}

namespace {

// The zoom and pan the canvas shows for stored ones: a zoom stored by another writer may lie
// outside what the canvas can show.
double shownZoom(const CanvasConfig &config)
{
    // NaN is handled first because std::clamp would pass it through: its comparisons with both
    // bounds are false. Otherwise 0.02 gives 0.1, and 100 or infinity gives 32.
    return std::isnan(config.zoom)
        ? 1.0
        : std::clamp(config.zoom, UIDesignViewModel::minZoom, UIDesignViewModel::maxZoom);
}

QPointF shownPan(const CanvasConfig &config)
{
    // Each axis is judged alone: an infinite panX with a panY of 30 gives (0, 30).
    return QPointF(
        std::isfinite(config.panX) ? config.panX : 0, std::isfinite(config.panY) ? config.panY : 0);
}

} // namespace

// Assigns the fields directly and publishes once at the end, so listeners never see the new
// background with the old zoom. The design keeps its stored values, even where the canvas shows a
// clamped one.
void UIDesignViewModel::applyCanvasConfig(const UIDesignDocument &document)
{
    const CanvasConfig &config = document.canvasConfig;
    m_canvasBackgroundHex = config.backgroundColorHex;
    m_showGrid = config.showGrid;
    m_gridSize = config.gridSize;
    m_showRulers = config.showRulers;
    m_zoom = shownZoom(config);
    m_panOffset = shownPan(config);
    m_changes.publish(Canvas | Viewport);
}

void UIDesignViewModel::documentOpened()
{
    m_selectedElementIds.clear();
    // Snapshots are plain element lists with no design id. One kept from the previous design would
    // be written into this one by an undo.
    m_history.clear();
    m_changes.publish(Selection);
    applyCanvasConfig(*selectedDocument());
}

// Needs an open design; the callers check that first. The whole document is copied and handed over
// with its new elements, so the session takes the change in one step.
void UIDesignViewModel::commitElements(QList<UIDesignElement> elements)
{
    UIDesignDocument document = *selectedDocument();
    document.elements = std::move(elements);
    m_session.commit(std::move(document));
}

void UIDesignViewModel::edit(const std::function<void(QList<UIDesignElement> &)> &change)
{
    if (refuseChange())
        return;
    // Taken before the change runs, so the snapshot is the state to return to. It is recorded even
    // if change then alters nothing.
    pushUndo();
    QList<UIDesignElement> elements = selectedDocument()->elements;
    change(elements);
    commitElements(std::move(elements));
}

// Documents

void UIDesignViewModel::loadDocuments()
{
    const PublishedChanges::Batch batch(m_changes);
    // The open design is no longer stored (the laboratory cleared the table): what was pending
    // for it is dropped, so cleared data stays cleared.
    if (selectedDocument() && m_session.hasUnsavedChanges()
        && !m_repository.fetch(selectedDocument()->id))
        m_session.forgetChanges();
    m_session.load(QString());
    // If a design was opened, documentOpened() has already reset these. With none open that hook
    // has not cleared them, so it is done here, and only when there is something to clear.
    if (!selectedDocument()
        && (!m_selectedElementIds.isEmpty() || m_history.canUndo() || m_history.canRedo())) {
        m_selectedElementIds.clear();
        m_history.clear();
        m_changes.publish(Selection);
    }
}

void UIDesignViewModel::loadDocumentsWhenNeeded()
{
    m_session.loadWhenNeeded(*this, QString());
}

void UIDesignViewModel::countStoredDocuments()
{
    m_session.countWhenNeeded(*this);
}

void UIDesignViewModel::selectDocument(const QString &id)
{
    // Looks in the loaded list, not in the store. An unknown id returns before the flush and
    // leaves the open design as it is.
    if (!isListed(id))
        return;
    flushPendingSave();
    m_session.open(id);
}

bool UIDesignViewModel::isListed(const QString &id) const
{
    return std::any_of(documents().cbegin(), documents().cend(),
        [&id](const UIDesignSummary &document) { return document.id == id; });
}

void UIDesignViewModel::createDocument(const QString &title)
{
    const PublishedChanges::Batch batch(m_changes);
    flushPendingSave();
    UIDesignDocument document;
    document.id = newUIDesignId();
    document.title = title;
    document.createdAt = Date::now();
    document.updatedAt = document.createdAt;
    document.canvasConfig.panX = kInitialPan.x();
    document.canvasConfig.panY = kInitialPan.y();
    // Stored before it is listed or opened, so after a failure neither the list nor the open
    // design has changed.
    if (!m_repository.save(document)) {
        showToast(QStringLiteral("创建设计稿失败"), ToastKind::warning);
        return;
    }
    m_session.addListed(document);
    if (m_session.open(document))
        showToast(QStringLiteral("已创建设计稿: ") + title);
}

void UIDesignViewModel::deleteDocument(const QString &id)
{
    if (documents().size() < 2) {
        showToast(QStringLiteral("请至少保留一份设计稿"), ToastKind::warning);
        return;
    }
    const PublishedChanges::Batch batch(m_changes);
    const bool deletesOpen = selectedDocument() && selectedDocument()->id == id;
    // When the open design is the one to go, its edits are not written first, as the row is about
    // to be deleted.
    if (!deletesOpen)
        flushPendingSave();
    // A save going on first, else it could write the row back after the delete. A delete that
    // fails leaves everything as it was, the open design's pending edits too.
    if ((deletesOpen && !m_session.finishSaving()) || !m_repository.deleteDocument(id)) {
        showToast(QStringLiteral("删除设计稿失败"), ToastKind::warning);
        return;
    }
    if (deletesOpen)
        m_session.forgetChanges(); // nothing pending of the design that went is worth writing
    // Listed again: the open design stays, or the first one opens in place of the deleted one.
    m_session.load(QString());
    showToast(QStringLiteral("已删除设计稿"));
}

bool UIDesignViewModel::saveCurrentDocument()
{
    return isEditable() && m_session.saveNow();
}

CanvasConfig UIDesignViewModel::canvasConfigToStore() const
{
    // The viewport as stored while the canvas still shows it (a zoom beyond the bounds stays as
    // stored until the person zooms); the other settings are stored as they are set.
    CanvasConfig config = selectedDocument()->canvasConfig;
    config.backgroundColorHex = m_canvasBackgroundHex;
    config.showGrid = m_showGrid;
    config.gridSize = m_gridSize;
    config.showRulers = m_showRulers;
    // A stored zoom of 100 is shown as 32. While m_zoom is still 32 the 100 is kept; once the user
    // zooms to 16, 16 is stored.
    if (m_zoom != shownZoom(config))
        config.zoom = m_zoom;
    // QPointF compares approximately, so a rounding difference does not count as panning. A real
    // move on one axis writes both.
    if (m_panOffset != shownPan(config)) {
        config.panX = m_panOffset.x();
        config.panY = m_panOffset.y();
    }
    return config;
}

void UIDesignViewModel::flushPendingSave()
{
    if (isEditable())
        m_session.flush();
}

void UIDesignViewModel::startSavingPendingEdits()
{
    if (isEditable())
        m_session.startSaving();
}

QStringList UIDesignViewModel::savePendingEdits()
{
    flushPendingSave();
    // Changes still unsaved after the flush mean that the write did not succeed.
    if (!m_session.hasUnsavedChanges() || !selectedDocument())
        return {};
    return { QStringLiteral("设计稿「") + selectedDocument()->title + QStringLiteral("」") };
}

// Canvas settings

void UIDesignViewModel::setCanvasBackground(const QString &hex)
{
    // Set before saving, because the save reads the canvas fields through canvasConfigToStore().
    // No undo step is recorded: the history holds element lists only. On a read-only design the
    // canvas shows the new colour but nothing is stored.
    m_changes.set(m_canvasBackgroundHex, hex, Canvas);
    saveCurrentDocument();
}

void UIDesignViewModel::toggleShowGrid()
{
    m_changes.set(m_showGrid, !m_showGrid, Canvas);
    saveCurrentDocument();
}

void UIDesignViewModel::setGridSize(double size)
{
    m_changes.set(m_gridSize, size, Canvas);
    saveCurrentDocument();
}

void UIDesignViewModel::toggleShowRulers()
{
    m_changes.set(m_showRulers, !m_showRulers, Canvas);
    saveCurrentDocument();
}

// Gestures

void UIDesignViewModel::applyGestureStep(
    const std::function<void(QList<UIDesignElement> &)> &change)
{
    // Uses isEditable() because refuseChange() would show its toast again at every step of a drag.
    if (!isEditable())
        return;
    m_session.showChange([&change](UIDesignDocument &document) { change(document.elements); });
}

void UIDesignViewModel::finishGesture(const std::function<void(QList<UIDesignElement> &)> &change)
{
    if (!isEditable())
        return;
    // Without a change, the elements are committed as the last gesture step left them.
    QList<UIDesignElement> elements = selectedDocument()->elements;
    if (change)
        change(elements);
    commitElements(std::move(elements));
}

// History

void UIDesignViewModel::pushUndo()
{
    if (!selectedDocument())
        return;
    // Has to be called before the elements change, since it records them as they are now. A
    // gesture therefore needs this call at its start; neither gesture method makes it.
    m_history.record(selectedDocument()->elements);
}

void UIDesignViewModel::undo()
{
    // canUndo() is tested before refuseChange(), so an empty history on a read-only design shows
    // no toast.
    if (!selectedDocument() || !m_history.canUndo() || refuseChange())
        return;
    // The current list goes in so that redo can bring it back: after an edit from A to B, undo
    // receives B, returns A and keeps B as the redo step.
    commitElements(m_history.undo(selectedDocument()->elements));
    showToast(QStringLiteral("已撤销"));
}

void UIDesignViewModel::redo()
{
    if (!selectedDocument() || !m_history.canRedo() || refuseChange())
        return;
    // The mirror of undo: the current list goes in and becomes the step that the next undo returns
    // to.
    commitElements(m_history.redo(selectedDocument()->elements));
    showToast(QStringLiteral("已重做"));
}
