// A home left by an earlier version: ~/Lumtra with lumtra.sqlite (tables that lack the columns
// added since, rows still in the write-ahead log after a crash) beside ~/DorvaneLumtra.
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "support/FileEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// What the manager printed while it opened the earlier database. It is filled once, before the
// tests run, and read by the last of them.
std::string g_startupLog;

// SQLite sets the error text only on failure, which is also the only time it is streamed. The
// ASSERT leaves this function alone, so a caller carries on with its next statement.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// Builds lumtra.sqlite in a staging folder and copies the database and its write-ahead log
// while the connection is still open, as a crash would leave them.
void makeEarlierDatabase(const QString &targetFolder)
{
    QTemporaryDir staging;
    const QString path = staging.filePath(QStringLiteral("lumtra.sqlite"));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    exec(db, "PRAGMA journal_mode = WAL;");
    // This table has no source_url and the next has no notes; those are the columns the startup is
    // expected to add.
    exec(db,
        "CREATE TABLE memos (id TEXT PRIMARY KEY, content TEXT NOT NULL, "
        "images_json TEXT DEFAULT '[]', tags_json TEXT DEFAULT '[]', "
        "is_pinned INTEGER DEFAULT 0, created_at REAL NOT NULL, updated_at REAL NOT NULL);");
    exec(db,
        "CREATE TABLE time_entries (id TEXT PRIMARY KEY, project_id TEXT, "
        "description TEXT NOT NULL DEFAULT '', tags_json TEXT DEFAULT '[]', "
        "is_billable INTEGER DEFAULT 0, start_time REAL NOT NULL, end_time REAL, "
        "duration REAL DEFAULT 0, created_at REAL NOT NULL, updated_at REAL NOT NULL);");
    // An older to-do table without due_date: the index on it cannot be made.
    exec(db,
        "CREATE TABLE todo_items (id TEXT PRIMARY KEY, list_id TEXT, title TEXT NOT NULL, "
        "is_completed INTEGER DEFAULT 0, created_at REAL NOT NULL, updated_at REAL NOT NULL);");
    exec(db,
        "INSERT INTO memos (id, content, created_at, updated_at) VALUES ('m1', '旧笔记', 1, 1);");
    exec(db,
        "INSERT INTO time_entries (id, start_time, created_at, updated_at) VALUES ('t1', 5, 5, "
        "5);");
    exec(
        db, "INSERT INTO todo_items (id, title, created_at, updated_at) VALUES ('i1', 'x', 1, 1);");
    // Moves all rows so far into the main file and empties the log. With automatic checkpoints
    // then turned off, the insert of m2 that follows exists only in the log.
    exec(db, "PRAGMA wal_checkpoint(TRUNCATE);");
    exec(db, "PRAGMA wal_autocheckpoint = 0;");
    exec(db,
        "INSERT INTO memos (id, content, created_at, updated_at) VALUES ('m2', '只在日志里', 2, "
        "2);");

    QDir().mkpath(targetFolder);
    // Both files must be copied before sqlite3_close(): closing the last connection writes the log
    // back into the database and deletes it, and m2 would no longer be a row from the log alone.
    // The shared-memory file is not copied, as SQLite rebuilds it from the log.
    ASSERT_TRUE(QFile::copy(path, targetFolder + QStringLiteral("/lumtra.sqlite")));
    ASSERT_TRUE(QFile::copy(
        path + QStringLiteral("-wal"), targetFolder + QStringLiteral("/lumtra.sqlite-wal")));
    sqlite3_close(db);
}

// Prepares the home before the first test. The old folders must be complete before the first call
// of DatabaseManager::shared(), because the process has one manager and its opening is what the
// tests examine.
class StartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const QDir home(QDir::homePath());
        makeEarlierDatabase(home.filePath(QStringLiteral("Lumtra")));
        QDir().mkpath(home.filePath(QStringLiteral("DorvaneLumtra/attachments")));
        ::testing::internal::CaptureStdout();
        DatabaseManager::shared();
        g_startupLog = ::testing::internal::GetCapturedStdout();
    }
};

