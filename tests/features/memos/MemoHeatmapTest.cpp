/*
 * Checks the heatmap in two stages: first the pure functions that split a list of days into
 * groups, place squares, and build tooltips, then the widget built on them. The layout tests feed
 * a day count, mode, column count, cell size and gap, and compare the result with positions worked
 * out by hand. Cells come back in day order, so index i in the geometry is day i in the list. The
 * widget test relies on that link: it takes a square from the view's own geometry, sends a mouse
 * event there, and expects the day with the same index.
 */
#include "features/memos/MemoHeatmap.h"

#include "features/memos/views/MemoHeatmapView.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds consecutive days from 2025-01-01, so every date string is unique and can identify a day.
// Counts cycle through 0 to 4 and word counts grow by 10. Nothing depends on the clock, so two
// calls with the same count compare equal and can serve as expected values.
QList<DailyActivity> days(int count)
{
    QList<DailyActivity> list;
    const QDate first(2025, 1, 1);
    for (int i = 0; i < count; ++i) {
        DailyActivity day;
        day.dateString = first.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        day.count = i % 5;
        day.wordCount = i * 10;
        list.append(day);
    }
    return list;
}

QList<int> groupSizes(const QList<QList<DailyActivity>> &groups)
{
    QList<int> sizes;
    for (const auto &group : groups)
        sizes.append(int(group.size()));
    return sizes;
}

TEST(MemoHeatmapTest, ChunksKeepOrderAndLeaveTheRemainderLast)
{
    // A size below 1 gives no groups at all, even with five days to split. Otherwise only the last
    // group may be short: 9 days by 7 become 7 and 2.
    const struct
    {
        int count;
        int size;
        QList<int> sizes;
    } cases[] = {
        { 0, 7, {} },
        { 5, 0, {} },
        { 5, -3, {} },
        { 7, 7, { 7 } },
        { 9, 7, { 7, 2 } },
        { 90, 15, { 15, 15, 15, 15, 15, 15 } },
        { 3, 1, { 1, 1, 1 } },
    };
    for (const auto &c : cases) {
        const auto groups = MemoHeatmap::chunked(days(c.count), c.size);
        EXPECT_EQ(groupSizes(groups), c.sizes) << c.count << " by " << c.size;
        QList<DailyActivity> joined;
        for (const auto &group : groups)
            joined += group;
        if (c.size >= 1) {
            EXPECT_EQ(joined, days(c.count));
        }
    }
}

TEST(MemoHeatmapTest, WeeklyIgnoresColumnsCountAndDailyGridNeedsAtLeastOne)
{
    for (int columns : { 38, 1, 0, -4 })
        EXPECT_EQ(MemoHeatmap::groupSize(HeatmapLayoutMode::weekly, columns), 7);
    EXPECT_EQ(MemoHeatmap::groupSize(HeatmapLayoutMode::dailyGrid, 15), 15);
    EXPECT_EQ(MemoHeatmap::groupSize(HeatmapLayoutMode::dailyGrid, 0), 1);
    EXPECT_EQ(MemoHeatmap::groupSize(HeatmapLayoutMode::dailyGrid, -2), 1);
}

TEST(MemoHeatmapTest, StatisticsPageGridIsThirtyEightFullWeeksOldestTopLeftTodayBottomRight)
{
    // 266 days are 38 columns of 7. The width is 38 * 11 + 37 * 3.5 = 547.5 and the height 7 * 11
    // + 6 * 3.5 = 98, with no gap after the last column or row.
    const auto geometry = MemoHeatmap::layout(266, HeatmapLayoutMode::weekly, 38, 11, 3.5);
    EXPECT_DOUBLE_EQ(geometry.size.width(), 547.5);
    EXPECT_DOUBLE_EQ(geometry.size.height(), 98);
    ASSERT_EQ(geometry.cells.size(), 266);
    EXPECT_EQ(geometry.cells.first(), QRectF(0, 0, 11, 11));
    EXPECT_EQ(geometry.cells.last(), QRectF(37 * 14.5, 6 * 14.5, 11, 11));
    // Day i: column i / 7, row i % 7.
    EXPECT_EQ(geometry.cells.at(9).topLeft(), QPointF(14.5, 2 * 14.5));
    // The same grid whatever columnsCount says.
    for (int columns : { 1, 0 })
        EXPECT_EQ(MemoHeatmap::layout(266, HeatmapLayoutMode::weekly, columns, 11, 3.5).cells,
            geometry.cells);
}

