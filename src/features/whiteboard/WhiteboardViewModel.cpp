/*
 * Keeps one board open in memory together with the list of boards, and carries both between the
 * store and the screen. Edits go into m_currentDocument and are announced through markChanged; the
 * saver later writes that board against m_storedDocument, the board as the store last gave it,
 * which is the base for merging. Before they use the store, opening, renaming and deleting let a
 * save that is being written finish, and queue themselves behind it when they must. Reads in the
 * background return plain values, and a list that was overtaken by a newer one is dropped. Zoom
 * and pan live outside the document and join it only when it is written or repaired.
 */
#include "features/whiteboard/WhiteboardViewModel.h"

#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardStorageService.h"

#include "platform/WholeFile.h"

#include <QFileInfo>

#include <cmath>

namespace {

// A failed repair's toast with what went wrong: "卡片白板保存失败：磁盘空间不足".
QString whiteboardSaveFailure(const QString &text, const WhiteboardStorageService &storage)
{
    // The store keeps one reason for its latest failed write, so this has to be read right after
    // the failure it explains.
    const QString reason = storage.lastWriteError();
    return reason.isEmpty() ? text : text + QStringLiteral("：") + reason;
}

} // namespace

WhiteboardViewModel::WhiteboardViewModel(QObject *parent)
    : WhiteboardViewModel(WhiteboardStorageService::shared(), parent)
{ }

// Keeps a reference to the store, which must outlive this object. Only the list is read here; a
// board is opened by ensureProjectOpen, which also reports an index rebuilt during this read,
// since the store holds the backup name until it is taken.
WhiteboardViewModel::WhiteboardViewModel(WhiteboardStorageService &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
    m_projects = m_storage.loadManifest().projects;
}

WhiteboardViewModel::~WhiteboardViewModel()
{
    // The last chance for what is pending, quietly: nothing is left to show a toast.
    const QSignalBlocker blocker(this);
    // Set before the flush: the toast goes through a plain callback, which the signal blocker does
    // not stop.
    m_isClosing = true;
    m_saver.flush(Saver::Telling::quiet, -1);
    m_projectRead.waitForFinished(); // it reads the store
    // The first opening may also be creating a board, and its work holds a reference to the store.
    m_firstOpening.waitForFinished();
}

// The writing callback captures the store alone, not this, so it can run away from the window's
// thread; those that touch fields capture this. The callback that gives the copy's name
// dereferences conflictCopy, so it may be called only for a result that has one.
WhiteboardViewModel::Saver WhiteboardViewModel::makeSaver()
{
    return Saver(
        autoSaveDelayMs, m_currentDocument, m_storedDocument,
        {
            [&storage = m_storage](const WhiteboardDocument &document,
                const WhiteboardDocument &loaded,
                QString &whyFailed) -> std::optional<StoredBoard> {
                // The reason comes back with this very save, because lastWriteError could by then
                // hold another thread's failure.
                std::optional<WhiteboardStorageService::SavedBoard> saved
                    = storage.saveProject(document, loaded, &whyFailed);
                if (!saved)
                    return std::nullopt;
                // The list is read again after the save, since a conflict copy adds a board to the
                // index.
                return StoredBoard { std::move(*saved), storage.loadManifest().projects };
            },
            [this] { return documentToWrite(); },
            [this] { return !m_isReadOnly; },
            [](const StoredBoard &saved) { return saved.conflictCopy->name; },
            [this](const StoredBoard &saved) {
                ++m_writeCount;
                m_lastSavedDate = Date::now();
                if (saved.tookOthers) // it shows what was stored elsewhere meanwhile
                    publish(Document);
                // This also raises the revision, so a background read of the list begun before the
                // save cannot put the older list back.
                setProjects(saved.projects);
            },
            [this](const StoredBoard &saved) { setProjects(saved.projects); },
        },
        {
            QStringLiteral("卡片白板保存失败"),
            QStringLiteral("卡片白板自动保存失败"),
            QStringLiteral("卡片白板已保存"),
            QStringLiteral("卡片白板已保存，并合并了别处的修改"),
            QStringLiteral("白板已在别处被修改，那边的版本已另存为「"),
        },
        m_changes, SaveStatus,
        [this](const QString &message, ToastKind kind) { showToast(message, kind); },
        WhiteboardStorageService::windowWaitMs);
}

