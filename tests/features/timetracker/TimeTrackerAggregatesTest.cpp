/*
 * Checks the sums, groups and chart sizes that the time tracker derives from its list of entries.
 * Entries, the live seconds of the running timer and the moment taken as now are all passed in, so
 * no result depends on the clock. Periods are half-open intervals of local time, and a finished
 * entry belongs to the period in which it started. The fixture sets Berlin time, which the
 * daylight saving tests need. The chart test at the end turns such durations and shares into bar
 * heights and strip widths.
 */
#include "features/timetracker/TimeTrackerAggregates.h"
#include "features/timetracker/TimeTrackerChart.h"

#include "features/timetracker/TimeTrackerTestHelpers.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TimeTrackerAggregates;
using TimeTest::finished;
using TimeTest::local;

namespace {

class TimeTrackerAggregatesTest : public ::testing::Test
{
protected:
    void SetUp() override { TimeTest::useBerlinTime(); }

    // Thursday 14 March 2024, noon.
    const double now = local(2024, 3, 14, 12);
};

} // namespace

TEST_F(TimeTrackerAggregatesTest, WeeksFollowTheFirstWeekdayAndAreHalfOpen)
{
    // Sunday the 17th is the entry that changes weeks: it is the last day of a week from Monday
    // and the first day of the next one from Sunday.
    const TimeEntry sundayMidnight
        = finished(QStringLiteral("sun"), local(2024, 3, 17), local(2024, 3, 17, 1));
    const TimeEntry nextMonday
        = finished(QStringLiteral("mon"), local(2024, 3, 18), local(2024, 3, 18, 2));
    const TimeEntry tuesday
        = finished(QStringLiteral("tue"), local(2024, 3, 12, 9), local(2024, 3, 12, 9, 30));
    const QList<TimeEntry> entries { nextMonday, sundayMidnight, tuesday };

    // The 14th is a Thursday, so the week runs from Monday the 11th up to, but not including,
    // Monday the 18th. Sunday's hour and Tuesday's half hour count.
    const Interval monday = weekInterval(now, Qt::Monday);
    EXPECT_EQ(monday, (Interval { local(2024, 3, 11), local(2024, 3, 18) }));
    EXPECT_DOUBLE_EQ(totalIn(entries, {}, monday, now), 3600 + 1800)
        << "next Monday 00:00 is next week's first instant";
    const Interval sunday = weekInterval(now, Qt::Sunday);
    EXPECT_EQ(sunday, (Interval { local(2024, 3, 10), local(2024, 3, 17) }));
    // The week now ends as Sunday the 17th begins, which leaves Tuesday's 1800 s.
    EXPECT_DOUBLE_EQ(totalIn(entries, {}, sunday, now), 1800);
    // Asked on the first weekday itself, the week starts that same day and not seven days earlier.
    EXPECT_EQ(weekInterval(local(2024, 3, 17, 9), Qt::Sunday).start, local(2024, 3, 17));

    EXPECT_EQ(monthInterval(now), (Interval { local(2024, 3, 1), local(2024, 4, 1) }));
    EXPECT_DOUBLE_EQ(totalIn(entries, {}, monthInterval(now), now), 3600 + 7200 + 1800);
}

