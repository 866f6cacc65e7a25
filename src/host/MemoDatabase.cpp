/*
 * Writes memo rows through one SQLite connection and one prepared insert that are kept between
 * calls. insert goes through insertOnce, which lets openIfNeeded compare the file now at the path
 * with the device and inode noted at opening, and reconnect when they differ. A failed step that
 * is not a lock conflict closes the connection and gets one more attempt on a new one. The busy
 * handler is installed before the set-up statements, so these wait for locks too.
 */
#include "host/MemoDatabase.h"

#include "host/HostSupport.h"
#include "host/MemoWriter.h"
#include "schema/StoredSchema.h"

#include <sqlite3.h>

#include <chrono>

#include <sys/stat.h>

namespace {

const char kInsertMemo[]
    = "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, source_url, created_at, "
      "updated_at)\nVALUES (?, ?, ?, ?, ?, ?, ?, ?);";

// Column 1 of a table_info row is the column's name. When the query cannot be prepared the
// statement stays null, which finalize accepts, and the answer is false.
bool hasColumn(sqlite3 *db, const char *tableInfo, const std::string &column)
{
    sqlite3_stmt *statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, tableInfo, -1, &statement, nullptr) == SQLITE_OK) {
        while (!found && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            found = name && column == name;
        }
    }
    sqlite3_finalize(statement);
    return found;
}

// A file put in place of another under the same path has a different device and inode pair, which
// a check of the path alone would miss. The outputs are untouched on failure.
bool fileIdentity(const std::string &path, dev_t &device, ino_t &inode)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return false;
    device = info.st_dev;
    inode = info.st_ino;
    return true;
}

// The busy handler of waitForLocks; the host waits for one lock at a time.
int waitForLock(void *, int tries)
{
    using Clock = std::chrono::steady_clock;
    // Static, so that it lasts across the calls of one wait: SQLite passes tries as 0 on the first
    // call for a lock, which starts a new deadline.
    static Clock::time_point deadline;
    if (tries == 0)
        deadline = Clock::now() + std::chrono::milliseconds(MemoDatabase::kBusyTimeoutMs);
    // Returning 0 makes SQLite give up and report SQLITE_BUSY; any other value makes it try for
    // the lock again.
    if (Clock::now() >= deadline)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

} // namespace

void waitForLocks(sqlite3 *db)
{
    sqlite3_busy_handler(db, waitForLock, nullptr);
}

void initDatabase(sqlite3 *db)
{
    // The table comes before its index, which cannot be created without it. The foreign_keys
    // setting belongs to the connection and is not stored in the file, so each new connection
    // needs it again.
    for (const char *sql : { "PRAGMA journal_mode = WAL;", "PRAGMA foreign_keys = ON;",
             StoredSchema::kMemosTable, StoredSchema::kMemosIndex })
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    const StoredSchema::ColumnMigration &sourceUrl = StoredSchema::kMemosSourceUrl;
    // SQLite's ADD COLUMN has no "IF NOT EXISTS" form, so the column is looked up first.
    if (!hasColumn(db, sourceUrl.tableInfo, sourceUrl.column))
        sqlite3_exec(db, sourceUrl.addColumn, nullptr, nullptr, nullptr);
}

MemoDatabase &MemoDatabase::session()
{
    static MemoDatabase database;
    return database;
}

MemoDatabase::~MemoDatabase()
{
    close();
}

void MemoDatabase::close()
{
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    // Both calls accept null, so closing twice is harmless.
    sqlite3_finalize(m_insert);
    m_insert = nullptr;
    sqlite3_close(m_db);
    m_db = nullptr;
}

bool MemoDatabase::openIfNeeded(std::string &error)
{
    const std::string &path = hostContext().databasePath;
    // Runs before the file is looked up, since it may move an earlier database to this very path.
    ensureDirectories();
    dev_t device = 0;
    ino_t inode = 0;
    const bool exists = fileIdentity(path, device, inode);
    if (m_db && exists && device == m_device && inode == m_inode)
        return true;
    // First clip, or the file went away or was replaced since: its connection is of no use.
    close();
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        // A failed open usually still leaves a handle, which carries the message and has to be
        // closed; it is null only when memory ran out. The text is copied before close frees it.
        error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        close();
        return false;
    }
    waitForLocks(m_db);
    initDatabase(m_db);
    // Prepared after the set-up because compiling the insert needs the table and its source_url
    // column to exist.
    if (sqlite3_prepare_v3(m_db, kInsertMemo, -1, SQLITE_PREPARE_PERSISTENT, &m_insert, nullptr)
        != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        close();
        return false;
    }
    // Noted only now, as the file may not have existed before the open and the set-up.
    if (!fileIdentity(path, m_device, m_inode)) {
        error = "database file missing after open";
        close();
        return false;
    }
    return true;
}

std::optional<std::string> MemoDatabase::insertOnce(const MemoRowValues &row, bool &retry)
{
    retry = false;
    std::string error;
    if (!openIfNeeded(error))
        return "无法打开数据库: " + error;
    // The values outlive the statement's step; SQLite need not copy a clip of many megabytes.
    const auto bindText = [&](int index, const std::string &value) {
        sqlite3_bind_text64(
            m_insert, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    };
    bindText(1, row.id);
    bindText(2, row.content);
    bindText(3, row.imagesJson);
    bindText(4, row.tagsJson);
    sqlite3_bind_int(m_insert, 5, 0);
    if (row.sourceUrl.empty())
        sqlite3_bind_null(m_insert, 6);
    else
        bindText(6, row.sourceUrl);
    sqlite3_bind_double(m_insert, 7, row.createdAt);
    // A new row has the same time in created_at and updated_at.
    sqlite3_bind_double(m_insert, 8, row.createdAt);
    const int result = sqlite3_step(m_insert);
    std::optional<std::string> failure;
    if (result != SQLITE_DONE) {
        failure = sqlite3_errmsg(m_db);
        // A lock held past the timeout is the application's; anything else may be this
        // connection's own state (a table dropped and made again, a damaged handle): a fresh,
        // freshly set-up connection gets one more try.
        const int primary = result & 0xff;
        // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, reduces to 5, which is
        // SQLITE_BUSY, so extended lock errors are not retried either.
        retry = primary != SQLITE_BUSY && primary != SQLITE_LOCKED;
    }
    sqlite3_reset(m_insert);
    // The bindings point into the caller's row, so they are dropped before the row can go away.
    sqlite3_clear_bindings(m_insert);
    if (retry)
        close();
    return failure;
}

std::optional<std::string> MemoDatabase::insert(const MemoRowValues &row)
{
    bool retry = false;
    std::optional<std::string> failure = insertOnce(row, retry);
    // The second result is final. When the database could not be opened, retry is still false and
    // the failure is returned at once.
    if (failure && retry)
        failure = insertOnce(row, retry);
    return failure;
}