// Publishing

void WhiteboardViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast && !m_isClosing) // nothing is left to show it
        onShowToast(message, kind);
}

void WhiteboardViewModel::markChanged()
{
    // A read-only board's changes stay on screen: its file is kept as it is.
    if (m_isReadOnly)
        return;
    m_saver.markChanged();
}

// Published fields

void WhiteboardViewModel::setProjects(const QList<WhiteboardProjectMeta> &projects)
{
    // Raised at every setting, even to an equal list. A background read started at revision 4
    // finds 5 after a board was created here, and its list is dropped.
    ++m_projectsRevision;
    m_projects = projects;
    publish(Projects);
}

void WhiteboardViewModel::reloadProjects()
{
    // Read directly by the caller, which on the window's thread can wait up to windowWaitMs for
    // the store.
    setProjects(m_storage.loadManifest().projects);
}

void WhiteboardViewModel::setProjectsSidebarOpen(bool open)
{
    m_isProjectsSidebarOpen = open;
    publish(Panels);
}

void WhiteboardViewModel::setProjectSearchText(const QString &text)
{
    m_projectSearchText = text;
    publish(Panels);
}

QString WhiteboardViewModel::lastSavedText() const
{
    return lastSavedText(Date::now());
}

QString WhiteboardViewModel::lastSavedText(Date now) const
{
    // Whole seconds: 59.9 counts as 59 and still reads "已保存", while 60 gives the time, such as
    // "14:05保存". A clock set back makes this negative, which also reads as just saved.
    const double elapsed = std::floor(now.secondsSince(m_lastSavedDate));
    if (elapsed < 60)
        return QStringLiteral("已保存");
    return m_lastSavedDate.toDateTime().toString(QStringLiteral("HH:mm")) + QStringLiteral("保存");
}

void WhiteboardViewModel::setActiveTool(WhiteboardToolMode tool)
{
    m_activeTool = tool;
    publish(Panels);
}

void WhiteboardViewModel::setSelectedCardIds(const QSet<QString> &ids)
{
    m_selectedCardIds = ids;
    publish(Selection);
}

std::optional<QString> WhiteboardViewModel::selectedCardId() const
{
    // None and several both give nothing, so a caller with an id knows it is the whole selection.
    if (m_selectedCardIds.size() != 1)
        return std::nullopt;
    return *m_selectedCardIds.begin();
}

void WhiteboardViewModel::endMarquee()
{
    // Only the marquee's own state goes; the cards it selected stay in m_selectedCardIds.
    m_marqueeRect.reset();
    m_marqueeInitialSelectedIds.clear();
    publish(Selection);
}

void WhiteboardViewModel::setDetailDrawerOpen(bool open)
{
    m_isDetailDrawerOpen = open;
    publish(Panels);
}

void WhiteboardViewModel::closeCardDetail()
{
    // Nothing is written back from m_editingCard here: what is to be kept must already be in the
    // board.
    m_isCardDetailModalOpen = false;
    m_editingCard.reset();
    publish(Panels);
}

void WhiteboardViewModel::setNewProjectSheetOpen(bool open)
{
    // The typed name and description survive closing the sheet; they are cleared once a board has
    // been created.
    m_isNewProjectSheetOpen = open;
    publish(Panels);
}

void WhiteboardViewModel::setNewProjectName(const QString &name)
{
    m_newProjectName = name;
    publish(Panels);
}

void WhiteboardViewModel::setNewProjectDescription(const QString &description)
{
    m_newProjectDescription = description;
    publish(Panels);
}

void WhiteboardViewModel::cancelDelete()
{
    m_deleteTarget.reset();
    publish(Panels);
}

void WhiteboardViewModel::cancelRepair()
{
    // The board stays read-only, so the next save the user asks for raises the request again.
    m_isRepairRequested = false;
    publish(Panels);
}

