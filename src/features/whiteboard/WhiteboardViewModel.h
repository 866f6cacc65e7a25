#pragma once

#include "features/whiteboard/WhiteboardDeleteTarget.h"
#include "features/whiteboard/WhiteboardRecords.h"
#include "features/whiteboard/WhiteboardStorageService.h"

#include "core/DocumentSaver.h"
#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "core/UndoHistory.h"
#include "platform/BackgroundWork.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The state and operations behind the whiteboard page: the list of boards, the one open board
// changed in place by every operation, its zoom and pan, the selection and every running
// interaction (card and section drags, marquee, connecting), the detail views, the pending delete
// confirmation, 30 steps of undo and the debounced save.
//
// The edit protocol: an operation that changes the board does nothing without an open board or
// the card, section or connector it names; otherwise it records an undo snapshot (where it takes
// one), changes the board, marks it changed (the 1000 ms autosave restarts) and toasts. Selection,
// drags and panels are view state: they neither take snapshots nor mark the board changed.
// Observers get one notification per operation: the finer signals of what changed, then changed().
//
// Saving is DocumentSaver's. Failures are reported: saveNow says whether it wrote, a failed
// autosave toasts once per run of failures and is tried again by itself, and opening another
// board stays on the open one when its save failed or the other board's file does not read (the
// file is kept as it is). The autosave and its retries write on a worker, so a board file that
// another process holds locked keeps the worker waiting, never the window; every other use of the
// open board's file (a save asked for, opening, renaming, deleting) first waits for that save. A
// board whose file names another board opens read-only: it can be looked at and changed on screen,
// but nothing is written until the user's save asks for, and confirms, the repair that gives the
// file its folder's id.
class WhiteboardViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int autoSaveDelayMs = 1000;
    static constexpr int maxUndoSteps = 30;
    static constexpr double minZoom = 0.2;
    static constexpr double maxZoom = 3.0;

    // What the file export writes, taken when the user picks the menu entry.
    struct JsonExport
    {
        QString text;
        QString suggestedFileName;
    };

    // Over the application's board store.
    explicit WhiteboardViewModel(QObject *parent = nullptr);
    explicit WhiteboardViewModel(WhiteboardStorageService &storage, QObject *parent = nullptr);
    // Writes a pending save (the application quits with the window's state).
    ~WhiteboardViewModel() override;

    // Set by the whiteboard page; texts produced while it is unset are dropped.
    ToastCallback onShowToast;

    WhiteboardStorageService &storage() const { return m_storage; }

    // Published fields
    const QList<WhiteboardProjectMeta> &projects() const { return m_projects; }
    void setProjects(const QList<WhiteboardProjectMeta> &projects);
    // projects from the store's index (the window's reload of all data).
    void reloadProjects();
    // The same read on a worker, applied when it arrives unless the list was set meanwhile.
    void refreshProjectsInBackground();
    // Whether such a read is going on.
    bool isReadingProjects() const { return m_projectReads.isBusy(); }
    const std::optional<WhiteboardDocument> &currentDocument() const { return m_currentDocument; }
    bool isWhiteboardActive() const { return m_isWhiteboardActive; }
    bool isProjectsSidebarOpen() const { return m_isProjectsSidebarOpen; }
    void setProjectsSidebarOpen(bool open);
    const QString &projectSearchText() const { return m_projectSearchText; }
    void setProjectSearchText(const QString &text);
    bool hasUnsavedChanges() const { return m_saver.hasUnsavedChanges(); }
    // The open board's file names another board: it is shown and never written until repaired.
    bool isReadOnly() const { return m_isReadOnly; }
    // The user's save on a read-only board asks whether to repair it; cancelling clears it.
    bool isRepairRequested() const { return m_isRepairRequested; }
    void cancelRepair();
    Date lastSavedDate() const { return m_lastSavedDate; }
    // "已保存" under a minute after the last save, else its local time as "HH:mm保存".
    QString lastSavedText() const;
    QString lastSavedText(Date now) const;
    double zoom() const { return m_zoom; }
    QSizeF panOffset() const { return m_panOffset; }
    WhiteboardToolMode activeTool() const { return m_activeTool; }
    void setActiveTool(WhiteboardToolMode tool);
    const QSet<QString> &selectedCardIds() const { return m_selectedCardIds; }
    void setSelectedCardIds(const QSet<QString> &ids);
    // The only selected card; none with no or several selected.
    std::optional<QString> selectedCardId() const;
    const std::optional<QString> &selectedConnectorId() const { return m_selectedConnectorId; }
    const std::optional<QString> &selectedSectionId() const { return m_selectedSectionId; }
    const std::optional<QRectF> &marqueeRect() const { return m_marqueeRect; }
    // The canvas ends a marquee: no rectangle, no kept selection.
    void endMarquee();
    bool isDetailDrawerOpen() const { return m_isDetailDrawerOpen; }
    void setDetailDrawerOpen(bool open);
    const std::optional<WhiteboardCard> &drawerCard() const { return m_drawerCard; }
    bool isCardDetailModalOpen() const { return m_isCardDetailModalOpen; }
    const std::optional<WhiteboardCard> &editingCard() const { return m_editingCard; }
    // The modal closes itself: closed, no card.
    void closeCardDetail();
    bool isNewProjectSheetOpen() const { return m_isNewProjectSheetOpen; }
    void setNewProjectSheetOpen(bool open);
    const QString &newProjectName() const { return m_newProjectName; }
    void setNewProjectName(const QString &name);
    const QString &newProjectDescription() const { return m_newProjectDescription; }
    void setNewProjectDescription(const QString &description);
    const std::optional<WhiteboardDeleteTarget> &deleteTarget() const { return m_deleteTarget; }
    // Cancelling a confirmation clears it.
    void cancelDelete();
    const std::optional<QString> &draggingCardId() const { return m_draggingCardId; }
    const QSet<QString> &draggingCardIds() const { return m_draggingCardIds; }
    QSizeF draggingCardOffset() const { return m_draggingCardOffset; }
    const std::optional<QString> &draggingSectionId() const { return m_draggingSectionId; }
    QSizeF draggingSectionOffset() const { return m_draggingSectionOffset; }
    // The board's cards as a running card or section drag shows them.
    QList<WhiteboardCard> liveCards() const;
    bool isConnecting() const { return m_isConnecting; }
    const std::optional<QString> &connectingSourceCardId() const
    {
        return m_connectingSourceCardId;
    }
    const std::optional<WhiteboardAnchor> &connectingSourceAnchor() const
    {
        return m_connectingSourceAnchor;
    }
    QPointF connectingCurrentPoint() const { return m_connectingCurrentPoint; }
    const std::optional<QString> &hoveredTargetCardId() const { return m_hoveredTargetCardId; }
    const std::optional<WhiteboardAnchor> &hoveredTargetAnchor() const
    {
        return m_hoveredTargetAnchor;
    }
    const std::optional<QString> &hoveredCardId() const { return m_hoveredCardId; }
    void setHoveredCardId(const std::optional<QString> &id);
    int undoDepth() const { return m_history.undoCount(); }
    int redoDepth() const { return m_history.redoCount(); }
    // An autosave or a retry waits, or is being written.
    bool isAutoSavePending() const { return m_saver.isAutoSavePending(); }
    // Whether a save is being written on a worker now.
    bool isSaving() const { return m_saver.isSaving(); }
    // Whether a failed save waits to be tried again by itself.
    bool isRetryPending() const { return m_saver.retryRemainingMs() >= 0; }
    // Board files written since construction.
    int writeCount() const { return m_writeCount; }
    // Images being copied into the board off the main thread.
    int pendingImageCopies() const { return m_imageCopies.inFlight(); }

    // Boards
    // Opens the first board when none is open, with the list, both read (and the default board
    // made) on a worker: the board is opened when they arrive, unless one was opened meanwhile.
    // With one open, only the list is read again, on a worker. Another program may hold the
    // store's locks: the window goes on meanwhile.
    void ensureProjectOpen();
    // Whether that first opening is being read.
    bool isOpeningFirstProject() const { return m_firstOpenings.isBusy(); }
    // False when it stayed on the open board (its save failed, or the board did not read). The
    // open board's own save being written now (a big board's takes a while) is waited for off the
    // window's thread: it opens once that is over, and true is answered at once. Renaming and
    // deleting a board, and making a new one or a copy, wait for it the same way; a save still
    // waiting for another program's locks fails them at the window's short deadline instead.
    bool openProject(const QString &id);
    void createProjectFromSheet(const std::optional<QString> &name = std::nullopt,
        const std::optional<QString> &description = std::nullopt);
    void renameCurrentProject(const QString &name);
    void renameProject(const QString &id, const QString &name);
    void duplicateProject(const QString &id);
    void deleteProject(const QString &id);
    // The open board's JSON; "{}" without one or when it cannot be written.
    QString exportJSONString() const;
    // The export's text and suggested file name now; nothing without an open board.
    std::optional<JsonExport> prepareJSONFileExport() const;
    // Writes the export to path atomically and toasts the outcome.
    bool exportJSONFile(const JsonExport &exported, const QString &path);
    static QString suggestedExportFileName(const QString &boardName);

    // Saving and history
    // Writes the open board with the current viewport; true when written. What another writer
    // stored since the board was opened or last saved is merged in and shown; where both changed
    // the same thing, that writer's board is kept as a new board "…（冲突副本）", and a toast
    // names it.
    bool saveNow();
    // The user's save (Ctrl+S, the toolbar's button): toasts whether it wrote; nothing without
    // an open board. On a read-only board it asks for the repair instead.
    void saveNowAndReport();
    // Writes the read-only board into its folder under the folder's id, over the file there;
    // toasts the outcome.
    void repairCurrentProject();
    // Writes the open board's pending changes now, in place of the autosave or the retry of a
    // failed save.
    void flushPendingSave();
    // The same for the window closing or a page left; returns the board, named for the user,
    // when its changes could not be written: they stay pending and are tried again.
    QStringList savePendingEdits();
    // For a page left: the save started on a worker without waiting for it.
    void startSavingPendingEdits();
    void pushUndo();
    void undo();
    void redo();

    // Viewport
    void setZoom(double zoom);
    void setZoomAround(double zoom, QPointF viewPoint);
    void resetZoom();
    // The canvas's pan: adds delta to panOffset and marks the board changed.
    void pan(QSizeF delta);
    void setPanOffset(QSizeF offset);
    QPointF canvasPoint(QPointF viewPoint) const;

    // Cards
    void addCard(std::optional<QPointF> point = std::nullopt);
    void beginCardDrag(const QString &cardId, QSizeF translation);
    void endCardDrag(const QString &cardId, QSizeF translation);
    void resetCardDrag();
    void resizeCard(const QString &cardId, QSizeF change);
    void toggleCardExpanded(const QString &cardId);
    void duplicateCard(const QString &cardId);
    void duplicateSelectedCards();
    void bringCardToFront(const QString &cardId);
    void sendCardToBack(const QString &cardId);
    void removeCardFromSection(const QString &cardId);
    void setColorOfSelectedCards(const QString &color);
    void deleteCard(const QString &cardId);
    void deleteSelectedCards();

    // Selection
    void selectCard(const QString &cardId, bool additive);
    void clearSelection();
    void selectConnector(const QString &connectorId);
    void beginMarquee(bool additive);
    void updateMarquee(QPointF start, QPointF current, bool additive);

    // Card content
    void openCardDetail(const QString &cardId);
    // Writes the card detail's drafts onto the card; false when the card is gone (nothing saved).
    bool saveCardDetail(const QString &cardId, const QString &title, const QString &content,
        const std::optional<QString> &color = std::nullopt);
    void removeCardAttachment(const QString &cardId, const QString &fileName);
    void setCardColor(const QString &cardId, const QString &color);

    // Sections
    void groupCardsIntoSection(const QString &title);
    void addSection(std::optional<QPointF> point = std::nullopt);
    void resizeSection(const QString &sectionId, double widthChange, double heightChange);
    void fitSectionToCards(const QString &sectionId);
    void beginSectionDrag(const QString &sectionId, QSizeF offset);
    void endSectionDrag(const QString &sectionId, QSizeF offset);
    void renameSection(const QString &sectionId, const QString &title);
    void setSectionColor(const QString &sectionId, const QString &color);
    void selectSection(const QString &sectionId);
    // A click on a section: it alone is selected, without its cards or any connector.
    void selectOnlySection(const QString &sectionId);
    void dissolveSection(const QString &sectionId);
    void deleteSectionAndMembers(const QString &sectionId);

    // Connectors
    void beginConnecting(const QString &cardId, WhiteboardAnchor anchor, QPointF point);
    void updateConnecting(QPointF point);
    std::optional<std::pair<QString, WhiteboardAnchor>> connectionTarget(
        const QString &excludedCardId, QPointF point) const;
    void endConnecting();
    void cancelConnecting();
    void updateConnectorLabel(const QString &connectorId, const QString &label);
    void deleteConnector(const QString &connectorId);
    // The canvas's in-place edits of a connector: no undo step, the board marked changed.
    void setConnectorStyle(const QString &connectorId, WhiteboardLineStyle style);
    void setConnectorArrow(const QString &connectorId, WhiteboardArrowType arrow);

    // Images
    // Copies the file into the board's assets off the main thread, then attaches it to the card
    // if the same board is still open; imageAttachFinished() reports the end either way.
    void attachImage(const QString &cardId, const QString &filePath);
    // The checked path of a stored file of the open board; views decode it with ImageLoader.
    std::optional<QString> resourcePath(const QString &fileName) const;
    QList<std::optional<QString>> resourcePaths(const QStringList &fileNames) const;

    // Delete confirmations
    void requestDeleteCard(const QString &cardId);
    void requestDeleteSelectedCards();
    void requestDissolveSection(const QString &sectionId);
    void requestDeleteSectionAndMembers(const QString &sectionId);
    void requestDeleteProject(const QString &projectId);
    void confirmDelete();

