/*
 * Keeps each board as a folder below the base folder, holding project.json and an assets folder,
 * and lists the boards in an index, projects.json, beside those folders. An operation that changes
 * boards first takes a Turn, which holds off this process's other threads, and then file locks,
 * which hold off other processes; where both are held, the index's lock comes before a board's.
 * Board files are written before their index entries, so the index can be rebuilt from the folders
 * when it does not read. Shared state is the remembered folder names, the boards whose files carry
 * a foreign id, and whether index writes are refused.
 */
#include "features/whiteboard/WhiteboardStorageService.h"

#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardMerge.h"

#include "core/DatabaseManager.h"
#include "platform/FileLock.h"
#include "platform/FileManager.h"
#include "platform/Log.h"
#include "platform/Uuid.h"
#include "platform/WholeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

const QString kBaseFolder = QStringLiteral("base");
const QString kIndexFile = QStringLiteral("projects.json");
const QString kBoardFile = QStringLiteral("project.json");
const QString kAssetsFolder = QStringLiteral("assets");
// Held by every read and write of the file beside it, across processes.
const QString kLockSuffix = QStringLiteral(".lock");
constexpr int kIdAttempts = 16;

// The deadline of the store operation going on on this thread: every wait of it ends by then.
thread_local std::optional<QDeadlineTimer> t_operationDeadline;

// Picks the shorter or longer wait by thread. Without an application object there is no window
// thread, and the caller counts as a worker.
bool onWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The result points into the text without copying it, so the string must outlive it and stay
// unchanged meanwhile.
QByteArray bytesOf(const std::string &text)
{
    return QByteArray::fromRawData(text.data(), qsizetype(text.size()));
}

} // namespace

// One store operation calls others that take a Turn of their own, so the mutex has to admit the
// thread that already holds it. Only the first Turn on a thread sets the deadline; nested ones
// share it, so an operation of many steps does not wait anew at each.
WhiteboardStorageService::Turn::Turn(const WhiteboardStorageService &store)
    : m_mutex(store.m_mutex)
{
    const bool window = onWindowThread();
    if (!t_operationDeadline) {
        t_operationDeadline = QDeadlineTimer(window ? windowWaitMs : workerWaitMs);
        m_outermost = true;
    }
    // A worker may wait for the whole of another thread's operation first.
    const qint64 waitMs
        = std::max<qint64>(t_operationDeadline->remainingTime(), 0) + (window ? 0 : workerWaitMs);
    // Once the deadline has passed, the window thread waits 0 ms, which is still one attempt.
    // Failure does not throw: callers must test the Turn before touching shared state.
    m_taken = m_mutex.try_lock_for(std::chrono::milliseconds(waitMs));
}

// A nested Turn must leave the deadline alone, since the operation around it is still running;
// only the one that set it clears it.
WhiteboardStorageService::Turn::~Turn()
{
    if (m_taken)
        m_mutex.unlock();
    if (m_outermost)
        t_operationDeadline.reset();
}

// Within an operation this is the time left of the whole, not a new allowance. Outside one, each
// call starts a fresh wait.
QDeadlineTimer WhiteboardStorageService::lockDeadline()
{
    if (t_operationDeadline)
        return *t_operationDeadline;
    return QDeadlineTimer(onWindowThread() ? windowWaitMs : workerWaitMs);
}

FileLock WhiteboardStorageService::lockFile(const QString &path) const
{
    return FileLock(path, lockDeadline());
}

QString WhiteboardStorageService::noLockText()
{
    return QStringLiteral("无法获得文件锁");
}

// The error text has a mutex of its own because it is also set when no Turn was obtained, while
// another thread may be in the middle of an operation.
void WhiteboardStorageService::setLastWriteError(const QString &error)
{
    const std::lock_guard writing(m_errorMutex);
    m_lastWriteError = error;
}

// The store is built on the first call, by one thread while others wait for it, and building it
// already touches the disk through ensureStorage.
WhiteboardStorageService &WhiteboardStorageService::shared()
{
    static WhiteboardStorageService store(DatabaseManager::shared().baseDirectory());
    return store;
}

WhiteboardStorageService::WhiteboardStorageService(const QString &dataFolder)
    : m_dataFolder(dataFolder)
{
    ensureStorage();
}

QString WhiteboardStorageService::logTag()
{
    return QStringLiteral("WhiteboardStorage");
}

