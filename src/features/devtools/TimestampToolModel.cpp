/*
 * Converts between timestamps and dates for three cards and copies the results. Times are seconds
 * since 1970 held as double, and after construction they are read through the replaceable clock.
 * tick() moves just the live time and emits ticked(), while edits of the fields emit changed().
 * Results aren't stored: parse(), conversionDate() and dateRows() work them out from the current
 * fields on each call, so a setter has nothing to recompute.
 */
#include "features/devtools/TimestampToolModel.h"

#include "features/devtools/DevToolsClipboard.h"
#include "features/devtools/DevToolsText.h"

#include <unicode/timezone.h>

#include <memory>

namespace {

const QString kLocalPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The quotes make UTC literal text. The pattern doesn't shift the time, so it has to go with
// formatDate()'s utc argument set to true.
const QString kUtcPattern = QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'");

// Gives empty text when the service returns no whole number, so callers never show a made-up
// value.
QString wholeSecondsText(double seconds)
{
    const auto whole = DevToolsService::wholeSeconds(seconds);
    return whole ? QString::number(*whole) : QString();
}

QString wholeMillisecondsText(double seconds)
{
    const auto whole = DevToolsService::wholeMilliseconds(seconds);
    return whole ? QString::number(*whole) : QString();
}

} // namespace

TimestampToolModel::TimestampToolModel(QObject *parent)
    : QObject(parent)
{
    // Calls the service directly because a replacement clock can be set only after construction;
    // appear() and tick() then read that one.
    m_now = DevToolsService::currentSeconds();
    m_selectedDate = m_now;
    m_inputTimestampText = wholeSecondsText(m_now);
}

void TimestampToolModel::appear()
{
    m_now = clock();
    // Text already in the field survives a return to the screen. Since the constructor fills the
    // field, this matters once it has been emptied.
    if (m_inputTimestampText.isEmpty())
        m_inputTimestampText = wholeSecondsText(m_now);
    emit changed();
}

// Leaves the input fields alone and emits no changed(), so views bound to that signal aren't
// refreshed on each tick.
void TimestampToolModel::tick()
{
    m_now = clock();
    emit ticked();
}

QString TimestampToolModel::clockSecondsText() const
{
    return wholeSecondsText(m_now);
}
QString TimestampToolModel::clockMillisecondsText() const
{
    return wholeMillisecondsText(m_now);
}
QString TimestampToolModel::clockLocalText() const
{
    return formatDate(m_now, kLocalPattern);
}
QString TimestampToolModel::clockUtcText() const
{
    return formatDate(m_now, kUtcPattern, true);
}

// Reads ICU's default zone and returns its identifier.
QString TimestampToolModel::timeZoneId()
{
    // createDefault() hands over ownership, so the unique_ptr frees the zone.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    // Both sides hold UTF-16 units, which permits the cast. The length is passed because the
    // buffer need not end in a null, and QString copies the units before id goes away.
    return QString(reinterpret_cast<const QChar *>(id.getBuffer()), id.length());
}

void TimestampToolModel::setInputTimestampText(const QString &text)
{
    if (text == m_inputTimestampText)
        return;
    m_inputTimestampText = text;
    emit changed();
}

// Goes through the setter, so a second call within the same second changes nothing and emits
// nothing.
void TimestampToolModel::fillCurrentSeconds()
{
    setInputTimestampText(wholeSecondsText(clock()));
}

void TimestampToolModel::fillCurrentMilliseconds()
{
    setInputTimestampText(wholeMillisecondsText(clock()));
}

// Passes a freshly read time rather than m_now, so the result doesn't wait for a tick.
std::optional<DevToolsService::TimestampParseResult> TimestampToolModel::parse() const
{
    return DevToolsService::parseTimestamp(m_inputTimestampText, clock());
}

// Lays out a parsed result in display order with the first row highlighted. The last row joins
// three values: week 12 and day 78 follow the weekday as " · 当年第 12 周 · 当年第 78 天".
QList<TimestampToolModel::Row> TimestampToolModel::resultRows(
    const DevToolsService::TimestampParseResult &result)
{
    return {
        { QStringLiteral("本地时间"), result.localFormatted, true },
        { QStringLiteral("带毫秒时间"), result.localWithMillis, false },
        { QStringLiteral("UTC 时间"), result.utcFormatted, false },
        { QStringLiteral("ISO 8601"), result.iso8601, false },
        { QStringLiteral("相对时间"), result.relativeDescription, false },
        { QStringLiteral("周与日期"),
            result.weekday + QStringLiteral(" · 当年第 ") + QString::number(result.weekOfYear)
                + QStringLiteral(" 周 · 当年第 ") + QString::number(result.dayOfYear)
                + QStringLiteral(" 天"),
            false },
    };
}

