// The calendar rules of the smart filters and the due-date labels, in Europe/Berlin, across a
// day boundary and both daylight-saving changes of 2024 (31 March, 27 October).
#include "features/todos/TodoDates.h"
#include "features/todos/TodosViewModel.h"

#include "features/todos/TodoTestHelpers.h"

#include <gtest/gtest.h>

using TodoTest::local;
using TodoTest::todo;

namespace {

class TodoDatesTest : public ::testing::Test
{
protected:
    // Every local() call in a test body depends on this having run first, because it turns
    // wall-clock fields into seconds using the process's current time zone.
    void SetUp() override { TodoTest::useBerlinTime(); }
};

// One row of the filter table. The current time is part of the row, so results don't depend on
// when the test runs, and the three flags are separate because the filters disagree on overdue and
// completed to-dos.
struct FilterCase
{
    const char *name;
    Date now;
    Date due;
    bool completed;
    // Covers more than due dates within the day: an open to-do from yesterday is still listed as
    // overdue, while a completed one from yesterday drops out.
    bool today; // listed under "today"
    // The window runs from the start of today to the start of the seventh day, both included.
    // Completion doesn't matter here, but overdue to-dos are left out.
    bool next7Days; // listed under "next7Days"
    bool pending; // counted by todayPendingCount
};

} // namespace

TEST_F(TodoDatesTest, SmartFiltersFollowTheLocalCalendar)
{
    const Date noon = local(2024, 3, 14, 12);
    const Date lastSecond = local(2024, 3, 14, 23, 59, 59);
    const Date beforeDst = local(2024, 3, 28, 10); // seven days later lies after the change
    // Most rows sit a second or less from a boundary. For example, 7 × 86400 seconds after 28
    // March 00:00 is 4 April 01:00, because the clocks went forward in between; that is an hour
    // past the last accepted moment, so the row expects false.
    const FilterCase cases[] = {
        { "due at the start of today", noon, local(2024, 3, 14), false, true, true, true },
        { "due late today", noon, local(2024, 3, 14, 23, 59, 59), false, true, true, true },
        { "completed, due today", noon, local(2024, 3, 14, 9), true, true, true, false },
        { "open, due yesterday (overdue)", noon, local(2024, 3, 13, 18), false, true, false, true },
        { "completed, due yesterday", noon, local(2024, 3, 13, 18), true, false, false, false },
        { "due one second before today", noon, local(2024, 3, 13, 23, 59, 59), false, true, false,
            true },
        { "due tomorrow", noon, local(2024, 3, 15), false, false, true, false },
        { "due at today + 7 days exactly", noon, local(2024, 3, 21), false, false, true, false },
        { "due a second after today + 7 days", noon, local(2024, 3, 21, 0, 0, 1), false, false,
            false, false },
        { "last second of the day: tomorrow is not today", lastSecond, local(2024, 3, 15), false,
            false, true, false },
        { "first second of the next day: the old day is overdue", local(2024, 3, 15),
            local(2024, 3, 14), false, true, false, true },
        { "across the change: start of the seventh day is in", beforeDst, local(2024, 4, 4), false,
            false, true, false },
        { "across the change: 7 × 24 hours overshoots the seventh day", beforeDst,
            local(2024, 3, 28).addingSeconds(7 * 86400), false, false, false, false },
        { "the day of the change counts as one day", local(2024, 3, 31, 12), local(2024, 3, 31, 1),
            false, true, true, true },
        { "the 25-hour autumn day counts as one day", local(2024, 10, 27, 1),
            local(2024, 10, 27, 23, 30), false, true, true, true },
        { "across the autumn change: a second after the seventh day's start is out",
            local(2024, 10, 24, 10), local(2024, 10, 31, 0, 0, 1), false, false, false, false },
        { "across the autumn change: the seventh day's start is in", local(2024, 10, 24, 10),
            local(2024, 10, 31), false, false, true, false },
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TodoItem item = todo(QStringLiteral("t"), c.due, c.completed);
        EXPECT_EQ(TodosViewModel::matchesFilter(item, TodoSmartFilter::today(), c.now), c.today);
        EXPECT_EQ(
            TodosViewModel::matchesFilter(item, TodoSmartFilter::next7Days(), c.now), c.next7Days);
        EXPECT_EQ(TodosViewModel::todayPendingCount({ item }, c.now), c.pending ? 1 : 0);
        // This count has no column of its own, since it follows from two others: the completed
        // to-do due today matches next7Days but adds 0 here.
        EXPECT_EQ(TodosViewModel::next7DaysPendingCount({ item }, c.now),
            c.next7Days && !c.completed ? 1 : 0);
    }
}

TEST_F(TodoDatesTest, AddingDaysLandsOnTheStartOfALocalDayAcrossTheChange)
{
    // A time one minute before midnight shows that the time of day is dropped before days are
    // added.
    const Date beforeDst = local(2024, 3, 28, 23, 59);
    EXPECT_EQ(TodoDates::startOfToday(beforeDst), local(2024, 3, 28));
    EXPECT_EQ(TodoDates::startOfDayFromToday(beforeDst, 7), local(2024, 4, 4));
    // 31 March 2024 has only 23 hours in Berlin, so the seven days span 604800 - 3600 = 601200
    // seconds.
    EXPECT_EQ(TodoDates::startOfDayFromToday(beforeDst, 7).secondsSince(local(2024, 3, 28)),
        7 * 86400 - 3600)
        << "calendar days, not multiples of 86 400 seconds";
}

TEST_F(TodoDatesTest, DueLabelsAndDrawerTexts)
{
    const Date now = local(2025, 1, 2, 15);
    // The two texts differ on purpose. The label knows "yesterday" and adds the year when it isn't
    // the current one; the drawer text does neither, so 31 December 2024 reads 2024年12月31日 in one
    // and 12月31日 in the other.
    const struct
    {
        Date due;
        const char *label;
        const char *drawerText;
    } cases[] = {
        { local(2025, 1, 2, 23, 30), "今天", "今天截止" },
        { local(2025, 1, 3), "明天", "明天截止" },
        { local(2025, 1, 1, 8), "昨天", "1月1日" },
        { local(2025, 3, 7), "3月7日", "3月7日" },
        { local(2024, 12, 31), "2024年12月31日", "12月31日" },
        { local(2026, 3, 5), "2026年3月5日", "3月5日" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TodoDates::dueDateLabel(c.due, now), QString::fromUtf8(c.label));
        EXPECT_EQ(TodoDates::dueDateText(c.due, now), QString::fromUtf8(c.drawerText));
    }
    EXPECT_EQ(TodoDates::dueDateText(std::nullopt, now), QStringLiteral("未设置截止日期"));
    // Without a due date the item offers no label at all, whereas the drawer shows a placeholder
    // sentence.
    EXPECT_FALSE(todo(QStringLiteral("t")).dueDateLabel(now));
    EXPECT_EQ(
        TodoDates::createdAtText(local(2024, 3, 5, 9, 7)), QStringLiteral("2024-03-05 09:07"));
}