// Accepts a name only if it denotes one entry directly in a folder: "proj_1a2b3c4d" passes, while
// "..", "a/b", "a\b" and the empty name do not. Paths are built by joining such names, so this
// check must come before the joining.
bool WhiteboardStorageService::isSafeComponent(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

// Goes by the name alone and never looks at the content. "pics/a.PNG" is cut to "a.PNG" and gives
// image/png; ".png" has its dot at position 0, counts as having no extension and gives the general
// binary type.
QString WhiteboardStorageService::fileTypeForExtension(const QString &fileName)
{
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (extension == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (extension == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    if (extension == QLatin1String("svg"))
        return QStringLiteral("image/svg+xml");
    return QStringLiteral("application/octet-stream");
}

// Creates the folder when it is missing, so even a mere question for a path can write to the disk.
QString WhiteboardStorageService::baseURL() const
{
    const QString base = m_dataFolder + QLatin1Char('/') + kBaseFolder;
    if (!QFileInfo::exists(base))
        QDir().mkpath(base);
    return base;
}

QString WhiteboardStorageService::indexPath() const
{
    return baseURL() + QLatin1Char('/') + kIndexFile;
}

FileLock WhiteboardStorageService::lockIndex() const
{
    return lockFile(indexPath() + kLockSuffix);
}

// Creates an empty index on first use. Whether an existing one reads is left to loadManifest; here
// it is not opened.
void WhiteboardStorageService::ensureStorage()
{
    const Turn serialized(*this);
    if (!serialized)
        return;
    const QString index = indexPath();
    const FileLock lock = lockFile(index + kLockSuffix);
    // The question and the write happen under one lock, so two processes starting together do not
    // both create the index. A link with a missing target counts as present and is left as it is.
    if (!QFileInfo::exists(index) && !QFileInfo(index).isSymLink())
        saveManifest(WhiteboardManifest());
}

// The error text is set only on failure and must not be null; a text the caller prepared
// beforehand survives a success.
bool WhiteboardStorageService::writeAtomically(
    const QString &path, const QByteArray &bytes, QString *error)
{
    const WholeFile::Result written = WholeFile::replaceThroughLinks(path, bytes);
    if (!written.ok())
        *error = written.error;
    return written.ok();
}

// The result is false by design, so that callers can report and return in one expression, as in
// "done || failWrite(...)".
bool WhiteboardStorageService::failWrite(const QString &what, const QString &error)
{
    Log::failure(logTag(), what + QStringLiteral(" 失败: ") + error);
    setLastWriteError(error);
    return false;
}

bool WhiteboardStorageService::lockedForWriting(const FileLock &lock, const QString &what)
{
    // Unlocked, another process's write of the same file could be lost: nothing is written.
    return lock.isHeld() || failWrite(what, noLockText());
}

// The index

WhiteboardManifest WhiteboardStorageService::readIndexFile() const
{
    // This is the way out when no Turn was obtained: it takes no lock, changes no member and
    // starts no recovery. A missing or undecodable index reads as an empty one, so the result must
    // not be written back.
    QFile file(indexPath());
    if (!file.open(QIODevice::ReadOnly))
        return WhiteboardManifest();
    const QByteArray bytes = file.readAll();
    return WhiteboardJson::decodeManifest(std::string_view(bytes.constData(), bytes.size()))
        .value_or(WhiteboardManifest());
}

// Besides reading, this call settles whether the index may be written and refreshes the remembered
// folders. Callers therefore look at m_indexWritesRefused only after it. An index that does not
// read is handed to recoverIndex, so the result may be a rebuilt one.
WhiteboardManifest WhiteboardStorageService::loadManifest()
{
    const Turn serialized(*this);
    if (!serialized)
        return readIndexFile();
    const QString path = indexPath();
    const FileLock lock = lockFile(path + kLockSuffix);
    const QFileInfo info(path);
    // An absent index is an ordinary empty one, with nothing to protect, so writing is allowed
    // again. A link whose target is missing does not count as absent: opening it fails below and
    // leads to recovery.
    if (!info.exists() && !info.isSymLink()) {
        m_indexWritesRefused = false;
        return WhiteboardManifest();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return recoverIndex(QStringLiteral("无法读取: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    QString error;
    std::optional<WhiteboardManifest> manifest
        = WhiteboardJson::decodeManifest(std::string_view(bytes.constData(), bytes.size()), &error);
    if (!manifest) {
        Log::warning(logTag(), QStringLiteral("解析 projects.json 失败: ") + error);
        return recoverIndex(error);
    }
    // A good reading ends an earlier refusal, for instance after the file was repaired from
    // outside.
    m_indexWritesRefused = false;
    rememberFolders(*manifest);
    return *manifest;
}

// Modification time and size together tell whether the file is still the one last read. Without a
// file the default stamp is returned, which rememberFolders recognises by its negative size.
WhiteboardStorageService::IndexStamp WhiteboardStorageService::indexStamp() const
{
    const QFileInfo info(indexPath());
    if (!info.isFile())
        return {};
    return { info.lastModified().toMSecsSinceEpoch(), info.size() };
}

// Both callers still hold the index's lock if they obtained it, so the stamp taken here belongs to
// the content just read or written. Without an index file there is nothing to compare against
// later, and the memory is marked invalid.
void WhiteboardStorageService::rememberFolders(const WhiteboardManifest &manifest)
{
    const IndexStamp stamp = indexStamp();
    // rememberedFolder reads these members without a Turn, so the Turn held here does not protect
    // them; this mutex does.
    const std::lock_guard changing(m_foldersMutex);
    if (stamp.size < 0) {
        m_foldersStamp.reset();
        return;
    }
    m_folderNames.clear();
    for (const WhiteboardProjectMeta &entry : manifest.projects) {
        if (!m_folderNames.contains(entry.id)) // the first entry of an id counts, as in project()
            m_folderNames.insert(entry.id, entry.folderName);
    }
    m_foldersStamp = stamp;
}

// Writes the whole index, replacing what is stored. To keep other processes' entries, a caller
// must hold the index's lock from its own loadManifest until this call. The new date goes into a
// copy, so the caller's manifest keeps its old one.
bool WhiteboardStorageService::saveManifest(const WhiteboardManifest &manifest)
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("写入 projects.json"), noLockText());
    // Set when an unreadable index could not be moved aside; writing would destroy it.
    if (m_indexWritesRefused) {
        return failWrite(QStringLiteral("写入 projects.json"),
            QStringLiteral("无法读取的索引未能备份，不覆盖它"));
    }
    WhiteboardManifest copy = manifest;
    copy.updatedAt = Date::now();
    QString error;
    const std::optional<std::string> json = WhiteboardJson::encode(copy, &error);
    const FileLock lock = lockFile(indexPath() + kLockSuffix);
    if (!lockedForWriting(lock, QStringLiteral("写入 projects.json")) || !json
        || !writeAtomically(indexPath(), bytesOf(*json), &error)) {
        // When the lock was missing, lockedForWriting has already reported it. Reporting again
        // would replace that reason with an error text that has nothing to do with it.
        if (lock.isHeld())
            failWrite(QStringLiteral("写入 projects.json"), error);
        // After a failure the remembered folders are not relied on; the next projectFolder reads
        // the index again.
        const std::lock_guard changing(m_foldersMutex);
        m_foldersStamp.reset();
        return false;
    }
    rememberFolders(copy);
    return true;
}

// Moves the unreadable index aside under a new name and puts one rebuilt from the board folders in
// its place. If it cannot be moved, the rebuilt list is still returned for display, but index
// writes are refused until a later reading succeeds.
WhiteboardManifest WhiteboardStorageService::recoverIndex(const QString &reason)
{
    const QString base = baseURL();
    const QString stem = kIndexFile + QStringLiteral(".bad-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second recovery within the same second finds the name taken and tries the stem with "_1",
    // then "_2". Links are asked about as well, since a dangling one does not count as existing.
    QString backup = stem;
    for (int n = 1; QFileInfo::exists(base + QLatin1Char('/') + backup)
         || QFileInfo(base + QLatin1Char('/') + backup).isSymLink();
         ++n)
        backup = stem + QLatin1Char('_') + QString::number(n);

    // Rebuilding reads only the board files, not the index, so it can be done before the rename
    // and serves both outcomes below.
    WhiteboardManifest rebuilt = rebuiltIndex();
    const FileLock lock = lockIndex();
    if (!lock.isHeld() || !QFile::rename(indexPath(), base + QLatin1Char('/') + backup)) {
        // Writing now would replace the only copy of the user's index.
        m_indexWritesRefused = true;
        Log::failure(logTag(),
            QStringLiteral("projects.json 无法读取 (%1)，也无法备份为 %2: 索引不会被写入")
                .arg(reason, backup));
        return rebuilt;
    }
    // The refusal must be lifted before saveManifest below, which would otherwise turn the rebuilt
    // index away.
    m_indexWritesRefused = false;
    Log::warning(logTag(),
        QStringLiteral("projects.json 无法读取 (%1)，已备份为 %2 并按工程目录重建")
            .arg(reason, backup));
    m_recoveredBackup = backup;
    rebuilt.updatedAt = Date::now();
    saveManifest(rebuilt);
    return rebuilt;
}

// The id, name, counts and dates come from each board file, but the folder name comes from the
// disk, as the two may differ. Folders without a readable board file are passed over silently, and
// cover image names, which the board file does not hold, are left empty.
WhiteboardManifest WhiteboardStorageService::rebuiltIndex() const
{
    WhiteboardManifest manifest;
    const QFileInfoList folders
        = QDir(baseURL()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &folder : folders) {
        if (folder.isSymLink() || !isSafeComponent(folder.fileName()))
            continue;
        const std::optional<WhiteboardDocument> document = readDocumentFile(
            folder.filePath() + QLatin1Char('/') + kBoardFile, false, QString(), nullptr);
        if (!document)
            continue;
        WhiteboardProjectMeta entry;
        entry.id = document->id;
        entry.name = document->name;
        entry.description = document->description;
        entry.folderName = folder.fileName();
        entry.cardCount = document->cards.size();
        entry.connectorCount = document->connectors.size();
        entry.sectionCount = document->sections.size();
        entry.resourceCount = document->resources.size();
        entry.createdAt = document->createdAt;
        entry.updatedAt = document->updatedAt;
        manifest.projects.append(entry);
    }
    // An id found in two folders keeps the folder named like it, else the newer board.
    QList<WhiteboardProjectMeta> unique;
    // Say "proj_a" and "old" both hold id proj_a. If "old" comes first, "proj_a" replaces it
    // because its folder matches the id; if "proj_a" comes first, "old" cannot replace it, however
    // new. Dates decide only while the kept folder does not match.
    for (const WhiteboardProjectMeta &entry : std::as_const(manifest.projects)) {
        auto same = std::find_if(unique.begin(), unique.end(),
            [&](const WhiteboardProjectMeta &kept) { return kept.id == entry.id; });
        if (same == unique.end())
            unique.append(entry);
        else if (same->folderName != same->id
            && (entry.folderName == entry.id || entry.updatedAt > same->updatedAt))
            *same = entry;
    }
    // Most recently changed boards come first; boards with equal dates keep the order in which
    // their folders were listed.
    std::stable_sort(unique.begin(), unique.end(),
        [](const WhiteboardProjectMeta &a, const WhiteboardProjectMeta &b) {
            return a.updatedAt > b.updatedAt;
        });
    manifest.projects = unique;
    return manifest;
}

// Hands out the backup's name once: the exchange empties the member, so a user is told of one
// recovery a single time.
std::optional<QString> WhiteboardStorageService::takeRecoveredIndexBackup()
{
    const Turn serialized(*this);
    if (!serialized)
        return std::nullopt;
    return std::exchange(m_recoveredBackup, std::nullopt);
}

// Folders

std::optional<QString> WhiteboardStorageService::folderPath(
    const QString &folderName, const QString &what) const
{
    // Folder names come from the index file or from a caller's id, so they are checked before
    // being joined to the base path. The second parameter only names the board in the log.
    if (!isSafeComponent(folderName)) {
        Log::warning(logTag(),
            QStringLiteral("工程 %1 的目录名「%2」不是 base 中的一个目录名，已忽略")
                .arg(what, folderName));
        return std::nullopt;
    }
    const QString path = baseURL() + QLatin1Char('/') + folderName;
    // Boards are written to and deleted through this path; following a link would carry that to a
    // folder outside the base.
    if (QFileInfo(path).isSymLink()) {
        Log::warning(logTag(),
            QStringLiteral("工程 %1 的目录「%2」是符号链接，已忽略").arg(what, folderName));
        return std::nullopt;
    }
    return path;
}

std::optional<QString> WhiteboardStorageService::projectFolder(const QString &id)
{
    const Turn serialized(*this);
    if (!serialized)
        return std::nullopt;
    // The index is read again only when its file changed since it was last read or written.
    if (!m_foldersStamp || *m_foldersStamp != indexStamp()) {
        const WhiteboardManifest manifest = loadManifest();
        // The stamp is still empty when there is no index file or a rebuilt one could not be
        // written. The remembered names are then out of date, so the manifest just obtained
        // answers instead.
        if (!m_foldersStamp) {
            const WhiteboardProjectMeta *entry = manifest.project(id);
            return folderPath(entry ? entry->folderName : id, id);
        }
    }
    // A board without an entry is looked for in a folder named like its id, the way createProject
    // names folders.
    return folderPath(m_folderNames.value(id, id), id);
}

// Takes the folder's name, not the board's id, since the two can differ after a rebuild. The
// assets folder is created if it is missing, but a link in its place is refused.
std::optional<QString> WhiteboardStorageService::assetsURL(const QString &folderName) const
{
    const std::optional<QString> folder = folderPath(folderName, folderName);
    if (!folder)
        return std::nullopt;
    const QString assets = *folder + QLatin1Char('/') + kAssetsFolder;
    if (QFileInfo(assets).isSymLink())
        return std::nullopt;
    if (!QFileInfo::exists(assets))
        QDir().mkpath(assets);
    return assets;
}

// Boards

std::optional<WhiteboardDocument> WhiteboardStorageService::readDocumentFile(
    const QString &path, bool logFailure, const QString &id, LoadFailure *failure) const
{
    // Callers that do not care about the reason pass null, so the reason is stored only where
    // there is a place for it.
    auto failWith = [&](LoadFailure why) -> std::optional<WhiteboardDocument> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const FileLock lock = lockFile(path + kLockSuffix);
    if (!QFileInfo::exists(path))
        return failWith(LoadFailure::missing);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(LoadFailure::unreadable);
    const QByteArray bytes = file.readAll();
    QString error;
    std::optional<WhiteboardDocument> document
        = WhiteboardJson::decodeDocument(std::string_view(bytes.constData(), bytes.size()), &error);
    if (!document) {
        if (logFailure) {
            Log::warning(logTag(),
                QStringLiteral("解析工程 ") + id + QStringLiteral(" project.json 失败: ") + error);
        }
        return failWith(LoadFailure::unreadable);
    }
    if (failure)
        *failure = LoadFailure::none;
    return document;
}

// Tells by the failure value why there is no board: busy, noFolder, missing or unreadable. With
// foreignId a board is returned all the same, so a caller that means to write must look at the
// failure value and not just at the result.
std::optional<WhiteboardDocument> WhiteboardStorageService::loadProject(
    const QString &id, LoadFailure *failure)
{
    const Turn serialized(*this);
    if (!serialized) {
        if (failure)
            *failure = LoadFailure::busy;
        return std::nullopt;
    }
    const WhiteboardManifest manifest = loadManifest();
    const WhiteboardProjectMeta *entry = manifest.project(id);
    const std::optional<QString> folder = folderPath(entry ? entry->folderName : id, id);
    if (!folder) {
        if (failure)
            *failure = LoadFailure::noFolder;
        return std::nullopt;
    }
    // A decoding error is logged only for a board the index lists; for an id without an entry the
    // failure value alone reports it.
    std::optional<WhiteboardDocument> document
        = readDocumentFile(*folder + QLatin1Char('/') + kBoardFile, entry != nullptr, id, failure);
    if (document && document->id != id) {
        Log::warning(logTag(),
            QStringLiteral("工程 %1 的 project.json 标识为「%2」，与所在文件夹不符，按只读打开")
                .arg(id, document->id));
        // The board is shown under the id it was asked for, but saveProject refuses that id from
        // now on, as saving would replace a file that names another board. A later load with a
        // matching id, or repairProject, lifts this.
        m_foreignFiles.insert(id);
        document->id = id;
        if (failure)
            *failure = LoadFailure::foreignId;
    } else if (document) {
        m_foreignFiles.remove(id);
    }
    return document;
}

// Overwrites the stored board without comparing it with what was loaded. The overload that also
// takes the loaded board is the one that merges changes made elsewhere.
bool WhiteboardStorageService::saveProject(const WhiteboardDocument &document)
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("保存工程 ") + document.id, noLockText());
    if (m_foreignFiles.contains(document.id)) {
        return failWrite(QStringLiteral("保存工程 ") + document.id,
            QStringLiteral("文件的标识与所在文件夹不符，已保留原文件"));
    }
    return writeProject(document).has_value();
}

QString WhiteboardStorageService::conflictCopyName(const QString &name)
{
    return name + QStringLiteral("（冲突副本）");
}

// Here document is the edited board and loaded the board as it was when editing began; the
// difference between the two is what the user changed. The failure text is read while the Turn, if
// obtained, is still held, before another operation can replace it.
std::optional<WhiteboardStorageService::SavedBoard> WhiteboardStorageService::saveProject(
    const WhiteboardDocument &document, const WhiteboardDocument &loaded, QString *whyFailed)
{
    const Turn serialized(*this);
    if (!serialized)
        failWrite(QStringLiteral("保存工程 ") + document.id, noLockText());
    std::optional<SavedBoard> saved
        = serialized ? mergeAndSave(document, loaded) : std::optional<SavedBoard>();
    if (!saved && whyFailed)
        *whyFailed = lastWriteError();
    return saved;
}

std::optional<WhiteboardStorageService::SavedBoard> WhiteboardStorageService::mergeAndSave(
    const WhiteboardDocument &document, const WhiteboardDocument &loaded)
{
    const QString what = QStringLiteral("保存工程 ") + document.id;
    // This is checked before any lock is waited for, since such a board is refused in any case.
    if (m_foreignFiles.contains(document.id)) {
        failWrite(what, QStringLiteral("文件的标识与所在文件夹不符，已保留原文件"));
        return std::nullopt;
    }
    // The index's lock first, as every holder of both takes them, then the board's: no other
    // writer stores the board between its read here and the write.
    const FileLock indexLock = lockIndex();
    if (!lockedForWriting(indexLock, what))
        return std::nullopt;
    const std::optional<QString> folder = projectFolder(document.id);
    // A board folder that was deleted meanwhile is not created again by a save; the save fails
    // instead.
    if (!folder || !QFileInfo(*folder).isDir()) {
        failWrite(what, folder ? WholeFile::describe(ENOENT) : QStringLiteral("工程目录不可用"));
        return std::nullopt;
    }
    const QString file = *folder + QLatin1Char('/') + kBoardFile;
    const FileLock boardLock = lockFile(file + kLockSuffix);
    if (!lockedForWriting(boardLock, what))
        return std::nullopt;
    // From here on nothing waits for another program: the save reads, merges and writes.
    ++m_savesWriting;
    const auto writingDone = qScopeGuard([this] { --m_savesWriting; });
    LoadFailure failure = LoadFailure::none;
    const std::optional<WhiteboardDocument> stored
        = readDocumentFile(file, true, document.id, &failure);
    // Only an unreadable file stops the save. A missing one leaves stored empty, and the board is
    // then written as it stands.
    if (failure == LoadFailure::unreadable) {
        failWrite(what, QStringLiteral("白板文件已无法读取，已保留原文件"));
        return std::nullopt;
    }
    // The file may have been exchanged since the board was loaded, so its id is compared again
    // right before writing.
    if (stored && stored->id != document.id) {
        m_foreignFiles.insert(document.id);
        failWrite(what, QStringLiteral("文件的标识与所在文件夹不符，已保留原文件"));
        return std::nullopt;
    }
    SavedBoard saved;
    WhiteboardDocument toWrite = document;
    // If the stored board still equals the loaded one, nobody else has written and the edited
    // board goes out unchanged. Otherwise the stored board's changes are merged in, and tookOthers
    // tells the caller that the result holds more than its own edits.
    if (stored && !(*stored == loaded)) {
        ThreeWayMerge::Outcome outcome;
        toWrite = WhiteboardMerge::merge(loaded, document, *stored, outcome);
        saved.tookOthers = outcome.tookTheirs;
        // On a conflict the stored version is first kept as a board of its own. If that copy
        // fails, the save stops before the write below would replace the only instance of the
        // other side's changes.
        if (outcome.conflicted) {
            saved.conflictCopy
                = duplicateFrom(*stored, document.id, conflictCopyName(stored->name));
            if (!saved.conflictCopy)
                return std::nullopt;
        }
    }
    // writeProject asks again for both locks held here, so this relies on FileLock admitting a
    // holder a second time.
    std::optional<WhiteboardDocument> written = writeProject(toWrite);
    if (!written)
        return std::nullopt;
    // The caller gets the board as it reads back from the file and can pass it as loaded in its
    // next save.
    saved.stored = std::move(*written);
    return saved;
}

// Writes in spite of a foreign id, replacing the file that saveProject would keep. The mark is
// lifted only after the write succeeded, so a failed repair leaves the board protected.
bool WhiteboardStorageService::repairProject(const WhiteboardDocument &document)
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("保存工程 ") + document.id, noLockText());
    if (!writeProject(document))
        return false;
    m_foreignFiles.remove(document.id);
    return true;
}

std::optional<WhiteboardDocument> WhiteboardStorageService::writeProject(
    const WhiteboardDocument &document)
{
    const std::optional<QString> folder = projectFolder(document.id);
    // This text is reported if there is no folder; the later steps replace it with their own
    // error.
    QString error = QStringLiteral("工程目录不可用");
    WhiteboardDocument copy = document;
    copy.updatedAt = Date::now();
    std::optional<std::string> json;
    if (folder)
        json = WhiteboardJson::encode(copy, &error);
    const QString what = QStringLiteral("保存工程 ") + document.id;
    if (json && !QFileInfo(*folder).isDir()) {
        error = WholeFile::describe(ENOENT);
        json.reset();
    }
    // The board's lock ends with this block, before the index's lock is requested below. Keeping
    // it would take the two in the reverse of mergeAndSave's order, and two processes could then
    // block each other.
    if (json) {
        const QString file = *folder + QLatin1Char('/') + kBoardFile;
        const FileLock lock = lockFile(file + kLockSuffix);
        if (!lockedForWriting(lock, what))
            return std::nullopt;
        if (!writeAtomically(file, bytesOf(*json), &error))
            json.reset();
    }
    // Encoding, a missing folder and a failed write meet here, each having left its reason in
    // error. A missing lock returned earlier, because it was already reported.
    if (!json) {
        failWrite(what, error);
        return std::nullopt;
    }
    // Dates are stored in whole seconds: the board as it reads back, for the next merge.
    std::optional<WhiteboardDocument> stored = WhiteboardJson::decodeDocument(*json);
    if (!stored)
        stored = copy;
    // The entry is changed in the index as it is now, which another process may have written.
    const FileLock lock = lockFile(indexPath() + kLockSuffix);
    if (!lockedForWriting(lock, what))
        return std::nullopt;
    WhiteboardManifest manifest = loadManifest();
    // Only the first entry with the id is updated, the same one project() finds. A board without
    // an entry is still saved; no entry is made for it here.
    for (WhiteboardProjectMeta &entry : manifest.projects) {
        if (entry.id != document.id)
            continue;
        entry.name = document.name;
        entry.description = document.description;
        entry.cardCount = document.cards.size();
        entry.connectorCount = document.connectors.size();
        entry.sectionCount = document.sections.size();
        entry.resourceCount = document.resources.size();
        entry.updatedAt = copy.updatedAt;
        // A failed index write fails the save, which is then tried again; an index that does
        // not read is never written, and the board file alone is saved.
        if (!saveManifest(manifest) && !m_indexWritesRefused)
            return std::nullopt;
        break;
    }
    return stored;
}

// Makes the folder and board file first and the index entry last, so an entry is listed only once
// its board can be opened. A name of blanks only becomes the default name.
std::optional<WhiteboardProjectMeta> WhiteboardStorageService::createProject(
    const QString &name, const QString &description)
{
    const Turn serialized(*this);
    if (!serialized) {
        failWrite(QStringLiteral("创建工程"), noLockText());
        return std::nullopt;
    }
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        trimmed = QStringLiteral("未命名白板");
    WhiteboardManifest manifest = loadManifest();
    // Stopping here, before anything is created, avoids a board folder that could not be listed.
    if (m_indexWritesRefused) {
        Log::failure(logTag(), QStringLiteral("创建工程失败: 索引无法写入"));
        return std::nullopt;
    }
    const QString base = baseURL();
    // Ids are drawn again while one is taken by a folder or an entry.
    QString id;
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        id = newWhiteboardId(QStringLiteral("proj_"));
        const QFileInfo folder(base + QLatin1Char('/') + id);
        // A dangling link does not count as existing, yet it would take the name, so links are
        // tested separately.
        if (!folder.exists() && !folder.isSymLink() && !manifest.project(id))
            break;
    }
    const QString folder = base + QLatin1Char('/') + id;
    const Date now = Date::now();

    WhiteboardCard starter;
    starter.id = newWhiteboardId(QStringLiteral("card_"));
    starter.title = QStringLiteral("核心思考起点");
    starter.content
        = QStringLiteral("点击或双击即可修改卡片内容。\n悬浮卡片四周锚点可直接拉出连线。");
    starter.x = 200;
    starter.y = 180;
    starter.width = 280;
    starter.height = 180;
    starter.colorHex = QStringLiteral("#FFFFFF");
    starter.zIndex = 1;
    starter.createdAt = now;
    starter.updatedAt = now;

    WhiteboardDocument document;
    document.id = id;
    document.name = trimmed;
    document.description = description;
    document.cards = { starter };
    document.createdAt = now;
    document.updatedAt = now;

    // Prepared for a failing mkpath, which supplies no text of its own; encoding and writing put
    // their own errors in its place.
    QString error = QStringLiteral("无法创建目录 ") + folder;
    std::optional<std::string> json;
    if (QDir().mkpath(folder + QLatin1Char('/') + kAssetsFolder))
        json = WhiteboardJson::encode(document, &error);
    if (!json || !writeAtomically(folder + QLatin1Char('/') + kBoardFile, bytesOf(*json), &error)) {
        failWrite(QStringLiteral("创建工程"), error);
        return std::nullopt;
    }

    WhiteboardProjectMeta entry;
    entry.id = id;
    entry.name = trimmed;
    entry.description = description;
    entry.folderName = id;
    // The one card is the starter built above; the other counts stay zero.
    entry.cardCount = 1;
    entry.createdAt = now;
    entry.updatedAt = now;
    // Re-read under the lock: a board another process made meanwhile stays in the index.
    const FileLock lock = lockIndex();
    manifest = loadManifest();
    manifest.projects.prepend(entry);
    if (!saveManifest(manifest))
        return std::nullopt; // the board folder stays; a rebuilt index finds it
    return entry;
}

