/*
 * Cuts text into segments at each LF and lone CR, measures them in display cells, and converts
 * between text offsets and cells. build does this in one pass and leaves checkpoints inside long
 * segments; seek and cellAt start from a checkpoint and walk the rest with charCells, so they must
 * count exactly as build did. The look-ups need the same text the index was built from.
 */
#include "core/text/TextLineIndex.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <limits>

namespace TextLineIndex {

int wideCharCells(char32_t scalar)
{
    // The common ranges without a look-up: Latin, Greek and Cyrillic letters, CJK ideographs and
    // Hangul syllables.
    if (scalar < 0x0300)
        return 1;
    if ((scalar >= 0x4E00 && scalar <= 0x9FFF) || (scalar >= 0xAC00 && scalar <= 0xD7A3))
        return 2;
    const UChar32 c = UChar32(scalar);
    const int category = u_charType(c);
    // Tested before the width, because some marks, such as U+302A, are also classed as wide.
    // U+00AD is a format character too, but the first range has already given it one cell.
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR)
        return 0;
    // Fullwidth U+FF21 takes two cells, halfwidth U+FF71 one; characters of ambiguous width count
    // as one.
    const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

namespace {

bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Estimate cells of one UTF-16 unit: a scalar below 128 is one, any other two (counted on its
// first unit).
int estimateCells(char16_t c)
{
    if (c < 0x80)
        return 1;
    // U+1F600 is two units: the high one counts 2, the low one 0. A combining mark counts 2 here
    // although it takes no cell.
    return isLowSurrogate(c) ? 0 : 2;
}

// Saturates instead of wrapping: 2^32 cells would otherwise be stored as 0.
quint32 clampCells(qint64 cells)
{
    return quint32(std::min<qint64>(cells, std::numeric_limits<quint32>::max()));
}

} // namespace

// Only an LF starts a numbered line: "a\rb\nc" gives 0 and 4. Empty text still has one line, and a
// final LF opens an empty last one.
QList<qint64> lineStarts(QStringView text)
{
    QList<qint64> starts { 0 };
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (data[i] == u'\n')
            starts.append(i + 1);
    }
    return starts;
}

// Must break and count as build does for its widestEstimate. In a CR LF the LF closes an empty
// run, which changes nothing.
qint64 widestLineEstimate(QStringView text)
{
    qint64 widest = 0;
    qint64 running = 0;
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = data[i];
        if (c == u'\n' || c == u'\r') {
            widest = std::max(widest, running);
            running = 0;
        } else {
            running += estimateCells(c);
        }
    }
    return std::max(widest, running);
}

// Division rounded up: 81 cells in 80 columns give 160 / 80 = 2 rows. An empty line still takes
// one row, and the early return keeps columns of zero out of the division.
qint64 rowsForCells(qint64 cells, qint64 columns)
{
    if (columns <= 0 || cells <= columns)
        return 1;
    return (cells + columns - 1) / columns;
}

bool isControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F;
}

// Replaces exactly the characters isControl accepts, one unit for one unit, so offsets stay valid.
// U+0001 becomes U+2401; U+007F lies outside that run of symbols and needs its own case.
char16_t displayChar(char16_t c)
{
    if (c == 0x7F)
        return 0x2421;
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
        return char16_t(0x2400 + c);
    return c;
}

Index build(QStringView text, qsizetype maxChars)
{
    Index index;
    const qsizetype length = text.size();
    // A negative maxChars means the whole text.
    const qsizetype limit = maxChars < 0 ? length : std::min(length, maxChars);
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());

    bool hasLoneCr = false;
    qint64 cell = 0;
    qint64 estimate = 0;
    qint64 widestEstimate = 0;
    qint64 widestCells = 0;
    qsizetype nextCheckpoint = kCheckpointStride;
    QList<quint32> checkpoints;

    auto endSegment = [&](qsizetype nextStart) {
        index.segmentCells.append(clampCells(cell));
        widestCells = std::max(widestCells, cell);
        if (!checkpoints.isEmpty()) {
            // The key is the number of the segment being closed, so this must come before the next
            // start is appended.
            index.checkpoints.insert(index.segmentStarts.size() - 1, checkpoints);
            checkpoints.clear();
        }
        cell = 0;
        nextCheckpoint = nextStart + kCheckpointStride;
        index.segmentStarts.append(nextStart);
    };

    index.segmentStarts.append(0);
    for (qsizetype i = 0; i < limit; ++i) {
        // Taken before the unit at i is counted: entry k - 1 holds the cells before offset start +
        // k * kCheckpointStride, which seek and cellAt rely on.
        if (i == nextCheckpoint) {
            checkpoints.append(clampCells(cell));
            nextCheckpoint += kCheckpointStride;
        }
        const char16_t c = data[i];
        if (c == u'\n') {
            widestEstimate = std::max(widestEstimate, estimate);
            estimate = 0;
            endSegment(i + 1);
        } else if (c == u'\r') {
            widestEstimate = std::max(widestEstimate, estimate);
            estimate = 0;
            // Compared with length, not limit, so a CR whose LF lies just past the limit is not
            // taken for a lone one.
            if (i + 1 < length && data[i + 1] == u'\n')
                continue; // the CR of a CR LF: part of the line ending
            hasLoneCr = true;
            endSegment(i + 1);
        } else {
            // The running cell is passed in because a tab's width depends on where it starts.
            cell += charCells(data, i, length, cell);
            estimate += estimateCells(c);
        }
    }
    // The last segment is closed even when empty, which keeps both lists the same size: "ab\n"
    // gives starts 0, 3 and cells 2, 0.
    index.segmentCells.append(clampCells(cell));
    widestCells = std::max(widestCells, cell);
    if (!checkpoints.isEmpty())
        index.checkpoints.insert(index.segmentStarts.size() - 1, checkpoints);

    index.widestEstimate = std::max(widestEstimate, estimate);
    index.widestCells = widestCells;
    index.indexedLength = limit;
    index.segmentStarts.squeeze();
    index.segmentCells.squeeze();
    if (hasLoneCr) {
        index.lineStarts = lineStarts(text.first(limit));
        index.lineStarts.squeeze();
    } else {
        // Without a lone CR both lists are equal, and the assignment shares the data instead of
        // copying it.
        index.lineStarts = index.segmentStarts;
    }
    return index;
}

