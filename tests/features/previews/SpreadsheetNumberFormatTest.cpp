/*
 * Checks the text a stored cell number takes under a workbook format code. The code is first
 * parsed into a format, which is then applied to a value under a date system. Either step may
 * decline, and an empty result means that the stored number stays as it is. The tables cover
 * dates, times, day counts and percentages, along with codes, ids and values that must be
 * declined.
 */
#include "features/previews/SpreadsheetNumberFormat.h"

#include <gtest/gtest.h>

namespace {

using Format = SpreadsheetNumberFormat;
using System = SpreadsheetNumberFormat::DateSystem;

// A declined code and a declined value both come back empty, so a test that expects nothing does
// not tell which step declined.
std::optional<QString> shown(const QString &code, double value, System system = System::from1900)
{
    const auto format = Format::fromCode(code);
    if (!format)
        return std::nullopt;
    return format->format(value, system);
}

QString builtIn(int id)
{
    return Format::builtInCode(id).value_or(QStringLiteral("(none)"));
}

} // namespace

TEST(SpreadsheetNumberFormatTest, DatesAndTimesShowAsTheirCodesSay)
{
    // The whole part of a value counts days and the fraction is the time of day, so 34197.75 is
    // 18:00. 0.43755787037037 of 86400 seconds is 37805, or 10:30:05. Under hh:mm:ss, 0.999999999
    // rounds up to a full day and wraps to 00:00:00, while the elapsed-hours code shows 1.5 days
    // as 36 hours.
    const struct
    {
        QString code;
        double value;
        const char *text;
    } cases[] = {
        // The release dates of Debian 1.1 as openpyxl and LibreOffice write their formats.
        { QStringLiteral("yyyy-mm-dd"), 34197, "1993-08-16" },
        { QStringLiteral("yyyy\\-mm\\-dd"), 35233, "1996-06-17" },
        { builtIn(14), 35586, "1997/6/5" },
        { QStringLiteral("m/d/yy h:mm"), 34197.75, "8/16/93 18:00" },
        { builtIn(22), 34197.5, "1993/8/16 12:00" },
        { builtIn(15), 34197, "16-Aug-93" },
        { builtIn(17), 34197, "Aug-93" },
        { QStringLiteral("dddd, mmmm d, yyyy"), 34197, "Monday, August 16, 1993" },
        { QStringLiteral("[$-409]mmmmm ddd"), 34197, "A Mon" },
        // Quoted text, escapes and colours are not date parts; yyyy"年"m"月"d"日" is the Chinese
        // long date.
        { QStringLiteral("[Red]yyyy\"年\"m\"月\"d\"日\""), 34197, "1993年8月16日" },
        { QStringLiteral("\"day \"d\" of \"m"), 34197, "day 16 of 8" },
        { QStringLiteral("yyyy-mm-dd;@"), 34197, "1993-08-16" },
        // Times: minutes after hours or before seconds, a 12-hour clock with its markers,
        // elapsed hours, tenths of a second; seconds are rounded as shown.
        { builtIn(21), 0.43755787037037, "10:30:05" },
        { builtIn(20), 0.43755787037037, "10:30" },
        { builtIn(18), 0.75, "6:00 PM" },
        { QStringLiteral("h:mm a/p"), 0.25, "6:00 a" },
        { builtIn(19), 0, "12:00:00 AM" },
        { builtIn(46), 1.5, "36:00:00" },
        { builtIn(45), 0.0006944444444444445, "01:00" },
        { builtIn(47), 0.000011574074074074 * 12.34, "00:12.3" },
        { QStringLiteral("hh:mm:ss"), 0.999999999, "00:00:00" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(c.code, c.value), QString::fromUtf8(c.text))
            << c.code.toStdString() << " " << c.value;
    }
}

