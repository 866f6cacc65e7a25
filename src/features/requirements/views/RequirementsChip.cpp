/*
 * Measures and paints a chip from the same fields, laid out as padding, leading symbol, text,
 * trailing symbol, padding. size() adds up what the content wants, while paint() starts from the
 * rectangle it is given and elides the text to the room left. A change to the layout has to be
 * made in both.
 */
#include "features/requirements/views/RequirementsChip.h"

#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// A maximum of 0 means no limit; with a maximum of 160 a text 200 wide counts as 160, and paint
// elides it.
qreal textWidth(const RequirementsChip &chip)
{
    const qreal width = Painting::textSize(chip.text, chip.font).width();
    return chip.maxTextWidth > 0 ? std::min(width, chip.maxTextWidth) : width;
}

} // namespace

QSizeF RequirementsChip::size() const
{
    qreal width = textWidth(*this);
    qreal height = QFontMetricsF(font).height();
    if (!symbol.isEmpty()) {
        width += symbolSize + spacing;
        height = std::max(height, symbolSize);
    }
    if (!trailingSymbol.isEmpty()) {
        width += trailingSize + spacing;
        height = std::max(height, trailingSize);
    }
    // With the default sizes and both symbols, a text 60 wide gives 60 + 16 + 14 + 18 = 108.
    // Rounding up keeps a fraction from eliding a text that should fit.
    return { std::ceil(width + 2 * paddingH), std::ceil(height + 2 * paddingV) };
}

void RequirementsChip::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the one-point outline inside the rectangle and on whole pixels.
    Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, fill, border,
        border.isValid() ? 1.0 : 0.0);
    qreal x = rect.left() + paddingH;
    const qreal centreY = rect.center().y();
    if (!symbol.isEmpty()) {
        Painting::paintSymbol(painter, QRectF(x, centreY - symbolSize / 2, symbolSize, symbolSize),
            symbol, symbolColor.isValid() ? symbolColor : foreground);
        x += symbolSize + spacing;
    }
    const qreal trailingRoom = trailingSymbol.isEmpty() ? 0 : trailingSize + spacing;
    // The reverse of size(): in a chip 108 wide the text starts at 25 and gets 108 - 9 - 14 - 25 =
    // 60. A chip too narrow for its symbols leaves 0, never a negative room.
    const qreal room = std::max<qreal>(0, rect.right() - paddingH - trailingRoom - x);
    const QString shown = Painting::elided(text, font, room);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(QRectF(x, rect.top(), room + 1, rect.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (!trailingSymbol.isEmpty()) {
        const qreal tx = rect.right() - paddingH - trailingSize;
        Painting::paintSymbol(painter,
            QRectF(tx, centreY - trailingSize / 2, trailingSize, trailingSize), trailingSymbol,
            trailingColor.isValid() ? trailingColor : foreground);
    }
    painter.restore();
}
