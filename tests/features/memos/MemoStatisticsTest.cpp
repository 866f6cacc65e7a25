/*
 * Checks the totals and day series of MemoStatistics::compute without a window or stored memos.
 * The tests pass in memos, a tag count, the length of the short heatmap and a chosen "now"; the
 * three series they get back end on the day of that "now". Totals take in memos of any date while
 * a series holds just its own span, and several checks pin down that difference. The last test
 * switches the time zone of the whole process through a scope object, which puts it back
 * afterwards.
 */
#include "features/memos/MemoStatistics.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ctime>

#include <gtest/gtest.h>

namespace {

const QDateTime kMemoStatisticsNow(QDate(2025, 3, 7), QTime(15, 30));

// The content doubles as the id, so memos of one list need different texts to have different ids.
// Noon as the default keeps a memo far from both ends of its day.
KeloMemo memoOn(const QDate &day, const QString &content, int hour = 12)
{
    KeloMemo memo;
    memo.id = content;
    memo.content = content;
    memo.createdAt = Date::fromDateTime(QDateTime(day, QTime(hour, 0)));
    memo.updatedAt = memo.createdAt;
    return memo;
}

} // namespace

TEST(MemoStatisticsTest, NoMemosStillGiveFullSeries)
{
    const MemoStatistics statistics = MemoStatistics::compute({}, 7, 90, kMemoStatisticsNow);
    EXPECT_EQ(statistics.totalMemos, 0);
    EXPECT_EQ(statistics.totalTags, 7);
    EXPECT_EQ(statistics.totalWords, 0);
    EXPECT_EQ(statistics.totalDaysRecorded, 0);
    EXPECT_EQ(statistics.maxMemosInSingleDay, 0);
    EXPECT_EQ(statistics.maxWordsInSingleDay, 0);
    EXPECT_EQ(statistics.miniHeatmapDays.size(), 90);
    EXPECT_EQ(statistics.fullHeatmapDays.size(), 266);
    EXPECT_EQ(statistics.last30DaysTrend.size(), 28);
    EXPECT_EQ(statistics.miniHeatmapDays.last().dateString, QStringLiteral("2025-03-07"));
    EXPECT_EQ(statistics.miniHeatmapDays.first().dateString, QStringLiteral("2024-12-08"));
    // The date of an entry is the start of its day, not the 15:30 of "now".
    EXPECT_EQ(
        statistics.miniHeatmapDays.last().date, Date::fromDateTime(QDate(2025, 3, 7).startOfDay()));
    for (const DailyActivity &day : statistics.fullHeatmapDays)
        EXPECT_EQ(day.count, 0);
    // A length of 0 gives an empty list, not one that still holds today.
    EXPECT_TRUE(MemoStatistics::compute({}, 0, 0, kMemoStatisticsNow).miniHeatmapDays.isEmpty());
}

TEST(MemoStatisticsTest, TotalsAndMaximaAreTakenPerDayIndependently)
{
    const QDate today = kMemoStatisticsNow.date();
    // Today has more memos (2, with 10 + 30 = 40 characters) and the day three days ago has more
    // characters (50 in one memo). The two maxima therefore come from different days, and taking
    // both from the busiest day would give 40 instead of 50.
    const QList<KeloMemo> memos {
        memoOn(today, QString(10, QLatin1Char('a'))),
        memoOn(today, QString(30, QLatin1Char('b')), 8),
        memoOn(today.addDays(-3), QString(50, QLatin1Char('c'))),
    };
    const MemoStatistics statistics = MemoStatistics::compute(memos, 2, 90, kMemoStatisticsNow);
    EXPECT_EQ(statistics.totalMemos, 3);
    EXPECT_EQ(statistics.totalWords, 90);
    EXPECT_EQ(statistics.totalDaysRecorded, 2);
    EXPECT_EQ(statistics.maxMemosInSingleDay, 2);
    EXPECT_EQ(statistics.maxWordsInSingleDay, 50);
    const DailyActivity &last = statistics.last30DaysTrend.last();
    EXPECT_EQ(last.count, 2);
    EXPECT_EQ(last.wordCount, 40);
    EXPECT_EQ(statistics.last30DaysTrend.at(24).count, 1);
}

