/*
 * Runs the calendar's view model against the real repository and its tables. Records go in through
 * the repository or the view model itself, and the tests read back the filtered lists, counts,
 * selection and toasts. Today is fixed at 2026-03-05 and the clock at 5000, so dates and time
 * stamps can be compared exactly. The repository is shared by all the tests, which is why the
 * tables are emptied before and after each one. Failing writes are switched on for one table and
 * one kind of statement, to show that the view model reports and keeps what was really stored.
 */
#include "features/calendar/CalendarViewModel.h"

#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarTestHelpers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using CalendarTest::category;
using CalendarTest::event;
using CalendarTest::ids;

namespace {

// Gives each test empty tables and a view model of its own, with toasts collected in lists instead
// of shown.
class CalendarViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CalendarTest::reset();
        viewModel.setToday([] { return QDate(2026, 3, 5); });
        viewModel.setClock([] { return 5000.0; });
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts << message;
            kinds << kind;
        };
    }
    // Clears once more so that neither rows nor a write failure left switched on reach the next
    // test.
    void TearDown() override { CalendarTest::reset(); }

    // Fills the tables behind the view model's back and then has it reload. Categories go in first
    // because an event whose category is not stored is refused.
    void store(const QList<CalendarEventCategory> &categories, const QList<CalendarEvent> &events)
    {
        // A failed assertion leaves this helper but not the calling test, which then goes on
        // without the reload.
        for (const auto &each : categories)
            ASSERT_TRUE(repository.upsertCategory(each));
        for (const auto &each : events)
            ASSERT_TRUE(repository.upsertEvent(each));
        viewModel.loadData();
    }

    CalendarRepository &repository = CalendarRepository::shared();
    // Has to stay below the repository reference it is built from, since members are initialised
    // in the order they are declared.
    CalendarViewModel viewModel { repository };
    // Both lists grow by one for each toast, so the same index in each describes the same message.
    QStringList toasts;
    QList<ToastKind> kinds;
};

} // namespace

TEST_F(CalendarViewModelTest, StartsEmptyOnTodaysYearWithoutADay)
{
    // Built here because the fixture's own view model already has a fixed day and clock; this one
    // takes its year from the system date and has loaded nothing.
    CalendarViewModel fresh(repository);
    EXPECT_TRUE(fresh.calendarEvents().isEmpty());
    EXPECT_EQ(fresh.selectedCalendarYear(), QDate::currentDate().year());
    EXPECT_FALSE(fresh.selectedCalendarDate());
    EXPECT_FALSE(fresh.selectedDateKey());
    EXPECT_TRUE(fresh.selectedDayEvents().isEmpty());
    // The entry for all events is there even when no category and no event is.
    EXPECT_EQ(fresh.yearEventCounts(), (QHash<QString, int> { { QStringLiteral("all"), 0 } }));
}

TEST_F(CalendarViewModelTest, TheYearTestComparesFourDigitKeys)
{
    // The first two events lie one day apart on either side of New Year, and the third has a year
    // that needs a leading zero in its key.
    store({ category(QStringLiteral("c1")) },
        { event(QStringLiteral("eve"), QStringLiteral("2025-12-31")),
            event(QStringLiteral("new"), QStringLiteral("2026-01-01")),
            event(QStringLiteral("old"), QStringLiteral("0999-05-01")) });
    EXPECT_EQ(ids(viewModel.filteredEvents()), QStringList { QStringLiteral("new") });
    viewModel.setSelectedCalendarYear(2025);
    EXPECT_EQ(ids(viewModel.filteredEvents()), QStringList { QStringLiteral("eve") });
    // Stored keys have four-digit years, so 999 must be looked up as "0999-"; an unpadded "999-"
    // would not be the start of "0999-05-01".
    viewModel.setSelectedCalendarYear(999);
    EXPECT_EQ(ids(viewModel.filteredEvents()), QStringList { QStringLiteral("old") })
        << "\"0999-\"";
}

