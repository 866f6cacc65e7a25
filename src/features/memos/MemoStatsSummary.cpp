/*
 * Turns already computed statistics into display texts and bar sizes, keeping no state between
 * calls. The trend bars are scaled against the busiest day of the very list passed in, so heights
 * from two different lists are not comparable.
 */
#include "features/memos/MemoStatsSummary.h"

#include "features/memos/MemoHeatmap.h"

#include <algorithm>

namespace MemoStatsSummary {

namespace {

QString number(int value)
{
    return QString::number(value);
}

} // namespace

QList<MemoStatsFigure> dashboardFigures(const MemoStatistics &statistics)
{
    // With no memos the recorded days are 0, yet the last figure shows 1, while the others show 0.
    return {
        { QStringLiteral("MEMO"), number(statistics.totalMemos) },
        { QStringLiteral("字数"), number(statistics.totalWords) },
        { QStringLiteral("单日最多条数"), number(statistics.maxMemosInSingleDay) },
        { QStringLiteral("单日最多字数"), number(statistics.maxWordsInSingleDay) },
        { QStringLiteral("坚持记录天数"), number(std::max(statistics.totalDaysRecorded, 1)) },
    };
}

QList<MemoStatsFigure> sidebarFigures(const MemoStatistics &statistics)
{
    return {
        { QStringLiteral("MEMO"), number(statistics.totalMemos) },
        { QStringLiteral("TAG"), number(statistics.totalTags) },
        { QStringLiteral("DAY"), number(std::max(statistics.totalDaysRecorded, 1)) },
    };
}

int trendScaleMaximum(const QList<DailyActivity> &days)
{
    int maximum = 0;
    for (const DailyActivity &day : days)
        maximum = std::max(maximum, day.count);
    // The floor of 1 keeps trendBars from dividing by zero when all days are empty.
    return std::max(maximum, 1);
}

QList<MemoTrendBar> trendBars(const QList<DailyActivity> &days)
{
    // Held as qreal so that count / scale keeps its fraction; between integers, 1 / 6 would be 0.
    const qreal scale = trendScaleMaximum(days);
    QList<MemoTrendBar> bars;
    bars.reserve(days.size());
    for (const DailyActivity &day : days) {
        MemoTrendBar bar;
        bar.dateString = day.dateString;
        bar.dayLabel = day.dateString.right(2);
        // With a busiest day of 30, a count of 10 gives 30 points; a count of 1 gives 3, raised to
        // 4 like an empty day's 0, so only isActive tells those two apart.
        bar.height = std::max(day.count / scale * kTrendMaxBarHeight, kTrendMinBarHeight);
        bar.isActive = day.count >= 1;
        bar.tooltip = MemoHeatmap::tooltip(day);
        bars.append(bar);
    }
    return bars;
}

QString heatmapTitle(int totalMemos)
{
    return QStringLiteral("最近一年记录 ") + number(totalMemos) + QStringLiteral(" 条 MEMO");
}

QString tagSummary(int totalTags)
{
    return QStringLiteral("共涵盖 ") + number(totalTags) + QStringLiteral(" 个分类与思考维度");
}

QString miniHeatmapCaption(int days)
{
    return QStringLiteral("近") + number(days) + QStringLiteral("天记录频次");
}

} // namespace MemoStatsSummary