// Deletes the folder with all its contents. An entry whose folder name is refused, such as ".." or
// a link, deletes nothing; the callers go on to drop the entry regardless of the result.
bool WhiteboardStorageService::removeBoardFolder(const WhiteboardProjectMeta &entry)
{
    const std::optional<QString> folder = folderPath(entry.folderName, entry.id);
    if (!folder) {
        Log::warning(logTag(), QStringLiteral("只移除工程 %1 的索引条目").arg(entry.id));
        return false;
    }
    QDir(*folder).removeRecursively();
    return true;
}

bool WhiteboardStorageService::deleteProject(const QString &id)
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("删除工程 ") + id, noLockText());
    // The lock is held from reading the index to writing it, so an entry added by another process
    // in between cannot be lost.
    const FileLock lock = lockFile(indexPath() + kLockSuffix);
    if (!lockedForWriting(lock, QStringLiteral("删除工程 ") + id))
        return false;
    WhiteboardManifest manifest = loadManifest();
    // Checked before the folder is removed: with a refused index the entry could not be taken out
    // afterwards.
    if (m_indexWritesRefused)
        return false;
    const auto found = std::find_if(manifest.projects.begin(), manifest.projects.end(),
        [&](const WhiteboardProjectMeta &entry) { return entry.id == id; });
    if (found == manifest.projects.end())
        return false;
    removeBoardFolder(*found);
    manifest.projects.erase(found);
    return saveManifest(manifest);
}

