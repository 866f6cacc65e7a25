/*
 * Checks the rules behind the time entry drawer as plain functions, without building a widget.
 * Entries made by the shared helpers go in, and the totals, the running state, day labels, widths
 * and question texts that come out are compared with fixed values. Day labels depend on the time
 * zone, so the fixture sets Berlin time before each test.
 */
#include "features/timetracker/TimeEntryDrawerRules.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerTestHelpers.h"

#include <gtest/gtest.h>

using namespace TimeEntryDrawerRules;
using TimeTest::finished;
using TimeTest::local;

namespace {

class TimeEntryDrawerRulesTest : public ::testing::Test
{
protected:
    void SetUp() override { TimeTest::useBerlinTime(); }
};

} // namespace

TEST_F(TimeEntryDrawerRulesTest, TotalAndRunningFollowTheWorkingCopy)
{
    // 600 + 1200 + 300 = 2100 s, which is the 35 minutes below. The total comes from starts and
    // ends, so the wrong duration set next changes nothing.
    QList<TimeEntry> segments { finished(QStringLiteral("t"), 0, 600),
        finished(QStringLiteral("t"), 1000, 2200), finished(QStringLiteral("t"), 3000, 3300) };
    segments[0].duration = 99999; // never read
    EXPECT_EQ(TimeTrackerFormat::formatDurationText(taskTotalDuration(segments, 0)),
        QStringLiteral("35分钟"));
    TimeEntry runningSegment = TimeTest::running(QStringLiteral("t"), 4000);
    runningSegment.projectId = QStringLiteral("P");
    segments.prepend(runningSegment);
    // The running segment has no end and adds the live seconds passed in, here 120.
    EXPECT_DOUBLE_EQ(taskTotalDuration(segments, 120), 2100 + 120);

    // After the prepend, index 1 is the first finished segment.
    const TimeEntry shown = segments[1];
    EXPECT_FALSE(isTaskRunning(std::nullopt, shown, QStringLiteral("t"), QStringLiteral("P")));
    // The same entry counts as running even with an empty description and no project; the text is
    // compared only for other entries.
    EXPECT_TRUE(isTaskRunning(shown, shown, QString(), std::nullopt)) << "the drawer's own entry";
    EXPECT_TRUE(isTaskRunning(runningSegment, shown, QStringLiteral(" t "), QStringLiteral("P")));
    EXPECT_FALSE(
        isTaskRunning(runningSegment, shown, QStringLiteral("renamed"), QStringLiteral("P")))
        << "an unsaved rename";
    EXPECT_FALSE(isTaskRunning(runningSegment, shown, QStringLiteral("t"), std::nullopt));
    // A blank description matches no other entry.
    EXPECT_FALSE(isTaskRunning(runningSegment, shown, QStringLiteral("  "), QStringLiteral("P")));
}

TEST_F(TimeEntryDrawerRulesTest, DayChipsWidthsAndTheDeleteAllQuestion)
{
    // Half past midnight: 23:59 is only 31 minutes back but already yesterday, so labels go by
    // calendar day and not by elapsed hours.
    const double now = local(2024, 3, 14, 0, 30);
    EXPECT_EQ(dayLabel(local(2024, 3, 14, 0, 0), now), QStringLiteral("今天"));
    EXPECT_EQ(dayLabel(local(2024, 3, 13, 23, 59), now), QStringLiteral("昨天"));
    EXPECT_EQ(dayLabel(local(2024, 3, 7, 9), now), QStringLiteral("03-07"));

    // Narrower pages give the drawer a larger share: 58 % of 1000, about 66 % of 700 and 70 % of
    // 600.
    for (const auto &[page, width] : { std::pair { 1000, 580 }, { 700, 460 }, { 600, 420 } })
        EXPECT_EQ(drawerWidth(page), width) << page;
    EXPECT_EQ(contentWidth(420), 372);
    // 420 leaves 372, so 48 go to the margins. 300 would leave 252 and is raised to the minimum of
    // 280.
    EXPECT_EQ(contentWidth(300), 280);

    const DeleteAllTexts texts = deleteAllTexts(finished(QString(), 0, 1), 3);
    EXPECT_EQ(texts.title, QStringLiteral("确定删除该工时事件？"));
    EXPECT_EQ(texts.message,
        QStringLiteral("即将删除「未命名事项」名下的全部 3 条打卡记录，此操作不可恢复。"));
    EXPECT_EQ(texts.confirm, QStringLiteral("删除全部 (3 条记录)"));
}
