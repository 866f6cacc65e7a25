/*
 * Converts between sets of page numbers and range text. format() sorts the numbers and closes a
 * run at each gap; parse() cuts the text at commas and collects pages in a set, so overlapping
 * pieces such as "1-3, 2" count each page once.
 */
#include "features/pdftools/PdfPageRanges.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace PdfPageRanges {

namespace {

// A tab is a control character in Unicode, not a space separator, so the category test alone would
// miss it.
bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Returns a view into the same text, not a copy; text made of blanks only gives an empty view.
QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

std::optional<qint64> decimal(QStringView text)
{
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Checked before multiplying, so value never overflows: after 922337203685477580 a final 7
        // is accepted and an 8 is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

QString run(qint64 start, qint64 end)
{
    if (start == end)
        return QString::number(start);
    if (end == start + 1)
        return QString::number(start) + QStringLiteral(", ") + QString::number(end);
    return QString::number(start) + QLatin1Char('-') + QString::number(end);
}

} // namespace

QString format(const QList<qint64> &pageNumbers)
{
    if (pageNumbers.isEmpty())
        return {};
    QList<qint64> numbers = pageNumbers;
    std::sort(numbers.begin(), numbers.end());
    // std::unique removes only neighbouring duplicates, which is why the sort comes first. A
    // duplicate left in would end a run early, since 2 does not follow 2.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList runs;
    qint64 start = numbers.first();
    qint64 end = start;
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        if (numbers[i] == end + 1) {
            end = numbers[i];
            continue;
        }
        runs << run(start, end);
        start = end = numbers[i];
    }
    // The last run is still open when the loop ends. For 3, 1, 2, 2, 5, 6, 8 the loop adds "1-3"
    // and "5, 6", and this adds "8".
    runs << run(start, end);
    return runs.join(QStringLiteral(", "));
}

QSet<qint64> parse(const QString &text, qint64 maxPage)
{
    QSet<qint64> pages;
    for (const QStringView rawPiece :
        QStringView(text).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringView piece = trimmed(rawPiece);
        if (piece.contains(QLatin1Char('-'))) {
            // Empty parts are dropped, so "1--3" reads as 1 to 3, while "-5" leaves one number and
            // "1-2-3" leaves three, and both are ignored.
            const QList<QStringView> ends = piece.split(QLatin1Char('-'), Qt::SkipEmptyParts);
            if (ends.size() != 2)
                continue;
            const std::optional<qint64> a = decimal(trimmed(ends[0]));
            const std::optional<qint64> b = decimal(trimmed(ends[1]));
            if (!a || !b)
                continue;
            // With maxPage 5, "7-3" becomes 3 to 5, while "8-12" gives low 8 and high 5, so the
            // loop adds nothing.
            const qint64 low = std::max(std::min(*a, *b), qint64(1));
            const qint64 high = std::min(std::max(*a, *b), maxPage);
            for (qint64 page = low; page <= high; ++page)
                pages.insert(page);
            continue;
        }
        const std::optional<qint64> page = decimal(piece);
        if (page && *page >= 1 && *page <= maxPage)
            pages.insert(*page);
    }
    return pages;
}

} // namespace PdfPageRanges
