// The store of registered database files: seeding, NULL colours, list order, reordering in one
// transaction with one time, updates that keep the creation time, and failed writes.
#include "features/database/DatabaseSourceRepository.h"

#include "features/database/DatabaseTestHelpers.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include "support/WriteFailures.h"

#include <gtest/gtest.h>

namespace {

using StoredRows::sql;

// Exercises the repository against the real database_sources table, through the one shared
// instance. Because rows, clock and refused writes outlive a single test, the fixture puts them
// back around each one. Tests insert records built here, act through the repository, then read
// back with fetchAll to see what was stored. Fixed clocks make the written times exact, and
// failWrites makes chosen statements fail until allowWrites lifts the refusal.
DatabaseSource source(const QString &id, int sortOrder, double createdAt)
{
    DatabaseSource made;
    made.id = id;
    made.name = QStringLiteral("库 ") + id;
    made.filePath = QStringLiteral("~/") + id + QStringLiteral(".db");
    made.sortOrder = sortOrder;
    made.createdAt = createdAt;
    made.updatedAt = createdAt;
    return made;
}

QStringList ids(const QList<DatabaseSource> &sources)
{
    QStringList list;
    for (const DatabaseSource &one : sources)
        list.append(one.id);
    return list;
}

class DatabaseSourceRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        // The clock belongs to the shared repository, so a fixed time left here would reach the
        // tests that follow.
        repository.setClock({});
        reset();
    }
    static void reset()
    {
        // Refusals are lifted before the rows are cleared, since a refused delete left by a test
        // that stopped early could keep the table from being emptied.
        TestSupport::allowWrites("database_sources");
        StoredRows::clear("database_sources");
    }

    DatabaseSourceRepository &repository = DatabaseSourceRepository::shared();
};

} // namespace

TEST_F(DatabaseSourceRepositoryTest, SeedingTwiceLeavesOneDefaultSource)
{
    EXPECT_TRUE(repository.seedDefaultSource());
    // The second call finds the row already there and must still report success without adding
    // another.
    EXPECT_TRUE(repository.seedDefaultSource());
    const QList<DatabaseSource> sources = repository.fetchAll();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.first().id, QStringLiteral("src-kelo-default"));
    EXPECT_EQ(sources.first().name, QStringLiteral("Kelo 核心库"));
    EXPECT_EQ(sources.first().filePath, QStringLiteral("~/Kelo/kelo.sqlite"));
    EXPECT_EQ(sources.first().colorHex, QStringLiteral("1976D2"));
    EXPECT_EQ(sources.first().sortOrder, 1);
}