void TimestampToolModel::setSelectedDate(double seconds)
{
    if (seconds == m_selectedDate)
        return;
    m_selectedDate = seconds;
    emit changed();
}

void TimestampToolModel::setSelectedDateToNow()
{
    setSelectedDate(clock());
}

void TimestampToolModel::setInputDateText(const QString &text)
{
    if (text == m_inputDateText)
        return;
    m_inputDateText = text;
    emit changed();
}

void TimestampToolModel::fillCurrentDateText()
{
    setInputDateText(formatDate(clock(), kLocalPattern));
}

// Switching modes keeps both the picked date and the typed text, so switching back restores the
// earlier choice.
void TimestampToolModel::setUseManualTextForDate(bool manual)
{
    if (manual == m_useManualTextForDate)
        return;
    m_useManualTextForDate = manual;
    emit changed();
}

// The typed text counts in manual mode alone, and if it can't be parsed the picked date stands in.
// The result is therefore always a number; dateTextError() is where a reason for the fallback may
// appear.
double TimestampToolModel::conversionDate() const
{
    if (!m_useManualTextForDate)
        return m_selectedDate;
    if (const auto parsed = DevToolsService::parseDateText(m_inputDateText))
        return parsed->date;
    return m_selectedDate;
}

QString TimestampToolModel::dateTextError() const
{
    return m_useManualTextForDate ? DevToolsService::dateTextError(m_inputDateText) : QString();
}

// Builds the rows for conversionDate(). The moment 1700000000 gives 1700000000, 1700000000000 and
// 1700000000000000, the 10, 13 and 16 digits named in the labels.
QList<TimestampToolModel::Row> TimestampToolModel::dateRows() const
{
    const double moment = conversionDate();
    // A moment whose numbers do not fit in 64 bits shows empty values.
    const auto numbers = DevToolsText::timestampNumbers(moment);
    // The zeros passed below merely avoid reading an absent result; this lambda turns them into
    // empty text, so a shown "0" is a real zero.
    const auto number = [&](qint64 value) { return numbers ? QString::number(value) : QString(); };
    return {
        { QStringLiteral("秒级时间戳 (10位)"), number(numbers ? numbers->seconds : 0), true },
        { QStringLiteral("毫秒级时间戳 (13位)"), number(numbers ? numbers->milliseconds : 0),
            false },
        { QStringLiteral("微秒级 (16位)"), number(numbers ? numbers->microseconds : 0), false },
        { QStringLiteral("对应本地标准时间"),
            numbers ? formatDate(moment, kLocalPattern) : QString(), false },
        { QStringLiteral("对应 UTC 国际时间"),
            numbers ? formatDate(moment, kUtcPattern, true) : QString(), false },
    };
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// Months and years are fixed lengths: 30 × 86400 = 2592000 and 365 × 86400 = 31536000.
const QList<TimestampToolModel::Duration> &TimestampToolModel::commonDurations()
{
    static const QList<Duration> durations {
        { QStringLiteral("1 分钟"), 60 },
        { QStringLiteral("1 小时"), 3600 },
        { QStringLiteral("1 天"), 86400 },
        { QStringLiteral("7 天 (1周)"), 604800 },
        { QStringLiteral("30 天 (1月)"), 2592000 },
        { QStringLiteral("365 天 (1年)"), 31536000 },
    };
    return durations;
}

void TimestampToolModel::copy(const QString &text, const QString &label)
{
    DevToolsClipboard::copy(text);
    toast(QStringLiteral("已复制 ") + label);
}

// Copies bare digits without a unit: the one-day entry puts "86400" on the clipboard.
void TimestampToolModel::copyDuration(const Duration &duration)
{
    DevToolsClipboard::copy(QString::number(duration.seconds));
    toast(QStringLiteral("已复制 ") + duration.label + QStringLiteral("秒数"));
}

QString TimestampToolModel::formatDate(double seconds, const QString &pattern, bool utc)
{
    return DevToolsService::formatDate(seconds, pattern, utc);
}

void TimestampToolModel::toast(const QString &message)
{
    if (onShowToast)
        onShowToast(message);
}
