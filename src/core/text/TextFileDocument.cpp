#include "core/text/TextFileDocument.h"

#include "core/text/TextEncodingDetector.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How the encoding writes a line feed: units of one, two or four bytes, in which order.
struct UnitShape
{
    int width = 1;
    bool bigEndian = false;
};

UnitShape unitShape(const TextEncoding &encoding)
{
    const QByteArray name = encoding.icuName().toUpper();
    if (name.startsWith("UTF-16"))
        return { 2, !name.endsWith("LE") };
    if (name.startsWith("UTF-32"))
        return { 4, !name.endsWith("LE") };
    return {};
}

quint32 unitAt(const uchar *at, const UnitShape &shape)
{
    switch (shape.width) {
    case 2:
        return shape.bigEndian ? quint32(at[0]) << 8 | at[1] : quint32(at[1]) << 8 | at[0];
    case 4:
        return shape.bigEndian
            ? quint32(at[0]) << 24 | quint32(at[1]) << 16 | quint32(at[2]) << 8 | at[3]
            : quint32(at[3]) << 24 | quint32(at[2]) << 16 | quint32(at[1]) << 8 | at[0];
    default:
        return at[0];
    }
}

// Where the segments after the first of the bytes start (after every LF and every lone CR), as
// offsets into the bytes; a CR that ends the bytes counts as lone only when `atEnd`.
void segmentBreaks(QByteArrayView bytes, const UnitShape &shape, bool atEnd, QList<qint64> &into,
    qint64 base, QList<qsizetype> *loneCrs)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype units = bytes.size() / shape.width;
    for (qsizetype u = 0; u < units; ++u) {
        const uchar low = shape.width == 1 ? data[u] : 0;
        const quint32 unit = shape.width == 1 ? low : unitAt(data + u * shape.width, shape);
        if (unit == '\n') {
            into.append(base + (u + 1) * shape.width);
        } else if (unit == '\r') {
            const bool followedByLf
                = u + 1 < units && unitAt(data + (u + 1) * shape.width, shape) == '\n';
            if (!followedByLf && (u + 1 < units || atEnd)) {
                into.append(base + (u + 1) * shape.width);
                if (loneCrs)
                    loneCrs->append(into.size() - 1);
            }
        }
    }
}

// The end of the last whole line of the bytes (just after its LF unit), or -1.
qsizetype lastLineEnd(QByteArrayView bytes, const UnitShape &shape)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype u = bytes.size() / shape.width - 1; u >= 0; --u) {
        if (unitAt(data + u * shape.width, shape) == '\n')
            return (u + 1) * shape.width;
    }
    return -1;
}

quint32 clampedCells(qint64 cells)
{
    return quint32(std::min<qint64>(cells, std::numeric_limits<quint32>::max()));
}

// The length of the well-formed UTF-8 sequence at data[0] (a byte of 0x80 or more) within n
// bytes, or 0 when it is not one (a stray or cut byte, an overlong form, a surrogate, past
// U+10FFFF).
int utf8SequenceLength(const uchar *data, qsizetype n)
{
    const uchar lead = data[0];
    const auto continuation = [&](qsizetype i, uchar low = 0x80, uchar high = 0xBF) {
        return i < n && data[i] >= low && data[i] <= high;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const uchar low = lead == 0xE0 ? 0xA0 : 0x80;
        const uchar high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const uchar low = lead == 0xF0 ? 0x90 : 0x80;
        const uchar high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// How many of the 16 bytes at data come before the first that is not plain ASCII (a byte of 0x80
// or more, an LF, a CR or a tab); 16 when all are plain.
int plainBytesOf16(const uchar *data)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data));
    const __m128i breaks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')));
    const unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(breaks, bytes)));
    return special == 0 ? 16 : std::countr_zero(special);
#else
    for (int i = 0; i < 16; ++i) {
        if (data[i] >= 0x80 || data[i] == '\n' || data[i] == '\r' || data[i] == '\t')
            return i;
    }
    return 16;
#endif
}

// What indexing a chunk found besides its segments.
struct ChunkWidths
{
    qint64 widestCells = 0;
    qint64 widestEstimate = 0;
};

