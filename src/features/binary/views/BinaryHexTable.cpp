/*
 * Paints a page of bytes as rows of offset, hex pairs and characters, and maps a mouse position
 * back to a byte index. The same static geometry functions place the cells for the header, the
 * rows and the hit test, so the three stay aligned. beginPaint must run before paintRow: it builds
 * the glyph cache once and reloads the theme colours, and paintRow draws from both. The bytes,
 * selection, anchor and search matches are read from the model while painting, with indices
 * counted from the start of the page.
 */
#include "features/binary/views/BinaryHexTable.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

using HexMetrics = BinaryHexTable::Metrics;

// Also handed to the base class, so its rows and the rowStart computed here agree. The break at
// column 8 and the width of hexBox are laid out for this value and have to change with it.
constexpr int kHexBytesPerRow = 16;

// Space to tilde stand for themselves, so 0x41 gives A, while 0x0A or 0xC3 gives the middle dot.
// Bytes are judged one at a time; multi-byte characters are not decoded.
QString printable(quint8 byte)
{
    return byte >= 0x20 && byte <= 0x7E ? QString(QChar(byte)) : QStringLiteral("\u00B7");
}

QStaticText prepared(const QString &text, const QFont &font)
{
    QStaticText glyphs(text);
    // Plain text, because the default format looks for markup and the glyphs include characters
    // such as the less-than sign.
    glyphs.setTextFormat(Qt::PlainText);
    glyphs.setPerformanceHint(QStaticText::AggressiveCaching);
    // Laid out here for an untransformed painter, so that painting a row does not have to do it.
    glyphs.prepare(QTransform(), font);
    return glyphs;
}

// The glyphs centred in a cell.
void drawCentred(QPainter &painter, const QRectF &cell, const QStaticText &glyphs)
{
    // drawStaticText takes the top left corner, so half the measured size is taken off the centre.
    const QSizeF size = glyphs.size();
    painter.drawStaticText(
        QPointF(cell.center().x() - size.width() / 2, cell.center().y() - size.height() / 2),
        glyphs);
}

// Columns advance by 28, a cell and its gap. From column 8 on the normal gap is swapped for the
// middle one, which adds 10: column 7 spans 294 to 318 and column 8 starts at 98 + 224 + 10 = 332,
// leaving 14 between them.
qreal columnX(int column)
{
    return HexMetrics::offsetBox + HexMetrics::hexInset
        + column * (HexMetrics::byteCell.width() + HexMetrics::byteGap)
        + (column >= 8 ? HexMetrics::middleGap - HexMetrics::byteGap : 0);
}

} // namespace

BinaryHexTable::BinaryHexTable(BinaryPreviewModel &model, QWidget *parent)
    : BinaryByteRowsView(model, kHexBytesPerRow, QStringLiteral("偏移量 (Offset)"), parent)
{ }

// Selection wins over the byte's value. beginPaint samples this function for its cached colours
// and paintRow repeats the same tests on them, so a new class of byte has to be added in all
// three.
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

// Only the band's top and height matter; x is counted from the left edge of the view.
QRectF BinaryHexTable::byteCellRect(int column, const QRectF &band)
{
    const qreal top = band.top() + (band.height() - HexMetrics::byteCell.height()) / 2;
    return QRectF(QPointF(columnX(column), top), HexMetrics::byteCell);
}

qreal BinaryHexTable::dividerX()
{
    // 90 + 8 + 450 + 8 = 556, which is 4 beyond the right edge of the last hex cell at 552.
    return HexMetrics::offsetBox + HexMetrics::hexInset + HexMetrics::hexBox
        + HexMetrics::dividerInset;
}

QRectF BinaryHexTable::charCellRect(int column, const QRectF &band)
{
    // The 1 is the divider's own width. Column 0 starts at 571 and the columns follow every 14, so
    // column 15 ends at 794.
    const qreal left = dividerX() + 1 + HexMetrics::dividerInset + HexMetrics::charInset;
    const qreal top = band.top() + (band.height() - HexMetrics::charCell.height()) / 2;
    return QRectF(
        QPointF(left + column * (HexMetrics::charCell.width() + HexMetrics::charSpacing), top),
        HexMetrics::charCell);
}