TEST(SpreadsheetNumberFormatTest, TheDateSystemsCountTheirDaysAsWorkbooksDo)
{
    const QString iso = QStringLiteral("yyyy-mm-dd");
    // Up to serial 60 the two 1900 systems lie a day apart: one spends 60 on February 29, the
    // other on February 28. From 61 on they agree, as 34197 shows. The 1904 serial of the same day
    // is 1462 lower, 32735.
    const struct
    {
        double value;
        System system;
        const char *text;
    } cases[] = {
        { 1, System::from1900, "1900-01-01" },
        { 59, System::from1900, "1900-02-28" },
        { 60, System::from1900, "1900-02-29" }, // the leap day 1900 never had
        { 61, System::from1900, "1900-03-01" },
        { 0, System::from1900, "1900-01-00" },
        { 60, System::from1900WithoutLeapDay, "1900-02-28" },
        { 34197, System::from1900WithoutLeapDay, "1993-08-16" },
        { 0, System::from1904, "1904-01-01" },
        { 32735, System::from1904, "1993-08-16" },
        { 2958465, System::from1900, "9999-12-31" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(iso, c.value, c.system), QString::fromLatin1(c.text)) << c.value;
    // No date before the first day or after the last: the stored number stays.
    EXPECT_FALSE(shown(iso, -1));
    EXPECT_FALSE(shown(iso, 3e6));
    // January 1, 1900 was really a Monday; the extra leap day shifts the weekdays before March
    // 1900 by one. Serial 61 is a true Thursday again.
    EXPECT_EQ(shown(QStringLiteral("ddd"), 1), QStringLiteral("Sun")); // as the workbook counts
    EXPECT_EQ(shown(QStringLiteral("ddd"), 61), QStringLiteral("Thu"));
}

TEST(SpreadsheetNumberFormatTest, PercentagesRoundAsShownAndOtherFormatsKeepTheNumber)
{
    // 0.125 becomes 12.5, and the half rounds away from zero to 13%. 0.01005 becomes 1.005, whose
    // nearest double lies just below it, so rounding that double alone would give 1.00. A second
    // section brings its own sign, here the parentheses, so no minus is added.
    const struct
    {
        QString code;
        double value;
        const char *text;
    } cases[] = {
        { builtIn(9), 0.125, "13%" },
        { builtIn(10), 0.125, "12.50%" },
        { QStringLiteral("0.0%"), 0.125, "12.5%" },
        { builtIn(10), 0.01005, "1.01%" },
        { builtIn(9), -0.05, "-5%" },
        { QStringLiteral("0%;[Red]\\(0%\\)"), -0.05, "(5%)" },
        { QStringLiteral("#,##0%"), 123.456, "12,346%" },
        { QStringLiteral("0.00\" pts\"%"), 0.5, "50.00 pts%" },
        { builtIn(9), 0, "0%" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(c.code, c.value), QString::fromUtf8(c.text))
            << c.code.toStdString() << " " << c.value;
    }
    for (const QString &code : { QStringLiteral("General"), QStringLiteral("0.00"),
             QStringLiteral("#,##0"), QStringLiteral("@"), QStringLiteral("0.00E+00"),
             QStringLiteral("\"ymd\"0"), QStringLiteral("\"50%\"0"), QString() }) {
        EXPECT_FALSE(Format::fromCode(code)) << code.toStdString();
    }
    // More percent signs than a number can be multiplied by: the stored number stays.
    EXPECT_FALSE(shown(QStringLiteral("0") + QString(200, QLatin1Char('%')), 1));
    for (const int id : { 0, 1, 2, 3, 4, 11, 12, 23, 44, 48, 49, 164 })
        EXPECT_FALSE(Format::builtInCode(id)) << id;
    const auto date = Format::fromCode(QStringLiteral("yyyy-mm-dd"));
    ASSERT_TRUE(date);
    // Stored text is converted only when it reads as a number.
    EXPECT_FALSE(date->format(QStringLiteral("n/a"), System::from1900));
    EXPECT_EQ(
        date->format(QStringLiteral("34197"), System::from1900), QStringLiteral("1993-08-16"));
}