TEST(MemoStatisticsTest, SeriesEndTodayAndStartWhereTheyShould)
{
    const QDate today = kMemoStatisticsNow.date();
    // The offsets sit on the borders: 27 days back is the first of the 28 trend days and 28 is
    // just outside, while 265 back is the first of the 266 heatmap days. The memo two days ahead
    // falls in no series, yet it counts in the totals and as a recorded day.
    const QList<KeloMemo> memos {
        memoOn(today.addDays(-27), QStringLiteral("in trend")),
        memoOn(today.addDays(-28), QStringLiteral("before trend")),
        memoOn(today.addDays(-265), QStringLiteral("first of heatmap")),
        memoOn(today.addDays(2), QStringLiteral("future")),
    };
    const MemoStatistics statistics = MemoStatistics::compute(memos, 0, 90, kMemoStatisticsNow);
    EXPECT_EQ(statistics.last30DaysTrend.first().count, 1);
    int trendTotal = 0;
    for (const DailyActivity &day : statistics.last30DaysTrend)
        trendTotal += day.count;
    EXPECT_EQ(trendTotal, 1);
    EXPECT_EQ(statistics.fullHeatmapDays.first().count, 1);
    EXPECT_EQ(statistics.fullHeatmapDays.first().dateString,
        today.addDays(-265).toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(statistics.totalMemos, 4) << "future memos count in the totals";
    EXPECT_EQ(statistics.totalDaysRecorded, 4);
}

TEST(MemoStatisticsTest, CharactersAreWhatTheReaderSees)
{
    // The emoji is a surrogate pair, so its QString has a size of 2; counting UTF-16 units would
    // fail here.
    const MemoStatistics statistics = MemoStatistics::compute(
        { memoOn(kMemoStatisticsNow.date(), QStringLiteral("🎉")) }, 0, 1, kMemoStatisticsNow);
    EXPECT_EQ(statistics.totalWords, 1);
}

TEST(MemoStatisticsTest, HeatColourFollowsTheCount)
{
    // The colour steps are 0, 1, 2 to 3, and 4 or more. The cases take both ends of the third step
    // and a count well inside the last.
    const struct
    {
        int count;
        const char *hex;
        double opacity;
    } cases[] = { { 0, "#e8e2d7", 1 }, { 1, "#a3e635", 0.65 }, { 2, "#4ade80", 1 },
        { 3, "#4ade80", 1 }, { 4, "#16a34a", 1 }, { 9, "#16a34a", 1 } };
    for (const auto &c : cases) {
        DailyActivity day;
        day.count = c.count;
        // name() leaves out the alpha, so the opacity is compared separately, with a tolerance
        // because QColor stores its channels as integers.
        const QColor color = day.heatColor();
        EXPECT_EQ(color.name(), QString::fromLatin1(c.hex)) << c.count;
        EXPECT_NEAR(color.alphaF(), c.opacity, 0.01) << c.count;
    }
    // Equality has to include wordCount: editing a memo can change the characters of a day while
    // its number of memos stays the same.
    DailyActivity a;
    a.dateString = QStringLiteral("2025-03-07");
    DailyActivity b = a;
    b.wordCount = 1;
    EXPECT_NE(a, b);
}

namespace {

// The local time zone, switched for the scope (TZ), as the whole program would see it.
class ScopedTimeZone
{
public:
    // The old value is read before TZ is overwritten. tzset makes the C library take up the new
    // zone, as changing the variable alone need not do so.
    explicit ScopedTimeZone(const char *zone)
        : m_previous(qgetenv("TZ"))
        , m_hadPrevious(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        // qgetenv returns an empty array both for an unset and for an empty variable, so the flag
        // decides whether TZ is restored or removed.
        if (m_hadPrevious)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace

// Every day of the series begins where the zone begins it: at midnight, an hour later where a
// change to summer time skips midnight (Santiago), and 23 or 25 hours after the day before
// around the changes; half-hour changes too (Lord Howe).
TEST(MemoStatisticsTest, EveryDayOfTheSeriesBeginsAtItsLocalStart)
{
    for (const char *zone :
        { "America/Santiago", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Shanghai" }) {
        SCOPED_TRACE(zone);
        // Declared before any date is built, so that the noon and the day starts below are worked
        // out in this zone. A failed ASSERT leaves the test early, but the destructor still
        // restores the old zone.
        const ScopedTimeZone scope(zone);
        // The 266 days reach back to 2026-01-08 and 2026-07-19, so together the two series cover
        // changes into and out of summer time. Shanghai has none and serves as the plain case.
        for (const QDate &today : { QDate(2026, 9, 30), QDate(2027, 4, 10) }) {
            const MemoStatistics statistics
                = MemoStatistics::compute({}, 0, 90, QDateTime(today, QTime(12, 0)));
            ASSERT_EQ(statistics.fullHeatmapDays.size(), 266);
            for (const DailyActivity &day : statistics.fullHeatmapDays) {
                const QDate date = QDate::fromString(day.dateString, Qt::ISODate);
                ASSERT_EQ(day.date, Date::fromDateTime(date.startOfDay()))
                    << day.dateString.toStdString();
            }
            EXPECT_EQ(statistics.fullHeatmapDays.last().dateString, today.toString(Qt::ISODate));
            // The shorter series must equal the tail of the long one: mid(176) leaves the last 90
            // days and mid(238) the last 28.
            EXPECT_EQ(statistics.miniHeatmapDays, statistics.fullHeatmapDays.mid(266 - 90));
            EXPECT_EQ(statistics.last30DaysTrend, statistics.fullHeatmapDays.mid(266 - 28));
        }
    }
}
