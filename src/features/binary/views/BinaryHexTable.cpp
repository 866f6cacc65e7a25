#include "features/binary/views/BinaryHexTable.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace {

using M = BinaryHexTable::Metrics;

constexpr int kBytesPerRow = 16;

QString printable(quint8 byte)
{
    return byte >= 0x20 && byte <= 0x7E ? QString(QChar(byte)) : QStringLiteral("\u00B7");
}

QStaticText prepared(const QString &text, const QFont &font)
{
    QStaticText glyphs(text);
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
    glyphs.prepare(QTransform(), font);
    return glyphs;
}

// The glyphs centred in a cell.
void drawCentred(QPainter &painter, const QRectF &cell, const QStaticText &glyphs)
{
    const QSizeF size = glyphs.size();
    painter.drawStaticText(
        QPointF(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2),
        glyphs);
}

qreal columnX(int column)
{
    return M::offsetBox + M::hexInset + column * (M::byteCell.width() + M::byteGap)
        + (column >= 8 ? M::middleGap - M::byteGap : 0);
}

} // namespace

BinaryHexTable::BinaryHexTable(BinaryPreviewModel &model, QWidget *parent)
    : BinaryByteRowsView(model, kBytesPerRow, QStringLiteral("偏移量 (Offset)"), parent)
{ }

QColor BinaryHexTable::hexByteColor(quint8 byte, bool selected)
{
    if (selected)
        return Theme::accent();
    if (byte == 0x00)
        return Painting::withOpacity(Theme::textTertiary(), 0.65);
    if (byte >= 0x20 && byte <= 0x7E)
        return Theme::textPrimary();
    if (byte == 0xFF)
        return colorFromHex(QStringLiteral("E65100"));
    return colorFromHex(QStringLiteral("0288D1"));
}

QRectF BinaryHexTable::byteCellRect(int column, const QRectF &band)
{
    const qreal top = band.top() + (band.height() - M::byteCell.height()) / 2;
    return QRectF(QPointF(columnX(column), top), M::byteCell);
}

qreal BinaryHexTable::dividerX()
{
    return M::offsetBox + M::hexInset + M::hexBox + M::dividerInset;
}

QRectF BinaryHexTable::charCellRect(int column, const QRectF &band)
{
    const qreal left = dividerX() + 1 + M::dividerInset + M::charInset;
    const qreal top = band.top() + (band.height() - M::charCell.height()) / 2;
    return QRectF(
        QPointF(left + column * (M::charCell.width() + M::charSpacing), top), M::charCell);
}

int BinaryHexTable::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    const QRectF band(0, rowTop(row), viewport()->width(), kRowHeight);
    const int rowStart = row * kBytesPerRow;
    const int rowEnd = std::min<int>(rowStart + kBytesPerRow, int(m_model.pageData().size()));
    for (int column = 0; column < rowEnd - rowStart; ++column) {
        if (byteCellRect(column, band).contains(point)
            || charCellRect(column, band).contains(point))
            return rowStart + column;
    }
    return -1;
}

void BinaryHexTable::prepareGlyphs()
{
    const QFont medium = Fonts::monospaced(11, QFont::Medium);
    const QFont bold = Fonts::monospaced(11, QFont::Bold);
    const QFont regular = Fonts::monospaced(11);
    for (int byte = 0; byte < 256; ++byte) {
        const QString hex = QString::asprintf("%02X", byte);
        m_hexMedium[byte] = prepared(hex, medium);
        m_hexBold[byte] = prepared(hex, bold);
        m_charRegular[byte] = prepared(printable(quint8(byte)), regular);
        m_charBold[byte] = prepared(printable(quint8(byte)), bold);
    }
    m_offsetFont = regular;
    m_glyphsReady = true;
}