TEST_F(DatabaseSourceRepositoryTest, ListsBySortOrderThenOldestFirstAndReadsANullColourAsTheDefault)
{
    // Inserted as B, C, A so that insertion order cannot pass for the right one. A and C share
    // sort order 1 and are told apart by creation time, 100 before 300; B follows with sort order
    // 2.
    ASSERT_TRUE(repository.insert(source(QStringLiteral("B"), 2, 200)));
    ASSERT_TRUE(repository.insert(source(QStringLiteral("C"), 1, 300)));
    ASSERT_TRUE(repository.insert(source(QStringLiteral("A"), 1, 100)));
    // Written with plain SQL to put a real NULL in the column, past the repository's own insert.
    ASSERT_TRUE(
        sql(QStringLiteral("UPDATE database_sources SET color_hex = NULL WHERE id = 'B';")));
    const QList<DatabaseSource> sources = repository.fetchAll();
    EXPECT_EQ(ids(sources),
        (QStringList { QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B") }));
    EXPECT_EQ(sources.last().colorHex, QStringLiteral("1976D2"));
    EXPECT_EQ(sources.first(), source(QStringLiteral("A"), 1, 100)) << "every field read back";
    EXPECT_FALSE(repository.insert(source(QStringLiteral("A"), 5, 500))) << "a duplicate id";
}

TEST_F(DatabaseSourceRepositoryTest, ReorderingWritesOneTwoThreeWithOneTimeAndUpdatesKeepCreation)
{
    // A and B tie on both sort order and creation time, so the test doesn't assume which comes
    // first; it compares with the list it handed in.
    for (const auto &[id, order] : { std::pair { "A", 7 }, { "B", 7 }, { "C", 3 } })
        ASSERT_TRUE(repository.insert(source(QString::fromLatin1(id), order, 100)));
    // The fraction shows that times are stored without rounding to whole seconds.
    repository.setClock([] { return 5000.5; });
    QList<DatabaseSource> reordered = repository.fetchAll();
    std::reverse(reordered.begin(), reordered.end());
    ASSERT_TRUE(repository.updateSortOrders(reordered));
    const QList<DatabaseSource> stored = repository.fetchAll();
    EXPECT_EQ(ids(stored), ids(reordered));
    // The position in the list decides the new order, index 0 becoming 1, whatever sortOrder the
    // records carried. Creation times stay at 100.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].sortOrder, i + 1);
        EXPECT_EQ(stored[i].updatedAt, 5000.5);
        EXPECT_EQ(stored[i].createdAt, 100);
    }

    repository.setClock([] { return 6000.0; });
    DatabaseSource changed = stored.first();
    changed.name = QStringLiteral("新名字");
    // Both times in the record are deliberately wrong, to show that update takes neither of them
    // from the caller.
    changed.createdAt = 1;
    changed.updatedAt = 2;
    ASSERT_TRUE(repository.update(changed));
    // Still the first row, because the update kept its sort order of 1.
    const DatabaseSource read = repository.fetchAll().first();
    EXPECT_EQ(read.name, QStringLiteral("新名字"));
    EXPECT_EQ(read.createdAt, 100) << "creation time is never rewritten";
    EXPECT_EQ(read.updatedAt, 6000.0) << "the time of the update, not the record's";
    EXPECT_EQ(read.sortOrder, 1);
}

TEST_F(DatabaseSourceRepositoryTest, AFailedReorderWritesNothingAndFailedWritesReportFalse)
{
    for (const auto &[id, order] : { std::pair { "A", 1 }, { "B", 2 }, { "C", 3 } })
        ASSERT_TRUE(repository.insert(source(QString::fromLatin1(id), order, 100)));
    // The third row refuses its update: the first two must not keep theirs.
    TestSupport::failWrites("database_sources", "update", QStringLiteral("old.id = 'C'"));
    QList<DatabaseSource> reordered = repository.fetchAll();
    std::reverse(reordered.begin(), reordered.end());
    EXPECT_FALSE(repository.updateSortOrders(reordered));
    TestSupport::allowWrites("database_sources");
    const QList<DatabaseSource> stored = repository.fetchAll();
    // The old order and the old time of 100 together show that neither column kept a partial
    // change.
    EXPECT_EQ(ids(stored),
        (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    EXPECT_EQ(stored.first().updatedAt, 100);

    // Each kind of statement is refused separately; the single allowWrites call below lifts all
    // three.
    TestSupport::failWrites("database_sources", "insert");
    TestSupport::failWrites("database_sources", "update");
    TestSupport::failWrites("database_sources", "delete");
    EXPECT_FALSE(repository.insert(source(QStringLiteral("D"), 4, 100)));
    EXPECT_FALSE(repository.update(stored.first()));
    EXPECT_FALSE(repository.remove(QStringLiteral("A")));
    TestSupport::allowWrites("database_sources");
    // The same removal that just failed now succeeds, so the refusal was the cause and the row was
    // still there to delete.
    EXPECT_TRUE(repository.remove(QStringLiteral("A")));
    EXPECT_TRUE(repository.update(source(QStringLiteral("nobody"), 1, 1)))
        << "no row is not a failure";
    // D is absent because its insert was refused, and updating the unknown id "nobody" did not
    // create a row.
    EXPECT_EQ(
        ids(repository.fetchAll()), (QStringList { QStringLiteral("B"), QStringLiteral("C") }));
}