// The new name is first set in the manifest in memory, then stored in the board file, and only
// then is the manifest written. A failure at the board file returns before that last write.
bool WhiteboardStorageService::renameProject(const QString &id, const QString &name)
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("重命名工程 ") + id, noLockText());
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const FileLock lock = lockFile(indexPath() + kLockSuffix);
    if (!lockedForWriting(lock, QStringLiteral("重命名工程 ") + id))
        return false;
    WhiteboardManifest manifest = loadManifest();
    if (m_indexWritesRefused)
        return false;
    const Date now = Date::now();
    bool found = false;
    for (WhiteboardProjectMeta &entry : manifest.projects) {
        if (entry.id == id) {
            entry.name = trimmed;
            entry.updatedAt = now;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    // The board file carries the name too: a board whose file does not read, or names another
    // board, keeps its name and its entry. Its file is read and written under its lock.
    std::optional<FileLock> boardLock;
    // Taken after the index's lock, in the same order as in mergeAndSave, and kept until the end
    // so that no other process changes the board between the load and the save.
    if (const std::optional<QString> folder = projectFolder(id))
        boardLock.emplace(*folder + QLatin1Char('/') + kBoardFile + kLockSuffix, lockDeadline());
    LoadFailure failure = LoadFailure::none;
    std::optional<WhiteboardDocument> document = loadProject(id, &failure);
    // A board with a foreign id does come back from loadProject, so the failure value is tested as
    // well as the result.
    if (!document || failure != LoadFailure::none)
        return false;
    document->name = trimmed;
    document->updatedAt = now;
    if (!saveProject(*document))
        return false;
    return saveManifest(manifest);
}

std::optional<WhiteboardProjectMeta> WhiteboardStorageService::duplicateProject(const QString &id)
{
    const Turn serialized(*this);
    if (!serialized) {
        failWrite(QStringLiteral("复制工程 ") + id, noLockText());
        return std::nullopt;
    }
    // The failure value is not asked for, so a board that opened read-only because of a foreign id
    // can be duplicated too; the copy is stored under a new id.
    const std::optional<WhiteboardDocument> source = loadProject(id);
    if (!source)
        return std::nullopt;
    return duplicateFrom(*source, id, source->name + QStringLiteral(" 的副本"));
}

// Lets createProject allot the id, folder and entry, then replaces its starter content with the
// source's. The source is passed in as a value because mergeAndSave copies a board it has just
// read, not one loaded by id.
std::optional<WhiteboardProjectMeta> WhiteboardStorageService::duplicateFrom(
    const WhiteboardDocument &source, const QString &sourceId, const QString &name)
{
    const std::optional<WhiteboardProjectMeta> entry = createProject(name, source.description);
    if (!entry)
        return std::nullopt;
    WhiteboardDocument copy = source;
    copy.id = entry->id;
    copy.name = name;
    copy.updatedAt = Date::now();
    if (!saveProject(copy)) {
        // Not a board with the starter card under the copy's name.
        const QString error = lastWriteError();
        // Deleting may record an error of its own, so the reason the copy failed is kept aside and
        // put back for the caller.
        deleteProject(entry->id);
        setLastWriteError(error);
        return std::nullopt;
    }

    // The stored files come along, so that the copy's cards show their images.
    const std::optional<QString> sourceFolder = projectFolder(sourceId);
    const std::optional<QString> targetAssets = assetsURL(entry->folderName);
    if (sourceFolder && targetAssets) {
        const QString sourceAssets = *sourceFolder + QLatin1Char('/') + kAssetsFolder;
        if (!QFileInfo(sourceAssets).isSymLink()) {
            // Links are left out, so no content from outside the source's assets folder gets into
            // the copy. A file that fails to copy is logged, and the duplicate is kept without it.
            const QFileInfoList files
                = QDir(sourceAssets).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
            for (const QFileInfo &file : files) {
                const WholeFile::Result copied
                    = WholeFile::replace(*targetAssets + QLatin1Char('/') + file.fileName(),
                        WholeFile::copyOf(file.filePath()));
                if (!copied.ok())
                    Log::warning(logTag(),
                        QStringLiteral("复制资源文件失败: ") + file.fileName()
                            + QStringLiteral(": ") + copied.error);
            }
        }
    }
    return entry;
}

// Stored files

std::optional<WhiteboardResource> WhiteboardStorageService::writeResource(
    const QString &assetsFolder, const QByteArray &bytes, const QString &originalName,
    const QString &fileType)
{
    // "photo.JPG" gives the extension "jpg"; "photo" and ".photo" have none and are stored as
    // "png". The stored name is a new UUID with that extension, so two files with the same
    // original name do not replace each other.
    const QString name = originalName.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    const QString uuid = Uuid::upperCase();
    const QString fileName = uuid + QLatin1Char('.') + extension;
    QString error = QStringLiteral("文件名不可用: ") + fileName;
    // The extension comes from the caller's name and may still hold a character a file name must
    // not have: "a.b\c" gives "b\c", which is refused here.
    if (!isSafeComponent(fileName)
        || !writeAtomically(assetsFolder + QLatin1Char('/') + fileName, bytes, &error)) {
        Log::failure(logTag(), QStringLiteral("写入资源文件失败: ") + error);
        return std::nullopt;
    }
    return WhiteboardResource { uuid, fileName, originalName, fileType, bytes.size(), Date::now() };
}

// Stores the bytes only. The returned record is not added to the board, so the caller has to put
// it into the document's resources and save that.
std::optional<WhiteboardResource> WhiteboardStorageService::saveResource(const QString &projectId,
    const QByteArray &bytes, const QString &originalName, const QString &fileType)
{
    const Turn serialized(*this);
    const std::optional<QString> folder = serialized ? projectFolder(projectId) : std::nullopt;
    const std::optional<QString> assets
        = folder ? assetsURL(QFileInfo(*folder).fileName()) : std::nullopt;
    if (!assets) {
        Log::failure(logTag(), QStringLiteral("写入资源文件失败: 工程目录不可用"));
        return std::nullopt;
    }
    return writeResource(*assets, bytes, originalName, fileType);
}

std::optional<QString> WhiteboardStorageService::resourceURL(
    const QString &projectId, const QString &fileName)
{
    // The list has one place for each name asked for, so taking its first element is valid even
    // when the file was not found.
    return resourceURLs(projectId, { fileName }).constFirst();
}

// The two levels of optional mean different things: an empty outer one says the memory is out of
// date and the index must be read, an empty inner one that the board's folder name was refused.
std::optional<std::optional<QString>> WhiteboardStorageService::rememberedFolder(
    const QString &id) const
{
    const std::lock_guard reading(m_foldersMutex);
    if (!m_foldersStamp || *m_foldersStamp != indexStamp())
        return std::nullopt;
    return folderPath(m_folderNames.value(id, id), id);
}

QList<std::optional<QString>> WhiteboardStorageService::resourceURLs(
    const QString &projectId, const QStringList &fileNames)
{
    // The result has the length and order of the names passed in; a name that is refused or has no
    // file leaves its place empty rather than shifting the others.
    QList<std::optional<QString>> paths(fileNames.size());
    // The remembered folder needs no turn: a board may be being saved meanwhile, waiting for
    // another process's lock, while the window draws the board's pictures.
    std::optional<QString> folder;
    if (const std::optional<std::optional<QString>> remembered = rememberedFolder(projectId)) {
        folder = *remembered;
    } else {
        const Turn serialized(*this);
        // projectFolder takes a Turn itself and returns nothing if it gets none, so a busy store
        // leads to empty paths here.
        folder = projectFolder(projectId);
    }
    const std::optional<QString> assets
        = folder ? assetsURL(QFileInfo(*folder).fileName()) : std::nullopt;
    if (!assets)
        return paths;
    for (qsizetype i = 0; i < fileNames.size(); ++i) {
        if (!isSafeComponent(fileNames[i]))
            continue;
        const QString path = *assets + QLatin1Char('/') + fileNames[i];
        if (QFileInfo(path).isFile())
            paths[i] = path;
    }
    return paths;
}

bool WhiteboardStorageService::revealInFileManager(const QString &projectId)
{
    const Turn serialized(*this);
    // Without a Turn or a usable folder nothing is opened and the result is false.
    const std::optional<QString> folder = serialized ? projectFolder(projectId) : std::nullopt;
    return folder && FileManager::openFolder(*folder);
}

bool WhiteboardStorageService::revealBase()
{
    return FileManager::openFolder(baseURL());
}

// Removes the boards the index lists and then writes an empty index. Folders without an entry are
// not touched.
bool WhiteboardStorageService::resetAll()
{
    const Turn serialized(*this);
    if (!serialized)
        return failWrite(QStringLiteral("重置白板"), noLockText());
    const FileLock lock = lockFile(indexPath() + kLockSuffix);
    if (!lockedForWriting(lock, QStringLiteral("重置白板")))
        return false;
    const WhiteboardManifest manifest = loadManifest();
    // Leaves the folders in place while the index cannot be written, since the boards could not be
    // taken off the list afterwards.
    if (m_indexWritesRefused)
        return false;
    for (const WhiteboardProjectMeta &entry : manifest.projects)
        removeBoardFolder(entry);
    return saveManifest(WhiteboardManifest());
}