void WhiteboardViewModel::setHoveredCardId(const std::optional<QString> &id)
{
    m_hoveredCardId = id;
    publish(Panels);
}

// Boards

void WhiteboardViewModel::ensureProjectOpen()
{
    if (m_currentDocument) {
        refreshProjectsInBackground();
        return;
    }
    // A second run beside the first could also find the store empty and create another untitled
    // board.
    if (m_firstOpenings.isBusy())
        return;
    // Taken before the read starts, so that any list set while it runs is noticed.
    const quint64 revision = m_projectsRevision;
    m_firstOpening = m_firstOpenings.run(
        this,
        [&storage = m_storage] {
            FirstOpening opening;
            // The braces evaluate left to right, and the order matters: loading the index is what
            // may rebuild it, and only then is there a backup name to take.
            opening.listing
                = { storage.loadManifest().projects, storage.takeRecoveredIndexBackup() };
            if (opening.listing.projects.isEmpty()) {
                const std::optional<WhiteboardProjectMeta> entry = storage.createProject(
                    QStringLiteral("未命名卡片白板"), QStringLiteral("原子卡片自由布局与概念连线"));
                // Returning with an empty id tells the second function that there is nothing to
                // open.
                if (!entry)
                    return opening;
                // Read again so that the list shown contains the board just created.
                opening.listing.projects = storage.loadManifest().projects;
                opening.id = entry->id;
            } else {
                opening.id = opening.listing.projects.first().id;
            }
            opening.document = storage.loadProject(opening.id, &opening.failure);
            return opening;
        },
        [this, revision](FirstOpening opening) {
            const Batch batch(m_changes);
            // Told even when the list itself is dropped below, because the store hands the backup
            // name out only once.
            tellRecoveredIndex(opening.listing.backup);
            // A list set meanwhile (after a write here) is newer.
            if (revision == m_projectsRevision)
                setProjects(opening.listing.projects);
            // A board opened meanwhile (the user's pick) stays.
            if (m_currentDocument || opening.id.isEmpty())
                return;
            // No board is open at this point, so unlike openProjectThen there is nothing to save
            // first.
            showOpened(opening.id, std::move(opening.document), opening.failure);
        });
}

void WhiteboardViewModel::tellRecoveredIndex(const std::optional<QString> &backup)
{
    if (backup) {
        showToast(QStringLiteral("白板工程索引无法读取，已备份为「") + *backup
                + QStringLiteral("」并按工程目录重建"),
            ToastKind::warning);
    }
}

void WhiteboardViewModel::refreshProjectsInBackground()
{
    const quint64 revision = m_projectsRevision;
    // The future is kept so that the destructor can wait for the read.
    m_projectRead = m_projectReads.run(
        this,
        [&storage = m_storage] {
            return ProjectListing { storage.loadManifest().projects,
                storage.takeRecoveredIndexBackup() };
        },
        [this, revision](const ProjectListing &listing) {
            tellRecoveredIndex(listing.backup);
            // A list set meanwhile (after a write here) is newer.
            if (revision == m_projectsRevision)
                setProjects(listing.projects);
        });
}

// True means the action was queued and the caller must return at once. Both tests are needed:
// isWritingBoard counts every board save in the store, and isSaving alone also holds while the
// save still waits for another program's lock. In that case the action is not queued, and callers
// use finishSaving instead.
bool WhiteboardViewModel::afterOwnSave(std::function<void()> then)
{
    if (!m_saver.isSaving() || !m_storage.isWritingBoard())
        return false;
    m_saver.afterSaving(this, std::move(then));
    return true;
}

bool WhiteboardViewModel::openProject(const QString &id)
{
    return openProjectThen(id, {});
}

