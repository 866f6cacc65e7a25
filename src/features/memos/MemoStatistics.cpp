#include "features/memos/MemoStatistics.h"

#include "core/Theme.h"

#include <QHash>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

constexpr int kFullHeatmapLength = 266;
constexpr int kTrendLength = 28;

struct DayTotals
{
    int count = 0;
    int words = 0;
};

QString dayKey(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}

QList<DailyActivity> series(int length, const QDate &today, const QHash<QString, DayTotals> &days)
{
    QList<DailyActivity> list;
    list.reserve(std::max(0, length));
    for (int offset = 1 - length; offset <= 0; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid())
            continue;
        DailyActivity activity;
        activity.date = Date::fromDateTime(day.startOfDay());
        activity.dateString = dayKey(day);
        const DayTotals totals = days.value(activity.dateString);
        activity.count = totals.count;
        activity.wordCount = totals.words;
        list.append(activity);
    }
    return list;
}

} // namespace

QColor DailyActivity::heatColor() const
{
    if (count <= 0)
        return colorFromHex(QStringLiteral("E8E2D7"));
    if (count == 1) {
        QColor color = colorFromHex(QStringLiteral("A3E635"));
        color.setAlphaF(0.65f);
        return color;
    }
    if (count <= 3)
        return colorFromHex(QStringLiteral("4ADE80"));
    return colorFromHex(QStringLiteral("16A34A"));
}

int MemoStatistics::characterCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Plain ASCII text has one character per code unit; skip the boundary finder for it.
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 || c == QLatin1Char('\r')) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return int(text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

MemoStatistics MemoStatistics::compute(
    const QList<KeloMemo> &memos, int tagCount, int miniHeatmapLength)
{
    return compute(memos, tagCount, miniHeatmapLength, QDateTime::currentDateTime());
}

MemoStatistics MemoStatistics::compute(
    const QList<KeloMemo> &memos, int tagCount, int miniHeatmapLength, const QDateTime &now)
{
    MemoStatistics statistics;
    QHash<QString, DayTotals> days;
    for (const KeloMemo &memo : memos) {
        const int characters = characterCount(memo.content);
        statistics.totalWords += characters;
        DayTotals &totals = days[dayKey(memo.createdAt.toDateTime().toLocalTime().date())];
        totals.count += 1;
        totals.words += characters;
    }
    statistics.totalMemos = int(memos.size());
    statistics.totalTags = tagCount;
    statistics.totalDaysRecorded = int(days.size());
    for (const DayTotals &totals : std::as_const(days)) {
        statistics.maxMemosInSingleDay = std::max(statistics.maxMemosInSingleDay, totals.count);
        statistics.maxWordsInSingleDay = std::max(statistics.maxWordsInSingleDay, totals.words);
    }
    const QDate today = now.toLocalTime().date();
    statistics.miniHeatmapDays = series(miniHeatmapLength, today, days);
    statistics.fullHeatmapDays = series(kFullHeatmapLength, today, days);
    statistics.last30DaysTrend = series(kTrendLength, today, days);
    return statistics;
}
