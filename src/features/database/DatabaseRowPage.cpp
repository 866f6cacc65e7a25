#include "features/database/DatabaseRowPage.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kNullBit = 0;
constexpr int kCutBit = 1;

// The bytes of utf8 that hold its first `characters` code points.
qsizetype previewBytes(const char *utf8, qsizetype bytes, qsizetype characters)
{
    if (bytes <= characters)
        return bytes; // never more characters than bytes
    qsizetype seen = 0;
    for (qsizetype i = 0; i < bytes; ++i) {
        // Every byte but a continuation byte (10xxxxxx) begins a character.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && ++seen > characters)
            return i;
    }
    return bytes;
}

} // namespace

std::pair<quint64, quint64> DatabaseRowPage::span(qsizetype row, qsizetype column) const
{
    const qsizetype n = columns.size();
    const quint64 rowStart = m_rowStarts[row];
    const qsizetype inner = row * (n - 1);
    const quint64 start = column == 0 ? rowStart : rowStart + m_innerEnds[inner + column - 1];
    const quint64 end
        = column == n - 1 ? m_rowStarts[row + 1] : rowStart + m_innerEnds[inner + column];
    return { start, end };
}

std::optional<QString> DatabaseRowPage::value(qsizetype row, qsizetype column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
        return std::nullopt;
    const qsizetype bit = (row * columns.size() + column) * 2;
    if (m_flags[bit / 8] & (1u << (bit % 8 + kNullBit)))
        return std::nullopt;
    const auto [start, end] = span(row, column);
    // Ill-formed UTF-8 becomes U+FFFD; a NUL inside stays.
    return QString::fromUtf8(m_text.constData() + start, qsizetype(end - start));
}

bool DatabaseRowPage::isCut(qsizetype row, qsizetype column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns.size())
        return false;
    const qsizetype bit = (row * columns.size() + column) * 2;
    return m_flags[bit / 8] & (1u << (bit % 8 + kCutBit));
}

DatabaseRow DatabaseRowPage::row(qsizetype row) const
{
    DatabaseRow values;
    values.reserve(columns.size());
    for (qsizetype column = 0; column < columns.size(); ++column)
        values.append(value(row, column));
    return values;
}

qsizetype DatabaseRowPage::heldBytes() const
{
    return m_text.capacity() + m_rowStarts.capacity() * qsizetype(sizeof(quint64))
        + m_innerEnds.capacity() * qsizetype(sizeof(quint32)) + m_flags.capacity();
}

void DatabaseRowPage::startCell()
{
    if (m_cellsInRow > 0)
        m_innerEnds.push_back(quint32(quint64(m_text.size()) - m_rowStarts.back()));
    if (m_cells % 4 == 0)
        m_flags.push_back(0);
    ++m_cellsInRow;
    ++m_cells;
}

void DatabaseRowPage::setFlag(int bit)
{
    const qsizetype at = (m_cells - 1) * 2 + bit;
    m_flags.back() |= quint8(1u << (at % 8));
}

void DatabaseRowPage::appendNull()
{
    startCell();
    setFlag(kNullBit);
}

void DatabaseRowPage::appendText(const char *utf8, qsizetype bytes)
{
    startCell();
    const qsizetype kept = previewBytes(utf8, bytes, previewCharacters);
    // Copied straight into room made ahead: QByteArray::append costs more than the copy for
    // the short values most cells hold.
    const qsizetype at = m_text.size();
    if (m_text.capacity() - at < kept)
        m_text.reserve(std::max(at + kept, at * 2));
    m_text.resize(at + kept);
    std::memcpy(m_text.data() + at, utf8, size_t(kept));
    if (kept < bytes)
        setFlag(kCutBit);
}

void DatabaseRowPage::endRow()
{
    m_rowStarts.push_back(quint64(m_text.size()));
    m_cellsInRow = 0;
}

void DatabaseRowPage::clearRows()
{
    m_text = QByteArray();
    m_rowStarts = { 0 };
    m_innerEnds = {};
    m_flags = {};
    m_cellsInRow = 0;
    m_cells = 0;
}

void DatabaseRowPage::reserveLike(qsizetype rows)
{
    const qsizetype read = rowCount();
    if (read < 1 || rows <= read)
        return;
    const qsizetype cells = m_cells / read;
    // Never more room than the read can take (a limit may be far beyond the table).
    constexpr qsizetype kMostCellsReserved = qsizetype(1) << 24;
    rows = std::min(rows, kMostCellsReserved / std::max<qsizetype>(1, cells));
    if (rows <= read)
        return;
    // A little more than the rows so far suggest, within reason (first rows of long texts say
    // little of the rest); squeeze() gives back what is left over.
    constexpr qsizetype kMostTextReserved = qsizetype(64) << 20;
    m_text.reserve(std::min(m_text.size() / read * rows * 9 / 8 + 64, kMostTextReserved));
    m_rowStarts.reserve(rows + 1);
    m_innerEnds.reserve(rows * std::max<qsizetype>(0, cells - 1));
    m_flags.reserve(rows * cells / 4 + 1);
}

void DatabaseRowPage::squeeze()
{
    m_text.squeeze();
    m_rowStarts.squeeze();
    m_innerEnds.squeeze();
    m_flags.squeeze();
}

bool DatabaseRowPage::operator==(const DatabaseRowPage &other) const
{
    return columns == other.columns && error == other.error && m_text == other.m_text
        && m_rowStarts == other.m_rowStarts && m_innerEnds == other.m_innerEnds
        && m_flags == other.m_flags;
}