// True can also mean that the opening was queued and the board is not shown yet. Whatever depends
// on the new board belongs in opened, which runs only after it is shown.
bool WhiteboardViewModel::openProjectThen(const QString &id, std::function<void()> opened)
{
    const auto again = [this, id, opened] { openProjectThen(id, opened); };
    if (afterOwnSave(again))
        return true;
    const Batch batch(m_changes);
    const bool finished = m_saver.finishSaving();
    if (!finished && afterOwnSave(again)) // it got its locks meanwhile
        return true;
    // Edits must reach the file before showOpened replaces the document. A read-only board never
    // counts as unsaved, since markChanged ignores it, so it does not block the switch and its
    // on-screen changes are dropped.
    if (!finished || (m_saver.hasUnsavedChanges() && m_currentDocument && !saveNow())) {
        showToast(QStringLiteral("当前白板保存失败，未切换"), ToastKind::warning);
        return false;
    }
    WhiteboardStorageService::LoadFailure failure = WhiteboardStorageService::LoadFailure::none;
    // Loaded after the save, so opening the same board again reads what was just written.
    std::optional<WhiteboardDocument> document = m_storage.loadProject(id, &failure);
    const bool shown = showOpened(id, std::move(document), failure);
    if (shown && opened)
        opened();
    return shown;
}

bool WhiteboardViewModel::showOpened(const QString &id, std::optional<WhiteboardDocument> document,
    WhiteboardStorageService::LoadFailure failure)
{
    const Batch batch(m_changes);
    // On this path no field is touched, so the board open before stays open with its selection and
    // history. The list supplies the name for the message, or the id stands in when the board is
    // not listed.
    if (!document) {
        QString name = id;
        for (const WhiteboardProjectMeta &entry : std::as_const(m_projects)) {
            if (entry.id == id) {
                name = entry.name;
                break;
            }
        }
        if (failure == WhiteboardStorageService::LoadFailure::unreadable) {
            showToast(QStringLiteral("无法读取白板「") + name + QStringLiteral("」，文件已保留"),
                ToastKind::warning);
        } else if (failure == WhiteboardStorageService::LoadFailure::busy) {
            showToast(QStringLiteral("无法打开白板「") + name + QStringLiteral("」：")
                    + WhiteboardStorageService::noLockText(),
                ToastKind::warning);
        }
        return false;
    }
    // The copy has to come before the move, which empties document.
    m_storedDocument = document;
    m_currentDocument = std::move(document);
    m_isReadOnly = failure == WhiteboardStorageService::LoadFailure::foreignId;
    m_isRepairRequested = false;
    m_saver.opened();
    if (m_isReadOnly) {
        showToast(
            QStringLiteral("白板文件的标识与所在文件夹不符，已保留原文件"), ToastKind::warning);
    }
    // A stored zoom outside the range (0 divides by zero in canvasPoint) opens at its nearest end.
    m_zoom = std::clamp(m_currentDocument->viewport.zoom, minZoom, maxZoom);
    // From here on m_zoom and m_panOffset are the live values, and the document's viewport keeps
    // the stored ones. Opening does not mark the board changed, even when the zoom was clamped.
    m_panOffset = QSizeF(m_currentDocument->viewport.panX, m_currentDocument->viewport.panY);
    // Selections, drawer and editor refer to things in the previous board, so none may carry over.
    m_selectedCardIds.clear();
    m_selectedConnectorId.reset();
    m_selectedSectionId.reset();
    m_drawerCard.reset();
    m_isDetailDrawerOpen = false;
    m_editingCard.reset();
    m_isCardDetailModalOpen = false;
    // Snapshots are whole documents: one left over would let undo put the previous board in place
    // of this one.
    m_history.clear();
    m_isWhiteboardActive = true;
    m_lastSavedDate = m_currentDocument->updatedAt;
    publish(Document | Viewport | Selection | Panels | SaveStatus);
    return true;
}