// The segments of a chunk of UTF-8 straight from its bytes, as TextLineIndex::build counts them
// on the decoded text (a character below U+0080 one cell, a tab to the next stop, any other
// character two; a CR before an LF none): the breaks after the chunk's first segment appended to
// starts (a lone CR's also to loneCrs), the cells of its segments to cells (the empty one after
// the last LF only at the end). Runs of plain ASCII go sixteen bytes at a time. Nothing is
// appended and nullopt given when the chunk holds a byte sequence that is not UTF-8: the
// decoder's replacements are counted on that chunk.
std::optional<ChunkWidths> indexUtf8Chunk(QByteArrayView chunk, qint64 base, bool atEnd,
    QList<qint64> &starts, QList<quint32> &cells, QList<qsizetype> &loneCrs)
{
    const auto *data = reinterpret_cast<const uchar *>(chunk.data());
    const qsizetype n = chunk.size();
    const qsizetype startsBefore = starts.size();
    const qsizetype cellsBefore = cells.size();
    const qsizetype loneBefore = loneCrs.size();
    ChunkWidths widths;
    qint64 cell = 0;
    qint64 estimate = 0;
    const auto endSegment = [&](qsizetype next) {
        cells.append(clampedCells(cell));
        widths.widestCells = std::max(widths.widestCells, cell);
        cell = 0;
        starts.append(base + next);
    };
    qsizetype i = 0;
    while (i < n) {
        // Plain ASCII is one cell a byte: skipped sixteen bytes at a time.
        if (i + 16 <= n) {
            const int plain = plainBytesOf16(data + i);
            cell += plain;
            estimate += plain;
            i += plain;
            if (plain == 16)
                continue;
        }
        const uchar c = data[i];
        if (c < 0x80) {
            if (c == '\n') {
                widths.widestEstimate = std::max(widths.widestEstimate, estimate);
                estimate = 0;
                endSegment(i + 1);
            } else if (c == '\r') {
                widths.widestEstimate = std::max(widths.widestEstimate, estimate);
                estimate = 0;
                if (!(i + 1 < n && data[i + 1] == '\n')) {
                    endSegment(i + 1);
                    loneCrs.append(starts.size() - 1);
                }
            } else {
                cell += c == '\t' ? TextLineIndex::kTabCells - cell % TextLineIndex::kTabCells : 1;
                ++estimate;
            }
            ++i;
            continue;
        }
        const int length = utf8SequenceLength(data + i, n - i);
        if (length == 0) {
            starts.resize(startsBefore);
            cells.resize(cellsBefore);
            loneCrs.resize(loneBefore);
            return std::nullopt;
        }
        cell += 2;
        estimate += 2;
        i += length;
    }
    widths.widestEstimate = std::max(widths.widestEstimate, estimate);
    if (atEnd) {
        cells.append(clampedCells(cell));
        widths.widestCells = std::max(widths.widestCells, cell);
    }
    return widths;
}

} // namespace

std::shared_ptr<const TextFileDocument> TextFileDocument::index(const QString &path,
    const TextEncoding &encoding, qint64 start, const CancelFlag &cancel, const Progress &progress)
{
    // A regular file only, up to the size it has now: a device may never end, and a log that
    // grows meanwhile is indexed as it was when asked.
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file || !opened.file->seek(start))
        return {};
    QFile &file = *opened.file;
    std::shared_ptr<TextFileDocument> document(new TextFileDocument);
    document->m_path = path;
    document->m_encoding = encoding;
    document->m_size = file.size();
    qint64 unread = std::max<qint64>(document->m_size - start, 0);
    const UnitShape shape = unitShape(encoding);
    // UTF-8 is counted from its bytes (indexUtf8Chunk); other encodings are decoded first.
    const bool utf8 = encoding.icuName().compare("UTF-8", Qt::CaseInsensitive) == 0;
    const qint64 total = std::max<qint64>(document->m_size - start, 1);

    QList<qint64> &starts = document->m_segmentStarts;
    QList<quint32> &cells = document->m_segmentCells;
    QList<qsizetype> loneCrSegments; // segments that a lone CR starts
    starts.append(start);
    // One buffer for the whole file: the bytes of an unfinished line carried to its front, the
    // next piece read after them.
    QByteArray buffer;
    qsizetype carried = 0;
    qint64 pendingAt = start; // file offset of the buffer's first byte
    bool atEnd = false;
    bool reserved = false;
    while (!atEnd) {
        if (cancel && cancel->load())
            return {};
        const qint64 want = std::min(kPieceBytes, unread);
        if (buffer.size() < carried + want)
            buffer.resize(carried + want);
        const qint64 got = std::max<qint64>(file.read(buffer.data() + carried, want), 0);
        unread -= got;
        atEnd = unread <= 0 || got == 0;
        const qsizetype filled = carried + qsizetype(got);
        const QByteArrayView pending(buffer.constData(), filled);
        // Whole lines only, but the last piece whole.
        const qsizetype end = atEnd ? filled : lastLineEnd(pending, shape);
        if (end <= 0) {
            carried = filled;
            continue; // a line longer than a piece: read on
        }
        const QByteArrayView chunk = pending.first(end);
        const std::optional<ChunkWidths> fromBytes = utf8
            ? indexUtf8Chunk(chunk, pendingAt, atEnd, starts, cells, loneCrSegments)
            : std::nullopt;
        if (fromBytes) {
            document->m_widestCells = std::max(document->m_widestCells, fromBytes->widestCells);
            document->m_widestEstimate
                = std::max(document->m_widestEstimate, fromBytes->widestEstimate);
        } else {
            // A chunk that is not the last ends after an LF: the segment that starts there is
            // the next chunk's first.
            segmentBreaks(chunk, shape, atEnd, starts, pendingAt, &loneCrSegments);
            TextEncodingDetector::ReplacedText text
                = TextEncodingDetector::decodeWithReplacement(chunk, encoding);
            document->m_replacements += text.replacements;
            const TextLineIndex::Index index = TextLineIndex::build(text.text);
            // The chunk's segments: all of its index's, except the empty one after its last LF
            // when more follows (that one starts the next chunk).
            qsizetype count = index.segmentCount();
            if (!atEnd)
                --count;
            for (qsizetype i = 0; i < count; ++i)
                cells.append(index.segmentCells.at(i));
            document->m_widestCells = std::max(document->m_widestCells, index.widestCells);
            document->m_widestEstimate = std::max(document->m_widestEstimate, index.widestEstimate);
        }
        carried = filled - end;
        std::memmove(buffer.data(), buffer.constData() + end, size_t(carried));
        pendingAt += end;
        // Room for the whole file's segments at the rate of the first piece, so the lists grow
        // without copies of themselves.
        if (!reserved && !atEnd) {
            reserved = true;
            const double perByte = double(starts.size()) / double(pendingAt - start);
            const qsizetype expected = qsizetype(perByte * double(total) * 1.05) + 16;
            starts.reserve(expected);
            cells.reserve(expected);
        }
        if (progress)
            progress(double(pendingAt - start) / double(total));
    }
    // The breaks found in the bytes and the segments of the decoded text agree unless a decoder
    // turned a line break into something else; the cells follow the breaks.
    cells.resize(starts.size());
    if (!loneCrSegments.isEmpty()) {
        // Numbered lines start at 0 and after every LF: every segment not started by a lone CR.
        QList<qint64> &lines = document->m_lineSegments;
        lines.reserve(starts.size() - loneCrSegments.size());
        qsizetype lone = 0;
        for (qsizetype s = 0; s < starts.size(); ++s) {
            if (lone < loneCrSegments.size() && loneCrSegments.at(lone) == s) {
                ++lone;
                continue;
            }
            lines.append(s);
        }
    }
    // A list is copied to its size only when it holds much more room than that.
    if (starts.capacity() - starts.size() > starts.size() / 8) {
        starts.squeeze();
        cells.squeeze();
    }
    return document;
}

