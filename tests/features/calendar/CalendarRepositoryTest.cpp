/*
 * Tests the calendar's storage against the real tables, reached through the one shared repository.
 * Categories come before events, because a foreign key ties each event to a stored category.
 * Results are read back with fetchCategories and fetchEvents, whose order is part of what is
 * checked. Refused writes are brought about with failWrites, which blocks one kind of statement on
 * one table, to show that steps with several writes happen as a whole or not at all.
 */
#include "features/calendar/CalendarRepository.h"

#include "features/calendar/CalendarTestHelpers.h"

#include "core/SqlStatement.h"

#include <gtest/gtest.h>

using CalendarTest::category;
using CalendarTest::event;
using CalendarTest::ids;

namespace {

class CalendarRepositoryTest : public ::testing::Test
{
protected:
    // The repository outlives each test, so the reset on both sides keeps rows from passing from
    // one test to the next.
    void SetUp() override { CalendarTest::reset(); }
    void TearDown() override { CalendarTest::reset(); }

    CalendarRepository &repository = CalendarRepository::shared();
};

} // namespace

TEST_F(CalendarRepositoryTest, ReadsBothTablesInTheirOrders)
{
    EXPECT_TRUE(repository.fetchCategories().isEmpty());
    EXPECT_TRUE(repository.fetchEvents().isEmpty());
    // Stored in an order that differs from the expected one, so insertion order cannot pass for
    // sorting. first wins by sort order 0; the other two share 1, and creation time 1000 comes
    // before 2000.
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("late"), 1, 2000)));
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("early"), 1, 1000)));
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("first"), 0, 3000)));
    EXPECT_EQ(ids(repository.fetchCategories()),
        (QStringList { QStringLiteral("first"), QStringLiteral("early"), QStringLiteral("late") }))
        << "sort order, then the older first";

    const QString c = QStringLiteral("first");
    ASSERT_TRUE(repository.upsertEvent(
        event(QStringLiteral("old"), QStringLiteral("2026-03-05"), c, {}, 100)));
    ASSERT_TRUE(repository.upsertEvent(
        event(QStringLiteral("new"), QStringLiteral("2026-03-05"), c, {}, 200)));
    // Created first of the three, at 50, yet read first: the day counts before the creation time,
    // which only decides between old and new on 5 March.
    ASSERT_TRUE(repository.upsertEvent(
        event(QStringLiteral("later"), QStringLiteral("2026-04-01"), c, {}, 50)));
    EXPECT_EQ(ids(repository.fetchEvents()),
        (QStringList { QStringLiteral("later"), QStringLiteral("new"), QStringLiteral("old") }))
        << "later days first, then the newest created";
}

TEST_F(CalendarRepositoryTest, RoundTripsEventsAndKeepsCreatedAtOnUpsert)
{
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c1"))));
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c2"))));
    // The times carry .25 and .5, which a double holds exactly, so comparing whole events with ==
    // is sound and a loss of the fraction would show.
    CalendarEvent timed = event(QStringLiteral("e1"), QStringLiteral("2026-03-29"),
        QStringLiteral("c1"), QStringLiteral("02:30"), 1710000000.25);
    timed.endTime = QStringLiteral("03:30");
    timed.detail = QStringLiteral("  说明\n");
    timed.url = QStringLiteral("https://example.com/a b");
    ASSERT_TRUE(repository.upsertEvent(timed));
    EXPECT_EQ(repository.fetchEvents(), QList<CalendarEvent> { timed });

    CalendarEvent changed = timed;
    // Moves the event to another category and empties the optional fields, so the update has to
    // write absent values over the old ones.
    changed.categoryId = QStringLiteral("c2");
    changed.title = QStringLiteral("改过");
    changed.startTime.reset();
    changed.endTime.reset();
    changed.isAllDay = true;
    changed.url.reset();
    changed.createdAt = 5;
    changed.updatedAt = 1720000000.5;
    ASSERT_TRUE(repository.upsertEvent(changed));
    // The 5 written above is ignored. The expected value goes back to the first creation time,
    // while all other fields must be the new ones.
    changed.createdAt = timed.createdAt;
    EXPECT_EQ(repository.fetchEvents(), QList<CalendarEvent> { changed })
        << "created_at as first stored";

    CalendarEventCategory renamed = category(QStringLiteral("c1"), 9, 77);
    renamed.name = QStringLiteral("新名");
    ASSERT_TRUE(repository.upsertCategory(renamed));
    // Sort order 9 puts c1 last. Its creation time is still the 1000 first stored, not the 77
    // passed with the new name.
    EXPECT_EQ(repository.fetchCategories().last().createdAt, 1000);
    EXPECT_EQ(repository.fetchCategories().last().name, QStringLiteral("新名"));
}

