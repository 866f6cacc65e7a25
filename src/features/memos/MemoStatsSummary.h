#pragma once

#include "features/memos/MemoStatistics.h"

#include <QList>
#include <QString>

// One figure of the statistics dashboard or the sub-sidebar: the value as shown and its label.
struct MemoStatsFigure
{
    QString title;
    QString value;
    bool operator==(const MemoStatsFigure &) const = default;
};

// One column of the 28-day trend chart.
struct MemoTrendBar
{
    QString dateString;
    QString dayLabel; // the day of month: the last two characters of the key
    qreal height = 0; // points
    bool isActive = false; // at least one memo that day
    QString tooltip;
    bool operator==(const MemoTrendBar &) const = default;
};

// What the statistics page and the sub-sidebar show of a MemoStatistics record, as texts and
// sizes; numbers are plain decimal integers.
namespace MemoStatsSummary {

constexpr qreal kTrendMaxBarHeight = 90;
constexpr qreal kTrendMinBarHeight = 4;

// "MEMO", "字数", "单日最多条数", "单日最多字数", "坚持记录天数" (never below 1).
QList<MemoStatsFigure> dashboardFigures(const MemoStatistics &statistics);
// "MEMO", "TAG", "DAY" (never below 1).
QList<MemoStatsFigure> sidebarFigures(const MemoStatistics &statistics);

// The largest count of the days, at least 1.
int trendScaleMaximum(const QList<DailyActivity> &days);
QList<MemoTrendBar> trendBars(const QList<DailyActivity> &days);

QString heatmapTitle(int totalMemos); // "最近一年记录 57 条 MEMO"
QString tagSummary(int totalTags); // "共涵盖 12 个分类与思考维度"
QString miniHeatmapCaption(int days); // "近90天记录频次"

} // namespace MemoStatsSummary
