#pragma once

#include <QHash>
#include <QList>
#include <QStringView>
#include <QtGlobal>

// Where the lines of a long text start and how wide they are, in cells of a monospaced font: a
// wide or fullwidth East Asian character (and an emoji of that width) takes two cells, a
// combining mark or other zero-width character none, a tab reaches the next multiple of four
// cells, a control character shows as one cell, and every other character, accented letters
// included, takes one. The widest-line estimate alone counts two cells for everything from
// U+0080. These are pure functions over a QStringView, so a worker can index a text of many
// megabytes while the main thread keeps drawing, and tests and the probe call them directly.
//
// Numbered lines end at LF (offsets are UTF-16 units). A CR right before an LF is part of the line
// ending and takes no cell; a lone CR breaks the row and starts a segment, but no numbered line.
namespace TextLineIndex {

inline constexpr int kTabCells = 4;
// Cell positions of a long segment are kept every kCheckpointStride characters, so a position deep
// inside a 14 MB line is found by scanning at most this many characters.
inline constexpr qsizetype kCheckpointStride = 4096;

// The numbered line starts: 0, and i + 1 for every LF at i. Always at least one entry.
QList<qint64> lineStarts(QStringView text);

// The widest line in cells as a quick estimate: every Unicode scalar below 128 is one cell, any
// other two; CR and LF end a line; tabs and control characters count one. 0 for an empty text.
qint64 widestLineEstimate(QStringView text);

// Rows a segment of cells takes at a number of columns: ceil(cells / columns), at least one.
// columns <= 0 means no wrapping (one row).
qint64 rowsForCells(qint64 cells, qint64 columns);

// True for the characters drawn as Control Pictures: U+0000-U+001F other than tab, LF and CR,
// and U+007F.
bool isControl(char16_t c);
// What is drawn for c: its Control Picture (U+2400 + c, U+2421 for DEL), otherwise c itself.
char16_t displayChar(char16_t c);

// The cells of a character from U+0080 (a whole scalar): two for a wide or fullwidth East Asian
// one, none for a combining mark or a zero-width format character, one otherwise.
int wideCharCells(char32_t scalar);

// The cells the character at data[i] (of a text of size units) takes when it starts at cell: a
// tab reaches the next multiple of kTabCells, other characters below U+0080 take one, a low
// surrogate none (its pair counts at the high one), anything else wideCharCells of its scalar.
inline int charCells(const char16_t *data, qsizetype i, qsizetype size, qint64 cell)
{
    const char16_t c = data[i];
    if (c < 0x80)
        return c == u'\t' ? int(kTabCells - cell % kTabCells) : 1;
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 0;
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (i + 1 < size && data[i + 1] >= 0xDC00 && data[i + 1] <= 0xDFFF)
            return wideCharCells(0x10000 + ((char32_t(c) - 0xD800) << 10) + (data[i + 1] - 0xDC00));
        return 1;
    }
    return wideCharCells(c);
}

struct Index
{
    // Segments: the rows of an unwrapped text. One starts at 0, after every LF and after every lone
    // CR. segmentCells[i] counts the drawn characters of segment i (its line ending excluded).
    QList<qint64> segmentStarts;
    QList<quint32> segmentCells;
    // Numbered lines (starts at 0 and after every LF). The same list as segmentStarts (shared, not
    // copied) when the text has no lone CR.
    QList<qint64> lineStarts;
    // For segments longer than kCheckpointStride: the cell position before character
    // k * kCheckpointStride of the segment, k = 1, 2, ...
    QHash<qsizetype, QList<quint32>> checkpoints;
    qint64 widestEstimate = 0; // widestLineEstimate of the indexed part
    qint64 widestCells = 0; // largest entry of segmentCells
    qsizetype indexedLength = 0; // characters covered; below the text's length for a forward scan
    quint64 generation = 0; // stamped by the caller: which text this index belongs to

    bool complete(QStringView text) const { return indexedLength >= text.size(); }
    qsizetype segmentCount() const { return segmentStarts.size(); }
};

// Indexes text. maxChars >= 0 stops after about that many characters (a forward scan of the top of
// a text, good enough to draw it before the full index is ready); the last segment then ends at
// the stop.
Index build(QStringView text, qsizetype maxChars = -1);

// The end (exclusive) of the drawn characters of segment: before its LF, CR LF or lone CR.
qsizetype segmentEnd(QStringView text, const Index &index, qsizetype segment);

// The segment holding offset (the last start not after it); 0 for an offset before every start.
qsizetype segmentAt(const Index &index, qint64 offset);
// The same search over a list of starts.
qsizetype lastStartNotAfter(const QList<qint64> &starts, qint64 offset);

struct Position
{
    qsizetype offset = 0; // UTF-16 offset in the text
    qint64 cell = 0; // the cell at which the character at offset starts
};

// The first character of segment that starts at or after targetCell (never one of no cells, such
// as the low half of a surrogate pair or a combining mark); the segment's end when no character
// does. Scans from the nearest checkpoint.
Position seek(QStringView text, const Index &index, qsizetype segment, qint64 targetCell);

// The cell at which the character at offset (inside segment, up to its end) starts.
qint64 cellAt(QStringView text, const Index &index, qsizetype segment, qsizetype offset);

} // namespace TextLineIndex
