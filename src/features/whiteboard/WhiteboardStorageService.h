#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>

class FileLock;

// The board store: the folder base inside the data folder, its index projects.json (one
// WhiteboardManifest) and one folder per board with project.json (one WhiteboardDocument) and
// assets/ for the board's files. Every operation reads what it needs from disk, except that the
// board folders of the index are remembered while the index file keeps its modification time
// and size (a write here or anywhere else refreshes them). Every write goes through WholeFile,
// so a reader never sees half a file and a failed write (a full disk) leaves the file as it was.
// Another process (kelo-probe) may use the store at the same time: reads and writes of the index
// and of a board hold a lock on a file beside them (projects.json.lock, project.json.lock), and a
// change to the index re-reads it under the lock. A write whose lock cannot be had is refused.
// One store may be used from several threads (a board saved on a worker while the window reads
// the index): its operations take turns, each whole.
//
// No wait is without end: each operation waits for its turn and for the lock files together at
// most windowWaitMs on the window's thread, so that the window never stops, and workerWaitMs on a
// worker (its turn there may take one more workerWaitMs, another worker's operation). A write
// that cannot have its locks by then fails ("无法获得文件锁"), to be tried again; a read whose
// lock file stays held reads without it (files are replaced whole), and the index read without a
// turn is only read, never recovered.
//
// Names read from files stay inside base: a board's folder (its folderName, or its id where the
// index has no entry) must be one path component (not empty, ".", ".."; no "/" or NUL) and no
// symbolic link, and a stored file name one component inside assets. A board whose folder is not
// such a name has no folder: it does not load or save, and deleting it drops only its entry.
//
// An index that exists but does not read is never taken as empty nor written over: the read that
// meets it renames it to projects.json.bad-<yyyyMMdd-HHmmss> (then _1, _2, ...), rebuilds the index
// from every board folder whose project.json decodes (newest updatedAt first) and writes that.
// When the rename fails nothing is written and every index write fails until the index reads.
//
// A board is read and written by its folder. A board file that names another board (a backup
// restored into the wrong folder, a copy made in the file manager) loads under the id of the board
// whose folder it is in, as foreignId, and is not written over until repaired: saving that board
// fails, renaming it fails and leaves the index as it was, and the other board is never touched.
class WhiteboardStorageService final
{
public:
    // Why loadProject gave no board, or, for foreignId, why the board it gave is read-only: its
    // file names another board (the board comes back under the id asked for).
    // busy: the store's turn did not come in time.
    enum class LoadFailure { none, noFolder, missing, unreadable, foreignId, busy };

    static constexpr int windowWaitMs = 150;
    static constexpr int workerWaitMs = 3000;
    // The refusal of a write whose locks could not be had.
    static QString noLockText();

    // The store of the application's data folder (DatabaseManager's).
    static WhiteboardStorageService &shared();
    // The store of dataFolder (its base folder is dataFolder/base); ensures the storage.
    explicit WhiteboardStorageService(const QString &dataFolder);

    WhiteboardStorageService(const WhiteboardStorageService &) = delete;
    WhiteboardStorageService &operator=(const WhiteboardStorageService &) = delete;

    // dataFolder/base, created when missing (a failure is ignored).
    QString baseURL() const;
    void ensureStorage();

    WhiteboardManifest loadManifest();
    bool saveManifest(const WhiteboardManifest &manifest);

    std::optional<WhiteboardProjectMeta> createProject(
        const QString &name, const QString &description);
    bool deleteProject(const QString &id);
    bool renameProject(const QString &id, const QString &name);
    // A new board holding the board's content and a copy of its stored files.
    std::optional<WhiteboardProjectMeta> duplicateProject(const QString &id);

    // base/folderName/assets, created when missing; nothing when the name is not a safe folder.
    std::optional<QString> assetsURL(const QString &folderName) const;
    // The folder of a board id (its entry's folderName, else the id), when it is a safe one.
    std::optional<QString> projectFolder(const QString &id);

    std::optional<WhiteboardDocument> loadProject(
        const QString &id, LoadFailure *failure = nullptr);
    // Writes the board into its folder as it is; false for a board whose file names another board.
    bool saveProject(const WhiteboardDocument &document);
    // What a save of a board edited since it was loaded wrote.
    struct SavedBoard
    {
        WhiteboardDocument stored; // the board as its file now reads
        bool tookOthers = false; // changes another writer stored meanwhile were merged in
        // That writer's board, kept whole as a new board, where both changed the same things.
        std::optional<WhiteboardProjectMeta> conflictCopy;
    };
    // Saves the board, edited since its file read as loaded (loadProject's board, or the last
    // SavedBoard::stored), over what the file holds now, reading and writing it under the index's
    // and the board's locks: what another writer stored meanwhile is merged in (WhiteboardMerge),
    // and where both changed the same card, section, connector, file or name the stored board is
    // first kept as a new board named conflictCopyName(its name). Nothing is written when that
    // copy fails, nor over a file that does not read or names another board; whyFailed, when
    // given, then says why (as lastWriteError).
    std::optional<SavedBoard> saveProject(const WhiteboardDocument &document,
        const WhiteboardDocument &loaded, QString *whyFailed = nullptr);
    // "name（冲突副本）".
    static QString conflictCopyName(const QString &name);
    // Writes the board over a file that names another board, which then names this one.
    bool repairProject(const WhiteboardDocument &document);

