#include "core/text/TextLineIndex.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace TextLineIndex;

// The cell at which every character of a segment starts, counted the slow way.
QList<qint64> naiveCells(QStringView segment)
{
    QList<qint64> cells;
    qint64 cell = 0;
    const char16_t *data = segment.utf16();
    for (qsizetype i = 0; i < segment.size(); ++i) {
        cells.append(cell);
        cell += charCells(data, i, segment.size(), cell);
    }
    cells.append(cell);
    return cells;
}

struct StartsCase
{
    const char16_t *text;
    QList<qint64> starts;
};

TEST(TextLineIndex, LineStartsEndAtLineFeedsOnly)
{
    const StartsCase cases[] = {
        { u"", { 0 } }, // empty: one line
        { u"a\nb\n", { 0, 2, 4 } }, // the empty line after the last LF counts
        { u"a\rb\rc", { 0 } }, // CR alone starts no line
        { u"ab\r\ncd", { 0, 4 } },
        { u"\n\n", { 0, 1, 2 } },
    };
    for (const StartsCase &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(lineStarts(text), c.starts) << text.toStdString();
        EXPECT_EQ(build(text).lineStarts, c.starts) << text.toStdString();
    }
}

TEST(TextLineIndex, WidestEstimateCountsScalarsAndEndsLinesAtCarriageReturns)
{
    const struct
    {
        QString text;
        qint64 cells;
    } cases[] = {
        { QString(), 0 },
        { QString(40, QChar(u'中')), 80 }, // as wide as 80 ASCII letters
        { QString(80, u'a'), 80 },
        { QStringLiteral("Müller"), 7 }, // two cells from U+0080, though drawn in one
        { QStringLiteral("ab\rcdef"), 4 }, // CR ends a line for the width
        { QStringLiteral("abcdef\r\nxy"), 6 },
        { QStringLiteral("\t"), 1 }, // the estimate counts a tab once
        { QString::fromUtf16(u"\U0001F600a"), 3 }, // a surrogate pair is one scalar: two cells
        { QStringLiteral("short\nthe longest line\nmid"), 16 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(widestLineEstimate(c.text), c.cells) << c.text.toStdString();
    EXPECT_EQ(build(QString(40, QChar(u'中'))).widestEstimate, 80);
}

TEST(TextLineIndex, RowsAreCeilingOfCellsOverColumnsAtLeastOne)
{
    const struct
    {
        qint64 cells, columns, rows;
    } cases[] = { { 0, 10, 1 }, { 1, 10, 1 }, { 10, 10, 1 }, { 11, 10, 2 }, { 20, 10, 2 },
        { 21, 10, 3 }, { 500, 0, 1 }, { 7, 1, 7 } };
    for (const auto &c : cases)
        EXPECT_EQ(rowsForCells(c.cells, c.columns), c.rows) << c.cells << "/" << c.columns;
}

TEST(TextLineIndex, SegmentCellsFollowTabsWideCharactersAndLineEndings)
{
    const struct
    {
        QString text;
        QList<qint64> segmentStarts;
        QList<quint32> cells;
        QList<qint64> lineStarts;
    } cases[] = {
        { QStringLiteral("a\tb"), { 0 }, { 5 }, { 0 } }, // the tab reaches cell 4
        { QStringLiteral("abcd\tx"), { 0 }, { 9 }, { 0 } }, // on a multiple of 4: a full tab
        { QString::fromUtf16(u"中a"), { 0 }, { 3 }, { 0 } },
        { QStringLiteral("ab\r\ncd"), { 0, 4 }, { 2, 2 },
            { 0, 4 } }, // the CR of CR LF takes no cell
        { QStringLiteral("ab\rcd\n"), { 0, 3, 6 }, { 2, 2, 0 },
            { 0, 6 } }, // a lone CR breaks the row only
        { QString::fromUtf16(u"\0\0\x1b\x7f", 4), { 0 }, { 4 },
            { 0 } }, // control pictures: one cell each
        { QString::fromUtf16(u"\U0001F600"), { 0 }, { 2 }, { 0 } },
    };
    for (const auto &c : cases) {
        const Index index = build(c.text);
        EXPECT_EQ(index.segmentStarts, c.segmentStarts) << c.text.toStdString();
        EXPECT_EQ(index.segmentCells, c.cells) << c.text.toStdString();
        EXPECT_EQ(index.lineStarts, c.lineStarts) << c.text.toStdString();
        EXPECT_TRUE(index.complete(c.text));
    }
    // Letters take one cell, accented or not; only wide East Asian characters take two, and
    // combining marks and joiners none.
    const struct
    {
        const char16_t *text;
        quint32 cells;
    } widths[] = {
        { u"Müller", 6 }, { u"Mu\u0308ller", 6 }, // u and a combining diaeresis
        { u"Ωμέγα Привет", 12 }, { u"中文", 4 }, { u"한국", 4 },
        { u"ｱｲ", 2 }, // half-width katakana
        { u"ＡＢ", 4 }, // full-width Latin
        { u"\U00020000", 2 }, // an ideograph beyond the BMP
        { u"\U0001D400", 1 }, // a mathematical letter beyond the BMP
        { u"a\u200Db", 2 }, // a zero-width joiner
    };
    for (const auto &w : widths) {
        const QString text = QString::fromUtf16(w.text);
        EXPECT_EQ(build(text).segmentCells, QList<quint32> { w.cells }) << text.toStdString();
    }

    const QString crlf = QStringLiteral("ab\r\ncd\rx");
    const Index index = build(crlf);
    EXPECT_EQ(segmentEnd(crlf, index, 0), 2); // before the CR LF
    EXPECT_EQ(segmentEnd(crlf, index, 1), 6); // before the lone CR
    EXPECT_EQ(segmentEnd(crlf, index, 2), 8);
}

TEST(TextLineIndex, ControlCharactersShowAsControlPictures)
{
    EXPECT_EQ(displayChar(0x00), char16_t(0x2400));
    EXPECT_EQ(displayChar(0x1B), char16_t(0x241B));
    EXPECT_EQ(displayChar(0x7F), char16_t(0x2421));
    EXPECT_EQ(displayChar(u'\t'), u'\t');
    EXPECT_EQ(displayChar(u'a'), u'a');
    EXPECT_TRUE(isControl(0x00));
    EXPECT_FALSE(isControl(u'\n'));
    EXPECT_FALSE(isControl(u'\r'));
}

TEST(TextLineIndex, SeekDeepInsideALongLineMatchesAFullScan)
{
    // A line of 50,000 characters mixing ASCII, CJK, accents, tabs and surrogate pairs, after a
    // short one.
    QString line;
    for (int i = 0; line.size() < 50000; ++i) {
        line += QStringLiteral("ab");
        line += QChar(u'中');
        if (i % 5 == 0)
            line += QString::fromUtf16(u"ü e\u0301");
        if (i % 7 == 0)
            line += u'\t';
        if (i % 11 == 0)
            line += QString::fromUtf16(u"\U0001F600");
    }
    const QString text = QStringLiteral("first\n") + line + QStringLiteral("\nlast");
    const Index index = build(text);
    ASSERT_EQ(index.segmentCount(), 3);
    ASSERT_TRUE(index.checkpoints.contains(1));
    EXPECT_FALSE(index.checkpoints.contains(0));

    const QList<qint64> cells = naiveCells(line);
    EXPECT_EQ(index.segmentCells.at(1), cells.last());
    for (const qint64 target : { qint64(0), qint64(1), qint64(4095), qint64(9000), qint64(50001),
             cells.last() - 1, cells.last(), cells.last() + 50 }) {
        const Position position = seek(text, index, 1, target);
        // The first character starting at or after the target, never one of no cells (a low
        // surrogate, a combining mark).
        qsizetype expected = 0;
        while (expected < line.size()
            && (cells.at(expected) < target || cells.at(expected + 1) == cells.at(expected)))
            ++expected;
        EXPECT_EQ(position.offset, 6 + expected) << target;
        EXPECT_EQ(position.cell, cells.at(expected)) << target;
    }
    for (const qsizetype offset :
        { qsizetype(0), qsizetype(4096), qsizetype(4097), qsizetype(33333), line.size() })
        EXPECT_EQ(cellAt(text, index, 1, 6 + offset), cells.at(offset)) << offset;
}

TEST(TextLineIndex, ForwardScanStopsEarlyAndSegmentLookupsFindTheirRows)
{
    const QString text = QStringLiteral("one\ntwo\nthree\nfour");
    const Index scan = build(text, 9);
    EXPECT_FALSE(scan.complete(text));
    EXPECT_EQ(scan.indexedLength, 9);
    EXPECT_EQ(scan.segmentStarts, (QList<qint64> { 0, 4, 8 }));
    EXPECT_EQ(segmentEnd(text, scan, 2), 9);

    const Index index = build(text);
    EXPECT_EQ(segmentAt(index, 0), 0);
    EXPECT_EQ(segmentAt(index, 3), 0);
    EXPECT_EQ(segmentAt(index, 4), 1);
    EXPECT_EQ(segmentAt(index, 100), 3);
    EXPECT_EQ(lastStartNotAfter({ 5, 9 }, 2), 0);
}

} // namespace