TEST_F(CalendarViewModelTest, YearsStayWithinFourDigits)
{
    viewModel.setSelectedCalendarYear(1);
    // Year 1 is the lower end: the step is reported as impossible, and taking it anyway leaves the
    // year as it is.
    EXPECT_FALSE(viewModel.canStepYear(-1));
    viewModel.stepYear(-1);
    EXPECT_EQ(viewModel.selectedCalendarYear(), 1);
    // A year that is too high is pulled back to 9999, not refused, so the keys keep their four
    // digits.
    viewModel.setSelectedCalendarYear(12000);
    EXPECT_EQ(viewModel.selectedCalendarYear(), 9999);
    viewModel.stepYear(1);
    EXPECT_EQ(viewModel.selectedCalendarYear(), 9999);
    viewModel.stepYear(-1);
    EXPECT_EQ(viewModel.selectedCalendarYear(), 9998);
}

TEST_F(CalendarViewModelTest, SearchLowersBothSidesAndKeepsSpaces)
{
    CalendarEvent wal = event(QStringLiteral("wal"), QStringLiteral("2026-02-01"));
    wal.detail = QStringLiteral("检查 wal 日志");
    CalendarEvent spaced = event(QStringLiteral("spaced"), QStringLiteral("2026-02-02"));
    spaced.title = QStringLiteral("发版 v2");
    CalendarEvent tight = event(QStringLiteral("tight"), QStringLiteral("2026-02-03"));
    tight.title = QStringLiteral("v2发版");
    store({ category(QStringLiteral("c1")) }, { wal, spaced, tight });
    // Expected ids run from the latest day to the earliest. The space in " v2" is part of the
    // search: it matches "发版 v2" but not "v2发版", which a trimmed search would find as well. An
    // empty search lets everything through.
    const struct
    {
        const char *search;
        QStringList ids;
    } cases[] = {
        { "WAL", { QStringLiteral("wal") } },
        { " v2", { QStringLiteral("spaced") } },
        { "V2", { QStringLiteral("tight"), QStringLiteral("spaced") } },
        { "", { QStringLiteral("tight"), QStringLiteral("spaced"), QStringLiteral("wal") } },
        { "无此事", {} },
    };
    for (const auto &c : cases) {
        viewModel.setCalendarSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(ids(viewModel.filteredEvents()), c.ids) << c.search;
    }
}

TEST_F(CalendarViewModelTest, TimelineAndDayOrders)
{
    const QString day = QStringLiteral("2026-04-30");
    // The creation times work against the expected timeline: "allDay" is the newest with 300 yet
    // ends up last, and "may" is the oldest with 50 yet comes first. Sorting by creation time
    // alone would therefore fail.
    store({ category(QStringLiteral("c1")) },
        { event(QStringLiteral("allDay"), day, QStringLiteral("c1"), {}, 300),
            event(
                QStringLiteral("morning"), day, QStringLiteral("c1"), QStringLiteral("09:00"), 200),
            event(
                QStringLiteral("evening"), day, QStringLiteral("c1"), QStringLiteral("18:00"), 100),
            event(
                QStringLiteral("tieNew"), day, QStringLiteral("c1"), QStringLiteral("09:00"), 250),
            event(QStringLiteral("may"), QStringLiteral("2026-05-01"), QStringLiteral("c1"), {},
                50) });
    EXPECT_EQ(ids(viewModel.timelineEvents()),
        (QStringList { QStringLiteral("may"), QStringLiteral("evening"), QStringLiteral("tieNew"),
            QStringLiteral("morning"), QStringLiteral("allDay") }))
        << "later day first, later start first, all-day last, ties in stored order";

    viewModel.selectDay(QDate(2026, 4, 30));
    // Within a day the order turns: all-day events first, then rising start times. The two events
    // at 09:00 still keep the newer one (250) before the older (200), so this is not simply the
    // timeline read backwards.
    EXPECT_EQ(ids(viewModel.selectedDayEvents()),
        (QStringList { QStringLiteral("allDay"), QStringLiteral("tieNew"),
            QStringLiteral("morning"), QStringLiteral("evening") }));
    viewModel.setSelectedCalendarYear(2020);
    EXPECT_EQ(viewModel.selectedDayEvents().size(), 4) << "the year does not apply to the day";
}

