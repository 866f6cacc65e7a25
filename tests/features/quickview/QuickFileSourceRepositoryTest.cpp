/*
 * Drives the shared repository against the real database table and reads the results back through
 * fetchAll. The fixture empties the table before a test starts, because the repository and its
 * rows outlive the single test. Failing statements are provoked through TestSupport::failWrites,
 * and a held lock through a second SQLite connection, with SleepWatch showing whether the
 * repository waited. The size test at the end uses no table: it formats plain byte counts and then
 * measures a real file under the home folder.
 */
#include "features/quickview/QuickFileSourceRepository.h"

#include "core/DatabaseManager.h"
#include "support/WriteFailures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <functional>

namespace {

// The id is worked into name and path, so rows differ by it, and both dates equal the created
// value. The Chinese text makes a round trip cover non-ASCII characters as well.
QuickFileSource source(const QString &id, qint64 order, double created)
{
    return QuickFileSource { id, QStringLiteral("名称 ") + id, QStringLiteral("~/logs/") + id,
        QStringLiteral("日志"), QStringLiteral("1976D2"), order, Date { created },
        Date { created } };
}

QStringList ids(const QList<QuickFileSource> &files)
{
    QStringList result;
    for (const QuickFileSource &file : files)
        result << file.id;
    return result;
}

// Stands in as SQLite's default VFS while it lives: a busy handler sleeps through that one
// (sqlite3_sleep), so each sleep of a connection waiting for a lock is counted and can act.
// Connections keep their own VFS for their files.
class SleepWatch
{
public:
    // Members are initialised in declaration order, so m_base is found before m_vfs copies it. The
    // copy keeps the base's other functions; the name and xSleep are replaced below.
    explicit SleepWatch(std::function<void()> onSleep = {})
        : m_onSleep(std::move(onSleep))
        , m_base(sqlite3_vfs_find(nullptr))
        , m_vfs(*m_base)
    {
        // Set before the VFS is registered, since the sleep function reaches its object through
        // this pointer. One watch can be alive at a time.
        s_current = this;
        m_vfs.zName = "kelo-test-sleep-watch";
        // SQLite takes a plain C function pointer here, so the lambda may capture nothing and has
        // to go through s_current.
        m_vfs.xSleep = [](sqlite3_vfs *, int microseconds) {
            SleepWatch &watch = *s_current;
            ++watch.m_sleeps;
            // The action runs before the real sleep, so a lock released in it is already free at
            // the connection's next try.
            if (watch.m_onSleep)
                watch.m_onSleep();
            return watch.m_base->xSleep(watch.m_base, microseconds);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SleepWatch()
    {
        // The former default is put back first; unregistering the default VFS would leave SQLite
        // to pick another one arbitrarily.
        sqlite3_vfs_register(m_base, 1);
        sqlite3_vfs_unregister(&m_vfs);
        s_current = nullptr;
    }
    // SQLite keeps the address of m_vfs while it is registered, so a copy could not take its
    // place.
    SleepWatch(const SleepWatch &) = delete;
    SleepWatch &operator=(const SleepWatch &) = delete;

    int sleeps() const { return m_sleeps; }

private:
    static inline SleepWatch *s_current = nullptr;
    std::function<void()> m_onSleep;
    sqlite3_vfs *m_base;
    sqlite3_vfs m_vfs;
    std::atomic<int> m_sleeps = 0;
};

class QuickFileSourceRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before removeAll, because a write failure still set on the table could make the
        // emptying fail.
        TestSupport::allowWrites("quick_view_files");
        ASSERT_TRUE(repository.removeAll());
    }
    // Runs after an ASSERT has ended a test early too, so its write failures don't reach the next
    // suite using this table.
    void TearDown() override { TestSupport::allowWrites("quick_view_files"); }

    QuickFileSourceRepository &repository = QuickFileSourceRepository::shared();
};

} // namespace

