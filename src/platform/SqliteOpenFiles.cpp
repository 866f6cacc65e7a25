/*
 * Puts a layer in front of SQLite's default file system that records which files SQLite holds open
 * in this process, known by device and inode. Opening a file builds a small record ahead of the
 * system's own file in the same memory, and later calls on the file go through that record to the
 * system's methods. Opens, closes, and the mapping and unmapping of shared memory also update one
 * registry shared by all threads, which isOpen() searches and closings() sums up. The layer
 * installs itself while static objects are initialized, so it needs no call from the program.
 */
#include "platform/SqliteOpenFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace SqliteOpenFiles {
namespace {

// Two paths to one file, such as a link and its target, give equal ids. The pair can't pass to
// another file while SQLite holds this one open, since an inode in use isn't given out again.
struct FileId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId &) const = default;
};

// The open files, once for each file of SQLite's that has them open (a database opened by two
// connections is here twice).
struct Registry
{
    // Guards open alone; closings is atomic and is read without it.
    std::mutex mutex;
    std::vector<FileId> open;
    // Only grows, so two equal readings mean that no close was noted between them.
    std::atomic<std::uint64_t> closings { 0 };
};

// Built at the first call, which C++ makes safe between threads and during static initialization.
Registry &registry()
{
    // Never destroyed: connections may close while the program exits.
    static Registry *const instance = new Registry;
    return *instance;
}

// Empty for a null path (SQLite names no path for some temporary files) and where stat fails; such
// a file never enters the registry. stat follows links, so the id is that of the file itself.
std::optional<FileId> idOfPath(const char *path)
{
    struct stat status
    {
    };
    if (!path || ::stat(path, &status) != 0)
        return std::nullopt;
    return FileId { status.st_dev, status.st_ino };
}

void noteOpen(const FileId &id)
{
    Registry &files = registry();
    const std::lock_guard lock(files.mutex);
    // Added even when the id is there already: each open needs an entry of its own for its close
    // to take away.
    files.open.push_back(id);
}

void noteClosed(const FileId &id)
{
    Registry &files = registry();
    {
        const std::lock_guard lock(files.mutex);
        // Takes away one entry, not every equal one: with a file open twice, the list goes from
        // two entries to one and isOpen() still finds it.
        const auto found = std::find(files.open.begin(), files.open.end(), id);
        if (found != files.open.end())
            files.open.erase(found);
    }
    // Counted after the entry is gone, so a thread that sees the new count doesn't find the old
    // entry in the list.
    files.closings.fetch_add(1);
}

// A file of SQLite's: the system file system's own file, followed by what this layer knows of
// it. The system's file lies right after this record, in the memory SQLite gives xOpen.
struct NotedFile
{
    // Has to stay the first member: SQLite knows the record only as a sqlite3_file pointer, and
    // the methods cast that pointer back to NotedFile.
    sqlite3_file base;
    // Points into the same block of memory, so it is closed but never freed here.
    sqlite3_file *system;
    std::optional<FileId> id;
    std::string sharedMemoryPath; // the database's "-shm", empty for every other file
    // Set while this file has an entry in the registry for its shared memory.
    std::optional<FileId> sharedMemoryId;
};

// The record's size rounded up to the strictest ordinary alignment, so the system's file can lie
// there. With an alignment of 16, a record of 104 bytes gives (104 + 15) / 16 * 16 = 112.
constexpr std::size_t kSystemFileOffset = (sizeof(NotedFile) + alignof(std::max_align_t) - 1)
    / alignof(std::max_align_t) * alignof(std::max_align_t);

// The system's methods must be given their own sqlite3_vfs, not the layer, because they may read
// their own data from it.
sqlite3_vfs *systemFileSystem(sqlite3_vfs *layer)
{
    return static_cast<sqlite3_vfs *>(layer->pAppData);
}

sqlite3_file *systemFile(sqlite3_file *file)
{
    return reinterpret_cast<NotedFile *>(file)->system;
}

// Empties the id as it notes the close, so an unmap followed by fileClose counts the shared memory
// once.
void letSharedMemoryGo(NotedFile &file)
{
    if (file.sharedMemoryId)
        noteClosed(*std::exchange(file.sharedMemoryId, std::nullopt));
}

// The methods of an open file: each hands the call to the system's file.

int fileClose(sqlite3_file *file)
{
    auto &noted = *reinterpret_cast<NotedFile *>(file);
    // The system closes first and the entries go after, so isOpen() doesn't deny a file whose
    // close is still under way. They go even when the close reports an error.
    const int result = noted.system->pMethods->xClose(noted.system);
    letSharedMemoryGo(noted);
    if (noted.id)
        noteClosed(*std::exchange(noted.id, std::nullopt));
    // SQLite releases the memory without knowing of the C++ members in it, so the path string
    // would leak without this call.
    noted.~NotedFile();
    return result;
}

int fileRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xRead(system, buffer, amount, offset);
}

int fileWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xWrite(system, buffer, amount, offset);
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xTruncate(system, size);
}

int fileSync(sqlite3_file *file, int flags)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xSync(system, flags);
}

int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xFileSize(system, size);
}

int fileLock(sqlite3_file *file, int level)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xLock(system, level);
}

int fileUnlock(sqlite3_file *file, int level)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xUnlock(system, level);
}

int fileCheckReservedLock(sqlite3_file *file, int *reserved)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xCheckReservedLock(system, reserved);
}

int fileControl(sqlite3_file *file, int operation, void *argument)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xFileControl(system, operation, argument);
}

int fileSectorSize(sqlite3_file *file)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xSectorSize(system);
}

int fileDeviceCharacteristics(sqlite3_file *file)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xDeviceCharacteristics(system);
}

int fileShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **memory)
{
    auto &noted = *reinterpret_cast<NotedFile *>(file);
    const int result
        = noted.system->pMethods->xShmMap(noted.system, page, pageSize, extend, memory);
    // The system opens the shared-memory file at the first mapping and keeps it until unmapped.
    if (result == SQLITE_OK && !noted.sharedMemoryId && !noted.sharedMemoryPath.empty()) {
        // Looked up after the mapping, since that call may be what creates the file. Later pages
        // find the id set and add no second entry.
        noted.sharedMemoryId = idOfPath(noted.sharedMemoryPath.c_str());
        if (noted.sharedMemoryId)
            noteOpen(*noted.sharedMemoryId);
    }
    return result;
}

int fileShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xShmLock(system, offset, count, flags);
}

void fileShmBarrier(sqlite3_file *file)
{
    sqlite3_file *system = systemFile(file);
    system->pMethods->xShmBarrier(system);
}

int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    auto &noted = *reinterpret_cast<NotedFile *>(file);
    const int result = noted.system->pMethods->xShmUnmap(noted.system, deleteFlag);
    letSharedMemoryGo(noted);
    return result;
}

int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pages)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xFetch(system, offset, amount, pages);
}

int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pages)
{
    sqlite3_file *system = systemFile(file);
    return system->pMethods->xUnfetch(system, offset, pages);
}

// One table for each version of the methods: a file offers what the system's file offers (a
// file without shared memory makes SQLite keep the write-ahead index in its own memory).
const sqlite3_io_methods &methodsOfVersion(int version)
{
    static const sqlite3_io_methods versions[] = {
        { 1, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
            fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr },
        { 2, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
            fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics,
            fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, nullptr, nullptr },
        { 3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock, fileUnlock,
            fileCheckReservedLock, fileControl, fileSectorSize, fileDeviceCharacteristics,
            fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch },
    };
    // Versions outside the table go to its nearest end: 2 picks index 1, and 4 is clamped to 3 and
    // picks index 2.
    return versions[std::clamp(version, 1, 3) - 1];
}

// The file system's methods: opening notes the file, the rest is the system's.

int layerOpen(sqlite3_vfs *layer, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    // Room for this part comes from szOsFile, which installLayer() makes large enough for both.
    auto *system = reinterpret_cast<sqlite3_file *>(
        reinterpret_cast<unsigned char *>(file) + kSystemFileOffset);
    // SQLite gives plain memory, so the record has to be constructed before its members are used.
    auto *noted = new (file) NotedFile {};
    noted->system = system;
    const int result
        = systemFileSystem(layer)->xOpen(systemFileSystem(layer), name, system, flags, outFlags);
    if (result != SQLITE_OK || !system->pMethods) {
        // A failed open can still leave methods set, and SQLite's rule is that such a file must be
        // closed.
        if (system->pMethods)
            system->pMethods->xClose(system);
        noted->~NotedFile();
        // Tells SQLite that there is nothing to close, so fileClose never runs on the destroyed
        // record.
        file->pMethods = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }
    noted->base.pMethods = &methodsOfVersion(system->pMethods->iVersion);
    // After the open, because a new file has no inode before it.
    noted->id = idOfPath(name);
    if (noted->id)
        noteOpen(*noted->id);
    // Only a main database has shared memory: "notes.db" gives "notes.db-shm", while journals and
    // temporary files keep the path empty.
    if (name && (flags & SQLITE_OPEN_MAIN_DB))
        noted->sharedMemoryPath = std::string(name) + "-shm";
    return SQLITE_OK;
}

int layerDelete(sqlite3_vfs *layer, const char *name, int syncFolder)
{
    return systemFileSystem(layer)->xDelete(systemFileSystem(layer), name, syncFolder);
}

int layerAccess(sqlite3_vfs *layer, const char *name, int flags, int *result)
{
    return systemFileSystem(layer)->xAccess(systemFileSystem(layer), name, flags, result);
}