TEST_F(TimeTrackerAggregatesTest, DaysAcrossMidnightAndDaylightSavingChanges)
{
    // In Berlin clocks skip an hour on 31 March 2024 and repeat one on 27 October, so a day's end
    // can't be found by adding 86400 s to its start.
    const Interval spring = dayInterval(QDate(2024, 3, 31));
    const Interval autumn = dayInterval(QDate(2024, 10, 27));
    EXPECT_DOUBLE_EQ(spring.end - spring.start, 23 * 3600);
    EXPECT_DOUBLE_EQ(autumn.end - autumn.start, 25 * 3600);

    // The last half hour of the 25-hour day still belongs to it.
    const double afterAutumn = local(2024, 10, 28, 12);
    const QList<TimeEntry> entries {
        finished(QStringLiteral("late"), local(2024, 10, 27, 23, 30), local(2024, 10, 28, 0, 30)),
        finished(QStringLiteral("early"), local(2024, 10, 27, 0, 0), local(2024, 10, 27, 1, 0)),
    };
    // Seven bars, oldest first, with today last: index 6 is the 28th and index 5 the 27th.
    const QList<DailyDurationBarItem> bars = lastSevenDaysBars(entries, {}, afterAutumn);
    ASSERT_EQ(bars.size(), 7);
    EXPECT_EQ(bars[5].date, autumn.start);
    EXPECT_DOUBLE_EQ(bars[5].duration, 7200) << "both on the 27th, the crossing one by its start";
    EXPECT_DOUBLE_EQ(bars[6].duration, 0);
    // The half hour after midnight stays with the 27th, where the entry started, so today has
    // nothing.
    EXPECT_DOUBLE_EQ(todayTotal(entries, {}, afterAutumn), 0);

    const double afterSpring = local(2024, 4, 1, 8);
    const QList<DailyDurationBarItem> springBars = lastSevenDaysBars(entries, {}, afterSpring);
    EXPECT_EQ(springBars[5].date, spring.start);
    // Today's bar starts exactly where the 23-hour day ends. Stepping in fixed 24-hour days would
    // miss this midnight by an hour.
    EXPECT_EQ(springBars[6].date, spring.end);
    EXPECT_EQ(springBars[6].dayString, QStringLiteral("今天"));
    EXPECT_TRUE(springBars[6].isToday);
    EXPECT_EQ(springBars[0].dayString, QStringLiteral("周二")) << "26 March 2024";
}