TEST(MemoHeatmapTest, SidebarGridIsSixRowsOfFifteenAsWideAsTheColumn)
{
    // 90 days in rows of 15 make 6 rows: 15 * 9.5 + 14 * 3.25 = 188 wide, 6 * 9.5 + 5 * 3.25 =
    // 73.25 high.
    const auto geometry = MemoHeatmap::layout(90, HeatmapLayoutMode::dailyGrid, 15, 9.5, 3.25);
    EXPECT_DOUBLE_EQ(geometry.size.width(), 188);
    EXPECT_DOUBLE_EQ(geometry.size.height(), 73.25);
    EXPECT_EQ(geometry.cells.at(16).topLeft(), QPointF(12.75, 12.75)); // row 1, column 1
    EXPECT_EQ(geometry.cells.last().topLeft(), QPointF(14 * 12.75, 5 * 12.75));
}

TEST(MemoHeatmapTest, ShortLastColumnIsCentredAndShortLastRowStartsLeft)
{
    // 10 days weekly: a full column and one of 3, centred against 7 rows.
    const auto weekly = MemoHeatmap::layout(10, HeatmapLayoutMode::weekly, 38, 10, 2);
    EXPECT_DOUBLE_EQ(weekly.size.height(), 7 * 10 + 6 * 2);
    const qreal shortColumn = 3 * 10 + 2 * 2;
    // The full height is 82 and three squares take 34, so the short column starts at (82 - 34) / 2
    // = 24.
    EXPECT_DOUBLE_EQ(weekly.cells.at(7).top(), (weekly.size.height() - shortColumn) / 2);
    EXPECT_DOUBLE_EQ(weekly.cells.at(7).left(), 12);

    // Day 15 opens the second row at x = 0. The two days left over are not centred, unlike a short
    // week.
    const auto daily = MemoHeatmap::layout(17, HeatmapLayoutMode::dailyGrid, 15, 10, 2);
    EXPECT_EQ(daily.cells.at(15).topLeft(), QPointF(0, 12));
    EXPECT_EQ(daily.cells.at(16).topLeft(), QPointF(12, 12));

    // Columns of 0 or below: one day per row.
    const auto single = MemoHeatmap::layout(3, HeatmapLayoutMode::dailyGrid, 0, 10, 2);
    EXPECT_EQ(single.cells.at(2).topLeft(), QPointF(0, 24));
    EXPECT_DOUBLE_EQ(single.size.width(), 10);

    const auto none = MemoHeatmap::layout(0, HeatmapLayoutMode::weekly, 38, 11, 3.5);
    EXPECT_TRUE(none.cells.isEmpty());
    EXPECT_TRUE(none.size.isEmpty());
}

TEST(MemoHeatmapTest, TooltipAndLevelColours)
{
    DailyActivity day;
    day.dateString = QStringLiteral("2025-03-07");
    day.count = 3;
    day.wordCount = 120;
    EXPECT_EQ(MemoHeatmap::tooltip(day), QStringLiteral("2025-03-07: 3 条笔记 (120 字)"));
    day.count = 0;
    day.wordCount = 0;
    EXPECT_EQ(MemoHeatmap::tooltip(day), QStringLiteral("2025-03-07: 0 条笔记 (0 字)"));
    day.wordCount = 12345; // no grouping separators
    EXPECT_EQ(MemoHeatmap::tooltip(day), QStringLiteral("2025-03-07: 0 条笔记 (12345 字)"));
}

TEST(MemoHeatmapTest, ViewOutlinesTheHoveredDayAndKeepsItAcrossANewList)
{
    MemoHeatmapView view(HeatmapLayoutMode::dailyGrid, 15, 9.5, 3.25);
    view.setActivities(days(90));
    // The hint is in whole pixels: the grid's height of 73.25 is rounded up to 74, so the last row
    // is not cut off.
    EXPECT_EQ(view.sizeHint(), QSize(188, 74));
    view.resize(view.sizeHint());
    view.show();
    const QPointF cell = view.geometry().cells.at(16).center();
    // The event is sent straight to the view and handled before sendEvent returns, so the hovered
    // day can be read on the next line.
    QMouseEvent move(QEvent::MouseMove, cell, view.mapToGlobal(cell), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(view.hoveredDay(), days(90).at(16).dateString);
    // The parents rebuild the list on every change; the same day stays outlined.
    QList<DailyActivity> changed = days(90);
    // The count differs but the date does not, so the outline has to survive a change in the day's
    // own data.
    changed[16].count = 9;
    view.setActivities(changed);
    EXPECT_EQ(view.hoveredDay(), changed.at(16).dateString);
    // Between the squares nothing is outlined; leaving clears too.
    const QPointF gap = view.geometry().cells.at(16).bottomRight() + QPointF(1, 1);
    QMouseEvent moveGap(
        QEvent::MouseMove, gap, view.mapToGlobal(gap), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &moveGap);
    EXPECT_TRUE(view.hoveredDay().isEmpty());
    EXPECT_EQ(view.dayAt(QPointF(-1, -1)), -1);
}

} // namespace
