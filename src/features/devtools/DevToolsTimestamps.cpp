// DevToolsService's timestamps and date texts, read and written with ICU.
#include "features/devtools/DevToolsService.h"

#include <QDateTime>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>

namespace {

// Text conversions between Qt and ICU.

icu::UnicodeString toIcu(const QString &text)
{
    // The length is passed along, so a NUL inside the text does not end it early. ICU copies the
    // characters, so the result does not depend on the QString's lifetime.
    return icu::UnicodeString(
        reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    // ICU's buffer need not end in NUL, hence the explicit length.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// The largest doubles below 2^63 in magnitude convert to qint64 without undefined behaviour.
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

std::optional<qint64> truncatedToInt64(double value)
{
    // NaN and the infinities must go first, including an infinity made by a caller's
    // multiplication by 1000.
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    // The two comparisons differ on purpose: -2^63 is a valid qint64, 2^63 is one too many.
    // Truncation comes before them, so -1.5 becomes -1.
    if (whole >= kInt64Bound || whole < -kInt64Bound)
        return std::nullopt;
    return qint64(whole);
}

// The C library's number reader in the C locale, the whole text consumed.
std::optional<double> readDouble(const QString &text)
{
    // Created once and kept for the life of the process. The fixed locale makes "." the decimal
    // point whatever the user's settings are.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty() || !cLocale)
        return std::nullopt;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // A partial read such as "12abc" stops before the end and is refused. Exponents and words such
    // as "inf" do pass here, so callers must check the range themselves.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

constexpr double kEarliestSeconds = -62135769600.0; // 0001-01-01 00:00:00 UTC, Julian
constexpr double kLatestSeconds = 4102444800.0; // 2100-01-01 00:00:00 UTC

// Counts from `now` to `date` in the largest unit with a whole difference, so the amount is
// negative for the past. A date 90 minutes back has no whole year, month, week or day and gives -1
// hour.
QString relativeText(UDate date, UDate now)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale chinese("zh_CN");
    icu::RelativeDateTimeFormatter formatter(
        chinese, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    // Month and day lengths depend on the zone, so the calendar uses the default zone, like the
    // local texts beside this one.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), chinese, status));
    if (U_FAILURE(status))
        return {};
    calendar->setTime(now, status);
    struct Step
    {
        UCalendarDateFields field;
        URelativeDateTimeUnit unit;
    };
    static const Step steps[] = {
        { UCAL_YEAR, UDAT_REL_UNIT_YEAR },
        { UCAL_MONTH, UDAT_REL_UNIT_MONTH },
        { UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK },
        { UCAL_DATE, UDAT_REL_UNIT_DAY },
        { UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR },
        { UCAL_MINUTE, UDAT_REL_UNIT_MINUTE },
        { UCAL_SECOND, UDAT_REL_UNIT_SECOND },
    };
    // These starting values remain when no step finds a difference, so moments less than a second
    // apart read as zero seconds.
    int32_t amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const Step &step : steps) {
        // Each difference moves the calendar on by the whole units it counted.
        const int32_t difference = calendar->fieldDifference(date, step.field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            amount = difference;
            unit = step.unit;
            break;
        }
    }
    icu::UnicodeString text;
    // The numeric form keeps the count in the text, where ICU's other form may use a word such as
    // "yesterday".
    formatter.formatNumeric(double(amount), unit, text, status);
    return U_FAILURE(status) ? QString() : fromIcu(text);
}

// `date` is in milliseconds since 1970, ICU's unit, and callers holding seconds multiply by 1000
// first. A pattern ICU refuses gives an empty text.
QString formatIcu(UDate date, const QString &pattern, bool utc)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), status);
    if (U_FAILURE(status))
        return {};
    // The formatter starts in the default zone. setTimeZone copies its argument, and the GMT
    // object belongs to ICU and must not be deleted.
    if (utc)
        formatter.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString text;
    formatter.format(date, text);
    return fromIcu(text);
}

} // namespace

double DevToolsService::currentSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

std::optional<qint64> DevToolsService::wholeSeconds(double seconds)
{
    return truncatedToInt64(seconds);
}

std::optional<qint64> DevToolsService::wholeMilliseconds(double seconds)
{
    return truncatedToInt64(seconds * 1000.0);
}

QString DevToolsService::formatDate(double seconds, const QString &pattern, bool utc)
{
    return formatIcu(seconds * 1000.0, pattern, utc);
}

std::optional<DevToolsService::TimestampParseResult> DevToolsService::parseTimestamp(
    const QString &text)
{
    return parseTimestamp(text, currentSeconds());
}