TEST_F(CalendarRepositoryTest, ReadsNullColumnsAsEmptyOrAbsent)
{
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c1"))));
    // Written as plain SQL because a CalendarEvent cannot carry a NULL is_all_day: its flag is a
    // bool.
    ASSERT_TRUE(CalendarTest::sql(QStringLiteral("INSERT INTO calendar_events (id, category_id, "
                                                 "title, detail, event_date, start_time, end_time, "
                                                 "is_all_day, url, created_at, updated_at) VALUES "
                                                 "('n', 'c1', 't', NULL, '2026-01-01', NULL, NULL, "
                                                 "NULL, NULL, 1, 2);")));
    const QList<CalendarEvent> events = repository.fetchEvents();
    ASSERT_EQ(events.size(), 1);
    // A NULL detail reads as empty text, whereas NULL times and a NULL link read as absent.
    EXPECT_EQ(events[0].detail, QStringLiteral(""));
    EXPECT_FALSE(events[0].startTime || events[0].endTime || events[0].url);
    EXPECT_FALSE(events[0].isAllDay) << "a NULL is_all_day reads as false";
}

TEST_F(CalendarRepositoryTest, RefusedWritesReportFalse)
{
    EXPECT_FALSE(repository.upsertEvent(
        event(QStringLiteral("e"), QStringLiteral("2026-01-01"), QStringLiteral("none"))))
        << "the foreign key refuses an event of a category that is not stored";
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c1"))));
    ASSERT_TRUE(repository.upsertEvent(event(QStringLiteral("e"), QStringLiteral("2026-01-01"))));
    // c1 is already stored, so both the upsert and the reordering need an UPDATE, and blocking
    // that alone refuses them.
    TestSupport::failWrites("calendar_categories", "UPDATE");
    EXPECT_FALSE(repository.upsertCategory(category(QStringLiteral("c1"), 4)));
    EXPECT_FALSE(repository.reorderCategories({ category(QStringLiteral("c1")) }, 5));
    TestSupport::failWrites("calendar_events", "DELETE");
    EXPECT_FALSE(repository.deleteEventById(QStringLiteral("e")));
    // Only deleting events is blocked, but the categories must survive too, or the reset would
    // have been half done.
    EXPECT_FALSE(repository.deleteAll());
    EXPECT_EQ(repository.fetchCategories().size(), 1) << "the reset failed as a whole";
    EXPECT_EQ(repository.fetchEvents().size(), 1);
}

