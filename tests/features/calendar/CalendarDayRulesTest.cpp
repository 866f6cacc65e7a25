// The day rules in the local time zone, whatever it is. CTest runs this file three times: in the
// machine's zone, in Asia/Tokyo (east of UTC+8) and in America/Santiago (6 September 2026 has no
// midnight there: the clocks go from 00:00 to 01:00).
#include "features/calendar/CalendarViewModel.h"

#include "features/calendar/CalendarRecords.h"
#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarTestHelpers.h"
#include "features/calendar/MonthGrid.h"

#include "platform/CalendarDays.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

double localSeconds(QDate day, QTime time)
{
    return double(QDateTime(day, time).toSecsSinceEpoch());
}

} // namespace

TEST(CalendarDayRules, ADayIsItsKeyAndItsKeyIsTheDay)
{
    const QDate days[] = { QDate(2026, 3, 5), QDate(2026, 9, 6), QDate(2026, 3, 8),
        QDate(2026, 3, 29), QDate(2026, 1, 1), QDate(2026, 12, 31), QDate(1, 1, 1),
        QDate(999, 7, 4), QDate(9999, 12, 31) };
    for (const QDate &day : days) {
        const QString key = CalendarDateKey::key(day);
        EXPECT_EQ(CalendarDateKey::day(key), day) << key.toStdString();
        CalendarViewModel viewModel(CalendarRepository::shared());
        viewModel.selectDay(day);
        EXPECT_EQ(viewModel.selectedDateKey(), key) << "a click on the day selects that day";
    }
    EXPECT_EQ(CalendarDateKey::key(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(CalendarDateKey::key(QDate(999, 7, 4)), QStringLiteral("0999-07-04"));
    for (const char *notADay : { "2026-02-30", "2026-3-05", "2026/03/05", "20260-3-05", "",
             "0000-01-01", "２０２６-03-05" })
        EXPECT_FALSE(CalendarDateKey::day(QString::fromUtf8(notADay))) << notADay;
}

TEST(CalendarDayRules, TodayIsTheLocalDayOfTheMoment)
{
    // "今天" pressed at 20:00 and at 00:30 local time on 5 March 2026.
    for (const QTime time : { QTime(20, 0), QTime(0, 30), QTime(23, 59, 59) }) {
        const Date moment { localSeconds(QDate(2026, 3, 5), time) };
        CalendarViewModel viewModel(CalendarRepository::shared());
        viewModel.setToday([moment] { return CalendarDays::day(moment); });
        viewModel.jumpToToday();
        EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2026-03-05"))
            << time.toString().toStdString();
        EXPECT_EQ(viewModel.selectedCalendarYear(), 2026);
    }
}

TEST(CalendarDayRules, DaysWithoutAMidnightAreOrdinaryDays)
{
    // Santiago, Havana and Beirut skip midnight on these days; the grid and the selection do not
    // care.
    const QDate days[] = { QDate(2026, 9, 6), QDate(2026, 3, 8), QDate(2026, 3, 29) };
    for (const QDate &day : days) {
        const auto cells = MonthGrid::cells(day.year(), day.month());
        EXPECT_TRUE(cells.contains(std::optional<QDate>(day)));
        CalendarViewModel viewModel(CalendarRepository::shared());
        viewModel.selectDay(day);
        ASSERT_TRUE(viewModel.selectedCalendarDate());
        EXPECT_EQ(*viewModel.selectedCalendarDate(), day);
        EXPECT_TRUE(CalendarDays::isInDay(CalendarDays::startOfDay(day), day));
    }
}

TEST(CalendarDayRules, TimesAreStoredAsTyped)
{
    CalendarTest::reset();
    CalendarRepository &repository = CalendarRepository::shared();
    ASSERT_TRUE(repository.upsertCategory(CalendarTest::category(QStringLiteral("c1"))));
    // 02:30 does not exist in Berlin on 29 March 2026; the calendar keeps the words.
    CalendarEvent event = CalendarTest::event(QStringLiteral("dst"), QStringLiteral("2026-03-29"),
        QStringLiteral("c1"), QStringLiteral("02:30"));
    event.endTime = QStringLiteral("03:30");
    ASSERT_TRUE(repository.upsertEvent(event));
    EXPECT_EQ(repository.fetchEvents(), QList<CalendarEvent> { event });
    CalendarTest::reset();
}

TEST(CalendarDayRules, SampleEventsAreDatedFromTheLocalToday)
{
    EXPECT_EQ(
        CalendarRepository::sampleDateKey(QDate(2026, 12, 30), 5), QStringLiteral("2027-01-04"));
    EXPECT_EQ(
        CalendarRepository::sampleDateKey(QDate(2026, 3, 5), -30), QStringLiteral("2026-02-03"));
    EXPECT_EQ(
        CalendarRepository::sampleDateKey(QDate(2026, 9, 6), 0), QStringLiteral("2026-09-06"));
}
