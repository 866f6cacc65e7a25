#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

// One memo row as the host inserts it.
struct MemoRowValues
{
    std::string id;
    std::string content;
    std::string imagesJson;
    std::string tagsJson;
    std::string sourceUrl; // empty: NULL
    double createdAt = 0;
};

// kelo_host's one connection to ~/Kelo/kelo.sqlite for its whole session: the database is set
// up once (write-ahead log, the memos table, index and source_url column) and the insert is
// prepared once, so the write-ahead log lives across clips instead of being checkpointed and
// deleted after each. An insert waits out the application's write lock (waitForLocks).
// A database file removed or replaced under the host (a reset data folder) is opened anew.
class MemoDatabase final
{
public:
    // The application writes the same file: a statement waits this long for its write lock.
    static constexpr int kBusyTimeoutMs = 3000;

    static MemoDatabase &session();

    MemoDatabase() = default;
    ~MemoDatabase();
    MemoDatabase(const MemoDatabase &) = delete;
    MemoDatabase &operator=(const MemoDatabase &) = delete;

    // Writes the row; nothing when it was written, else the failure's description.
    std::optional<std::string> insert(const MemoRowValues &row);

    // Closes the connection (the last one to close checkpoints the log).
    void close();

private:
    bool openIfNeeded(std::string &error);
    std::optional<std::string> insertOnce(const MemoRowValues &row, bool &retry);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Makes a connection wait up to kBusyTimeoutMs for another connection's lock, trying again every
// millisecond: the application saving in a burst takes the lock back at once and leaves it free
// only for moments, which SQLite's own waiting (up to 100 ms between tries) keeps missing until
// the time is up.
void waitForLocks(sqlite3 *db);

// Runs the set-up statements of the memos table on a connection; their failures are ignored.
void initDatabase(sqlite3 *db);