TEST_F(CalendarRepositoryTest, DeletesACategoryWithItsEventsAsOneStep)
{
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c1"))));
    ASSERT_TRUE(repository.upsertCategory(category(QStringLiteral("c2"))));
    ASSERT_TRUE(repository.upsertEvent(
        event(QStringLiteral("a"), QStringLiteral("2026-01-01"), QStringLiteral("c1"))));
    ASSERT_TRUE(repository.upsertEvent(
        event(QStringLiteral("b"), QStringLiteral("2026-01-02"), QStringLiteral("c2"))));

    // The category row cannot go: its events must stay too.
    TestSupport::failWrites("calendar_categories", "DELETE");
    EXPECT_FALSE(repository.deleteCategoryWithEvents(QStringLiteral("c1")));
    // Both events are still there, b first because its day is later.
    EXPECT_EQ(
        ids(repository.fetchEvents()), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    // Without lifting the block the second attempt would fail like the first.
    TestSupport::allowWrites("calendar_categories");

    EXPECT_TRUE(repository.deleteCategoryWithEvents(QStringLiteral("c1")));
    EXPECT_EQ(ids(repository.fetchEvents()), QStringList { QStringLiteral("b") });
    EXPECT_EQ(ids(repository.fetchCategories()), QStringList { QStringLiteral("c2") });
}

TEST_F(CalendarRepositoryTest, ReorderNumbersTheListFromOneWithOneTime)
{
    // The gap between 2 and 7 shows that the numbers are given anew: C goes from 7 to 3, not
    // merely behind the others.
    const auto a = category(QStringLiteral("A"), 1), b = category(QStringLiteral("B"), 2),
               c = category(QStringLiteral("C"), 7);
    for (const auto &each : { a, b, c })
        ASSERT_TRUE(repository.upsertCategory(each));
    ASSERT_TRUE(repository.reorderCategories({ b, a, c }, 4242.5));
    const auto stored = repository.fetchCategories();
    ASSERT_EQ(ids(stored),
        (QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") }));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(stored[i].sortOrder, i + 1);
        EXPECT_EQ(stored[i].updatedAt, 4242.5);
    }
}

TEST_F(CalendarRepositoryTest, SeedingStoresEveryNamedCategoryAndEverySampleEvent)
{
    const QDate today(2026, 3, 5);
    ASSERT_TRUE(repository.seedDemoData(today, 1000));
    auto categories = repository.fetchCategories();
    EXPECT_EQ(ids(categories),
        (QStringList { QStringLiteral("cat-release"), QStringLiteral("cat-milestone"),
            QStringLiteral("cat-ops"), QStringLiteral("cat-important"),
            QStringLiteral("cat-meeting"), QStringLiteral("cat-duty"),
            QStringLiteral("cat-life") }));
    // Numbers start at 1, so the entry at index 4 has sort order 5.
    EXPECT_EQ(categories[4].sortOrder, 5);
    EXPECT_EQ(categories[6].name, QStringLiteral("生活日常"));
    auto events = repository.fetchEvents();
    ASSERT_EQ(events.size(), 8);
    QStringList days;
    for (const CalendarEvent &each : events)
        days << each.eventDate;
    // 5 March plus 5 days is 10 March; 30 days back passes the 28 days of February and lands on 3
    // February.
    EXPECT_TRUE(days.contains(QStringLiteral("2026-03-10"))) << "sample 3: five days on";
    EXPECT_TRUE(days.contains(QStringLiteral("2026-02-03"))) << "sample 7: thirty days back";

    ASSERT_TRUE(repository.seedDemoData(today, 2000));
    // The whole records are compared, so even the time 2000 of the second call must leave no trace
    // in them. The events are not matched up this way: each call adds its 8, giving 16.
    EXPECT_EQ(repository.fetchCategories(), categories) << "nothing overwritten";
    EXPECT_EQ(repository.fetchEvents().size(), 16);
}

TEST_F(CalendarRepositoryTest, SeedingKeepsTheUsersCategoriesAndAddsOnlyMissingOnes)
{
    // One of the seeded ids is already taken, under the user's own name.
    CalendarEventCategory mine = category(QStringLiteral("cat-duty"), 1);
    mine.name = QStringLiteral("我的值班");
    ASSERT_TRUE(repository.upsertCategory(mine));
    ASSERT_TRUE(repository.seedDemoData(QDate(2026, 3, 5), 1000));
    const auto categories = repository.fetchCategories();
    // On an empty table seven categories are stored, here only three are added. All 8 events still
    // go in, which the foreign key permits only when each one's category exists.
    EXPECT_EQ(ids(categories),
        (QStringList { QStringLiteral("cat-duty"), QStringLiteral("cat-release"),
            QStringLiteral("cat-meeting"), QStringLiteral("cat-life") }));
    EXPECT_EQ(categories[0].name, QStringLiteral("我的值班"));
    // The added categories are numbered on from the user's 1, so they become 2, 3 and 4 and his
    // stays in front.
    EXPECT_EQ(categories[3].sortOrder, 4);
    EXPECT_EQ(repository.fetchEvents().size(), 8);
}