TEST_F(CalendarViewModelTest, CountsFollowTheirOwnRules)
{
    CalendarEvent found
        = event(QStringLiteral("r1"), QStringLiteral("2026-03-05"), QStringLiteral("cat-release"));
    found.title = QStringLiteral("发版 2.0");
    store({ category(QStringLiteral("cat-release")), category(QStringLiteral("c2")) },
        { found,
            event(
                QStringLiteral("r2"), QStringLiteral("2026-03-20"), QStringLiteral("cat-release")),
            event(QStringLiteral("x"), QStringLiteral("2026-07-01"), QStringLiteral("c2")),
            event(QStringLiteral("y"), QStringLiteral("2025-07-01"), QStringLiteral("c2")) });
    // Both releases, r1 and r2, fall in March 2026, so the two counts agree until the filter
    // changes.
    EXPECT_EQ(viewModel.releaseCount(), 2);
    EXPECT_EQ(viewModel.monthEventCount(3), 2);
    viewModel.setCalendarSearchText(QStringLiteral("2.0"));
    viewModel.setSelectedCalendarCategoryId(QStringLiteral("c2"));
    // Event r1 matches the search "2.0", so the zeros come from the category filter on c2.
    EXPECT_EQ(viewModel.releaseCount(), 0);
    EXPECT_EQ(viewModel.monthEventCount(3), 0);
    // Counts the selected year for the category chips: r1, r2 and x make three, while y belongs to
    // 2025 and is left out.
    EXPECT_EQ(viewModel.yearEventCounts(),
        (QHash<QString, int> { { QStringLiteral("all"), 3 }, { QStringLiteral("cat-release"), 2 },
            { QStringLiteral("c2"), 1 } }))
        << "filter and search do not apply";
    // Takes in x of 2026 and y of 2025, unlike the count for c2 just above, which is 1.
    EXPECT_EQ(viewModel.eventCount(QStringLiteral("c2")), 2) << "every year";
}

TEST_F(CalendarViewModelTest, DaysAreSelectedClearedAndJumpedTo)
{
    viewModel.setSelectedCalendarYear(2030);
    viewModel.selectDay(QDate(2026, 3, 5));
    EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2026-03-05"));
    viewModel.selectDay(QDate(2026, 3, 5));
    EXPECT_FALSE(viewModel.selectedCalendarDate()) << "a second click clears";
    viewModel.setSelectedCalendarCategoryId(QStringLiteral("c1"));
    viewModel.setCalendarSearchText(QStringLiteral("x"));
    // The second click left no day selected, so the key and year checked next come from the jump
    // itself.
    viewModel.jumpToToday();
    EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(viewModel.selectedCalendarYear(), 2026);
    EXPECT_EQ(viewModel.selectedCalendarCategoryId(), QStringLiteral("c1"))
        << "today keeps the filter";
    EXPECT_EQ(viewModel.calendarSearchText(), QStringLiteral("x"));

    // This chip is the active filter, so the tap switches it off; the day picked by the jump goes
    // with it.
    viewModel.tapCategoryChip(QStringLiteral("c1"));
    EXPECT_FALSE(viewModel.selectedCalendarCategoryId()) << "the selected chip clears the filter";
    EXPECT_FALSE(viewModel.selectedCalendarDate());
    viewModel.selectDay(QDate(2026, 1, 2));
    // A tap that sets a filter clears the day just as one that removes it.
    viewModel.tapCategoryChip(QStringLiteral("c2"));
    EXPECT_EQ(viewModel.selectedCalendarCategoryId(), QStringLiteral("c2"));
    EXPECT_FALSE(viewModel.selectedCalendarDate());

    // Choosing the day of an event also moves the year, here from 2026 to 2031.
    viewModel.selectEventDay(QStringLiteral("2031-12-31"));
    EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2031-12-31"));
    EXPECT_EQ(viewModel.selectedCalendarYear(), 2031);
    // There is no 30 February, so the key gives no date and the earlier selection stays instead of
    // being cleared.
    viewModel.selectEventDay(QStringLiteral("2031-02-30"));
    EXPECT_EQ(viewModel.selectedDateKey(), QStringLiteral("2031-12-31")) << "not a day: nothing";
}

