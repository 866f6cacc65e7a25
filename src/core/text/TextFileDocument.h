#pragma once

#include "core/text/TextEncoding.h"
#include "core/text/TextLineIndex.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// A text file read through an index of its rows instead of as one text: where each segment (the
// rows of TextLineIndex: after every LF and every lone CR) starts in the file, how many cells it
// takes, and the numbered lines. Memory grows with the number of rows, never with the file's
// bytes: any run of segments is read and decoded from the file when asked. Built once on a
// worker, then read-only and safe to share between threads.
class TextFileDocument final
{
public:
    using CancelFlag = std::shared_ptr<std::atomic_bool>;
    // Told the share of the file indexed so far (0 to 1), on the indexing thread.
    using Progress = std::function<void(double)>;

    // Bytes read at a time while indexing or searching.
    static constexpr qint64 kPieceBytes = 4 << 20;
    // About how many bytes a window around the rows in view holds.
    static constexpr qint64 kWindowBytes = 4 << 20;

    // Indexes the file from byte `start` (after a byte order mark) in the encoding; bad sequences
    // count as one U+FFFD each. Nothing when the file cannot be read or `cancel` was set.
    // Blocking: call it off the main thread.
    static std::shared_ptr<const TextFileDocument> index(const QString &path,
        const TextEncoding &encoding, qint64 start = 0, const CancelFlag &cancel = {},
        const Progress &progress = {});

    const QString &path() const { return m_path; }
    const TextEncoding &encoding() const { return m_encoding; }
    qint64 sizeBytes() const { return m_size; }
    qsizetype segmentCount() const { return m_segmentStarts.size(); }
    // The byte at which each segment starts.
    const QList<qint64> &segmentStarts() const { return m_segmentStarts; }
    const QList<quint32> &segmentCells() const { return m_segmentCells; }
    qint64 lineCount() const;
    // The numbered line (0-based) that holds the segment.
    qint64 lineOfSegment(qsizetype segment) const;
    // The first segment of the numbered line that holds the segment.
    qsizetype lineStartSegment(qsizetype segment) const;
    qint64 widestCells() const { return m_widestCells; }
    qint64 widestEstimate() const { return m_widestEstimate; }
    qint64 replacements() const { return m_replacements; }

    // Segments [first, first + count) read from the file and decoded, with their index; text
    // empty when the file can no longer be read. The window's own index has one more segment
    // (after its last LF) when it ends before the document does.
    struct Window
    {
        QString text;
        TextLineIndex::Index index;
        qsizetype firstSegment = 0;
        qsizetype segmentCount = 0;
        qint64 firstLine = 0; // numbered line of the first segment
    };
    Window read(qsizetype first, qsizetype count) const;
    // The segments of a window that holds [first, last] and about kWindowBytes around them,
    // starting at a numbered line: {first segment, count}.
    std::pair<qsizetype, qsizetype> windowAround(qsizetype first, qsizetype last) const;
    // The bytes of segments [first, first + count).
    std::pair<qint64, qint64> byteRange(qsizetype first, qsizetype count) const;

private:
    TextFileDocument() = default;

    QString m_path;
    TextEncoding m_encoding;
    qint64 m_size = 0;
    QList<qint64> m_segmentStarts;
    QList<quint32> m_segmentCells;
    // Segments at which numbered lines start; empty when every segment starts one (no lone CR).
    QList<qint64> m_lineSegments;
    qint64 m_widestCells = 0;
    qint64 m_widestEstimate = 0;
    qint64 m_replacements = 0;
};
