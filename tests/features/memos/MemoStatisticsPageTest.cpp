/*
 * Checks the memo statistics from the plain figures up to the page that shows them. The first
 * three tests need no window and no stored memos: they hand memos built in memory and a fixed time
 * to MemoStatistics::compute and compare the texts and bars that MemoStatsSummary makes of the
 * result. The two view tests store memos in the shared repository, let the view model load them
 * and read the figures back from a shown MemoStatsView. Repository and appearance are shared by
 * the whole process, so the fixture resets both before each view test.
 */
#include "features/memos/MemoStatsSummary.h"

#include "app/FeatureList.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoHeatmapView.h"
#include "features/memos/views/MemoStatsView.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fixed "now": 2025-03-20 15:00 local time.
const QDateTime kNow(QDate(2025, 3, 20), QTime(15, 0));

// MemoTest::memo stamps both times with the present, so createdAt is overwritten to move the memo
// to the wanted day. updatedAt keeps the real time of the run, which must not affect the figures:
// a memo counts on the day it was created.
KeloMemo memoAt(const QDateTime &created, const QString &content)
{
    KeloMemo memo = MemoTest::memo(content);
    memo.createdAt = Date::fromDateTime(created);
    return memo;
}

// Three days with memos: today (2 memos, 5 + 3 characters), three days ago (1 memo with an
// emoji and Chinese: 4 characters) and 400 days ago (outside every day list).
QList<KeloMemo> knownMemos()
{
    // Today's memos are from 14:00 and from one second past midnight, so a day border drawn
    // slightly late would split them and break the daily maximum of 2. The emoji takes two UTF-16
    // units, so that string has a size of 5 although 4 characters are expected.
    return {
        memoAt(kNow.addSecs(-3600), QStringLiteral("hello")),
        memoAt(QDateTime(kNow.date(), QTime(0, 0, 1)), QStringLiteral("abc")),
        memoAt(kNow.addDays(-3), QStringLiteral("笔记🙂好")),
        memoAt(kNow.addDays(-400), QStringLiteral("old one")),
    };
}

TEST(MemoStatisticsPageTest, FiguresOfMemosWithKnownDates)
{
    // The tag count is handed in, not gathered: these memos carry no tags, yet the 6 comes back as
    // the TAG figure. The 19 characters are 5 + 3 + 4 + 7 and the 8 is today's 5 + 3. The memo
    // from 400 days ago counts in the totals, hence 3 recorded days.
    const MemoStatistics statistics = MemoStatistics::compute(knownMemos(), 6, 90, kNow);
    EXPECT_EQ(MemoStatsSummary::dashboardFigures(statistics),
        (QList<MemoStatsFigure> { { QStringLiteral("MEMO"), QStringLiteral("4") },
            { QStringLiteral("字数"), QStringLiteral("19") },
            { QStringLiteral("单日最多条数"), QStringLiteral("2") },
            { QStringLiteral("单日最多字数"), QStringLiteral("8") },
            { QStringLiteral("坚持记录天数"), QStringLiteral("3") } }));
    EXPECT_EQ(MemoStatsSummary::sidebarFigures(statistics),
        (QList<MemoStatsFigure> { { QStringLiteral("MEMO"), QStringLiteral("4") },
            { QStringLiteral("TAG"), QStringLiteral("6") },
            { QStringLiteral("DAY"), QStringLiteral("3") } }));
    EXPECT_EQ(MemoStatsSummary::heatmapTitle(statistics.totalMemos),
        QStringLiteral("最近一年记录 4 条 MEMO"));
    EXPECT_EQ(MemoStatsSummary::tagSummary(12), QStringLiteral("共涵盖 12 个分类与思考维度"));
    EXPECT_EQ(MemoStatsSummary::miniHeatmapCaption(90), QStringLiteral("近90天记录频次"));

    // The day lists end today, oldest first; the old memo is in none of them.
    ASSERT_EQ(statistics.fullHeatmapDays.size(), 266);
    EXPECT_EQ(statistics.fullHeatmapDays.last().dateString, QStringLiteral("2025-03-20"));
    EXPECT_EQ(statistics.fullHeatmapDays.last().count, 2);
    // Today is index 265 of 266, so three days ago is 265 - 3 = 262.
    EXPECT_EQ(statistics.fullHeatmapDays.at(262).count, 1);
    ASSERT_EQ(statistics.miniHeatmapDays.size(), 90);
    EXPECT_EQ(statistics.miniHeatmapDays.first().dateString, QStringLiteral("2024-12-21"));
}