TEST_F(CalendarViewModelTest, MovesRenumberTheWholeList)
{
    // A and B share sort order 3, and the older A comes first. Exchanging two equal numbers would
    // move nothing, so a move has to number the list afresh from 1.
    store({ category(QStringLiteral("A"), 3), category(QStringLiteral("B"), 3, 2000),
              category(QStringLiteral("C"), 10) },
        {});
    // Watches from after the set-up, so the reload done while storing is not counted.
    QSignalSpy changes(&viewModel, &CalendarViewModel::dataChanged);
    // Three moves that cannot happen: the first one up, the last one down, and a category that is
    // not in the list.
    EXPECT_FALSE(viewModel.moveCategoryUp(viewModel.calendarCategories().first()));
    EXPECT_FALSE(viewModel.moveCategoryDown(viewModel.calendarCategories().last()));
    EXPECT_FALSE(viewModel.moveCategoryUp(category(QStringLiteral("unknown"))));
    EXPECT_EQ(changes.count(), 0) << "nothing written, nothing reloaded";

    // Moves B over A. The new order B, A, C is then written as 1, 2, 3.
    EXPECT_TRUE(viewModel.moveCategoryUp(viewModel.calendarCategories()[1]));
    const auto categories = viewModel.calendarCategories();
    EXPECT_EQ(ids(categories),
        (QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(categories[0].sortOrder, 1);
    EXPECT_EQ(categories[1].sortOrder, 2);
    EXPECT_EQ(categories[2].sortOrder, 3) << "rewritten although it held 10";
    // A successful move shows in the list itself and brings no message.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(CalendarViewModelTest, WritesToastOnlyWhatHappened)
{
    store({ category(QStringLiteral("c1")) }, {});
    CalendarEvent meeting = event(QStringLiteral("e1"), QStringLiteral("2026-03-05"));
    meeting.title = QStringLiteral("周会");
    EXPECT_TRUE(viewModel.saveEvent(meeting));
    // No category "gone" is stored, so saving fails; the warning names the event by its title and
    // the list keeps e1 alone.
    CalendarEvent orphan
        = event(QStringLiteral("e2"), QStringLiteral("2026-03-05"), QStringLiteral("gone"));
    orphan.title = QStringLiteral("孤儿");
    EXPECT_FALSE(viewModel.saveEvent(orphan));
    EXPECT_EQ(ids(viewModel.calendarEvents()), QStringList { QStringLiteral("e1") });

    // Deletions in the event table fail until writes are allowed again, and the same call then
    // succeeds. The event must survive the first try for the second to have something to delete.
    TestSupport::failWrites("calendar_events", "DELETE");
    EXPECT_FALSE(viewModel.deleteEvent(meeting));
    TestSupport::allowWrites("calendar_events");
    EXPECT_TRUE(viewModel.deleteEvent(meeting));

    EXPECT_TRUE(viewModel.saveCategory(category(QStringLiteral("c2"))));
    TestSupport::failWrites("calendar_categories", "UPDATE");
    EXPECT_FALSE(viewModel.updateCalendarCategory(QStringLiteral("c2"), QStringLiteral("新名"),
        QStringLiteral("D32F2F"), QStringLiteral("bolt.fill")));
    // An unknown id returns false like a failed write but brings no toast. The complete list of
    // messages below is what proves the silence.
    EXPECT_FALSE(viewModel.updateCalendarCategory(
        QStringLiteral("nobody"), QStringLiteral("x"), QString(), QString()));
    TestSupport::allowWrites("calendar_categories");
    EXPECT_TRUE(viewModel.updateCalendarCategory(QStringLiteral("c2"), QStringLiteral("新名"),
        QStringLiteral("D32F2F"), QStringLiteral("bolt.fill")));
    // The update takes its time stamp from the fixed clock, while the creation time stays at the
    // 1000 the record was built with.
    EXPECT_EQ(viewModel.categoryWithId(QStringLiteral("c2"))->updatedAt, 5000.0);
    EXPECT_EQ(viewModel.categoryWithId(QStringLiteral("c2"))->createdAt, 1000.0);

    // Eight writes were tried through the view model and seven messages are expected, in the order
    // of the calls. Categories stored by the set-up went past the view model and leave no message.
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("已保存日历事件: 周会"),
            QStringLiteral("保存日历事件失败: 孤儿"), QStringLiteral("删除日历事件失败: 周会"),
            QStringLiteral("已删除日历事件: 周会"), QStringLiteral("已保存事件分类: 分类 c2"),
            QStringLiteral("更新分类失败: 新名"), QStringLiteral("已更新分类: 新名") }))
        << "an unknown id writes and says nothing";
    EXPECT_EQ(kinds,
        (QList<ToastKind> { ToastKind::success, ToastKind::warning, ToastKind::warning,
            ToastKind::success, ToastKind::success, ToastKind::warning, ToastKind::success }));
}