qsizetype segmentEnd(QStringView text, const Index &index, qsizetype segment)
{
    const qsizetype start = qsizetype(index.segmentStarts.at(segment));
    if (segment + 1 >= index.segmentStarts.size())
        return std::max(start, std::min(index.indexedLength, text.size()));
    qsizetype end = qsizetype(index.segmentStarts.at(segment + 1)) - 1; // the LF or lone CR
    // In "ab\r\nc" the first segment ends at 2, before the CR. The check against start also keeps
    // a text that begins with an LF from being read at -1.
    if (text.at(end) == u'\n' && end > start && text.at(end - 1) == u'\r')
        --end;
    return end;
}

// The starts must be ascending. With 0, 4, 9, offset 3 gives 0, offset 4 gives 1 and offset 100
// gives 2; an empty list gives 0.
qsizetype lastStartNotAfter(const QList<qint64> &starts, qint64 offset)
{
    const auto it = std::upper_bound(starts.cbegin(), starts.cend(), offset);
    return it == starts.cbegin() ? 0 : qsizetype(it - starts.cbegin()) - 1;
}

qsizetype segmentAt(const Index &index, qint64 offset)
{
    return lastStartNotAfter(index.segmentStarts, offset);
}

// Gives the first character boundary at or after the target. Target 1 in "中a" lies inside the wide
// character, so the result is offset 1, cell 2. A target past the end stops at the segment's end,
// before its line break.
Position seek(QStringView text, const Index &index, qsizetype segment, qint64 targetCell)
{
    const qsizetype start = qsizetype(index.segmentStarts.at(segment));
    const qsizetype end = segmentEnd(text, index, segment);
    Position position { start, 0 };
    const auto found = index.checkpoints.constFind(segment);
    if (found != index.checkpoints.cend() && targetCell > 0) {
        const QList<quint32> &cells = *found;
        const auto it = std::upper_bound(cells.cbegin(), cells.cend(), quint64(targetCell),
            [](quint64 target, quint32 value) { return target < value; });
        const qsizetype k
            = qsizetype(it - cells.cbegin()); // checkpoints 1..k start at or before the target
        if (k > 0) {
            // With checkpoints at cells 500 and 1000 and a target of 700, k is 1 and the walk
            // starts one stride in, at cell 500.
            position.offset = start + k * kCheckpointStride;
            position.cell = cells.at(k - 1);
        }
    }
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    // A character of no cells (the low half of a surrogate pair, a combining mark) goes with the
    // one before it.
    const qsizetype size = text.size();
    while (position.offset < end) {
        const int cells = charCells(data, position.offset, size, position.cell);
        if (position.cell >= targetCell && cells != 0)
            break;
        position.cell += cells;
        ++position.offset;
    }
    return position;
}

qint64 cellAt(QStringView text, const Index &index, qsizetype segment, qsizetype offset)
{
    const qsizetype start = qsizetype(index.segmentStarts.at(segment));
    // An offset within the line break is pulled back to the segment's end and so gives its full
    // width.
    offset = std::clamp(offset, start, segmentEnd(text, index, segment));
    qsizetype at = start;
    qint64 cell = 0;
    const auto found = index.checkpoints.constFind(segment);
    if (found != index.checkpoints.cend()) {
        // The quotient can exceed the stored count: a last segment of exactly two strides has one
        // checkpoint, as build stops before the second, yet its end divides to 2.
        const qsizetype k
            = std::min<qsizetype>((offset - start) / kCheckpointStride, found->size());
        if (k > 0) {
            at = start + k * kCheckpointStride;
            cell = found->at(k - 1);
        }
    }
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    // Walks at most one stride, starting from the checkpoint's cell so that tabs get the same
    // widths as in build.
    for (const qsizetype size = text.size(); at < offset; ++at)
        cell += charCells(data, at, size, cell);
    return cell;
}

} // namespace TextLineIndex