void WhiteboardViewModel::createProjectFromSheet(
    const std::optional<QString> &name, const std::optional<QString> &description)
{
    const Batch batch(m_changes);
    // An argument wins over the sheet's field. A name of blanks trims to nothing and leaves the
    // sheet open. A queued call passes both texts along, so later typing in the sheet does not
    // change it.
    const QString trimmed = name.value_or(m_newProjectName).trimmed();
    const QString text = description.value_or(m_newProjectDescription);
    if (trimmed.isEmpty())
        return;
    // The store is the open board's save's while it writes: the new board waits for it.
    if (afterOwnSave([this, trimmed, text] { createProjectFromSheet(trimmed, text); }))
        return;
    const std::optional<WhiteboardProjectMeta> entry = m_storage.createProject(trimmed, text);
    if (!entry) {
        showToast(QStringLiteral("创建白板失败"), ToastKind::warning);
        return;
    }
    // Cleared only after the store has the board, so a failed creation leaves the text for another
    // try.
    m_newProjectName.clear();
    m_newProjectDescription.clear();
    m_isNewProjectSheetOpen = false;
    publish(Panels);
    // The list comes first, so that a failed opening can name the new board in its message.
    reloadProjects();
    openProjectThen(entry->id, [this, name = entry->name] {
        showToast(QStringLiteral("已创建并打开白板「") + name + QStringLiteral("」"));
    });
}

void WhiteboardViewModel::renameCurrentProject(const QString &name)
{
    const Batch batch(m_changes);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_currentDocument || m_currentDocument->name == trimmed)
        return;
    renameProject(m_currentDocument->id, trimmed);
}

void WhiteboardViewModel::renameProject(const QString &id, const QString &name)
{
    const Batch batch(m_changes);
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // A save going on first: its outcome would show the name it wrote.
    const auto again = [this, id, trimmed] { renameProject(id, trimmed); };
    if (afterOwnSave(again))
        return;
    const bool finished = m_saver.finishSaving();
    if (!finished && afterOwnSave(again))
        return;
    // The order of the test matters: the store is not asked to rename while a save is unfinished.
    if (!finished || !m_storage.renameProject(id, trimmed)) {
        showToast(QStringLiteral("重命名白板失败"), ToastKind::warning);
        publish(Document); // the title goes back to the name the board keeps
        return;
    }
    if (m_currentDocument && m_currentDocument->id == id) {
        // The store has already written the new name, so the board is not marked changed. Both
        // copies take it: a base with the old name would make the next save see a rename here that
        // is already in the file.
        m_currentDocument->name = trimmed;
        if (m_storedDocument)
            m_storedDocument->name = trimmed;
        publish(Document);
    }
    reloadProjects();
    showToast(QStringLiteral("白板已重命名为「") + trimmed + QStringLiteral("」"));
}

void WhiteboardViewModel::duplicateProject(const QString &id)
{
    if (afterOwnSave([this, id] { duplicateProject(id); }))
        return;
    const Batch batch(m_changes);
    const std::optional<WhiteboardProjectMeta> entry = m_storage.duplicateProject(id);
    if (!entry) {
        showToast(QStringLiteral("创建白板副本失败"), ToastKind::warning);
        return;
    }
    reloadProjects();
    openProjectThen(entry->id, [this, name = entry->name] {
        showToast(QStringLiteral("已创建副本「") + name + QStringLiteral("」"));
    });
}

void WhiteboardViewModel::deleteProject(const QString &id)
{
    const Batch batch(m_changes);
    // A save going on first: else it could write the board back after the delete.
    const auto again = [this, id] { deleteProject(id); };
    if (afterOwnSave(again))
        return;
    const bool finished = m_saver.finishSaving();
    if (!finished && afterOwnSave(again))
        return;
    if (!finished || !m_storage.deleteProject(id)) {
        showToast(QStringLiteral("删除白板工程失败"), ToastKind::warning);
        return;
    }
    reloadProjects();
    if (m_currentDocument && m_currentDocument->id == id) {
        // The deleted board's unsaved changes go with it.
        m_currentDocument.reset();
        m_storedDocument.reset();
        m_saver.forgetChanges();
        publish(Document);
        // Opens the first board left, or creates an untitled one when the deleted board was the
        // last.
        ensureProjectOpen();
    }
    showToast(QStringLiteral("工程已删除"));
}

QString WhiteboardViewModel::exportJSONString() const
{
    // Exports the board in memory, edits not yet saved included. Both no board and a failed
    // encoding give an empty object.
    if (!m_currentDocument)
        return QStringLiteral("{}");
    const std::optional<std::string> json = WhiteboardJson::encode(*m_currentDocument);
    return json ? QString::fromStdString(*json) : QStringLiteral("{}");
}