TEST(MemoStatisticsPageTest, TrendBarsScaleToTheBusiestDayWithAFourPointFloor)
{
    const MemoStatistics statistics = MemoStatistics::compute(knownMemos(), 0, 90, kNow);
    const QList<MemoTrendBar> bars = MemoStatsSummary::trendBars(statistics.last30DaysTrend);
    // The 28 entries run from 27 days ago (index 0) to today (index 27), so the memo of three days
    // ago is at index 24. A height is 90 * count / maximum, with the maximum taken from the list
    // itself.
    ASSERT_EQ(bars.size(), 28);
    EXPECT_EQ(bars.first().dateString, QStringLiteral("2025-02-21"));
    EXPECT_EQ(bars.last().dayLabel, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(bars.last().height, 90); // 2 of 2
    EXPECT_DOUBLE_EQ(bars.at(24).height, 45); // 1 of 2
    EXPECT_TRUE(bars.at(24).isActive);
    // The floor gives an empty day a short bar. Height alone cannot tell it from a day with memos,
    // as one memo beside a very busy day also ends at 4, so isActive carries that difference.
    EXPECT_DOUBLE_EQ(bars.at(10).height, 4); // no memo
    EXPECT_FALSE(bars.at(10).isActive);
    EXPECT_EQ(bars.at(10).tooltip, bars.at(10).dateString + QStringLiteral(": 0 条笔记 (0 字)"));
    EXPECT_EQ(bars.last().tooltip, QStringLiteral("2025-03-20: 2 条笔记 (8 字)"));

    // One memo against a maximum of 100: 0.9 points before the floor.
    QList<DailyActivity> days(2);
    days[0].dateString = QStringLiteral("2025-03-01");
    days[0].count = 100;
    days[1].dateString = QStringLiteral("2025-03-02");
    days[1].count = 1;
    const auto scaled = MemoStatsSummary::trendBars(days);
    EXPECT_DOUBLE_EQ(scaled.at(0).height, 90);
    EXPECT_DOUBLE_EQ(scaled.at(1).height, 4);
    EXPECT_EQ(scaled.at(0).dayLabel, QStringLiteral("01"));
    // An empty list has a maximum of 1, not 0, so it can still serve as a divisor.
    EXPECT_EQ(MemoStatsSummary::trendScaleMaximum({}), 1);
}

// compute reports 0 recorded days for an empty list; the summary raises that to 1, for the
// dashboard and the sidebar alike.
TEST(MemoStatisticsPageTest, NoMemosReadZeroesWithAtLeastOneDay)
{
    const MemoStatistics statistics = MemoStatistics::compute({}, 0, 90, kNow);
    QStringList values;
    for (const MemoStatsFigure &figure : MemoStatsSummary::dashboardFigures(statistics))
        values.append(figure.value);
    EXPECT_EQ(values, (QStringList { "0", "0", "0", "0", "1" }));
    EXPECT_EQ(MemoStatsSummary::sidebarFigures(statistics).last().value, QStringLiteral("1"));
    for (const MemoTrendBar &bar : MemoStatsSummary::trendBars(statistics.last30DaysTrend)) {
        EXPECT_DOUBLE_EQ(bar.height, 4);
        EXPECT_FALSE(bar.isActive);
    }
}

class MemoStatsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    }
};