TEST_F(QuickFileSourceRepositoryTest, AFreshTableIsEmptyAndRowsComeBackInTabOrder)
{
    EXPECT_TRUE(repository.fetchAll().isEmpty());
    EXPECT_EQ(repository.databasePath(), DatabaseManager::shared().databaseURL());
    // B and A share position 1 and come back with the older first, while C at 0 leads. They are
    // inserted as B, A, C, so insertion order cannot produce the expected C, A, B. The fractions
    // check that parts of a second are stored.
    const QuickFileSource later = source(QStringLiteral("B"), 1, 2000.5);
    const QuickFileSource earlier = source(QStringLiteral("A"), 1, 1000.25);
    const QuickFileSource first = source(QStringLiteral("C"), 0, 3000);
    for (const auto &file : { later, earlier, first })
        ASSERT_TRUE(repository.insert(file));
    const auto files = repository.fetchAll();
    EXPECT_EQ(ids(files), (QStringList { "C", "A", "B" }));
    EXPECT_EQ(files[1], earlier); // every field round-trips
    EXPECT_FALSE(repository.insert(earlier)); // the id is taken
}

TEST_F(QuickFileSourceRepositoryTest, SeedingTwiceGivesSixRows)
{
    ASSERT_TRUE(repository.seedDefaultFiles());
    // The second call succeeds but adds nothing: six rows, not twelve.
    ASSERT_TRUE(repository.seedDefaultFiles());
    const auto files = repository.fetchAll();
    ASSERT_EQ(files.size(), 6);
    QSet<QString> distinct;
    for (const QuickFileSource &file : files) {
        distinct.insert(file.id);
        EXPECT_EQ(file.id, file.id.toUpper());
        // 36 characters is the length of a hyphenated UUID without braces.
        EXPECT_EQ(file.id.size(), 36);
    }
    EXPECT_EQ(distinct.size(), 6);
    EXPECT_EQ(files[0].name, QStringLiteral("Kelo 核心数据库"));
    EXPECT_EQ(files[0].filePath, QStringLiteral("~/Kelo/kelo.sqlite"));
    EXPECT_EQ(files[5].filePath, QStringLiteral("/etc/hosts"));
    EXPECT_EQ(files[5].category, QStringLiteral("配置"));
    EXPECT_EQ(files[5].colorHex, QStringLiteral("007B8C"));
}

TEST_F(QuickFileSourceRepositoryTest, UpdatesDeletesAndTheOrder)
{
    // Positions 5, 9 and 7 sort to A, C, B, which is why B is looked up at index 2 further down.
    for (const auto &file : { source("A", 5, 1), source("B", 9, 2), source("C", 7, 3) })
        ASSERT_TRUE(repository.insert(file));
    // True means the statement ran, not that a row matched: an unknown id changes nothing and is
    // no failure.
    EXPECT_TRUE(repository.update(source("nobody", 1, 1)));
    EXPECT_TRUE(repository.remove(QStringLiteral("nobody")));
    EXPECT_EQ(repository.fetchAll().size(), 3);

    QuickFileSource edited = source("B", 9, 2);
    edited.name = QStringLiteral("新名字");
    edited.createdAt = Date { 99 };
    // The edited copy still carries updatedAt 2, so a value from this moment on must have been set
    // by update itself.
    const double before = Date::now().secondsSince1970;
    ASSERT_TRUE(repository.update(edited));
    const auto afterUpdate = repository.fetchAll();
    EXPECT_EQ(afterUpdate[2].name, QStringLiteral("新名字"));
    EXPECT_EQ(afterUpdate[2].createdAt, Date { 2 }); // never changed
    EXPECT_GE(afterUpdate[2].updatedAt.secondsSince1970, before);

    // A, C, B; the second moved up: C, A, B at 1, 2, 3.
    QList<QuickFileSource> order = afterUpdate;
    order.swapItemsAt(0, 1);
    // Positions come from the place in the list, counted from 1; the entries themselves still hold
    // 7, 5 and 9.
    ASSERT_TRUE(repository.updateSortOrders(order));
    const auto reordered = repository.fetchAll();
    EXPECT_EQ(ids(reordered), (QStringList { "C", "A", "B" }));
    EXPECT_EQ(reordered[0].sortOrder, 1);
    EXPECT_EQ(reordered[2].sortOrder, 3);
    EXPECT_TRUE(repository.updateSortOrders({}));

    ASSERT_TRUE(repository.remove(QStringLiteral("A")));
    EXPECT_EQ(ids(repository.fetchAll()), (QStringList { "C", "B" }));
}