// Guesses the unit from the length of the number's whole part, scales it to seconds and fills
// every text from that one moment. Nothing is returned for text that is no number or for a moment
// outside the accepted years.
std::optional<DevToolsService::TimestampParseResult> DevToolsService::parseTimestamp(
    const QString &input, double now)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> value = readDouble(text);
    if (!value)
        return std::nullopt;
    const QStringList pieces = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Characters before the first point are counted, a minus sign included. So "1700000000.5"
    // counts 10 and is seconds, while "1700000000123" counts 13 and is divided by 1000.
    const qsizetype digits = pieces.isEmpty() ? text.size() : pieces.first().size();
    TimestampParseResult result;
    result.inputTimestamp = *value;
    double seconds = *value;
    if (digits <= 11) {
        result.unit = QStringLiteral("秒 (s)");
    } else if (digits <= 14) {
        result.unit = QStringLiteral("毫秒 (ms)");
        seconds /= 1000.0;
    } else if (digits <= 17) {
        result.unit = QStringLiteral("微秒 (μs)");
        seconds /= 1000000.0;
    } else {
        result.unit = QStringLiteral("纳秒 (ns)");
        seconds /= 1000000000.0;
    }
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= kEarliestSeconds && seconds <= kLatestSeconds))
        return std::nullopt;
    result.date = seconds;
    const UDate date = seconds * 1000.0;
    result.localFormatted = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"), false);
    result.localWithMillis = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss.SSS"), false);
    result.utcFormatted = formatIcu(date, QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'"), true);
    // XXX writes the offset with a colon, such as +08:00, or Z when the offset is zero.
    result.iso8601 = formatIcu(date, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSXXX"), false);
    result.relativeDescription = relativeText(date, now * 1000.0);

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // Without a calendar the weekday stays empty and both numbers stay 0, but the rest of the
    // result still stands.
    if (U_SUCCESS(status)) {
        calendar->setTime(date, status);
        static const char16_t *const weekdays[]
            = { u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六" };
        // ICU numbers the days from 1 for Sunday, so subtracting 1 gives the index into the table.
        const int32_t weekday = calendar->get(UCAL_DAY_OF_WEEK, status) - 1;
        if (U_SUCCESS(status) && weekday >= 0 && weekday < 7)
            result.weekday = QString::fromUtf16(weekdays[weekday]);
        // ICU calls do nothing once the status holds a failure. Resetting it lets each field be
        // read even if the one before failed.
        status = U_ZERO_ERROR;
        const int32_t day = calendar->get(UCAL_DAY_OF_YEAR, status);
        result.dayOfYear = U_SUCCESS(status) ? int(day) : 0;
        status = U_ZERO_ERROR;
        // The week number follows the default locale's first day of the week and its rule for the
        // first week of a year.
        const int32_t week = calendar->get(UCAL_WEEK_OF_YEAR, status);
        result.weekOfYear = U_SUCCESS(status) ? int(week) : 0;
    }
    // createDefault hands over a new object that the caller must delete.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString zoneId;
    zone->getID(zoneId);
    result.timeZoneName = fromIcu(zoneId);
    return result;
}

namespace {

// The date forms, tried in order; the first that reads the whole text gives the moment (ICU's
// milliseconds), read in `zone` when given, else in the default zone.
std::optional<UDate> readDateForms(const icu::UnicodeString &source, const icu::TimeZone *zone)
{
    // A fixed locale keeps the user's regional settings from changing how the digits and fields
    // are read.
    const icu::Locale posix("en_US_POSIX");
    static const char16_t *const patterns[] = {
        u"yyyy-MM-dd HH:mm:ss.SSS",
        u"yyyy-MM-dd HH:mm:ss",
        u"yyyy/MM/dd HH:mm:ss",
        u"yyyy-MM-dd'T'HH:mm:ssZ",
        u"yyyy-MM-dd'T'HH:mm:ss.SSSZ",
        u"yyyy-MM-dd",
        u"yyyy/MM/dd",
        // The ISO 8601 internet form, read last.
        u"yyyy-MM-dd'T'HH:mm:ssXXX",
    };
    for (const char16_t *pattern : patterns) {
        // A fresh status for each pattern, since a failure left over from one would stop the next.
        UErrorCode status = U_ZERO_ERROR;
        icu::SimpleDateFormat formatter(icu::UnicodeString(pattern), posix, status);
        if (U_FAILURE(status))
            continue;
        // Strict reading refuses 2024-02-30 instead of rolling it over into March. It also refuses
        // a local time skipped by a clock change, which dateTextError relies on.
        formatter.setLenient(false);
        if (zone)
            formatter.setTimeZone(*zone);
        icu::ParsePosition position(0);
        const UDate date = formatter.parse(source, position);
        // The date itself cannot show failure, because 0 is also a real moment. The index check
        // refuses a form that reads only the beginning, as the date-only form would with
        // "2024-01-02 03:04:05".
        if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
            continue;
        return date;
    }
    return std::nullopt;
}

} // namespace

std::optional<DevToolsService::DateTextResult> DevToolsService::parseDateText(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const auto date = readDateForms(toIcu(text), nullptr);
    if (!date)
        return std::nullopt;
    // Milliseconds are taken from ICU's value directly, not from these divided seconds, which
    // avoids a rounding on the way back. A value of 1500 gives 1 second, 1500 milliseconds and
    // 1.5.
    const double seconds = *date / 1000.0;
    const auto whole = wholeSeconds(seconds);
    const auto millis = truncatedToInt64(*date);
    if (!whole || !millis)
        return std::nullopt;
    return DateTextResult { *whole, *millis, seconds };
}

QString DevToolsService::dateTextError(const QString &input)
{
    const QString text = input.trimmed();
    // Text that reads normally needs no message, so only failed texts go on to the second reading.
    if (text.isEmpty() || parseDateText(text))
        return {};
    // A text that reads in a zone without clock changes but not in the local one names a local
    // time the clocks skipped.
    if (!readDateForms(toIcu(text), icu::TimeZone::getGMT()))
        return {};
    std::unique_ptr<icu::TimeZone> local(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    local->getID(id);
    return QStringLiteral("本地时区 (%1) 中不存在这一时刻：夏令时开始时时钟跳过了这段时间")
        .arg(fromIcu(id));
}
