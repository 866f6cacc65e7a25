#pragma once

#include <QString>

#include <optional>
#include <vector>

// A workbook's number format, as far as it changes what a number reads as: dates, times and
// percentages. Made once per format code, then applied to every cell of that style; any other
// format (General, "0.00", "#,##0", text) leaves the stored number as it is. Month and weekday
// names are English, as a format without a locale shows them.
class SpreadsheetNumberFormat final
{
public:
    // How a workbook counts days: from 1900 with the serial 60 for 29 February 1900 (the date
    // Lotus 1-2-3 believed in, which Excel keeps), from 1899-12-30 straight through (LibreOffice,
    // which writes dateCompatibility="false"), or from 1904 (date1904).
    enum class DateSystem { from1900, from1900WithoutLeapDay, from1904 };

    // The code of a built-in format id that shows a date, a time or a percentage (9, 10, 14 to
    // 22, 45 to 47); nothing for the other ids. Id 14, the short date of the reader's locale,
    // is the Chinese one: yyyy/m/d.
    static std::optional<QString> builtInCode(int id);

    // The format of a code when its first section shows a date, a time or a percentage (letters
    // in quotes, after a backslash and in brackets other than [h], [m] and [s] do not count);
    // nothing otherwise.
    static std::optional<SpreadsheetNumberFormat> fromCode(const QString &code);

    bool isDateOrTime() const { return m_kind == Kind::dateTime; }

    // The stored value (a cell's <v> text) as the format shows it; nothing when it is no number
    // or the format has no reading of it (a negative or too large date), so the caller keeps
    // the stored text.
    std::optional<QString> format(const QString &stored, DateSystem system) const;
    std::optional<QString> format(double value, DateSystem system) const;

    // A token of a date or time section.
    enum class Part {
        literal,
        year2,
        year4,
        month,
        month2,
        monthAbbr,
        monthName,
        monthLetter,
        day,
        day2,
        weekdayAbbr,
        weekdayName,
        hour,
        hour2,
        minute,
        minute2,
        second,
        second2,
        fraction, // digits: the number of decimals of the seconds
        ampm, // text: "AM/PM", "am/pm", "A/P" or "a/p" as written
        elapsedHours, // digits: at least that many
        elapsedMinutes,
        elapsedSeconds,
    };
    struct Token
    {
        Part part = Part::literal;
        QString text; // literal text, or the AM/PM marker as written
        int digits = 0;
    };

private:
    enum class Kind { dateTime, percent };
    struct Section
    {
        std::vector<Token> tokens; // date and time
        // Percent: text before and after the number, its decimals, whether it groups thousands,
        // how many percent signs (each multiplies by 100).
        QString prefix;
        QString suffix;
        int decimals = 0;
        int minimumIntegerDigits = 1;
        bool grouping = false;
        int percentSigns = 0;
    };

    std::optional<QString> formatDateTime(
        const Section &section, double value, DateSystem system) const;
    static std::optional<QString> formatPercent(const Section &section, double value);

    Kind m_kind = Kind::dateTime;
    std::vector<Section> m_sections; // positive (and all), negative, zero
};