QString WhiteboardViewModel::suggestedExportFileName(const QString &boardName)
{
    QString name = boardName;
    // Separators go first, then leading dots: "..a/b" becomes "..a_b" and then "a_b.json", while
    // "..." ends up empty and is named "未命名.json".
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("未命名");
    return name + QStringLiteral(".json");
}

std::optional<WhiteboardViewModel::JsonExport> WhiteboardViewModel::prepareJSONFileExport() const
{
    if (!m_currentDocument)
        return std::nullopt;
    // Text and name are fixed together here, so edits or a switch of board while a path is being
    // chosen do not alter the export.
    return JsonExport { exportJSONString(), suggestedExportFileName(m_currentDocument->name) };
}

bool WhiteboardViewModel::exportJSONFile(const JsonExport &exported, const QString &path)
{
    // Replaced whole, so a failed export leaves a file already at that path as it was.
    const WholeFile::Result written = WholeFile::replace(path, exported.text.toUtf8());
    if (!written.ok()) {
        showToast(QStringLiteral("导出 JSON 文件失败: ") + written.error, ToastKind::warning);
        return false;
    }
    showToast(QStringLiteral("已导出 JSON 文件至: ") + QFileInfo(path).fileName());
    return true;
}

// Saving and history

WhiteboardDocument WhiteboardViewModel::documentToWrite() const
{
    // Needs an open board. The live zoom and pan go into a copy, which leaves m_currentDocument as
    // it is.
    WhiteboardDocument copy = *m_currentDocument;
    copy.viewport.zoom = m_zoom;
    copy.viewport.panX = m_panOffset.width();
    copy.viewport.panY = m_panOffset.height();
    return copy;
}

bool WhiteboardViewModel::saveNow()
{
    // Quiet because the caller words the failure itself. False also covers no board and a
    // read-only one.
    return m_currentDocument && !m_isReadOnly && m_saver.save(Saver::Telling::quiet);
}

void WhiteboardViewModel::saveNowAndReport()
{
    if (!m_currentDocument)
        return;
    // The store refuses to save over a file that names another board, so the user is asked about a
    // repair instead.
    if (m_isReadOnly) {
        m_isRepairRequested = true;
        publish(Panels);
        return;
    }
    m_saver.save(Saver::Telling::asked);
}

void WhiteboardViewModel::repairCurrentProject()
{
    const Batch batch(m_changes);
    m_isRepairRequested = false;
    publish(Panels);
    if (!m_currentDocument || !m_isReadOnly)
        return;
    // This board carries the id it was asked for by, not the one in its file, so writing it makes
    // the file name the right board.
    const WhiteboardDocument copy = documentToWrite();
    if (!m_storage.repairProject(copy)) {
        showToast(whiteboardSaveFailure(QStringLiteral("卡片白板保存失败"), m_storage),
            ToastKind::warning);
        return;
    }
    ++m_writeCount;
    // Read back from disk so that the next save merges against what the file really holds.
    m_storedDocument = m_storage.loadProject(copy.id);
    m_isReadOnly = false;
    m_saver.opened(); // as if read again: nothing of it is pending
    m_lastSavedDate = Date::now();
    publish(SaveStatus);
    reloadProjects();
    showToast(QStringLiteral("白板已按所在文件夹修复并保存"));
}

void WhiteboardViewModel::flushPendingSave()
{
    m_saver.flush();
}

void WhiteboardViewModel::startSavingPendingEdits()
{
    m_saver.startSaving();
}

QStringList WhiteboardViewModel::savePendingEdits()
{
    // The board's own save being written is waited for whole: only another program's lock leaves
    // something unsaved worth naming.
    const auto ownSaveOver
        = [this] { return m_storage.isWritingBoard() && m_saver.finishSaving(-1); };
    // Evaluated left to right and stopped at the first success: no save running, then a save
    // already writing, then a limited wait for one still without its locks, then a last look in
    // case it got them during that wait.
    const bool saveOver = !m_saver.isSaving() || ownSaveOver() || m_saver.finishSaving()
        || ownSaveOver(); // it got its locks meanwhile
    // Writes the edits made while the earlier save ran. It is skipped when that save is still
    // stuck.
    if (saveOver)
        flushPendingSave();
    if (!m_saver.hasUnsavedChanges() || !m_currentDocument || m_isReadOnly)
        return {};
    return { QStringLiteral("卡片白板「") + m_currentDocument->name + QStringLiteral("」") };
}

