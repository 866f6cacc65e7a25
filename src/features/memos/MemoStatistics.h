#pragma once

#include "features/memos/KeloMemo.h"

#include <QColor>
#include <QList>
#include <QString>

#include <atomic>

// One day of an activity series: how many memos were written that day and how many characters.
struct DailyActivity
{
    Date date; // local midnight of the day
    QString dateString; // "yyyy-MM-dd", the day's identity
    int count = 0;
    int wordCount = 0;

    bool operator==(const DailyActivity &) const = default;

    // The heatmap cell colour by count (its alpha carries the opacity); an empty day's follows
    // the appearance.
    QColor heatColor() const;
};

// Totals and day series over a list of memos, built in one pass on request.
struct MemoStatistics
{
    int totalMemos = 0;
    int totalTags = 0;
    int totalWords = 0;
    int totalDaysRecorded = 0;
    int maxMemosInSingleDay = 0;
    int maxWordsInSingleDay = 0;
    QList<DailyActivity> miniHeatmapDays;
    QList<DailyActivity> fullHeatmapDays; // 266 days ending today
    QList<DailyActivity> last30DaysTrend; // 28 days ending today

    bool operator==(const MemoStatistics &) const = default;

    static MemoStatistics compute(
        const QList<KeloMemo> &memos, int tagCount, int miniHeatmapLength);
    // The same, with "today" taken from the given moment (local time). A count that stopped
    // being wanted (stop, when given, turned true) ends early with an incomplete result.
    static MemoStatistics compute(const QList<KeloMemo> &memos, int tagCount, int miniHeatmapLength,
        const QDateTime &now, const std::atomic<bool> *stop = nullptr);
};
