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

QList<DailyActivity> series(int length, const QDate &today, const QHash<QDate, DayTotals> &days)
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

// Whether the code point may join a neighbour into one user-perceived character: a mark, a
// format character (joiners, tags), a variation selector, a skin tone, a regional indicator, a
// Hangul jamo, a prepended sign or a carriage return (before a line feed). Text without any of
// them has one character per code point.
bool mayJoin(char32_t c)
{
    if (c < 0x300)
        return c == U'\r';
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        break;
    }
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xD7B0 && c <= 0xD7FF) || c == 0x0E33 || c == 0x0EB3 || c == 0x0D4E
        || c == 0xFF9E || c == 0xFF9F || (c >= 0x1F1E6 && c <= 0x1F1FF)
        || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0x0600 && c <= 0x0605) || c == 0x06DD
        || c == 0x070F || c == 0x0890 || c == 0x0891 || c == 0x08E2 || c == 0x110BD
        || c == 0x110CD || c == 0x111C2 || c == 0x111C3 || c == 0x1193F || c == 0x11941
        || c == 0x11A3A || (c >= 0x11A84 && c <= 0x11A89) || c == 0x11D46;
}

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

int MemoStatistics::characterCount(const QString &text)
{
    // Most text joins nothing: one character per code point, counted without the boundary
    // finder, which would analyse the whole text first.
    int count = 0;
    const qsizetype size = text.size();
    const QChar *units = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && units[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), units[++i].unicode());
        if (mayJoin(c))
            return graphemeCount(text);
        ++count;
    }
    return count;
}

int MemoStatistics::graphemeCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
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
        const int characters = characterCount(memo.content);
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
    statistics.miniHeatmapDays = series(miniHeatmapLength, today, days);
    statistics.fullHeatmapDays = series(kFullHeatmapLength, today, days);
    statistics.last30DaysTrend = series(kTrendLength, today, days);
    return statistics;
}
