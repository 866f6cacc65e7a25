// The data folder, its earlier names and the shared connection on a fresh home.
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "support/FileEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Creates the parent folders first, so callers can name a deep path directly. ASSERT_TRUE needs a
// function returning void, and on failure it leaves this helper only, not the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both read as empty bytes, so the tests compare against contents
// that are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the first column of the first row as text, or an empty string when there is no row. It
// works for any query with a single value, and the crowd test also uses it for a count. The
// statement lives and ends within one turn of the queue.
QString pragma(const char *sql)
{
    DatabaseManager &manager = DatabaseManager::shared();
    return manager.dbQueue.sync([&] {
        SqlStatement query(manager.db(), sql);
        return query.step() ? query.text(0) : QString();
    });
}

// Starts as true so that the first test fails if the environment never ran.
bool g_dataFolderExistedBeforeStart = true;

// The first construction of the shared manager, on the fresh home, before any test runs.
class DatabaseManagerStartupEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Has to be read before shared(), whose construction creates the folder.
        g_dataFolderExistedBeforeStart
            = QFileInfo::exists(QDir::homePath() + QStringLiteral("/Kelo"));
        DatabaseManager::shared();
    }
};

[[maybe_unused]] const bool g_databaseManagerEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new DatabaseManagerStartupEnvironment);

} // namespace

