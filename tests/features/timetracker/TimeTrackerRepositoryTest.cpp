/*
 * Runs saves, reads and deletes of the shared repository against the database and checks both what
 * fetching returns and, through rawColumn, the text that lies in a column. Odd stored values are
 * planted with direct SQL, because the repository would not write them itself. The repository is
 * one shared object, so rows and installed write failures outlast a test unless reset() clears
 * them; the fixture calls it before and after.
 */
#include "features/timetracker/TimeTrackerRepository.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"

#include <gtest/gtest.h>

using TimeTest::finished;
using TimeTest::rawColumn;

namespace {

class TimeTrackerRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { TimeTest::reset(); }
    void TearDown() override { TimeTest::reset(); }

    // Searches the result of fetchEntries, so the entry comes with its joined project fields and
    // decoded tags. An id that is not stored gives nullopt, so a test must know the row exists
    // before it dereferences the result.
    std::optional<TimeEntry> stored(const QString &id) const
    {
        for (const TimeEntry &entry : repository.fetchEntries()) {
            if (entry.id == id)
                return entry;
        }
        return std::nullopt;
    }

    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
};

} // namespace

TEST_F(TimeTrackerRepositoryTest, RoundTripsAnEntryWithItsProjectJoinedIn)
{
    TimeProject project = TimeTest::project(QStringLiteral("P1"), QStringLiteral("Kelo"));
    project.colorHex = QStringLiteral("D97B29");
    // The project has to be stored before the entry: an entry whose project id is unknown is saved
    // with no project.
    ASSERT_TRUE(repository.saveProject(project));
    TimeEntry entry = finished(
        QStringLiteral("写代码"), 1710000000.123456, 1710003600.654321, QStringLiteral("P1"));
    entry.tags = { QStringLiteral("工作"), QStringLiteral("技术") };
    entry.notes = QStringLiteral("# 备注");
    entry.isBillable = true;
    ASSERT_TRUE(repository.saveEntry(entry));
    EXPECT_EQ(rawColumn(entry.id, "tags_json"), QStringLiteral("[\"工作\",\"技术\"]"));

    // These three fields were not set when the entry was saved. They come from the project row on
    // reading, so the expected value gets them only now.
    entry.projectName = QStringLiteral("Kelo");
    entry.projectColorHex = QStringLiteral("D97B29");
    entry.clientName = QStringLiteral("") /* an empty client reads as empty, not absent */;
    EXPECT_EQ(stored(entry.id), entry);

    TimeEntry runningEntry = TimeTest::running(QStringLiteral("跑着"), 1710009000);
    ASSERT_TRUE(repository.saveEntry(runningEntry));
    // rawColumn returns this marker for SQL NULL and a different one for a missing row, so the
    // check also proves that the row exists.
    EXPECT_EQ(rawColumn(runningEntry.id, "end_time"), QStringLiteral("<null>"));
    EXPECT_FALSE(stored(runningEntry.id)->endTime);
    EXPECT_EQ(TimeTest::descriptions(repository.fetchEntries()),
        (QStringList { QStringLiteral("跑着"), QStringLiteral("写代码") }))
        << "latest start first";
}

TEST_F(TimeTrackerRepositoryTest, UpsertKeepsCreatedAtAndReplacesTheRest)
{
    TimeEntry entry = finished(QStringLiteral("first"), 100, 200);
    entry.createdAt = 50;
    ASSERT_TRUE(repository.saveEntry(entry));
    entry.description = QStringLiteral("second");
    // The second save has the same id and so meets the existing row: createdAt stays 50 despite
    // the 999 given here, while updatedAt becomes 300.
    entry.createdAt = 999;
    entry.updatedAt = 300;
    ASSERT_TRUE(repository.saveEntry(entry));
    const QList<TimeEntry> all = repository.fetchEntries();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].description, QStringLiteral("second"));
    EXPECT_DOUBLE_EQ(all[0].createdAt, 50);
    EXPECT_DOUBLE_EQ(all[0].updatedAt, 300);
}

