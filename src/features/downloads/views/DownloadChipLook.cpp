/*
 * Measures and paints a chip from the fields of one look. The size method adds up the parts that
 * are present, and paint walks the same parts from left to right with a running x, so a rect of
 * the measured size fits them exactly and a narrower one shortens the text. Both rely on the same
 * badge measurement, so a change to a part's width or spacing has to be made in both methods.
 */
#include "features/downloads/views/DownloadChipLook.h"

#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The badge's text plus 5 pixels at each side and 1 above and below. A text of 6 by 11 gives a box
// of 16 by 13.
QSizeF badgeSize(const DownloadChipLook &look)
{
    const QSizeF text = Painting::textSize(look.badge, look.badgeFont);
    return QSizeF(text.width() + 10, text.height() + 2);
}

} // namespace

// Widths add up and the tallest part sets the height. With the default numbers, a symbol of 11, a
// text of 40 by 14 and a badge of 16 by 13 make 67, plus two gaps of 4 and padding of 16: 91 by
// 24.
QSizeF DownloadChipLook::size() const
{
    qreal width = 0;
    qreal height = 0;
    int parts = 0;
    if (!symbol.isEmpty()) {
        width += symbolSize;
        height = std::max(height, symbolSize);
        ++parts;
    }
    if (!text.isEmpty()) {
        const QSizeF textSize = Painting::textSize(text, font);
        width += textSize.width();
        height = std::max(height, textSize.height());
        ++parts;
    }
    if (!trailingSymbol.isEmpty()) {
        width += trailingSize;
        height = std::max(height, trailingSize);
        ++parts;
    }
    if (!badge.isEmpty()) {
        const QSizeF badgeBox = badgeSize(*this);
        width += badgeBox.width();
        height = std::max(height, badgeBox.height());
        ++parts;
    }
    // Gaps lie between parts, so there is one fewer than parts; the max keeps an empty chip from
    // getting a negative gap.
    width += std::max(0, parts - 1) * spacing;
    return QSizeF(std::ceil(width + 2 * paddingH), std::ceil(height + 2 * paddingV));
}

void DownloadChipLook::paint(QPainter &painter, const QRectF &rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Pulled in by half the outline's width, so that a stroke centred on the edge stays inside
    // rect instead of being cut off.
    const QRectF shape
        = rect.adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    Painting::paintRoundedRect(painter, shape, radius, fill, outline, outlineWidth);
    qreal x = rect.left() + paddingH;
    const qreal middle = rect.center().y();
    if (!symbol.isEmpty()) {
        Painting::paintSymbol(painter, QRectF(x, middle - symbolSize / 2, symbolSize, symbolSize),
            symbol, symbolColor.isValid() ? symbolColor : foreground, symbolWeight);
        x += symbolSize + spacing;
    }
    if (!text.isEmpty()) {
        const QSizeF textSize = Painting::textSize(text, font);
        // What the parts to the right leave for the text. In the 91 wide chip measured above, x is
        // 23 here and the badge takes 20 with its gap: 91 - 8 - 23 - 20 = 40, just the text's
        // width.
        const qreal room = rect.right() - paddingH - x
            - (trailingSymbol.isEmpty() ? 0 : trailingSize + spacing)
            - (badge.isEmpty() ? 0 : badgeSize(*this).width() + spacing);
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRectF(x, middle - textSize.height() / 2, room, textSize.height()),
            Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(text, font, room));
        // Moves on by the width really used: a cut text fills its room, a short one leaves the
        // spare width at the chip's right end.
        x += std::min(room, textSize.width()) + spacing;
    }
    if (!badge.isEmpty()) {
        const QSizeF box = badgeSize(*this);
        const QRectF badgeRect(x, middle - box.height() / 2, box.width(), box.height());
        // The radius stops at half the height, so a badge 13 high gets 6.5 and round ends.
        Painting::paintRoundedRect(
            painter, badgeRect, std::min<qreal>(8, box.height() / 2), badgeFill);
        painter.setFont(badgeFont);
        painter.setPen(badgeText);
        painter.drawText(badgeRect, Qt::AlignCenter, badge);
        x += box.width() + spacing;
    }
    if (!trailingSymbol.isEmpty()) {
        Painting::paintSymbol(painter,
            QRectF(x, middle - trailingSize / 2, trailingSize, trailingSize), trailingSymbol,
            trailingColor.isValid() ? trailingColor : foreground);
    }
    painter.restore();
}
