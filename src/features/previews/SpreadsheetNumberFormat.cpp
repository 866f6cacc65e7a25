#include "features/previews/SpreadsheetNumberFormat.h"

#include <QDate>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

using Part = SpreadsheetNumberFormat::Part;
using Token = SpreadsheetNumberFormat::Token;

// The last day a workbook can hold, 9999-12-31 in the 1900 system.
constexpr double kLastSerial = 2958465.0;

const std::array<const char *, 12> kMonthNames { "January", "February", "March", "April", "May",
    "June", "July", "August", "September", "October", "November", "December" };
const std::array<const char *, 7> kWeekdayNames { "Sunday", "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday", "Saturday" };

// The sections of a code, split at semicolons outside quotes, brackets and escapes.
QStringList numberFormatSections(const QString &code)
{
    QStringList sections;
    QString current;
    bool quoted = false;
    bool bracketed = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (!quoted && !bracketed && c == QLatin1Char('\\') && i + 1 < code.size()) {
            current += c;
            current += code.at(++i);
            continue;
        }
        if (c == QLatin1Char('"') && !bracketed)
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            bracketed = true;
        else if (!quoted && c == QLatin1Char(']'))
            bracketed = false;
        else if (!quoted && !bracketed && c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

bool isRunOf(QStringView text, char16_t letter)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c.toLower().unicode() != letter)
            return false;
    }
    return true;
}

void appendLiteral(std::vector<Token> &tokens, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!tokens.empty() && tokens.back().part == Part::literal)
        tokens.back().text += text;
    else
        tokens.push_back({ Part::literal, text, 0 });
}

// What a bracket holds: an elapsed-time token, a currency text ("[$€-407]" shows €), or nothing
// shown (a colour, a condition, a locale).
void appendBracket(std::vector<Token> &tokens, QStringView inside)
{
    if (isRunOf(inside, u'h'))
        tokens.push_back({ Part::elapsedHours, {}, int(inside.size()) });
    else if (isRunOf(inside, u'm'))
        tokens.push_back({ Part::elapsedMinutes, {}, int(inside.size()) });
    else if (isRunOf(inside, u's'))
        tokens.push_back({ Part::elapsedSeconds, {}, int(inside.size()) });
    else if (inside.startsWith(u'$'))
        appendLiteral(tokens, inside.sliced(1).left(inside.indexOf(u'-') - 1).toString());
}

// The tokens of one section as a date and time code.
std::vector<Token> dateTimeTokens(const QString &section)
{
    std::vector<Token> tokens;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = section.at(i);
        const char16_t lower = c.toLower().unicode();
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            appendLiteral(tokens, section.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            appendLiteral(tokens, section.mid(i + 1, 1));
            i += 2;
            continue;
        }
        if (c == QLatin1Char('_') && i + 1 < n) {
            appendLiteral(tokens, QStringLiteral(" "));
            i += 2;
            continue;
        }
        if (c == QLatin1Char('*') && i + 1 < n) {
            i += 2; // a fill to the cell's width: nothing in a text
            continue;
        }
        if (c == QLatin1Char('[')) {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            appendBracket(tokens, QStringView(section).mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (lower == u'a') {
            qsizetype matched = 0;
            for (const QLatin1String marker : { QLatin1String("am/pm"), QLatin1String("a/p") }) {
                if (QStringView(section).mid(i, marker.size()).compare(marker, Qt::CaseInsensitive)
                    == 0) {
                    matched = marker.size();
                    break;
                }
            }
            if (matched > 0) {
                tokens.push_back({ Part::ampm, section.mid(i, matched), 0 });
                i += matched;
                continue;
            }
        }
        if (c == QLatin1Char('.') && !tokens.empty()
            && (tokens.back().part == Part::second || tokens.back().part == Part::second2
                || tokens.back().part == Part::elapsedSeconds)) {
            qsizetype zeros = 0;
            while (i + 1 + zeros < n && section.at(i + 1 + zeros) == QLatin1Char('0'))
                ++zeros;
            if (zeros > 0) {
                appendLiteral(tokens, QStringLiteral("."));
                tokens.push_back({ Part::fraction, {}, int(std::min<qsizetype>(zeros, 3)) });
                i += 1 + zeros;
                continue;
            }
        }
        if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's') {
            qsizetype run = 1;
            while (i + run < n && section.at(i + run).toLower().unicode() == lower)
                ++run;
            Part part = Part::literal;
            switch (lower) {
            case u'y':
                part = run <= 2 ? Part::year2 : Part::year4;
                break;
            case u'm':
                part = run == 1 ? Part::month
                    : run == 2  ? Part::month2
                    : run == 3  ? Part::monthAbbr
                    : run == 5  ? Part::monthLetter
                                : Part::monthName;
                break;
            case u'd':
                part = run == 1 ? Part::day
                    : run == 2  ? Part::day2
                    : run == 3  ? Part::weekdayAbbr
                                : Part::weekdayName;
                break;
            case u'h':
                part = run == 1 ? Part::hour : Part::hour2;
                break;
            default:
                part = run == 1 ? Part::second : Part::second2;
                break;
            }
            tokens.push_back({ part, {}, 0 });
            i += run;
            continue;
        }
        appendLiteral(tokens, QString(c));
        ++i;
    }
    // An m or mm after an hour or before a second is minutes.
    const auto isTime = [](Part part, bool hours) {
        return hours
            ? (part == Part::hour || part == Part::hour2 || part == Part::elapsedHours)
            : (part == Part::second || part == Part::second2 || part == Part::elapsedSeconds);
    };
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token &token = tokens[k];
        if (token.part != Part::month && token.part != Part::month2)
            continue;
        bool minute = false;
        for (size_t j = k; j-- > 0;) {
            if (tokens[j].part == Part::literal)
                continue;
            minute = isTime(tokens[j].part, true);
            break;
        }
        for (size_t j = k + 1; !minute && j < tokens.size(); ++j) {
            if (tokens[j].part == Part::literal)
                continue;
            minute = isTime(tokens[j].part, false);
            break;
        }
        if (minute)
            token.part = token.part == Part::month ? Part::minute : Part::minute2;
    }
    return tokens;
}

