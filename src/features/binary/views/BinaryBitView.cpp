/*
 * Draws the model's current page as rows of eight bit cells with the matching characters, and maps
 * a click back to a byte index. The base class owns scrolling and calls paintHeader and paintRow
 * with a band; bitCellRect turns a band and a column into a cell for both painting and hit
 * testing, so the two agree. Page data, selection and anchor are read from the model at each
 * paint, and indices are relative to the page until the base offset is added for display.
 */
#include "features/binary/views/BinaryBitView.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

using M = BinaryBitView::Metrics;

constexpr int kBytesPerRow = 8;

// Left edge of the first character: 90 + 8 * 80 + 8 = 738. Header and rows both take it from here,
// which keeps the title above its column.
qreal charsLeft()
{
    return M::offsetBox + kBytesPerRow * M::bitCell.width() + M::charInset;
}

} // namespace

BinaryBitView::BinaryBitView(BinaryPreviewModel &model, QWidget *parent)
    : BinaryByteRowsView(model, kBytesPerRow, QStringLiteral("偏移量"), parent)
{ }

QString BinaryBitView::bits(quint8 byte)
{
    // Padding with zeros to eight places keeps the digits of all cells aligned: 5 becomes
    // "00000101".
    return QStringLiteral("%1").arg(uint(byte), 8, 2, QLatin1Char('0'));
}

QRectF BinaryBitView::bitCellRect(int column, const QRectF &band)
{
    // Centres the cell in the band: 20 high in a row of 22 leaves 1 above and 1 below. Cells touch
    // sideways, as the step between columns is the cell's width.
    const qreal top = band.top() + (band.height() - M::bitCell.height()) / 2;
    return QRectF(QPointF(M::offsetBox + column * M::bitCell.width(), top), M::bitCell);
}

int BinaryBitView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    // The same band that paintEvent hands to paintRow, so a point is tested against the cell as it
    // was drawn.
    const QRectF band(0, rowTop(row), viewport()->width(), kRowHeight);
    const int rowStart = row * kBytesPerRow;
    // The last row may be short: with 20 bytes, row 2 covers indices 16 to 19 and its columns 4 to
    // 7 give no hit.
    const int rowEnd = std::min<int>(rowStart + kBytesPerRow, int(m_model.pageData().size()));
    for (int column = 0; column < rowEnd - rowStart; ++column) {
        if (bitCellRect(column, band).contains(point))
            return rowStart + column;
    }
    return -1;
}

void BinaryBitView::paintHeader(QPainter &painter, const QRectF &band)
{
    paintOffsetTitle(painter, band);
    painter.setFont(headerFont());
    painter.setPen(Theme::textTertiary());
    for (int column = 0; column < kBytesPerRow; ++column) {
        painter.drawText(QRectF(M::offsetBox + column * M::bitCell.width(), band.top(),
                             M::bitCell.width(), band.height()),
            Qt::AlignCenter, QStringLiteral("Byte %1").arg(column));
    }
    // charsLeft() already includes the inset, so the width gives it back and the column still ends
    // at 90 + 640 + 100 = 830.
    painter.drawText(QRectF(charsLeft(), band.top(), M::charBox - M::charInset, band.height()),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("字符"));
}

void BinaryBitView::paintRow(QPainter &painter, int row, const QRectF &band)
{
    const QByteArray &data = m_model.pageData();
    const auto &selected = m_model.selectedRange();
    const auto &anchor = m_model.selectionAnchor();
    const int rowStart = row * kBytesPerRow;
    const int rowEnd = std::min<int>(rowStart + kBytesPerRow, int(data.size()));
    const QColor accent = Theme::accent();
    const QColor primary = Theme::textPrimary();
    const QColor tertiary = Theme::textTertiary();
    const QFont regular = Fonts::monospaced(11);
    const QFont bitRegular = Fonts::monospaced(10);
    const QFont bitBold = Fonts::monospaced(10, QFont::Bold);

    painter.setFont(regular);
    painter.setPen(tertiary);
    painter.drawText(
        QRectF(M::offsetInset, band.top(), M::offsetBox - M::offsetInset, band.height()),
        Qt::AlignVCenter | Qt::AlignLeft,
        BinaryReaderService::hexOffset(m_model.baseOffset() + rowStart) + u':');

    // One advance serves every column, since the font is monospaced; characters are placed by
    // column and not by the width of the text before them.
    const qreal charWidth = QFontMetricsF(regular).horizontalAdvance(u'0');
    for (int column = 0; column < rowEnd - rowStart; ++column) {
        const int index = rowStart + column;
        const quint8 byte = quint8(data[index]);
        const bool isSelected = selected && selected->contains(index);
        const QRectF cell = bitCellRect(column, band);
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (isSelected)
            Painting::paintRoundedRect(
                painter, cell, M::radius, Painting::withOpacity(accent, M::selectionOpacity));
        painter.setFont(isSelected ? bitBold : bitRegular);
        // Selection wins over the dimming of zero bytes, so a selected 0x00 is drawn in the accent
        // like its neighbours.
        painter.setPen(isSelected ? accent : byte == 0 ? tertiary : primary);
        painter.drawText(cell, Qt::AlignCenter, bits(byte));
        // Tested apart from the selection and drawn last, so the outline lies over the fill and
        // the digits.
        if (anchor && *anchor == index)
            Painting::paintRoundedRect(painter, cell, M::radius, QColor(), accent, M::anchorLine);
        painter.setRenderHint(QPainter::Antialiasing, false);

        const bool printable = byte >= 0x20 && byte <= 0x7E;
        painter.setFont(regular);
        painter.setPen(printable ? primary : tertiary);
        painter.drawText(QRectF(charsLeft() + column * (charWidth + M::charSpacing), band.top(),
                             charWidth, band.height()),
            Qt::AlignCenter, printable ? QString(QChar(byte)) : QStringLiteral("\u00B7"));
    }
}