    std::optional<WhiteboardResource> saveResource(const QString &projectId,
        const QByteArray &bytes, const QString &originalName, const QString &fileType);
    // Writes bytes as a new file "<UUID>.<extension>" in assetsFolder; usable off the main thread.
    static std::optional<WhiteboardResource> writeResource(const QString &assetsFolder,
        const QByteArray &bytes, const QString &originalName, const QString &fileType);
    // The path of that stored file when the name is one component and the file exists.
    std::optional<QString> resourceURL(const QString &projectId, const QString &fileName);
    // The same for several names, reading the index once.
    QList<std::optional<QString>> resourceURLs(
        const QString &projectId, const QStringList &fileNames);
    // Opens the board's folder in the file manager; false when it has no folder or it did not open.
    bool revealInFileManager(const QString &projectId);
    // Opens the store's base folder in the file manager.
    bool revealBase();

    // The demonstration board in base/id, unless that folder already holds a board file; true
    // when a board file is there afterwards.
    bool writeDemoDocument(const QString &id);
    // A new demonstration board first in the index; nothing when its board file was not written.
    std::optional<WhiteboardProjectMeta> createDemoProject();
    // Removes every listed board's folder and writes an empty index; false when that write failed.
    bool resetAll();

    // The backup name of the index the last read found unreadable and rebuilt, taken once.
    std::optional<QString> takeRecoveredIndexBackup();
    // True while the unreadable index could not be set aside, so that no index write happens.
    bool indexWritesRefused() const { return m_indexWritesRefused; }
    // Whether a board's save has its locks and is reading, merging and writing now: it waits for
    // no other program any more, only for its own work. Readable from any thread.
    bool isWritingBoard() const { return m_savesWriting > 0; }
    // Why the last write that failed did ("磁盘空间不足", "无法获得文件锁"), for the user.
    QString lastWriteError() const
    {
        const std::lock_guard reading(m_errorMutex);
        return m_lastWriteError;
    }

    static QString logTag();
    // One path component: not empty, ".", ".."; no "/", "\\" or NUL.
    static bool isSafeComponent(const QString &name);
    static QString fileTypeForExtension(const QString &fileName);

private:
    // An operation's turn among the threads using the store, with the deadline of all its waits
    // (the outermost operation of the thread sets it); false when the turn did not come in time.
    class Turn final
    {
    public:
        explicit Turn(const WhiteboardStorageService &store);
        ~Turn();
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        explicit operator bool() const { return m_taken; }

    private:
        std::recursive_timed_mutex &m_mutex;
        bool m_taken = false;
        bool m_outermost = false;
    };
    // The deadline of the operation going on on this thread (a fresh one outside any).
    static QDeadlineTimer lockDeadline();
    FileLock lockFile(const QString &path) const;
    // The index as its file reads, without the turn: nothing recovered, nothing remembered.
    WhiteboardManifest readIndexFile() const;
    void setLastWriteError(const QString &error);
    QString indexPath() const;
    // The lock on the index, for a read, change and write of it that no other process may split.
    FileLock lockIndex() const;
    // The folder path of a folder name inside base, when it is safe; logs a warning when not.
    std::optional<QString> folderPath(const QString &folderName, const QString &what) const;
    std::optional<WhiteboardDocument> readDocumentFile(
        const QString &path, bool logFailure, const QString &id, LoadFailure *failure) const;
    // Sets the unreadable index aside and writes the one rebuilt from the board folders.
    WhiteboardManifest recoverIndex(const QString &reason);
    WhiteboardManifest rebuiltIndex() const;
    bool removeBoardFolder(const WhiteboardProjectMeta &entry);
    // saveProject's merge and write, under the locks.
    std::optional<SavedBoard> mergeAndSave(
        const WhiteboardDocument &document, const WhiteboardDocument &loaded);
    // The board as its file reads after the write; nothing when it was not written.
    std::optional<WhiteboardDocument> writeProject(const WhiteboardDocument &document);
    // A new board named name holding source's content and a copy of the stored files of the board
    // sourceId.
    std::optional<WhiteboardProjectMeta> duplicateFrom(
        const WhiteboardDocument &source, const QString &sourceId, const QString &name);
    static bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error);
    // False (with the reason kept for lastWriteError) when the lock is not held.
    bool lockedForWriting(const FileLock &lock, const QString &what);
    bool failWrite(const QString &what, const QString &error);
    // The index's board folders as last read or written, with the file's stamp at that time.
    struct IndexStamp
    {
        qint64 modifiedMs = -1;
        qint64 size = -1;
        bool operator==(const IndexStamp &) const = default;
    };
    IndexStamp indexStamp() const;
    void rememberFolders(const WhiteboardManifest &manifest);
    // The board's folder as remembered, without a turn of the store; nothing when the index
    // changed since (the inner nothing: the board has no safe folder).
    std::optional<std::optional<QString>> rememberedFolder(const QString &id) const;

    // Held by each operation, for its whole (re-entrant: one operation calls others).
    mutable std::recursive_timed_mutex m_mutex;
    QString m_dataFolder;
    // Guards the remembered folders for rememberedFolder; changed only during an operation.
    mutable std::mutex m_foldersMutex;
    std::optional<IndexStamp> m_foldersStamp;
    QHash<QString, QString> m_folderNames; // board id -> folderName
    QSet<QString> m_foreignFiles; // ids of boards whose file was found naming another board
    std::atomic<bool> m_indexWritesRefused = false;
    std::atomic<int> m_savesWriting = 0; // saves past their locks
    std::optional<QString> m_recoveredBackup;
    mutable std::mutex m_errorMutex; // guards m_lastWriteError, read without a turn
    QString m_lastWriteError;
};