signals:
    void changed();
    void projectsChanged(); // projects
    void documentChanged(); // currentDocument
    void viewportChanged(); // zoom, panOffset
    void selectionChanged(); // selected cards, connector, section; marquee
    void dragChanged(); // card and section drags
    void connectingChanged(); // the connector being drawn
    void panelsChanged(); // sidebar, search, tool, sheet, drawer, modal, delete target, hover,
                          // repair request
    void saveStatusChanged(); // hasUnsavedChanges, lastSavedDate, isReadOnly
    void imageAttachFinished(bool attached);

private:
    enum Aspect : unsigned {
        Projects = 1 << 0,
        Document = 1 << 1,
        Viewport = 1 << 2,
        Selection = 1 << 3,
        Drag = 1 << 4,
        Connecting = 1 << 5,
        Panels = 1 << 6,
        SaveStatus = 1 << 7,
    };
    using Batch = PublishedChanges::Batch;

    void publish(unsigned aspects) { m_changes.publish(aspects); }
    // When the open board's save is being written (past its locks, so no other program keeps it
    // waiting), then runs once it is over and true is answered; false when none is.
    bool afterOwnSave(std::function<void()> then);
    // openProject, with opened run once the board is open.
    bool openProjectThen(const QString &id, std::function<void()> opened);
    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;
    void markChanged();
    // What a save wrote, with the index as it then read.
    struct StoredBoard : WhiteboardStorageService::SavedBoard
    {
        QList<WhiteboardProjectMeta> projects;
    };
    using Saver = DocumentSaver<WhiteboardDocument, StoredBoard>;
    Saver makeSaver();
    // The open board as it is written: with the current zoom and pan.
    WhiteboardDocument documentToWrite() const;
    // Puts the snapshot in place of the open board and marks it changed.
    void restore(WhiteboardDocument snapshot);
    // The card, section or connector of the open board; null without a board or the record.
    WhiteboardCard *card(const QString &cardId);
    WhiteboardSection *section(const QString &sectionId);
    // Brings the drawer's and the modal's copies of the card up to date.
    void syncDetailCopies(const WhiteboardCard &card);
    qint64 maxZIndex() const;
    QString newCardId() const;
    QString newSectionId() const;
    QString newConnectorId() const;
    QRectF sectionFrameAround(const QList<WhiteboardCard> &cards) const;
    // The cards of the open board in the section: their ids, and how many there are.
    QSet<QString> sectionMemberIds(const QString &sectionId) const;
    qint64 sectionMemberCount(const QString &sectionId) const;
    QPointF defaultSectionPlace() const;
    void applyImage(const QString &cardId, const WhiteboardResource &resource);
    // openProject once the board was read: tells why none was, or makes it the open board.
    bool showOpened(const QString &id, std::optional<WhiteboardDocument> document,
        WhiteboardStorageService::LoadFailure failure);
    void tellRecoveredIndex(const std::optional<QString> &backup);

    WhiteboardStorageService &m_storage;

    QList<WhiteboardProjectMeta> m_projects;
    std::optional<WhiteboardDocument> m_currentDocument;
    // The open board as its file read when it was opened or last saved: what a save merges from.
    std::optional<WhiteboardDocument> m_storedDocument;
    bool m_isWhiteboardActive = false;
    bool m_isProjectsSidebarOpen = true;
    QString m_projectSearchText;
    bool m_isReadOnly = false;
    bool m_isRepairRequested = false;
    Date m_lastSavedDate = Date::now();
    double m_zoom = 1.0;
    QSizeF m_panOffset { 0, 0 };
    WhiteboardToolMode m_activeTool = WhiteboardToolMode::select;
    QSet<QString> m_selectedCardIds;
    std::optional<QString> m_selectedConnectorId;
    std::optional<QString> m_selectedSectionId;
    std::optional<QRectF> m_marqueeRect;
    bool m_isDetailDrawerOpen = false;
    std::optional<WhiteboardCard> m_drawerCard;
    bool m_isCardDetailModalOpen = false;
    std::optional<WhiteboardCard> m_editingCard;
    bool m_isNewProjectSheetOpen = false;
    QString m_newProjectName;
    QString m_newProjectDescription;
    std::optional<WhiteboardDeleteTarget> m_deleteTarget;
    std::optional<QString> m_draggingCardId;
    QSet<QString> m_draggingCardIds;
    QSizeF m_draggingCardOffset { 0, 0 };
    std::optional<QString> m_draggingSectionId;
    QSizeF m_draggingSectionOffset { 0, 0 };
    bool m_isConnecting = false;
    std::optional<QString> m_connectingSourceCardId;
    std::optional<WhiteboardAnchor> m_connectingSourceAnchor;
    QPointF m_connectingCurrentPoint { 0, 0 };
    std::optional<QString> m_hoveredTargetCardId;
    std::optional<WhiteboardAnchor> m_hoveredTargetAnchor;
    std::optional<QString> m_hoveredCardId;
    UndoHistory<WhiteboardDocument> m_history { maxUndoSteps };
    QSet<QString> m_marqueeInitialSelectedIds;
    int m_writeCount = 0;
    bool m_isClosing = false;
    BackgroundWork m_imageCopies;
    // The index read on a worker, with the backup name of an index it found unreadable.
    struct ProjectListing
    {
        QList<WhiteboardProjectMeta> projects;
        std::optional<QString> backup;
    };
    BackgroundWork m_projectReads;
    QFuture<ProjectListing> m_projectRead;
    quint64 m_projectsRevision = 0; // counts the lists set
    // The first opening read on a worker: the list, and the first board (made when none is).
    struct FirstOpening
    {
        ProjectListing listing;
        QString id;
        std::optional<WhiteboardDocument> document;
        WhiteboardStorageService::LoadFailure failure = WhiteboardStorageService::LoadFailure::none;
    };
    BackgroundWork m_firstOpenings;
    QFuture<FirstOpening> m_firstOpening;

    PublishedChanges m_changes { this,
        {
            { Projects, &WhiteboardViewModel::projectsChanged },
            { Document, &WhiteboardViewModel::documentChanged },
            { Viewport, &WhiteboardViewModel::viewportChanged },
            { Selection, &WhiteboardViewModel::selectionChanged },
            { Drag, &WhiteboardViewModel::dragChanged },
            { Connecting, &WhiteboardViewModel::connectingChanged },
            { Panels, &WhiteboardViewModel::panelsChanged },
            { SaveStatus, &WhiteboardViewModel::saveStatusChanged },
        } };
    // Last: it goes first, waiting for a save still going on, before what its outcome reaches.
    Saver m_saver = makeSaver();
};
