#include "core/text/TextFileDocument.h"

#include "core/text/TextEncodingDetector.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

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

} // namespace

std::shared_ptr<const TextFileDocument> TextFileDocument::index(const QString &path,
    const TextEncoding &encoding, qint64 start, const CancelFlag &cancel, const Progress &progress)
{
    // A regular file only, up to the size it has now: a device may never end, and a log that
    // grows meanwhile is indexed as it was when asked.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !file.seek(start))
        return {};
    std::shared_ptr<TextFileDocument> document(new TextFileDocument);
    document->m_path = path;
    document->m_encoding = encoding;
    document->m_size = file.size();
    qint64 unread = std::max<qint64>(document->m_size - start, 0);
    const UnitShape shape = unitShape(encoding);
    const qint64 total = std::max<qint64>(document->m_size - start, 1);

    QList<qint64> &starts = document->m_segmentStarts;
    QList<quint32> &cells = document->m_segmentCells;
    QList<qsizetype> loneCrSegments; // segments that a lone CR starts
    starts.append(start);
    QByteArray pending; // bytes of an unfinished line, carried to the next piece
    qint64 pendingAt = start; // file offset of pending's first byte
    bool atEnd = false;
    while (!atEnd) {
        if (cancel && cancel->load())
            return {};
        const QByteArray piece = file.read(std::min(kPieceBytes, unread));
        unread -= piece.size();
        atEnd = unread <= 0 || piece.isEmpty();
        pending += piece;
        // Whole lines only, but the last piece whole.
        const qsizetype end = atEnd ? pending.size() : lastLineEnd(pending, shape);
        if (end <= 0)
            continue; // a line longer than a piece: read on
        const QByteArrayView chunk(pending.constData(), end);
        // A chunk that is not the last ends after an LF: the segment that starts there is the
        // next chunk's first.
        segmentBreaks(chunk, shape, atEnd, starts, pendingAt, &loneCrSegments);
        TextEncodingDetector::ReplacedText text
            = TextEncodingDetector::decodeWithReplacement(chunk, encoding);
        document->m_replacements += text.replacements;
        const TextLineIndex::Index index = TextLineIndex::build(text.text);
        // The chunk's segments: all of its index's, except the empty one after its last LF when
        // more follows (that one starts the next chunk).
        qsizetype count = index.segmentCount();
        if (!atEnd)
            --count;
        for (qsizetype i = 0; i < count; ++i)
            cells.append(index.segmentCells.at(i));
        document->m_widestCells = std::max(document->m_widestCells, index.widestCells);
        document->m_widestEstimate = std::max(document->m_widestEstimate, index.widestEstimate);
        pending.remove(0, end);
        pendingAt += end;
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
    starts.squeeze();
    cells.squeeze();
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
    QFile file(m_path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly) && file.seek(from))
        bytes = file.read(to - from);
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