TEST_F(CalendarViewModelTest, DeletingTheFilteredCategoryClearsTheFilter)
{
    store({ category(QStringLiteral("c1")), category(QStringLiteral("c2")) },
        { event(QStringLiteral("a"), QStringLiteral("2026-01-01"), QStringLiteral("c1")) });
    viewModel.setSelectedCalendarCategoryId(QStringLiteral("c1"));
    // Deleting another category leaves the filter on c1 alone.
    EXPECT_TRUE(viewModel.deleteCategory(category(QStringLiteral("c2"))));
    EXPECT_EQ(viewModel.selectedCalendarCategoryId(), QStringLiteral("c1"));

    // When the deletion fails, the category's event and the filter both have to stay; clearing the
    // filter before the write has succeeded would break this.
    TestSupport::failWrites("calendar_categories", "DELETE");
    EXPECT_FALSE(viewModel.deleteCategory(category(QStringLiteral("c1"))));
    EXPECT_EQ(viewModel.selectedCalendarCategoryId(), QStringLiteral("c1"))
        << "nothing was deleted";
    EXPECT_EQ(viewModel.calendarEvents().size(), 1);
    TestSupport::allowWrites("calendar_categories");

    // Now the deletion goes through: the event filed under c1 goes with it, and a filter on a
    // category that no longer exists is dropped.
    EXPECT_TRUE(viewModel.deleteCategory(category(QStringLiteral("c1"))));
    EXPECT_FALSE(viewModel.selectedCalendarCategoryId());
    EXPECT_TRUE(viewModel.calendarEvents().isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("已删除分类: 分类 c1"));
}

TEST_F(CalendarViewModelTest, ARestartShowsWhatWasStored)
{
    store({ category(QStringLiteral("c1")), category(QStringLiteral("c2"), 2) }, {});
    EXPECT_TRUE(viewModel.saveEvent(
        event(QStringLiteral("e1"), QStringLiteral("2026-03-05"), QStringLiteral("c2"))));
    // Puts c2 before c1, an order the stored records did not have at first, so the new view model
    // can know it from the tables alone.
    EXPECT_TRUE(viewModel.moveCategoryUp(viewModel.calendarCategories()[1]));
    // A second view model on the same repository stands for a restart: whatever the first one
    // merely kept in memory is missing here.
    CalendarViewModel restarted(repository);
    restarted.loadData();
    EXPECT_EQ(restarted.calendarCategories(), viewModel.calendarCategories());
    EXPECT_EQ(restarted.calendarEvents(), viewModel.calendarEvents());
    EXPECT_EQ(ids(restarted.calendarCategories()),
        (QStringList { QStringLiteral("c2"), QStringLiteral("c1") }));
}