// A running entry counts with all its live seconds today, on today's bar, in this week and this
// month and in its project's share, wherever it started; a finished one on the day it started.
// Each case has ten finished minutes today (00:05) and a finished hour yesterday (12:00) beside
// the timer; weeks start on Monday.
TEST_F(TimeTrackerAggregatesTest, TheRunningTimeCountsWhollyInThePeriodsOfNow)
{
    // One position of the timer with the seconds expected for today, yesterday's bar, the week and
    // the month.
    struct Case
    {
        const char *name;
        double start;
        double now;
        bool stopped; // stopped at now: a finished entry of its start's day
        double today, yesterdayBar, week, month;
    };
    const double run = 10 * 3600 + 600; // 23:50 to 10:00
    // The sums are written as parts: 600 is today's entry, 3600 yesterday's, and the last part the
    // timer's. In the Sunday case yesterday lies in the week before, so 3600 is absent from the
    // week; on 1 March it lies in the month before, so it is absent from the month. The timer's
    // own seconds stay in both. Once stopped, its 2400 s move from today to yesterday's bar.
    const Case cases[] = {
        { "started yesterday at 23:50, read at 10:00", local(2024, 3, 13, 23, 50),
            local(2024, 3, 14, 10), false, 600 + run, 3600, 3600 + 600 + run, 3600 + 600 + run },
        { "started yesterday at 23:50, read at 00:30", local(2024, 3, 13, 23, 50),
            local(2024, 3, 14, 0, 30), false, 600 + 2400, 3600, 3600 + 600 + 2400,
            3600 + 600 + 2400 },
        { "started today at 09:00, read at noon", local(2024, 3, 14, 9), local(2024, 3, 14, 12),
            false, 600 + 10800, 3600, 3600 + 600 + 10800, 3600 + 600 + 10800 },
        { "started on Sunday at 23:50, read on Monday at 10:00", local(2024, 3, 17, 23, 50),
            local(2024, 3, 18, 10), false, 600 + run, 3600, 600 + run, 3600 + 600 + run },
        { "started on 29 February at 23:50, read on 1 March at 10:00", local(2024, 2, 29, 23, 50),
            local(2024, 3, 1, 10), false, 600 + run, 3600, 3600 + 600 + run, 600 + run },
        { "started yesterday at 23:50, stopped at 00:30", local(2024, 3, 13, 23, 50),
            local(2024, 3, 14, 0, 30), true, 600, 3600 + 2400, 3600 + 600 + 2400,
            3600 + 600 + 2400 },
    };
    const QList<TimeProject> projects { TimeTest::project(
        QStringLiteral("P1"), QStringLiteral("Kelo")) };
    for (const Case &c : cases) {
        // Names the case in a failure message, since all of them run through the same checks.
        SCOPED_TRACE(c.name);
        // The calendar day of now in local time; the two finished entries are placed relative to
        // it, so they fit each case.
        const QDate today = QDateTime::fromSecsSinceEpoch(qint64(c.now)).date();
        const QDateTime morning(today, QTime(0, 5));
        const QDateTime noon(today.addDays(-1), QTime(12, 0));
        TimeEntry timer = TimeTest::running(QStringLiteral("timer"), c.start);
        timer.projectId = QStringLiteral("P1");
        // Live time reaches the functions only through this pair of entry id and seconds; it is
        // not read from the timer entry.
        Running running { timer.id, c.now - c.start };
        if (c.stopped) {
            timer.endTime = c.now;
            timer.duration = c.now - c.start;
            // An empty Running means that no timer runs. The entry is then finished and goes by
            // the day of its start.
            running = {};
        }
        const QList<TimeEntry> entries { timer,
            finished(QStringLiteral("today"), double(morning.toSecsSinceEpoch()),
                double(morning.addSecs(600).toSecsSinceEpoch())),
            finished(QStringLiteral("yesterday"), double(noon.toSecsSinceEpoch()),
                double(noon.addSecs(3600).toSecsSinceEpoch())) };

        EXPECT_DOUBLE_EQ(todayTotal(entries, running, c.now), c.today);
        const QList<DailyDurationBarItem> bars = lastSevenDaysBars(entries, running, c.now);
        ASSERT_EQ(bars.size(), 7);
        // Today's bar and todayTotal have to agree, or the chart would contradict the figure for
        // today.
        EXPECT_DOUBLE_EQ(bars[6].duration, c.today);
        EXPECT_DOUBLE_EQ(bars[5].duration, c.yesterdayBar);
        EXPECT_DOUBLE_EQ(totalIn(entries, running, weekInterval(c.now, Qt::Monday), c.now), c.week);
        EXPECT_DOUBLE_EQ(totalIn(entries, running, monthInterval(c.now), c.now), c.month);
        // The timer is among today's entries only when it started today.
        const bool startedToday = QDateTime::fromSecsSinceEpoch(qint64(c.start)).date() == today;
        EXPECT_EQ(todayEntries(entries, c.now).contains(timer), startedToday);
        const QList<ProjectDurationItem> share = projectDurationItems(entries, projects, running);
        // Looked up by project id, so the check doesn't depend on the order of the items. The
        // entries without a project form an item of their own.
        const auto kelo = std::find_if(share.begin(), share.end(),
            [](const ProjectDurationItem &item) { return item.projectId == QStringLiteral("P1"); });
        ASSERT_NE(kelo, share.end());
        EXPECT_DOUBLE_EQ(kelo->duration, c.now - c.start);
        // 4200 is the 600 and 3600 s of the two entries without a project. In the first case the
        // share is 36600 / 40800, about 0.897.
        EXPECT_DOUBLE_EQ(kelo->percentage, (c.now - c.start) / (c.now - c.start + 4200));
    }
}