qint64 TextFileDocument::lineCount() const
{
    return m_lineSegments.isEmpty() ? m_segmentStarts.size() : m_lineSegments.size();
}

qint64 TextFileDocument::lineOfSegment(qsizetype segment) const
{
    if (m_lineSegments.isEmpty())
        return segment;
    return TextLineIndex::lastStartNotAfter(m_lineSegments, segment);
}

qsizetype TextFileDocument::lineStartSegment(qsizetype segment) const
{
    if (m_lineSegments.isEmpty())
        return segment;
    return qsizetype(m_lineSegments.at(TextLineIndex::lastStartNotAfter(m_lineSegments, segment)));
}

std::pair<qint64, qint64> TextFileDocument::byteRange(qsizetype first, qsizetype count) const
{
    first = std::clamp<qsizetype>(first, 0, segmentCount());
    const qsizetype end = std::clamp<qsizetype>(first + count, first, segmentCount());
    const qint64 from = first < segmentCount() ? m_segmentStarts.at(first) : m_size;
    const qint64 to = end < segmentCount() ? m_segmentStarts.at(end) : m_size;
    return { from, std::max(from, to) };
}

TextFileDocument::Window TextFileDocument::read(qsizetype first, qsizetype count) const
{
    Window window;
    first = std::clamp<qsizetype>(first, 0, std::max<qsizetype>(segmentCount() - 1, 0));
    count = std::clamp<qsizetype>(count, 0, segmentCount() - first);
    window.firstSegment = first;
    window.segmentCount = count;
    window.firstLine = lineOfSegment(first);
    const auto [from, to] = byteRange(first, count);
    const RegularFile::Opened file = RegularFile::open(m_path);
    QByteArray bytes;
    if (file.file && file.file->seek(from))
        bytes = file.file->read(to - from);
    window.text = TextEncodingDetector::decodeWithReplacement(bytes, m_encoding).text;
    window.index = TextLineIndex::build(window.text);
    return window;
}

std::pair<qsizetype, qsizetype> TextFileDocument::windowAround(
    qsizetype first, qsizetype last) const
{
    const qsizetype segments = segmentCount();
    first = std::clamp<qsizetype>(first, 0, std::max<qsizetype>(segments - 1, 0));
    last = std::clamp<qsizetype>(last, first, std::max<qsizetype>(segments - 1, 0));
    // A quarter of the bytes before what is asked for, the rest after.
    const qint64 fromByte = std::max<qint64>(m_segmentStarts.value(first) - kWindowBytes / 4, 0);
    qsizetype from = TextLineIndex::lastStartNotAfter(m_segmentStarts, fromByte);
    from = lineStartSegment(std::min(from, first));
    const qint64 toByte = m_segmentStarts.value(last) + kWindowBytes * 3 / 4;
    const auto upper = std::upper_bound(m_segmentStarts.cbegin(), m_segmentStarts.cend(), toByte);
    const qsizetype to = std::max<qsizetype>(qsizetype(upper - m_segmentStarts.cbegin()), last + 1);
    return { from, std::min(to, segments) - from };
}