// Its initialiser registers the environment during static initialisation, before the tests start;
// the value itself is not read.
[[maybe_unused]] const bool g_environment
    = TestSupport::addFileEnvironment(__FILE__, new StartupEnvironment);

// NULL is spelled out as a word because the tests must tell a column that reads NULL (source_url)
// from one that reads empty text (notes).
std::vector<QStringList> databaseLegacyDataRows(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] {
        std::vector<QStringList> result;
        SqlStatement query(manager.db(), sql);
        while (query.step()) {
            QStringList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row.append(query.isNull(c) ? QStringLiteral("NULL") : query.text(c));
            result.push_back(row);
        }
        return result;
    });
}

} // namespace

// The old folder must be gone, not merely copied. The log has to move along with the database:
// SQLite looks for it under the database's name plus "-wal", so renaming only the main file would
// lose m2.
TEST(DatabaseLegacyData, LumtraFolderAndDatabaseFileAreTakenOver)
{
    const QDir home(QDir::homePath());
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    EXPECT_FALSE(home.exists(QStringLiteral("Lumtra")));
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("DorvaneLumtra/attachments"))).isDir());
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("Kelo/kelo.sqlite"))).isFile());
    EXPECT_FALSE(home.exists(QStringLiteral("Kelo/lumtra.sqlite")));
    EXPECT_FALSE(home.exists(QStringLiteral("Kelo/lumtra.sqlite-wal")));
}

TEST(DatabaseLegacyData, RowsOnlyInTheWriteAheadLogAreKept)
{
    const auto memos = databaseLegacyDataRows("SELECT id, content FROM memos ORDER BY id;");
    ASSERT_EQ(memos.size(), 2u);
    EXPECT_EQ(memos[0], (QStringList { "m1", "旧笔记" }));
    EXPECT_EQ(memos[1], (QStringList { "m2", "只在日志里" }));
}

// A row older than an added column reads that column's default: NULL for source_url, empty text
// for notes.
TEST(DatabaseLegacyData, MissingColumnsAreAddedAndExistingRowsReadTheirDefaults)
{
    EXPECT_EQ(databaseLegacyDataRows("SELECT source_url FROM memos WHERE id = 'm1';"),
        (std::vector<QStringList> { { "NULL" } }));
    EXPECT_EQ(databaseLegacyDataRows("SELECT notes FROM time_entries WHERE id = 't1';"),
        (std::vector<QStringList> { { "" } }));
}

TEST(DatabaseLegacyData, FailingTextIsLoggedAndTheRestStillRuns)
{
    // The existing table keeps its columns; only the index that needs due_date is missing.
    EXPECT_TRUE(databaseLegacyDataRows(
        "SELECT name FROM pragma_table_info('todo_items') WHERE name = 'due_date';")
                    .empty());
    // The index on list_id stands beside the failed one on due_date, so the failure did not take
    // the other index with it.
    EXPECT_EQ(databaseLegacyDataRows(
                  "SELECT name FROM sqlite_master WHERE name LIKE 'idx_todo_items_%';"),
        (std::vector<QStringList> { { "idx_todo_items_list" } }));
    EXPECT_EQ(databaseLegacyDataRows("SELECT count(*) FROM sqlite_master WHERE type = 'table';"),
        (std::vector<QStringList> { { "14" } }));

    const std::string log = g_startupLog;
    // rfind() with position 0 can match only at the start, so this asks whether the log begins
    // with the error and the statement text.
    EXPECT_EQ(
        log.rfind("⚠️ SQL 执行错误: no such column: due_date\nSQL: CREATE TABLE IF NOT "
                  "EXISTS todo_items (\n",
            0),
        0u)
        << log;
    // The log carries the text down to the index statement that failed, not just its first line.
    EXPECT_NE(log.find("CREATE INDEX IF NOT EXISTS idx_todo_items_completed ON "
                       "todo_items(is_completed, due_date);\n"),
        std::string::npos);
    // Exactly one entry: the two migrations added their columns without complaint.
    EXPECT_EQ(log.find("⚠️", 1), std::string::npos) << log;
}