TEST_F(TimeTrackerRepositoryTest, ReadsOddStoredValuesLeniently)
{
    const TimeEntry entry = finished(QStringLiteral("x"), 100, 200);
    ASSERT_TRUE(repository.saveEntry(entry));
    // The assignments run one after another on the same row and are not undone between rounds, so
    // a check should look only at the column its own round sets. A flag of 2 reads as false, and a
    // list with one element that is not a string yields no tags instead of the readable part.
    const struct
    {
        const char *assignment;
        std::function<void(const TimeEntry &)> check;
    } cases[] = {
        { "is_billable = 2", [](const TimeEntry &e) { EXPECT_FALSE(e.isBillable); } },
        { "is_billable = 1", [](const TimeEntry &e) { EXPECT_TRUE(e.isBillable); } },
        { "tags_json = 'plain words'", [](const TimeEntry &e) { EXPECT_TRUE(e.tags.isEmpty()); } },
        { "tags_json = '[1, \"a\"]'", [](const TimeEntry &e) { EXPECT_TRUE(e.tags.isEmpty()); } },
        { "tags_json = NULL", [](const TimeEntry &e) { EXPECT_TRUE(e.tags.isEmpty()); } },
        { "notes = NULL", [](const TimeEntry &e) { EXPECT_EQ(e.notes, QStringLiteral("")); } },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(TimeTest::sql(QStringLiteral("UPDATE time_entries SET %1 WHERE id = '%2';")
                                      .arg(QString::fromUtf8(c.assignment), entry.id)));
        const auto read = stored(entry.id);
        ASSERT_TRUE(read) << c.assignment;
        c.check(*read);
        // One odd column must not cost the rest of the row.
        EXPECT_EQ(read->description, QStringLiteral("x")) << c.assignment;
    }
}

TEST_F(TimeTrackerRepositoryTest, ProjectsDeleteToEntriesWithoutProject)
{
    // The project with the higher sort order is saved first, so insertion order cannot pass for
    // sort order.
    ASSERT_TRUE(
        repository.saveProject(TimeTest::project(QStringLiteral("P2"), QStringLiteral("B"), 2)));
    ASSERT_TRUE(repository.saveProject(
        TimeTest::project(QStringLiteral("P1"), QStringLiteral("A"), 1, QStringLiteral("客户"))));
    EXPECT_EQ(repository.fetchProjects().first().id, QStringLiteral("P1")) << "by sort order";

    const TimeEntry entry = finished(QStringLiteral("x"), 100, 200, QStringLiteral("P1"));
    ASSERT_TRUE(repository.saveEntry(entry));
    EXPECT_EQ(stored(entry.id)->clientName, QStringLiteral("客户"));
    ASSERT_TRUE(repository.deleteProject(QStringLiteral("P1")));
    // The entry outlives its project; the id is gone, and with it the name, colour and client that
    // the join supplied.
    const TimeEntry kept = *stored(entry.id);
    EXPECT_FALSE(kept.projectId);
    EXPECT_FALSE(kept.projectName);
    EXPECT_FALSE(kept.projectColorHex);
    EXPECT_FALSE(kept.clientName);
}

TEST_F(TimeTrackerRepositoryTest, AnUnknownProjectIdIsStoredAsNoProject)
{
    // The foreign key would refuse the whole row; the entry is kept without project.
    const TimeEntry entry = finished(QStringLiteral("orphan"), 100, 200, QStringLiteral("GONE"));
    ASSERT_TRUE(repository.saveEntry(entry));
    EXPECT_EQ(rawColumn(entry.id, "project_id"), QStringLiteral("<null>"));
}

TEST_F(TimeTrackerRepositoryTest, FailedWritesReportFalseAndManyEntriesAreAllOrNothing)
{
    const TimeEntry a = finished(QStringLiteral("a"), 100, 200);
    TimeEntry b = finished(QStringLiteral("b"), 300, 400);
    // Both rows must be stored before the failure is installed, since it hits upserts as well as
    // first inserts.
    ASSERT_TRUE(repository.saveEntries({ a, b }));
    TimeEntry changedA = a;
    changedA.description = QStringLiteral("a2");
    b.description = QStringLiteral("b2");
    TimeTest::failWritesOfEntry(b.id);
    // changedA comes first in the list and its write succeeds; b then fails. The old text of a
    // afterwards shows that the batch runs in one transaction.
    EXPECT_FALSE(repository.saveEntries({ changedA, b }));
    EXPECT_EQ(TimeTest::descriptions(repository.fetchEntries()),
        (QStringList { QStringLiteral("b"), QStringLiteral("a") }))
        << "the first upsert was rolled back";

    // The delete failure stays for the three calls below, and both rows must survive them.
    TimeTest::failWrites("time_entries", "delete");
    EXPECT_FALSE(repository.deleteEntry(a.id));
    EXPECT_FALSE(repository.deleteEntries({ a.id, b.id }));
    EXPECT_FALSE(repository.deleteAll());
    EXPECT_EQ(repository.fetchEntries().size(), 2);
    TimeTest::failWrites("time_projects", "insert");
    EXPECT_FALSE(
        repository.saveProject(TimeTest::project(QStringLiteral("P"), QStringLiteral("P"))));
}

