#include "features/memos/MemoStatistics.h"

#include "core/Theme.h"
#include "core/text/Graphemes.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <ctime>
#include <optional>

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
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Whether the moment is the local midnight that begins day.
bool isMidnightOf(qint64 seconds, const QDate &day)
{
    const time_t moment = time_t(seconds);
    tm local {};
    // localtime_r reads the time zone as last loaded, without looking at its file again.
    return localtime_r(&moment, &local) && local.tm_hour == 0 && local.tm_min == 0
        && local.tm_sec == 0 && local.tm_mday == day.day() && local.tm_mon + 1 == day.month()
        && local.tm_year + 1900 == day.year();
}

// The days from today - (length - 1) to today, oldest first. The time zone is asked for the
// first day only and where a day is not 24 hours long (QDate::startOfDay looks at its file every
// time): any other day begins 24 hours after the day before.
QList<DailyActivity> series(int length, const QDate &today, const QHash<QDate, DayTotals> &days)
{
    constexpr qint64 kDaySeconds = 24 * 3600;
    QList<DailyActivity> list;
    list.reserve(std::max(0, length));
    std::optional<qint64> lastMidnight; // the start of the day before, when it began at 00:00
    for (int offset = 1 - length; offset <= 0; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid())
            continue;
        DailyActivity activity;
        if (lastMidnight && isMidnightOf(*lastMidnight + kDaySeconds, day)) {
            *lastMidnight += kDaySeconds;
            activity.date = Date { double(*lastMidnight) };
        } else {
            const QDateTime begins = day.startOfDay();
            activity.date = Date::fromDateTime(begins);
            lastMidnight.reset();
            if (begins.time() == QTime(0, 0))
                lastMidnight = begins.toSecsSinceEpoch();
        }
        activity.dateString = dayKey(day);
        const DayTotals totals = days.value(day);
        activity.count = totals.count;
        activity.wordCount = totals.words;
        list.append(activity);
    }
    return list;
}

// The local day of a moment. Memos come newest first, so runs of them share a day: the span of
// the last day found is tried before the time zone is asked again.
class LocalDays
{
public:
    QDate dayOf(Date date)
    {
        const qint64 ms = date.toDateTime().toMSecsSinceEpoch();
        if (m_day.isValid() && ms >= m_start && ms < m_end)
            return m_day;
        m_day = date.toDateTime().toLocalTime().date();
        m_start = m_day.startOfDay().toMSecsSinceEpoch();
        m_end = m_day.addDays(1).startOfDay().toMSecsSinceEpoch();
        return m_day;
    }

private:
    QDate m_day;
    qint64 m_start = 0;
    qint64 m_end = 0;
};

} // namespace

QColor DailyActivity::heatColor() const
{
    // An empty day: the light fixed colour would be a bright square on the dark card, so the dark
    // appearance takes the palette's strong border, a shade off the card.
    if (count <= 0)
        return Theme::isDark() ? Theme::strongBorder() : colorFromHex(QStringLiteral("E8E2D7"));
    if (count == 1) {
        QColor color = colorFromHex(QStringLiteral("A3E635"));
        color.setAlphaF(0.65f);
        return color;
    }
    if (count <= 3)
        return colorFromHex(QStringLiteral("4ADE80"));
    return colorFromHex(QStringLiteral("16A34A"));
}

MemoStatistics MemoStatistics::compute(
    const QList<KeloMemo> &memos, int tagCount, int miniHeatmapLength)
{
    return compute(memos, tagCount, miniHeatmapLength, QDateTime::currentDateTime());
}

MemoStatistics MemoStatistics::compute(const QList<KeloMemo> &memos, int tagCount,
    int miniHeatmapLength, const QDateTime &now, const std::atomic<bool> *stop)
{
    MemoStatistics statistics;
    QHash<QDate, DayTotals> days;
    LocalDays localDays;
    constexpr qsizetype kStopCheckEvery = 256;
    qsizetype counted = 0;
    for (const KeloMemo &memo : memos) {
        if (stop && ++counted % kStopCheckEvery == 0 && stop->load())
            break;
        const int characters = int(Graphemes::count(memo.content));
        statistics.totalWords += characters;
        DayTotals &totals = days[localDays.dayOf(memo.createdAt)];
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
    // The three series end today: the longest is built once and the others are its last days.
    const int longest = std::max({ miniHeatmapLength, kFullHeatmapLength, kTrendLength });
    const QList<DailyActivity> all = series(longest, today, days);
    const auto lastDays = [&all](int length) {
        return all.mid(std::max<qsizetype>(0, all.size() - std::max(0, length)));
    };
    statistics.miniHeatmapDays = lastDays(miniHeatmapLength);
    statistics.fullHeatmapDays = lastDays(kFullHeatmapLength);
    statistics.last30DaysTrend = lastDays(kTrendLength);
    return statistics;
}
