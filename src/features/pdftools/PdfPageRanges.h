#pragma once

#include <QList>
#include <QSet>
#include <QString>

// The split tool's page range text: the selected page numbers written as runs ("1-3, 5, 6, 8")
// and read back. Pure functions.
namespace PdfPageRanges {

// Each number once, ascending, cut into runs of consecutive numbers: one number alone, two
// joined by ", ", three or more as first-last; runs joined by ", ". No numbers: the empty text.
QString format(const QList<qint64> &pageNumbers);

// The pages that text names within 1 … maxPage. Pieces are cut at ASCII commas and trimmed of
// spaces and tabs (every Unicode space separator, not line breaks); a piece with hyphens is a
// range of exactly two numbers in either order, clamped to the pages; a piece without one is a
// single page. A number is an optional "+" and ASCII digits within 64 bits; an invalid piece is
// ignored.
QSet<qint64> parse(const QString &text, qint64 maxPage);

} // namespace PdfPageRanges