TEST_F(TimeTrackerRepositoryTest, SeedsFreshSetsAndDeletesEverything)
{
    const double now = 1710000000;
    ASSERT_TRUE(repository.seedDemoData(now));
    // Seeding again replaces the demo set: the counts stay at 8 instead of growing to 16.
    ASSERT_TRUE(repository.seedDemoData(now));
    EXPECT_EQ(repository.fetchProjects().size(), 8);
    const QList<TimeEntry> entries = repository.fetchEntries();
    ASSERT_EQ(entries.size(), 8);
    EXPECT_EQ(entries.first().description, QStringLiteral("团队周度敏捷目标对齐与进度站会"));
    EXPECT_DOUBLE_EQ(entries.first().duration, 2520);
    EXPECT_EQ(entries.first().projectName, QStringLiteral("团队协同与阶段复盘"));
    // Entries are read latest start first, so the last is the oldest: one day and seven hours
    // before now.
    EXPECT_DOUBLE_EQ(entries.last().startTime, now - 86400 - 25200);
    ASSERT_TRUE(repository.deleteAll());
    EXPECT_TRUE(repository.fetchEntries().isEmpty());
    EXPECT_TRUE(repository.fetchProjects().isEmpty());
}

// A tag list another program stored as text that does not decode reads as no tags; saving the
// entry with other changes keeps that text, tags the user gives replace it.
TEST_F(TimeTrackerRepositoryTest, SavingKeepsATagTextThatCouldNotBeRead)
{
    // Four ways to be unreadable: JSON that is cut off, no JSON at all, a list with a number in
    // it, and an object where a list is expected.
    const QString damagedTexts[]
        = { QStringLiteral("[\"工作\", \"技"), QStringLiteral("plain words"),
              QStringLiteral("[1, \"a\"]"), QStringLiteral("{\"tags\": [\"工作\"]}") };
    for (const QString &damaged : damagedTexts) {
        SCOPED_TRACE(damaged.toStdString());
        // SetUp runs once for the whole test, so each round has to empty the tables itself.
        TimeTest::reset();
        const TimeEntry a = finished(QStringLiteral("a"), 100, 200);
        const TimeEntry b = finished(QStringLiteral("b"), 300, 400);
        ASSERT_TRUE(repository.saveEntries({ a, b }));
        QString quoted = damaged;
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        // There is no WHERE clause: both rows get the damaged text, one for saveEntry and one for
        // saveEntries, as both ways of saving must keep it.
        ASSERT_TRUE(
            TimeTest::sql(QStringLiteral("UPDATE time_entries SET tags_json = '%1';").arg(quoted)));

        TimeEntry readA = *stored(a.id);
        TimeEntry readB = *stored(b.id);
        EXPECT_TRUE(readA.tags.isEmpty());
        readA.description = QStringLiteral("a 改过");
        ASSERT_TRUE(repository.saveEntry(readA));
        readB.description = QStringLiteral("b 改过");
        ASSERT_TRUE(repository.saveEntries({ readB }));
        EXPECT_EQ(stored(a.id)->description, QStringLiteral("a 改过"));
        EXPECT_EQ(rawColumn(a.id, "tags_json"), damaged);
        EXPECT_EQ(rawColumn(b.id, "tags_json"), damaged);

        // Tags that are not empty count as the user's choice and overwrite the damaged text.
        readA.tags = { QStringLiteral("新") };
        ASSERT_TRUE(repository.saveEntry(readA));
        EXPECT_EQ(rawColumn(a.id, "tags_json"), QStringLiteral("[\"新\"]"));
    }
    // A list that reads is saved as the entry has it, also when it becomes empty.
    TimeEntry entry = repository.fetchEntries().constLast();
    // This is entry a of the last round: it starts at 100, before b at 300, and so is read last.
    ASSERT_EQ(entry.tags, QStringList { QStringLiteral("新") });
    // The entry has empty tags here just as in the damaged rounds. The difference is that the
    // stored text can be read, so the empty list is written.
    entry.tags.clear();
    ASSERT_TRUE(repository.saveEntry(entry));
    EXPECT_EQ(rawColumn(entry.id, "tags_json"), QStringLiteral("[]"));
}