bool showsDateOrTime(const std::vector<Token> &tokens)
{
    for (const Token &token : tokens) {
        if (token.part != Part::literal && token.part != Part::ampm)
            return true;
    }
    return false;
}

// The section without quoted text, escapes, fills and brackets: what its number pattern is read
// from.
QString unquoted(const QString &section, QString *before, QString *after)
{
    QString pattern;
    bool numberSeen = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        QString literal;
        if (c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal = section.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == QLatin1Char('\\') && i + 1 < section.size()) {
            literal = section.mid(++i, 1);
        } else if (c == QLatin1Char('_') && i + 1 < section.size()) {
            literal = QStringLiteral(" ");
            ++i;
        } else if (c == QLatin1Char('*') && i + 1 < section.size()) {
            ++i;
            continue;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i + 1);
            const QStringView inside
                = QStringView(section).mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            if (inside.startsWith(u'$'))
                literal = inside.sliced(1).left(inside.indexOf(u'-') - 1).toString();
            i = end < 0 ? section.size() : end;
        } else if (QStringLiteral("0#?.,").contains(c)) {
            pattern += c;
            numberSeen = true;
            continue;
        } else {
            literal = c;
        }
        if (c != QLatin1Char('"') && c != QLatin1Char('\\') && literal == QStringLiteral("%"))
            pattern += QLatin1Char('%');
        (numberSeen ? after : before)->append(literal);
    }
    return pattern;
}