TEST(DatabaseManager, FirstStartCreatesFolderDatabaseAndWriteAheadLog)
{
    const QString home = QDir::homePath();
    EXPECT_FALSE(g_dataFolderExistedBeforeStart);

    DatabaseManager &manager = DatabaseManager::shared();
    ASSERT_NE(manager.db(), nullptr);
    EXPECT_EQ(manager.baseDirectory(), home + QStringLiteral("/Kelo"));
    EXPECT_EQ(manager.databaseURL(), home + QStringLiteral("/Kelo/kelo.sqlite"));
    EXPECT_TRUE(QFileInfo(manager.baseDirectory()).isDir());
    EXPECT_TRUE(QFileInfo(manager.databaseURL()).isFile());
    // In write-ahead mode the log sits beside the database while a connection is open; SQLite
    // normally removes it when the last one closes.
    EXPECT_TRUE(QFileInfo::exists(manager.databaseURL() + QStringLiteral("-wal")));

    EXPECT_EQ(pragma("PRAGMA journal_mode;"), QStringLiteral("wal"));
    // Unlike the journal mode, which is stored in the file, this setting belongs to one
    // connection. It has to be read through the manager's own, and the schema's cascades depend on
    // it.
    EXPECT_EQ(pragma("PRAGMA foreign_keys;"), QStringLiteral("1"));

    // A write waits for another connection's lock (kelo_host, say) while it is held.
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(manager.databaseURL().toUtf8().constData(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once instead of at the first write, so the lock is held
    // before the thread starts.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    std::atomic<bool> writing = false;
    std::thread holder([&] {
        // Blocks until the flag is true, so the 200 ms begin only once the queue's turn is
        // running. Otherwise the lock might be released before the manager tried to write, and the
        // test would pass without any waiting.
        writing.wait(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    });
    const bool written = manager.dbQueue.sync([&] {
        writing = true;
        writing.notify_all();
        // Without a busy timeout this would fail at once with SQLITE_BUSY. It returns true only
        // when the connection waits past the COMMIT of the other one.
        return manager.execute(QStringLiteral("BEGIN IMMEDIATE; COMMIT;"));
    });
    // The thread still uses the other connection for its COMMIT, so it must finish before that
    // connection is closed.
    holder.join();
    sqlite3_close(other);
    EXPECT_TRUE(written);

    const QString attachments = manager.attachmentsDirectory();
    EXPECT_EQ(attachments, home + QStringLiteral("/Kelo/attachments"));
    EXPECT_TRUE(QFileInfo(attachments).isDir());
}

TEST(DatabaseManager, ExecuteStopsAtTheFailingStatementAndLogsTheWholeText)
{
    DatabaseManager &manager = DatabaseManager::shared();
    ASSERT_TRUE(manager.dbQueue.sync(
        [&] { return manager.execute(QStringLiteral("CREATE TABLE scratch (value TEXT);")); }));

    // The second statement names a table that does not exist. The first has by then been committed
    // on its own, as no transaction surrounds the text, and the third must not be reached.
    const QString sql = QStringLiteral(
        "INSERT INTO scratch (value) VALUES ('kept');\nINSERT INTO missing (value) VALUES ('x');\n"
        "INSERT INTO scratch (value) VALUES ('never');");
    ::testing::internal::CaptureStdout();
    const bool ok = manager.dbQueue.sync([&] { return manager.execute(sql); });
    const std::string log = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(ok);
    // The log carries SQLite's message and then all three statements, not just the one that
    // failed.
    EXPECT_EQ(
        log, "⚠️ SQL 执行错误: no such table: missing\nSQL: " + sql.toStdString() + "\n");
    const QString rows = manager.dbQueue.sync([&] {
        SqlStatement query(manager.db(), "SELECT group_concat(value) FROM scratch;");
        return query.step() ? query.text(0) : QString();
    });
    // The single value rules out two other outcomes: a rollback would give an empty string, and
    // carrying on after the error would give "kept,never".
    EXPECT_EQ(rows, QStringLiteral("kept"));
    // The tests of this process share one database, so the table is taken out again.
    manager.dbQueue.sync([&] { manager.execute(QStringLiteral("DROP TABLE scratch;")); });
}

// The connection leaves out SQLite's own locking: the queue is what keeps its statements one
// at a time. Threads that all go through it at once still get every write in and every read
// whole.
TEST(DatabaseManager, TheQueueAloneSerializesTheConnection)
{
    DatabaseManager &manager = DatabaseManager::shared();
    ASSERT_NE(manager.db(), nullptr);
    // SQLite returns no mutex for a connection opened without its serialized mode. From then on a
    // statement run outside dbQueue could overlap with another thread's.
    EXPECT_EQ(sqlite3_db_mutex(manager.db()), nullptr);
    ASSERT_TRUE(manager.dbQueue.sync([&] {
        return manager.execute(QStringLiteral("CREATE TABLE crowd (thread INTEGER, n INTEGER);"));
    }));

    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    // Counts failed inserts and wrong row counts. It is atomic because four threads add to it, and
    // gtest checks stay out of the threads.
    std::atomic<int> torn = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            for (int n = 0; n < kRounds; ++n) {
                // The insert and the count share one turn, so no other thread's statement can run
                // between them.
                manager.withDatabase([&](sqlite3 *db) {
                    SqlStatement insert(db, "INSERT INTO crowd (thread, n) VALUES (?, ?);");
                    insert.bind(1, t).bind(2, n);
                    if (!insert.execute())
                        ++torn;
                    // This thread's rows so far, read in the same turn as the write.
                    SqlStatement count(db, "SELECT COUNT(*) FROM crowd WHERE thread = ?;");
                    count.bind(1, t);
                    // Round n is this thread's insert number n + 1: the count must be 1 after
                    // round 0 and 50 after round 49. Rows of other threads do not matter, as the
                    // query filters by thread.
                    if (!count.step() || count.integer(0) != n + 1)
                        ++torn;
                    return true;
                });
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    EXPECT_EQ(torn, 0);
    // 4 threads times 50 rounds gives 200 rows, so no write was lost.
    EXPECT_EQ(pragma("SELECT COUNT(*) FROM crowd;"), QString::number(kThreads * kRounds));
    EXPECT_EQ(pragma("PRAGMA integrity_check;"), QStringLiteral("ok"));
    manager.dbQueue.sync([&] { manager.execute(QStringLiteral("DROP TABLE crowd;")); });
}

TEST(DatabaseManager, StorageSizeAddsUpEveryFileBelowTheDataFolder)
{
    DatabaseManager &manager = DatabaseManager::shared();
    const QDir base(manager.baseDirectory());
    qint64 expected = 0;
    // The database, its log and its shared-memory file are the starting size. QFileInfo gives 0
    // for one that is missing. Nothing may write to the database between this sum and the
    // storageSize call below.
    for (const char *name : { "kelo.sqlite", "kelo.sqlite-wal", "kelo.sqlite-shm" })
        expected += QFileInfo(base.filePath(QLatin1String(name))).size();
    ASSERT_GT(expected, 0);
    writeFile(base.filePath(QStringLiteral("attachments/a.png")), QByteArray(1000, 'a'));
    // A file in a hidden, nested folder must count too: 1000 + 234 = 1234 bytes on top of the
    // starting size.
    writeFile(base.filePath(QStringLiteral("base/.hidden/deep/b.json")), QByteArray(234, 'b'));
    EXPECT_EQ(manager.storageSize(), expected + 1234);
    QFile::remove(base.filePath(QStringLiteral("attachments/a.png")));
    QDir(base.filePath(QStringLiteral("base"))).removeRecursively();

    QTemporaryDir empty;
    EXPECT_EQ(DatabaseManager::storageSizeOf(empty.path()), 0);
    EXPECT_EQ(DatabaseManager::storageSizeOf(empty.path() + QStringLiteral("/missing")), 0);
    writeFile(empty.path() + QStringLiteral("/plain"), "12345");
    // The file holds five bytes, yet the result is 0: only what lies below a folder is added up.
    EXPECT_EQ(DatabaseManager::storageSizeOf(empty.path() + QStringLiteral("/plain")), 0);
}

namespace {

// The state of one name in the home folder. Missing is used for expectations only; make() creates
// nothing for it.
enum class Kind { Missing, Folder, File };

// One name in the home folder, either to be set up or to be expected. A Folder expected without a
// marker must be empty, that is, newly created.
struct Item
{
    const char *name;
    Kind kind;
    const char *marker = nullptr; // the folder's original name, kept in a file inside it
};

// One start: the home folder before baseDirectoryIn runs and the names checked after it.
struct FolderCase
{
    const char *title;
    std::vector<Item> before;
    std::vector<Item> after;
};

// A folder gets a marker file holding its own name. The marker moves along with a rename, so
// Kelo/marker reading "Lumtra" proves that Kelo is the former Lumtra folder and not a new one.
void make(const QDir &home, const Item &item)
{
    const QString path = home.filePath(QLatin1String(item.name));
    if (item.kind == Kind::Folder)
        writeFile(path + QStringLiteral("/marker"), item.name);
    else if (item.kind == Kind::File)
        writeFile(path, "not a folder");
}

} // namespace

TEST(DatabaseManager, DataFolderTakesOverAtMostOneEarlierFolder)
{
    // Together the cases fix the order of choice: an existing Kelo, even a plain file, stops any
    // move; then Lumtra is preferred to DorvaneLumtra; with none of them a new folder is made.
    const std::vector<FolderCase> cases = {
        { "nothing there: created empty", {}, { { "Kelo", Kind::Folder } } },
        { "both earlier folders: Lumtra taken, DorvaneLumtra untouched",
            { { "Lumtra", Kind::Folder }, { "DorvaneLumtra", Kind::Folder } },
            { { "Kelo", Kind::Folder, "Lumtra" }, { "Lumtra", Kind::Missing },
                { "DorvaneLumtra", Kind::Folder, "DorvaneLumtra" } } },
        { "only DorvaneLumtra: taken", { { "DorvaneLumtra", Kind::Folder } },
            { { "Kelo", Kind::Folder, "DorvaneLumtra" }, { "DorvaneLumtra", Kind::Missing } } },
        { "Kelo and Lumtra: nothing moved or merged",
            { { "Kelo", Kind::Folder }, { "Lumtra", Kind::Folder } },
            { { "Kelo", Kind::Folder, "Kelo" }, { "Lumtra", Kind::Folder, "Lumtra" } } },
        { "plain file Kelo counts as present",
            { { "Kelo", Kind::File }, { "Lumtra", Kind::Folder } },
            { { "Kelo", Kind::File }, { "Lumtra", Kind::Folder, "Lumtra" } } },
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.title);
        QTemporaryDir temp;
        const QDir home(temp.path());
        for (const Item &item : c.before)
            make(home, item);

        // The returned path is the same in every case, even where Kelo is a plain file and no
        // folder can be made.
        EXPECT_EQ(
            DatabaseManager::baseDirectoryIn(home.path()), home.filePath(QStringLiteral("Kelo")));

        for (const Item &item : c.after) {
            const QFileInfo info(home.filePath(QLatin1String(item.name)));
            SCOPED_TRACE(item.name);
            // The three checks together tell the kinds apart: a missing name fails all of them,
            // and a plain file must not have been replaced by a folder.
            EXPECT_EQ(info.exists(), item.kind != Kind::Missing);
            EXPECT_EQ(info.isDir(), item.kind == Kind::Folder);
            EXPECT_EQ(info.isFile(), item.kind == Kind::File);
            if (item.marker) {
                EXPECT_EQ(readFile(info.filePath() + QStringLiteral("/marker")), item.marker);
            } else if (item.kind == Kind::Folder) {
                EXPECT_TRUE(QDir(info.filePath()).isEmpty());
            }
        }
    }
}

TEST(DatabaseManager, DataFolderIsCreatedAgainAfterBeingRemoved)
{
    QTemporaryDir temp;
    const QString base = DatabaseManager::baseDirectoryIn(temp.path());
    ASSERT_TRUE(QDir(base).removeRecursively());
    // The inner call has to make the folder again instead of relying on the first call. A
    // long-running program can thus lose its data folder and still get a usable path.
    EXPECT_EQ(
        DatabaseManager::attachmentsDirectoryIn(DatabaseManager::baseDirectoryIn(temp.path())),
        base + QStringLiteral("/attachments"));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/attachments")).isDir());
}

TEST(DatabaseManager, EarlierDatabaseFileIsRenamedOnlyWhenTheCurrentOneIsMissing)
{
    QTemporaryDir temp;
    const QDir base(temp.path());
    writeFile(base.filePath(QStringLiteral("lumtra.sqlite")), "earlier");
    writeFile(base.filePath(QStringLiteral("lumtra.sqlite-wal")), "earlier log");

    // The call both renames the files and returns the path, so the checks below depend on it
    // having run.
    EXPECT_EQ(
        DatabaseManager::databaseURLIn(base.path()), base.filePath(QStringLiteral("kelo.sqlite")));
    EXPECT_EQ(readFile(base.filePath(QStringLiteral("kelo.sqlite"))), "earlier");
    // Its write-ahead log holds committed rows and goes with it.
    EXPECT_EQ(readFile(base.filePath(QStringLiteral("kelo.sqlite-wal"))), "earlier log");
    EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("lumtra.sqlite"))));
    EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("lumtra.sqlite-wal"))));

    // Both present: neither changes.
    writeFile(base.filePath(QStringLiteral("lumtra.sqlite")), "second");
    DatabaseManager::databaseURLIn(base.path());
    EXPECT_EQ(readFile(base.filePath(QStringLiteral("kelo.sqlite"))), "earlier");
    // The call leaves both files as they are: an existing kelo.sqlite is never overwritten by the
    // earlier one, which stays on disk with its own content.
    EXPECT_EQ(readFile(base.filePath(QStringLiteral("lumtra.sqlite"))), "second");
}