TEST_F(QuickFileSourceRepositoryTest, AnOrderIsWrittenAllOrNothing)
{
    for (const auto &file : { source("A", 1, 1), source("B", 2, 2), source("C", 3, 3) })
        ASSERT_TRUE(repository.insert(file));
    // The last row of the new order fails after the others were written: none of it stays.
    TestSupport::failWrites("quick_view_files", "update", QStringLiteral("old.id = 'A'"));
    const auto files = repository.fetchAll();
    // C and B are renumbered to 1 and 2 before A fails. Were those kept, A would share 1 with the
    // younger C and the list would read A, C, B.
    EXPECT_FALSE(repository.updateSortOrders({ files[2], files[1], files[0] }));
    EXPECT_EQ(ids(repository.fetchAll()), (QStringList { "A", "B", "C" }));
    TestSupport::allowWrites("quick_view_files");
    TestSupport::failWrites("quick_view_files", "update");
    EXPECT_FALSE(repository.update(files[0]));
    TestSupport::failWrites("quick_view_files", "delete");
    EXPECT_FALSE(repository.remove(QStringLiteral("A")));
    TestSupport::failWrites("quick_view_files", "insert");
    EXPECT_FALSE(repository.insert(source("D", 4, 4)));
    TestSupport::allowWrites("quick_view_files");
    EXPECT_EQ(ids(repository.fetchAll()), (QStringList { "A", "B", "C" }));
}

// While another connection holds the lock, a write waits for it (its busy handler sleeps between
// tries) and fails as busy once the wait is over; let go during the wait, the write goes through.
TEST_F(QuickFileSourceRepositoryTest, ABusyDatabaseFailsAfterItsWait)
{
    sqlite3 *other = nullptr;
    // SQLite treats this as a connection of its own even within one process, so its exclusive lock
    // shuts out the repository's.
    ASSERT_EQ(sqlite3_open(DatabaseManager::shared().databaseURL().toUtf8().constData(), &other),
        SQLITE_OK);
    {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        const SleepWatch watch;
        EXPECT_FALSE(repository.insert(source("A", 1, 1)));
        // Its busy handler slept: it was told busy and waited before failing.
        EXPECT_GT(watch.sleeps(), 0) << "it failed without waiting";
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(repository.fetchAll().isEmpty());
    }
    {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        // The holder lets go at the write's first sleep, while it waits.
        int rolledBack = -1;
        const SleepWatch watch([&] {
            // A negative value means not yet tried. A ROLLBACK at a later sleep would find no open
            // transaction and replace the good result with an error.
            if (rolledBack < 0)
                rolledBack = sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        });
        EXPECT_TRUE(repository.insert(source("A", 1, 1)));
        EXPECT_EQ(rolledBack, SQLITE_OK);
    }
    sqlite3_close(other);
    EXPECT_EQ(ids(repository.fetchAll()), QStringList { QStringLiteral("A") });
}

TEST(QuickFileSourceSizeTest, SizeTexts)
{
    // The unit is chosen from the byte count before rounding, so 1,048,575 bytes stay in KB and
    // read 1024.0. KB has one decimal, MB two, and MB is the largest unit: 5 GiB gives 5120.00 MB.
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {
        { 0, "0 B" },
        { 129, "129 B" },
        { 1023, "1023 B" },
        { 1024, "1.0 KB" },
        { 1536, "1.5 KB" },
        { 1'048'575, "1024.0 KB" },
        { 1'048'576, "1.00 MB" },
        { 27'199'488, "25.94 MB" },
        { 5LL << 30, "5120.00 MB" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuickFileSource::formatSize(c.bytes), QString::fromUtf8(c.text)) << c.bytes;

    // Lies under the home folder so that the path can be written with a leading ~, which
    // formattedFileSize has to expand. The 1500 bytes are 1.46 KB, shown as 1.5.
    QTemporaryDir home(QDir::homePath() + QStringLiteral("/sizeXXXXXX"));
    QFile file(home.filePath(QStringLiteral("a.log")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1500, 'x'));
    // Closing flushes the buffered bytes, so the size on disk is complete before it is asked for.
    file.close();
    const QString relative = QStringLiteral("~/") + QDir::home().relativeFilePath(file.fileName());
    QuickFileSource quick;
    quick.filePath = relative;
    EXPECT_EQ(quick.formattedFileSize(), QStringLiteral("1.5 KB"));
    // A link reports the size of its target, not the few bytes of the link itself.
    const QString link = home.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(file.fileName(), link));
    quick.filePath = link;
    EXPECT_EQ(quick.formattedFileSize(), QStringLiteral("1.5 KB"));
    // A file that cannot be found gets the text for an unknown size, not 0 B.
    quick.filePath = home.filePath(QStringLiteral("missing"));
    EXPECT_EQ(quick.formattedFileSize(), QStringLiteral("未知大小"));
}