// x (not negative) written with the given decimals, rounded half away from zero on its
// 15-significant-digit decimal form, as a workbook rounds what it shows.
QString decimalText(double x, int decimals)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", x);
    QByteArray digits;
    int exponent = 0;
    {
        const QByteArray text(buffer);
        const qsizetype e = text.indexOf('e');
        for (qsizetype i = 0; i < e; ++i) {
            if (text.at(i) >= '0' && text.at(i) <= '9')
                digits += text.at(i);
        }
        exponent = text.mid(e + 1).toInt();
    }
    int point = exponent + 1; // digits before the decimal point
    const int keep = point + decimals;
    if (keep < 0) {
        digits = "0";
        point = 1;
    } else {
        const bool up = keep < digits.size() && digits.at(keep) >= '5';
        digits.truncate(std::min<qsizetype>(keep, digits.size()));
        while (digits.size() < keep)
            digits += '0';
        if (up) {
            qsizetype i = digits.size() - 1;
            for (; i >= 0 && digits.at(i) == '9'; --i)
                digits[i] = '0';
            if (i >= 0) {
                digits[i] = char(digits.at(i) + 1);
            } else {
                digits.prepend('1');
                ++point;
            }
        }
    }
    QByteArray integer = point > 0 ? digits.left(point) : QByteArray();
    QByteArray fraction = point > 0 ? digits.mid(point) : QByteArray(-point, '0') + digits;
    while (integer.size() > 1 && integer.startsWith('0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = "0";
    fraction = fraction.left(decimals);
    while (fraction.size() < decimals)
        fraction += '0';
    return QString::fromLatin1(decimals > 0 ? integer + '.' + fraction : integer);
}

struct CalendarDay
{
    int year = 1900;
    int month = 1;
    int day = 1;
    int weekday = 0; // 0 for Sunday
};

std::optional<CalendarDay> calendarDay(qint64 days, SpreadsheetNumberFormat::DateSystem system)
{
    using System = SpreadsheetNumberFormat::DateSystem;
    if (system == System::from1900 && days <= 60) {
        // 0 is "1900-01-00" and 60 the 29th of February 1900 that never was.
        const int weekday = int((days + 6) % 7);
        if (days == 0)
            return CalendarDay { 1900, 1, 0, weekday };
        if (days == 60)
            return CalendarDay { 1900, 2, 29, weekday };
        const QDate date = QDate(1899, 12, 31).addDays(days);
        return CalendarDay { date.year(), date.month(), date.day(), weekday };
    }
    const QDate base = system == System::from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QDate date = base.addDays(days);
    if (!date.isValid())
        return std::nullopt;
    return CalendarDay { date.year(), date.month(), date.day(), date.dayOfWeek() % 7 };
}

QString padded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> SpreadsheetNumberFormat::builtInCode(int id)
{
    switch (id) {
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 14:
        return QStringLiteral("yyyy/m/d");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("yyyy/m/d h:mm");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mm:ss.0");
    default:
        return std::nullopt;
    }
}

std::optional<SpreadsheetNumberFormat> SpreadsheetNumberFormat::fromCode(const QString &code)
{
    const QStringList sections = numberFormatSections(code);
    if (sections.first().trimmed().compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    SpreadsheetNumberFormat format;
    std::vector<Token> first = dateTimeTokens(sections.first());
    if (showsDateOrTime(first)) {
        format.m_kind = Kind::dateTime;
        for (const QString &section : sections.mid(0, 3)) {
            Section parsed;
            parsed.tokens = dateTimeTokens(section);
            format.m_sections.push_back(std::move(parsed));
        }
        return format;
    }
    format.m_kind = Kind::percent;
    for (const QString &section : sections.mid(0, 3)) {
        Section parsed;
        const QString pattern = unquoted(section, &parsed.prefix, &parsed.suffix);
        parsed.percentSigns = int(pattern.count(QLatin1Char('%')));
        const QString number = QString(pattern).remove(QLatin1Char('%'));
        const qsizetype point = number.indexOf(QLatin1Char('.'));
        const QString integer = point < 0 ? number : number.left(point);
        const QString fraction = point < 0 ? QString() : number.mid(point + 1);
        parsed.minimumIntegerDigits = int(integer.count(QLatin1Char('0')));
        parsed.decimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#'))
            + fraction.count(QLatin1Char('?')));
        parsed.grouping = integer.contains(QLatin1Char(','));
        format.m_sections.push_back(std::move(parsed));
    }
    if (format.m_sections.front().percentSigns == 0)
        return std::nullopt;
    return format;
}

std::optional<QString> SpreadsheetNumberFormat::format(
    const QString &stored, DateSystem system) const
{
    bool ok = false;
    const double value = stored.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return format(value, system);
}

std::optional<QString> SpreadsheetNumberFormat::format(double value, DateSystem system) const
{
    if (!std::isfinite(value))
        return std::nullopt;
    const bool negative = value < 0;
    const bool zero = value == 0;
    const Section *section = &m_sections.front();
    bool signShown = negative;
    if (negative && m_sections.size() >= 2) {
        section = &m_sections[1];
        signShown = false; // the negative section writes its own sign, if any
    } else if (zero && m_sections.size() >= 3) {
        section = &m_sections[2];
    }
    if (m_kind == Kind::percent) {
        if (section->percentSigns == 0 && section != &m_sections.front())
            return std::nullopt;
        const std::optional<QString> text = formatPercent(*section, std::abs(value));
        if (!text)
            return std::nullopt;
        return signShown ? QLatin1Char('-') + *text : *text;
    }
    if (negative)
        return std::nullopt; // a workbook has no date before its first day
    return formatDateTime(*section, value, system);
}

std::optional<QString> SpreadsheetNumberFormat::formatDateTime(
    const Section &section, double value, DateSystem system) const
{
    if (value > kLastSerial + 1)
        return std::nullopt;
    int decimals = 0;
    bool twelveHours = false;
    for (const Token &token : section.tokens) {
        if (token.part == Part::fraction)
            decimals = std::max(decimals, token.digits);
        twelveHours = twelveHours || token.part == Part::ampm;
    }
    qint64 unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    const qint64 perDay = 86400 * unit;
    const qint64 units = std::llround(value * double(perDay));
    const qint64 days = units / perDay;
    const qint64 inDay = units % perDay;
    const qint64 seconds = inDay / unit;
    const qint64 fraction = inDay % unit;
    const qint64 hour = seconds / 3600;
    const qint64 minute = seconds / 60 % 60;
    const qint64 second = seconds % 60;
    std::optional<CalendarDay> date;
    const auto needDate = [&]() -> const CalendarDay * {
        if (!date)
            date = calendarDay(days, system);
        return date ? &*date : nullptr;
    };
    QString out;
    for (const Token &token : section.tokens) {
        switch (token.part) {
        case Part::literal:
            out += token.text;
            break;
        case Part::year2:
        case Part::year4:
        case Part::month:
        case Part::month2:
        case Part::monthAbbr:
        case Part::monthName:
        case Part::monthLetter:
        case Part::day:
        case Part::day2:
        case Part::weekdayAbbr:
        case Part::weekdayName: {
            const CalendarDay *day = needDate();
            if (!day)
                return std::nullopt;
            const QString monthName = QString::fromLatin1(kMonthNames[size_t(day->month - 1)]);
            const QString weekday = QString::fromLatin1(kWeekdayNames[size_t(day->weekday)]);
            switch (token.part) {
            case Part::year2:
                out += padded(day->year % 100, 2);
                break;
            case Part::year4:
                out += padded(day->year, 4);
                break;
            case Part::month:
                out += QString::number(day->month);
                break;
            case Part::month2:
                out += padded(day->month, 2);
                break;
            case Part::monthAbbr:
                out += monthName.left(3);
                break;
            case Part::monthName:
                out += monthName;
                break;
            case Part::monthLetter:
                out += monthName.left(1);
                break;
            case Part::day:
                out += QString::number(day->day);
                break;
            case Part::day2:
                out += padded(day->day, 2);
                break;
            case Part::weekdayAbbr:
                out += weekday.left(3);
                break;
            default:
                out += weekday;
                break;
            }
            break;
        }
        case Part::hour:
        case Part::hour2: {
            qint64 shown = hour;
            if (twelveHours)
                shown = hour % 12 == 0 ? 12 : hour % 12;
            out += token.part == Part::hour ? QString::number(shown) : padded(shown, 2);
            break;
        }
        case Part::minute:
            out += QString::number(minute);
            break;
        case Part::minute2:
            out += padded(minute, 2);
            break;
        case Part::second:
            out += QString::number(second);
            break;
        case Part::second2:
            out += padded(second, 2);
            break;
        case Part::fraction: {
            qint64 shown = fraction;
            for (int i = token.digits; i < decimals; ++i)
                shown /= 10;
            out += padded(shown, token.digits);
            break;
        }
        case Part::ampm: {
            const QStringList markers = token.text.split(QLatin1Char('/'));
            out += hour < 12 ? markers.value(0) : markers.value(1);
            break;
        }
        case Part::elapsedHours:
            out += padded(units / (3600 * unit), token.digits);
            break;
        case Part::elapsedMinutes:
            out += padded(units / (60 * unit), token.digits);
            break;
        case Part::elapsedSeconds:
            out += padded(units / unit, token.digits);
            break;
        }
    }
    return out;
}

std::optional<QString> SpreadsheetNumberFormat::formatPercent(const Section &section, double value)
{
    double scaled = value;
    for (int i = 0; i < section.percentSigns && std::isfinite(scaled); ++i)
        scaled *= 100;
    if (!std::isfinite(scaled))
        return std::nullopt; // more percent signs than a number can hold
    QString number = decimalText(scaled, section.decimals);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point);
    if (integer == QLatin1String("0") && section.minimumIntegerDigits == 0)
        integer.clear();
    while (integer.size() < section.minimumIntegerDigits)
        integer.prepend(QLatin1Char('0'));
    if (section.grouping) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, QLatin1Char(','));
    }
    return section.prefix + integer + fraction + section.suffix;
}
