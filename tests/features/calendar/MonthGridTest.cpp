/*
 * Checks the calculations behind the month grid: which of the 42 cells hold which day, which look
 * wins for a day, what its tooltip lists and which categories get a dot. Nothing is drawn; the
 * functions take dates, flags and events built in memory. The layout test runs once for each month
 * listed, under a default locale whose week starts on Sunday.
 */
#include "features/calendar/MonthGrid.h"

#include "features/calendar/CalendarTestHelpers.h"

#include <QLocale>

#include <gtest/gtest.h>

using MonthGrid::DayStyle;

namespace {

struct MonthCase
{
    int year;
    int month;
    // Expected empty cells before the first day, days, and empty cells after the last one. They
    // add up to 42: February 2026 begins on a Sunday, which gives 6 + 28 + 8.
    MonthGrid::Layout layout;
};

class MonthGridLayoutTest : public ::testing::TestWithParam<MonthCase>
{
protected:
    // A locale whose weeks start on Sunday: the grid still starts on Monday.
    void SetUp() override
    {
        // The default locale belongs to the whole process, so it is kept here and put back after
        // each case.
        previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_EQ(QLocale().firstDayOfWeek(), Qt::Sunday);
    }
    void TearDown() override { QLocale::setDefault(previous); }

    QLocale previous;
};

} // namespace

TEST_P(MonthGridLayoutTest, StartsOnMondayAndAlwaysHasFortyTwoCells)
{
    const MonthCase &c = GetParam();
    EXPECT_EQ(MonthGrid::layout(c.year, c.month), c.layout);
    const auto cells = MonthGrid::cells(c.year, c.month);
    ASSERT_EQ(cells.size(), 42);
    for (int i = 0; i < 42; ++i) {
        // The first day sits right after the leading cells. In March 2026 cell 6 is the 1st and
        // cell 36 the 31st.
        const bool isDay = i >= c.layout.leading && i < c.layout.leading + c.layout.days;
        // Stops the test on a mismatch, since the next check reads the cell's date and needs one
        // to be there.
        ASSERT_EQ(cells[i].has_value(), isDay) << i;
        if (isDay) {
            EXPECT_EQ(*cells[i], QDate(c.year, c.month, i - c.layout.leading + 1));
        }
    }
    // Monday has the value 1, so six leading cells must give 7, a Sunday.
    EXPECT_EQ(cells[c.layout.leading]->dayOfWeek(), Qt::Monday + c.layout.leading);
}

// The months cover the edges: 2024 is a leap year and 2100 is not; that February also starts on a
// Monday and so leaves two whole rows empty.
INSTANTIATE_TEST_SUITE_P(Months, MonthGridLayoutTest,
    ::testing::Values(MonthCase { 2026, 2, { 6, 28, 8 } }, MonthCase { 2026, 3, { 6, 31, 5 } },
        MonthCase { 2026, 6, { 0, 30, 12 } }, MonthCase { 2026, 9, { 1, 30, 11 } },
        MonthCase { 2024, 2, { 3, 29, 10 } }, MonthCase { 2100, 2, { 0, 28, 14 } }));

TEST(MonthGridStyle, TheFirstRuleThatHoldsWins)
{
    struct Case
    {
        bool selected, today, filtered, hasEvents;
        DayStyle style;
    };
    const Case cases[] = {
        { true, true, true, true, DayStyle::selected }, // selected beats everything, today included
        { true, false, false, false, DayStyle::selected },
        { false, true, true, true, DayStyle::highlightedToday },
        { false, false, true, true, DayStyle::highlighted },
        { false, true, true, false, DayStyle::today }, // a filter without events is no highlight
        { false, true, false, true, DayStyle::today },
        { false, false, false, true, DayStyle::withEvents },
        { false, false, true, false, DayStyle::plain },
        { false, false, false, false, DayStyle::plain },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MonthGrid::dayStyle(c.selected, c.today, c.filtered, c.hasEvents), c.style)
            << c.selected << c.today << c.filtered << c.hasEvents;
    }
}

TEST(MonthGridTooltip, ListsTheDaysEventsOrTheBareDate)
{
    const QDate day(2026, 3, 5);
    EXPECT_EQ(MonthGrid::dayTooltip(day, {}), QStringLiteral("2026年3月5日"));
    CalendarEvent meeting = CalendarTest::event(QStringLiteral("a"), QStringLiteral("2026-03-05"));
    meeting.title = QStringLiteral("周会");
    CalendarEvent release = CalendarTest::event(QStringLiteral("b"), QStringLiteral("2026-03-05"));
    release.title = QStringLiteral("发版");
    EXPECT_EQ(MonthGrid::dayTooltip(day, { meeting, release }),
        QStringLiteral("2026年3月5日 (2 项事件):\n• 周会\n• 发版"));
}

TEST(MonthGridDots, AtMostThreeDistinctCategories)
{
    using CalendarTest::event;
    const QString day = QStringLiteral("2026-03-05");
    // Five events in four categories: "a" occurs twice and counts once, "d" is the fourth and gets
    // no dot. The order is that of first appearance.
    const QList<CalendarEvent> events { event(QStringLiteral("1"), day, QStringLiteral("a")),
        event(QStringLiteral("2"), day, QStringLiteral("a")),
        event(QStringLiteral("3"), day, QStringLiteral("b")),
        event(QStringLiteral("4"), day, QStringLiteral("c")),
        event(QStringLiteral("5"), day, QStringLiteral("d")) };
    EXPECT_EQ(MonthGrid::dotCategoryIds(events),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_TRUE(MonthGrid::dotCategoryIds({}).isEmpty());
}