void BinaryHexTable::beginPaint()
{
    if (!m_glyphsReady)
        prepareGlyphs();
    m_colors.accent = Theme::accent();
    m_colors.fill = Painting::withOpacity(m_colors.accent, M::selectionOpacity);
    m_colors.match = Painting::withOpacity(
        Theme::dynamicColor(QStringLiteral("FFD60A"), QStringLiteral("FFCC00")), M::matchOpacity);
    m_colors.primary = Theme::textPrimary();
    m_colors.tertiary = Theme::textTertiary();
    m_colors.dimmed = hexByteColor(0x00, false);
    m_colors.high = hexByteColor(0xFF, false);
    m_colors.control = hexByteColor(0x01, false);
    m_colors.divider = Theme::border();
}

void BinaryHexTable::paintHeader(QPainter &painter, const QRectF &band)
{
    paintOffsetTitle(painter, band);
    painter.setFont(headerFont());
    painter.setPen(Theme::textTertiary());
    for (int column = 0; column < kBytesPerRow; ++column) {
        painter.drawText(
            byteCellRect(column, band), Qt::AlignCenter, QString::asprintf("%02X", column));
    }
    painter.fillRect(QRectF(dividerX(), band.center().y() - M::headerDividerHeight / 2, 1,
                         M::headerDividerHeight),
        Theme::border());
    const qreal left = charCellRect(0, band).left();
    painter.drawText(QRectF(left, band.top(), M::charHeaderBox, band.height()),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("已转译文本 (ASCII / Decoded)"));
}

void BinaryHexTable::paintRow(QPainter &painter, int row, const QRectF &band)
{
    const QByteArray &data = m_model.pageData();
    const auto &selected = m_model.selectedRange();
    const auto &anchor = m_model.selectionAnchor();
    const int rowStart = row * kBytesPerRow;
    const int rowEnd = std::min<int>(rowStart + kBytesPerRow, int(data.size()));

    painter.setFont(m_offsetFont);
    painter.setPen(m_colors.tertiary);
    painter.drawText(
        QRectF(M::offsetInset, band.top(), M::offsetBox - M::offsetInset, band.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        BinaryReaderService::hexOffset(m_model.baseOffset() + rowStart) + u':');
    painter.fillRect(
        QRectF(dividerX(), band.center().y() - M::rowDividerHeight / 2, 1, M::rowDividerHeight),
        m_colors.divider);

    for (int column = 0; column < rowEnd - rowStart; ++column) {
        const int index = rowStart + column;
        const quint8 byte = quint8(data[index]);
        const bool isSelected = selected && selected->contains(index);
        const bool isAnchor = anchor && *anchor == index;
        const bool isMatch = !isSelected && m_model.isSearchMatch(index);
        const QRectF hexCell = byteCellRect(column, band);
        const QRectF charCell = charCellRect(column, band);
        if (isSelected || isMatch) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            const QColor fill = isSelected ? m_colors.fill : m_colors.match;
            Painting::paintRoundedRect(painter, hexCell, M::byteRadius, fill);
            Painting::paintRoundedRect(painter, charCell, M::byteRadius, fill);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }

        QColor hexColor;
        if (isSelected)
            hexColor = m_colors.accent;
        else if (byte == 0x00)
            hexColor = m_colors.dimmed;
        else if (byte >= 0x20 && byte <= 0x7E)
            hexColor = m_colors.primary;
        else if (byte == 0xFF)
            hexColor = m_colors.high;
        else
            hexColor = m_colors.control;
        painter.setPen(hexColor);
        drawCentred(painter, hexCell, isSelected ? m_hexBold[byte] : m_hexMedium[byte]);

        const bool printableByte = byte >= 0x20 && byte <= 0x7E;
        painter.setPen(isSelected ? m_colors.accent
                : printableByte   ? m_colors.primary
                                  : m_colors.tertiary);
        drawCentred(painter, charCell, isSelected ? m_charBold[byte] : m_charRegular[byte]);

        if (isAnchor) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            Painting::paintRoundedRect(
                painter, hexCell, M::byteRadius, QColor(), m_colors.accent, M::byteAnchorLine);
            Painting::paintRoundedRect(
                painter, charCell, M::byteRadius, QColor(), m_colors.accent, M::charAnchorLine);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
    }
}