// Gives the byte's index in the page, or -1 for the offset column, the gaps and the empty cells
// after the last byte.
int BinaryHexTable::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    const QRectF band(0, rowTop(row), viewport()->width(), kRowHeight);
    const int rowStart = row * kHexBytesPerRow;
    // Stops at the end of the data: with 20 bytes, row 1 runs from 16 to 20, so only columns 0 to
    // 3 can be hit.
    const int rowEnd = std::min<int>(rowStart + kHexBytesPerRow, int(m_model.pageData().size()));
    for (int column = 0; column < rowEnd - rowStart; ++column) {
        // Edges count as inside, so at whole positions the character cells, 1 apart, leave no dead
        // spot between them, while the hex cells, 4 apart, do.
        if (byteCellRect(column, band).contains(point)
            || charCellRect(column, band).contains(point))
            return rowStart + column;
    }
    return -1;
}

void BinaryHexTable::prepareGlyphs()
{
    // Kept as members because paintRow has to set the same fonts the glyphs were prepared with.
    m_mediumFont = Fonts::monospaced(11, QFont::Medium);
    m_boldFont = Fonts::monospaced(11, QFont::Bold);
    m_regularFont = Fonts::monospaced(11);
    const QFont &medium = m_mediumFont;
    const QFont &bold = m_boldFont;
    const QFont &regular = m_regularFont;
    for (int byte = 0; byte < 256; ++byte) {
        const QString hex = QString::asprintf("%02X", byte);
        m_hexMedium[byte] = prepared(hex, medium);
        m_hexBold[byte] = prepared(hex, bold);
        m_charRegular[byte] = prepared(printable(quint8(byte)), regular);
        m_charBold[byte] = prepared(printable(quint8(byte)), bold);
    }
    for (int digit = 0; digit < 16; ++digit)
        m_offsetGlyphs[digit] = prepared(QString(QChar(u"0123456789ABCDEF"[digit])), regular);
    // Slot 16, after the sixteen digits, holds the colon.
    m_offsetGlyphs[16] = prepared(QStringLiteral(":"), regular);
    // The font is monospaced, so the advance of one digit serves for all.
    m_offsetAdvance = QFontMetricsF(regular).horizontalAdvance(u'0');
    m_glyphsReady = true;
}

void BinaryHexTable::beginPaint()
{
    // Glyphs carry no colour, so they outlive a theme change and are built only at the first
    // paint.
    if (!m_glyphsReady)
        prepareGlyphs();
    // Read afresh on each call, so a new theme shows with the next paint and paintRow needs no
    // theme lookup per byte.
    m_colors.accent = Theme::accent();
    m_colors.fill = Painting::withOpacity(m_colors.accent, HexMetrics::selectionOpacity);
    m_colors.match = Painting::withOpacity(
        Theme::dynamicColor(QStringLiteral("FFD60A"), QStringLiteral("FFCC00")),
        HexMetrics::matchOpacity);
    m_colors.primary = Theme::textPrimary();
    m_colors.tertiary = Theme::textTertiary();
    m_colors.dimmed = hexByteColor(0x00, false);
    m_colors.high = hexByteColor(0xFF, false);
    // 0x01 represents every byte that is neither 00, FF nor printable.
    m_colors.control = hexByteColor(0x01, false);
    m_colors.divider = Theme::border();
}

void BinaryHexTable::paintHeader(QPainter &painter, const QRectF &band)
{
    paintOffsetTitle(painter, band);
    painter.setFont(headerFont());
    painter.setPen(Theme::textTertiary());
    for (int column = 0; column < kHexBytesPerRow; ++column) {
        painter.drawText(
            byteCellRect(column, band), Qt::AlignCenter, QString::asprintf("%02X", column));
    }
    painter.fillRect(QRectF(dividerX(), band.center().y() - HexMetrics::headerDividerHeight / 2, 1,
                         HexMetrics::headerDividerHeight),
        Theme::border());
    // The title starts at the first character cell but gets its own box, 240 wide against the 223
    // the sixteen cells cover.
    const qreal left = charCellRect(0, band).left();
    painter.drawText(QRectF(left, band.top(), HexMetrics::charHeaderBox, band.height()),
        Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("已转译文本 (ASCII / Decoded)"));
}