TEST_F(MemoStatsViewTest, PageFollowsTheMemosAndIsDrawnInBothAppearances)
{
    KeloState state(FeatureList::models());
    MemosViewModel &viewModel = state.viewModel<MemosViewModel>();
    const QDateTime now = QDateTime::currentDateTime();
    const QStringList tags { QStringLiteral("想法"), QStringLiteral("计划"), QStringLiteral("技巧"),
        QStringLiteral("阅读"), QStringLiteral("生活") };
    // A rhythm over the last months: busy spells, quiet days, one very busy day.
    for (int day = 0; day < 200; ++day) {
        // Day 3 is the peak with 6, since the formula gives at most 1 + 3 = 4. Day 1 gets 1 + 7 %
        // 4 = 4 memos; days 0, 2, 9 and 11 get none, so today is empty.
        const int count = day == 3 ? 6 : (day % 7 == 2 || day % 11 == 0 ? 0 : 1 + (day * 7) % 4);
        for (int n = 0; n < count; ++n) {
            // The tag index moves with both the day and the number, so the six memos of day 3
            // alone use all five tags, which the tag total checked below relies on.
            KeloMemo memo = MemoTest::memo(
                QStringLiteral("第 %1 天的第 %2 条笔记：记录一个想法。").arg(day).arg(n),
                { tags.at((day + n) % tags.size()) });
            // Shortly after midnight some of these memos slip to the day before; the checks below
            // use totals, not single days, so they still hold.
            memo.createdAt = Date::fromDateTime(now.addDays(-day).addSecs(-n * 60));
            MemoRepository::shared().insertMemo(memo);
        }
    }
    viewModel.loadMemos();

    MemoStatsView view(state);
    view.resize(980, 760);
    view.show();
    // The statistics are counted on a worker thread.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return view.statistics().totalMemos == int(viewModel.allMemos().size()); }));
    const MemoStatistics &shown = view.statistics();
    EXPECT_EQ(shown.totalMemos, int(viewModel.allMemos().size()));
    EXPECT_EQ(shown.totalTags, 5);
    EXPECT_EQ(view.heatmapTitle(), MemoStatsSummary::heatmapTitle(shown.totalMemos));
    EXPECT_EQ(view.tagSummary(), QStringLiteral("共涵盖 5 个分类与思考维度"));
    EXPECT_EQ(view.shownTags(), viewModel.memoTags());
    EXPECT_EQ(view.heatmap()->activities().size(), 266);
    EXPECT_EQ(view.heatmap()->sizeHint(), QSize(548, 98));

    TestSupport::saveScreenshot(&view, QStringLiteral("memos-statistics-light"));
    TestSupport::useAppearance(AppearanceMode::dark);
    TestSupport::saveScreenshot(&view, QStringLiteral("memos-statistics-dark"));
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);

    // A new memo counts as soon as it is counted.
    const int before = shown.totalMemos;
    MemoTest::stored(QStringLiteral("new"));
    viewModel.loadMemos();
    // The recount takes place on the worker again, so the new total has to be waited for. before
    // is a plain int and keeps the old total meanwhile.
    EXPECT_TRUE(TestSupport::waitFor([&] { return view.statistics().totalMemos == before + 1; }));
}

// At full size the heatmap asks for a width of 548, more than the 540 of this page, so its squares
// must shrink below 11 to avoid sideways scrolling.
TEST_F(MemoStatsViewTest, FitsTheColumnOfA1200WideWindowWithTheShortcutsOpen)
{
    KeloState state(FeatureList::models());
    MemoTest::stored(QStringLiteral("one"));
    state.viewModel<MemosViewModel>().loadMemos();
    MemoStatsView view(state);
    // The page's column at the default window: sidebar, memo column and shortcuts beside it.
    view.resize(540, 760);
    view.show();
    // Sizes and positions are final only after the window is exposed and the pending layout work
    // is done, so both waits come before the measuring.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TestSupport::settle();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "the page scrolls sideways";
    // Both rectangles are mapped to the viewport, because a position inside a nested parent could
    // not be compared with the viewport's width.
    const QRect heatmap(
        view.heatmap()->mapTo(view.viewport(), QPoint(0, 0)), view.heatmap()->size());
    const QRect trend(
        view.trendChart()->mapTo(view.viewport(), QPoint(0, 0)), view.trendChart()->size());
    EXPECT_LE(heatmap.right(), view.viewport()->width());
    EXPECT_LE(trend.right(), view.viewport()->width());
    EXPECT_LT(view.heatmap()->squareSize(), 11);

    // A wide page shows everything at full size.
    view.resize(980, 760);
    TestSupport::settle();
    EXPECT_DOUBLE_EQ(view.heatmap()->squareSize(), 11);
    // The scale is held between 0.5 and 1: extra width does not enlarge the page, and a very
    // narrow one stops shrinking it.
    EXPECT_DOUBLE_EQ(MemoStatsView::scaleForWidth(2000), 1);
    EXPECT_DOUBLE_EQ(MemoStatsView::scaleForWidth(100), 0.5) << "never below half size";
}

} // namespace