TEST_F(TimeTrackerAggregatesTest, LogFiltersSearchesAndGroupsFinishedEntries)
{
    TimeEntry described
        = finished(QStringLiteral("Write foo docs"), local(2024, 3, 14, 9), local(2024, 3, 14, 10));
    TimeEntry tagged = finished(QStringLiteral("other"), local(2024, 3, 13, 9),
        local(2024, 3, 13, 10), QStringLiteral("P1"));
    tagged.tags = { QStringLiteral("FOO") };
    // Has "foo" only in its notes, which the search doesn't read, so it must not turn up for that
    // word.
    TimeEntry notesOnly = finished(QStringLiteral("quiet"), local(2024, 3, 14, 9),
        local(2024, 3, 14, 11), QStringLiteral("P1"));
    notesOnly.notes = QStringLiteral("foo");
    // Starts at 09:00 like the two entries of that day before it, to check the order among equal
    // starts.
    TimeEntry sameStart
        = finished(QStringLiteral("same start"), local(2024, 3, 14, 9), local(2024, 3, 14, 9, 5));
    // Contains the searched word but is still running; the log lists finished entries only.
    const TimeEntry runningEntry
        = TimeTest::running(QStringLiteral("foo running"), local(2024, 3, 14, 11));
    const QList<TimeEntry> entries { runningEntry, described, notesOnly, sameStart, tagged };

    // The search text is trimmed and compared without regard to letter case. One entry matches by
    // its description, the other by its tag FOO.
    EXPECT_EQ(
        TimeTest::descriptions(filteredEntries(entries, std::nullopt, QStringLiteral("  Foo \n"))),
        (QStringList { "Write foo docs", "other" }));
    // An empty search text doesn't restrict anything, so only the project decides.
    EXPECT_EQ(TimeTest::descriptions(filteredEntries(entries, QStringLiteral("P1"), QString())),
        (QStringList { "quiet", "other" }));

    // One group for each day on which an entry started, newest day first, dated with that day's
    // local midnight.
    const QList<TimeEntryDateGroup> groups
        = groupedEntries(filteredEntries(entries, std::nullopt, QString()));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].dateKey, QStringLiteral("2024-03-14"));
    EXPECT_EQ(groups[0].date, local(2024, 3, 14));
    EXPECT_EQ(TimeTest::descriptions(groups[0].entries),
        (QStringList { "Write foo docs", "quiet", "same start" }))
        << "equal starts keep their order";
    EXPECT_EQ(groups[1].dateKey, QStringLiteral("2024-03-13"));
    // No entries give no groups, not one empty group.
    EXPECT_TRUE(groupedEntries({}).isEmpty());
}

TEST_F(TimeTrackerAggregatesTest, ProjectShareAndFigures)
{
    const QList<TimeProject> projects {
        TimeTest::project(QStringLiteral("P1"), QStringLiteral("Kelo")),
        TimeTest::project(QStringLiteral("P2"), QStringLiteral("Docs"), 2, QStringLiteral("客户"))
    };
    TimeEntry billable = finished(QStringLiteral("a"), 0, 3000, QStringLiteral("P1"));
    billable.isBillable = true;
    const TimeEntry loose = finished(QStringLiteral("b"), 0, 1000);
    // Its project is not in the list. It gets no item, but its 4000 s still make the other shares
    // smaller.
    const TimeEntry unknown = finished(QStringLiteral("c"), 0, 4000, QStringLiteral("GONE"));
    const TimeEntry runningEntry = TimeTest::running(QStringLiteral("r"), 0);
    TimeEntry runningInP1 = runningEntry;
    runningInP1.projectId = QStringLiteral("P1");
    runningInP1.isBillable = true;
    // The running entry counts with these 2000 s, although it has no end yet.
    const Running running { runningInP1.id, 2000 };
    const QList<TimeEntry> entries { runningInP1, billable, loose, unknown };

    const QList<ProjectDurationItem> items = projectDurationItems(entries, projects, running);
    ASSERT_EQ(items.size(), 2) << "an unknown project only counts in the total";
    EXPECT_EQ(items[0].projectName, QStringLiteral("Kelo"));
    EXPECT_EQ(items[0].clientName, QStringLiteral("未设客户"));
    EXPECT_EQ(items[0].entryCount, 2);
    // Shares are fractions of 1: Kelo has 3000 + 2000 of 3000 + 1000 + 4000 + 2000 s, so 5000 /
    // 10000.
    EXPECT_DOUBLE_EQ(items[0].percentage, 0.5);
    // Entries without a project share one item with a fixed identity, name and colour. Its client
    // text differs from that of a project that merely has no client.
    EXPECT_EQ(items[1].identity(), QStringLiteral("unassigned"));
    EXPECT_EQ(items[1].projectName, QStringLiteral("未指定项目"));
    EXPECT_EQ(items[1].clientName, QStringLiteral("独立事项"));
    EXPECT_EQ(items[1].colorHex, QStringLiteral("A89E94"));

    // With a total of 0 s the list is empty, so no share has to be divided by zero.
    EXPECT_TRUE(
        projectDurationItems({ runningEntry }, projects, Running { runningEntry.id, 0 }).isEmpty());
    const auto onlyLoose = projectDurationItems({ loose }, projects, {});
    ASSERT_EQ(onlyLoose.size(), 1);
    EXPECT_DOUBLE_EQ(onlyLoose[0].percentage, 1);

    // Two entries, 3000 + 2000 s in total, of which 3000 are billable. The running entry is marked
    // billable too, but that time counts only once it is finished.
    EXPECT_EQ(
        projectFigures(entries, QStringLiteral("P1"), running), (ProjectFigures { 2, 5000, 3000 }))
        << "the running entry counts live in the total, not in the billable time";
    // A known project without entries gives zeros.
    EXPECT_EQ(projectFigures(entries, QStringLiteral("P2"), running), (ProjectFigures {}));

    EXPECT_EQ(filteredProjects(projects, QStringLiteral("  ")).size(), 2);
    // The search also looks at the client: P2 is called Docs and is found through 客户.
    EXPECT_EQ(
        filteredProjects(projects, QStringLiteral(" 客户 ")).first().id, QStringLiteral("P2"));
    EXPECT_EQ(filteredProjects(projects, QStringLiteral("KELO")).first().id, QStringLiteral("P1"));
}