void WhiteboardViewModel::pushUndo()
{
    if (!m_currentDocument)
        return;
    // Records the board as it stands, so it must be called before the change it is to undo.
    m_history.record(*m_currentDocument);
}

void WhiteboardViewModel::undo()
{
    // The present board is handed over in exchange for the snapshot, so that redo can come back to
    // it.
    if (m_currentDocument && m_history.canUndo())
        restore(m_history.undo(*m_currentDocument));
}

void WhiteboardViewModel::redo()
{
    if (m_currentDocument && m_history.canRedo())
        restore(m_history.redo(*m_currentDocument));
}

void WhiteboardViewModel::restore(WhiteboardDocument snapshot)
{
    const Batch batch(m_changes);
    // Only the document goes back. Zoom and pan stay where the user has them, and documentToWrite
    // puts them over the snapshot's viewport. The result counts as an edit and is saved like one.
    m_currentDocument = std::move(snapshot);
    publish(Document);
    markChanged();
}

// Viewport

void WhiteboardViewModel::setZoom(double zoom)
{
    // NaN would pass both comparisons below and end up as the zoom that canvasPoint divides by.
    if (!std::isfinite(zoom))
        return;
    const Batch batch(m_changes);
    m_zoom = zoom <= minZoom ? minZoom : (zoom > maxZoom ? maxZoom : zoom);
    publish(Viewport);
    markChanged();
}

void WhiteboardViewModel::setZoomAround(double zoom, QPointF viewPoint)
{
    if (!std::isfinite(zoom))
        return;
    // Clamped before the ratio is taken, so that the pan matches the zoom really applied.
    const double z1 = zoom <= minZoom ? minZoom : (zoom > maxZoom ? maxZoom : zoom);
    const double z0 = m_zoom;
    // At an end of the range further zooming changes nothing, so the board is not marked changed.
    if (std::fabs(z1 - z0) <= 0.0001)
        return;
    const Batch batch(m_changes);
    const double k = z1 / z0;
    // Keeps the canvas point under viewPoint in place. Going from zoom 1 to 2 with no pan and x at
    // 100, k is 2 and the new pan is 100 - 2 * 100 = -100; canvasPoint then gives (100 + 100) / 2
    // = 100, as before.
    const QSizeF pan(viewPoint.x() - k * (viewPoint.x() - m_panOffset.width()),
        viewPoint.y() - k * (viewPoint.y() - m_panOffset.height()));
    m_zoom = z1;
    m_panOffset = pan;
    publish(Viewport);
    markChanged();
}

void WhiteboardViewModel::resetZoom()
{
    // With zoom 1 and no pan, view and canvas coordinates are the same.
    m_zoom = 1.0;
    m_panOffset = QSizeF(0, 0);
    publish(Viewport);
}

void WhiteboardViewModel::pan(QSizeF delta)
{
    // The delta is in view units and is not divided by the zoom, because canvasPoint subtracts the
    // pan before dividing.
    setPanOffset(m_panOffset + delta);
}

void WhiteboardViewModel::setPanOffset(QSizeF offset)
{
    const Batch batch(m_changes);
    m_panOffset = offset;
    publish(Viewport);
    markChanged();
}

QPointF WhiteboardViewModel::canvasPoint(QPointF viewPoint) const
{
    // The inverse of canvas * zoom + pan: with zoom 2 and a pan of 10, view x 110 is canvas x 50.
    // It relies on the zoom never being 0, which the clamping keeps out.
    return { (viewPoint.x() - m_panOffset.width()) / m_zoom,
        (viewPoint.y() - m_panOffset.height()) / m_zoom };
}