int layerFullPathname(sqlite3_vfs *layer, const char *name, int size, char *out)
{
    return systemFileSystem(layer)->xFullPathname(systemFileSystem(layer), name, size, out);
}

void *layerDlOpen(sqlite3_vfs *layer, const char *name)
{
    return systemFileSystem(layer)->xDlOpen(systemFileSystem(layer), name);
}

void layerDlError(sqlite3_vfs *layer, int size, char *message)
{
    systemFileSystem(layer)->xDlError(systemFileSystem(layer), size, message);
}

void (*layerDlSym(sqlite3_vfs *layer, void *library, const char *symbol))(void)
{
    return systemFileSystem(layer)->xDlSym(systemFileSystem(layer), library, symbol);
}

void layerDlClose(sqlite3_vfs *layer, void *library)
{
    systemFileSystem(layer)->xDlClose(systemFileSystem(layer), library);
}

int layerRandomness(sqlite3_vfs *layer, int size, char *out)
{
    return systemFileSystem(layer)->xRandomness(systemFileSystem(layer), size, out);
}

int layerSleep(sqlite3_vfs *layer, int microseconds)
{
    return systemFileSystem(layer)->xSleep(systemFileSystem(layer), microseconds);
}

int layerCurrentTime(sqlite3_vfs *layer, double *days)
{
    return systemFileSystem(layer)->xCurrentTime(systemFileSystem(layer), days);
}

int layerGetLastError(sqlite3_vfs *layer, int size, char *message)
{
    return systemFileSystem(layer)->xGetLastError(systemFileSystem(layer), size, message);
}

int layerCurrentTimeInt64(sqlite3_vfs *layer, sqlite3_int64 *milliseconds)
{
    return systemFileSystem(layer)->xCurrentTimeInt64(systemFileSystem(layer), milliseconds);
}

// This and the two methods below exist from version 3 on, which installLayer() requires of the
// system before it forwards to them.
int layerSetSystemCall(sqlite3_vfs *layer, const char *name, sqlite3_syscall_ptr call)
{
    return systemFileSystem(layer)->xSetSystemCall(systemFileSystem(layer), name, call);
}

sqlite3_syscall_ptr layerGetSystemCall(sqlite3_vfs *layer, const char *name)
{
    return systemFileSystem(layer)->xGetSystemCall(systemFileSystem(layer), name);
}

const char *layerNextSystemCall(sqlite3_vfs *layer, const char *name)
{
    return systemFileSystem(layer)->xNextSystemCall(systemFileSystem(layer), name);
}

bool installLayer()
{
    // Asks for the default before the layer takes that place; afterwards the layer would find
    // itself and forward calls in a circle.
    sqlite3_vfs *system = sqlite3_vfs_find(nullptr);
    // Without a suitable system nothing is registered: SQLite works on as before, and the registry
    // stays empty.
    if (!system || system->iVersion < 3)
        return false;
    // Static because SQLite keeps the pointer and links the structure into its own list.
    static sqlite3_vfs layer {};
    layer.iVersion = 3;
    // With an offset of 112 and a system file of 120 bytes, SQLite sets aside 232 for each file.
    layer.szOsFile = int(kSystemFileOffset) + system->szOsFile;
    layer.mxPathname = system->mxPathname;
    layer.zName = "kelo-noted";
    layer.pAppData = system;
    layer.xOpen = layerOpen;
    layer.xDelete = layerDelete;
    layer.xAccess = layerAccess;
    layer.xFullPathname = layerFullPathname;
    layer.xDlOpen = layerDlOpen;
    layer.xDlError = layerDlError;
    layer.xDlSym = layerDlSym;
    layer.xDlClose = layerDlClose;
    layer.xRandomness = layerRandomness;
    layer.xSleep = layerSleep;
    layer.xCurrentTime = layerCurrentTime;
    layer.xGetLastError = layerGetLastError;
    layer.xCurrentTimeInt64 = layerCurrentTimeInt64;
    layer.xSetSystemCall = layerSetSystemCall;
    layer.xGetSystemCall = layerGetSystemCall;
    layer.xNextSystemCall = layerNextSystemCall;
    // The 1 makes the layer the default, so connections that name no file system use it.
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

// Before main(): every connection of the program, its tests and its tools opens through it.
[[maybe_unused]] const bool kLayerInstalled = installLayer();

} // namespace

// The answer holds for the moment of the call; another thread may open or close the file right
// after.
bool isOpen(dev_t device, ino_t inode)
{
    Registry &files = registry();
    const std::lock_guard lock(files.mutex);
    return std::find(files.open.begin(), files.open.end(), FileId { device, inode })
        != files.open.end();
}

// Shared memory counts too: a database file that had it mapped adds two by the time it is closed.
std::uint64_t closings()
{
    return registry().closings.load();
}

} // namespace SqliteOpenFiles