TEST_F(TimeTrackerAggregatesTest, ChartGeometry)
{
    using namespace TimeTrackerChart;
    // Without bars the scale is four hours. It is also the least it goes down to, so a short day
    // doesn't fill the chart.
    EXPECT_DOUBLE_EQ(scale({}), 14400);
    // The area is 120 high, and a bar is never lower than 4.8, so an empty day stays visible. 300
    // s would be 2.5 and is raised; 600 s gives 600 / 14400 * 120 = 5 and stands as it is.
    EXPECT_DOUBLE_EQ(barHeight(0, 14400), 4.8);
    EXPECT_DOUBLE_EQ(barHeight(300, 14400), 4.8);
    EXPECT_NEAR(barHeight(600, 14400), 5, 1e-9);
    DailyDurationBarItem big;
    big.duration = 21600;
    // Beyond four hours the longest bar sets the scale: six hours fill the area and three reach
    // half of it.
    const double sixHours = scale({ DailyDurationBarItem(), big });
    EXPECT_DOUBLE_EQ(sixHours, 21600);
    EXPECT_DOUBLE_EQ(barHeight(21600, sixHours), 120);
    EXPECT_DOUBLE_EQ(barHeight(10800, sixHours), 60);
    // 30000 / 14400 * 120 would be 250.
    EXPECT_DOUBLE_EQ(barHeight(30000, 14400), 120) << "capped at the area";

    ProjectDurationItem large, tiny;
    large.percentage = 0.996;
    tiny.percentage = 0.004;
    // The first segment is 0.996 * 500 = 498 wide. The second would be 2 and is raised to 4; it
    // starts at 500, after a gap of 2, and so ends at 504, past the strip's 500.
    const QList<Segment> segments = stripSegments({ large, tiny }, 500);
    ASSERT_EQ(segments.size(), 2);
    EXPECT_DOUBLE_EQ(segments[0].width, 498);
    EXPECT_EQ(segments[1], (Segment { 500, 4 })) << "not rescaled to fit";
    // Small shares have no minimum here: the width is simply the share times 100.
    EXPECT_DOUBLE_EQ(miniBarWidth(0.004), 0.4);
    EXPECT_EQ(shareText(0.004), QStringLiteral("0.4%"));
    tiny.projectName = QStringLiteral("Kelo");
    tiny.duration = 5400;
    // The tooltip joins the name, the share as shareText writes it, and the duration: 5400 s is 1
    // hour 30 minutes.
    EXPECT_EQ(stripToolTip(tiny), QStringLiteral("Kelo: 0.4% (1小时 30分)"));
}