void BinaryHexTable::paintRow(QPainter &painter, int row, const QRectF &band)
{
    const QByteArray &data = m_model.pageData();
    const auto &selected = m_model.selectedRange();
    const auto &anchor = m_model.selectionAnchor();
    const int rowStart = row * kHexBytesPerRow;
    const int count = std::min<int>(rowStart + kHexBytesPerRow, int(data.size())) - rowStart;
    // False for every index when nothing is selected.
    const auto isSelected = [&](int index) { return selected && selected->contains(index); };

    painter.fillRect(QRectF(dividerX(), band.center().y() - HexMetrics::rowDividerHeight / 2, 1,
                         HexMetrics::rowDividerHeight),
        m_colors.divider);

    // Fills first, then the texts font by font (a prepared text draws as prepared only in the
    // painter's font of the same kind), then the anchor's outlines over them.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int column = 0; column < count; ++column) {
        const int index = rowStart + column;
        const bool chosen = isSelected(index);
        if (!chosen && !m_model.isSearchMatch(index))
            continue;
        // A byte both selected and matched gets the selection fill alone.
        const QColor fill = chosen ? m_colors.fill : m_colors.match;
        Painting::paintRoundedRect(
            painter, byteCellRect(column, band), HexMetrics::byteRadius, fill);
        Painting::paintRoundedRect(
            painter, charCellRect(column, band), HexMetrics::byteRadius, fill);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);

    // "%08X:", digit by digit from the prepared glyphs.
    painter.setFont(m_regularFont);
    painter.setPen(m_colors.tertiary);
    // The offset is absolute in the file: with a base of 0x1000, row 2 shows 00001020.
    const QString offset = BinaryReaderService::hexOffset(m_model.baseOffset() + rowStart);
    const qreal glyphTop = band.center().y() - m_offsetGlyphs[16].size().height() / 2;
    qreal x = HexMetrics::offsetInset;
    for (QChar c : offset) {
        // Maps '7' to slot 7 and 'C' to 12. This holds only for upper-case digits: an 'a' would
        // give 42, beyond the 17 slots.
        const char16_t u = c.unicode();
        painter.drawStaticText(
            QPointF(x, glyphTop), m_offsetGlyphs[u <= u'9' ? u - u'0' : u - u'A' + 10]);
        x += m_offsetAdvance;
    }
    painter.drawStaticText(QPointF(x, glyphTop), m_offsetGlyphs[16]);

    // The characters: regular, bold where selected.
    for (int column = 0; column < count; ++column) {
        const int index = rowStart + column;
        const quint8 byte = quint8(data[index]);
        // Selected bytes are left to the bold pass below, which draws both groups with one font
        // and pen.
        if (isSelected(index))
            continue;
        painter.setPen(byte >= 0x20 && byte <= 0x7E ? m_colors.primary : m_colors.tertiary);
        drawCentred(painter, charCellRect(column, band), m_charRegular[byte]);
    }
    // The hex pairs: medium, bold where selected.
    painter.setFont(m_mediumFont);
    for (int column = 0; column < count; ++column) {
        const int index = rowStart + column;
        const quint8 byte = quint8(data[index]);
        if (isSelected(index))
            continue;
        // The same order of tests as hexByteColor, on the cached colours.
        QColor color;
        if (byte == 0x00)
            color = m_colors.dimmed;
        else if (byte >= 0x20 && byte <= 0x7E)
            color = m_colors.primary;
        else if (byte == 0xFF)
            color = m_colors.high;
        else
            color = m_colors.control;
        painter.setPen(color);
        drawCentred(painter, byteCellRect(column, band), m_hexMedium[byte]);
    }
    painter.setFont(m_boldFont);
    painter.setPen(m_colors.accent);
    for (int column = 0; column < count; ++column) {
        const int index = rowStart + column;
        if (!isSelected(index))
            continue;
        const quint8 byte = quint8(data[index]);
        drawCentred(painter, byteCellRect(column, band), m_hexBold[byte]);
        drawCentred(painter, charCellRect(column, band), m_charBold[byte]);
    }

    // Only the row holding the anchor draws it: index 18 belongs to row 1, column 2.
    if (anchor && *anchor >= rowStart && *anchor < rowStart + count) {
        const int column = *anchor - rowStart;
        painter.setRenderHint(QPainter::Antialiasing, true);
        Painting::paintRoundedRect(painter, byteCellRect(column, band), HexMetrics::byteRadius,
            QColor(), m_colors.accent, HexMetrics::byteAnchorLine);
        Painting::paintRoundedRect(painter, charCellRect(column, band), HexMetrics::byteRadius,
            QColor(), m_colors.accent, HexMetrics::charAnchorLine);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}
