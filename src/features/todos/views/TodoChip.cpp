#include "features/todos/views/TodoChip.h"

#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// A dot wins over a symbol when both are set, the same choice that paintTodoChip makes.
qreal leadingWidth(const TodoChipLook &look)
{
    if (look.dotSize > 0)
        return look.dotSize;
    return look.symbol.isEmpty() ? 0 : look.symbolSize;
}

// Adds up the parts that are present, with spacing only between them. A symbol of 11, a text of 30
// and a trailing symbol of 8 with spacing 3 give 49 + 2 * 3 = 55; a text alone gets no gap. The
// text width is rounded up and also written to *textWidth, which must not be null.
qreal contentWidth(const TodoChipLook &look, qreal *textWidth)
{
    QList<qreal> parts;
    if (qreal lead = leadingWidth(look); lead > 0)
        parts << lead;
    *textWidth
        = look.text.isEmpty() ? 0 : std::ceil(Painting::textSize(look.text, look.font).width());
    if (*textWidth > 0)
        parts << *textWidth;
    if (!look.trailingSymbol.isEmpty())
        parts << look.trailingSize;
    qreal width = 0;
    for (qreal part : parts)
        width += part;
    if (parts.size() > 1)
        width += look.spacing * (parts.size() - 1);
    return width;
}

qreal contentHeight(const TodoChipLook &look)
{
    qreal height
        = std::max(leadingWidth(look), look.trailingSymbol.isEmpty() ? 0 : look.trailingSize);
    if (!look.text.isEmpty())
        height = std::max(height, std::ceil(QFontMetricsF(look.font).height()));
    return height;
}

} // namespace

// Width and height are raised to the minimum separately. Content of 40 by 13 with padding 6, 2, 6,
// 2 gives 52 by 17. A default minimumSize is -1 by -1 and so has no effect.
QSizeF todoChipSize(const TodoChipLook &look)
{
    qreal textWidth = 0;
    const QSizeF content(contentWidth(look, &textWidth), contentHeight(look));
    return QSizeF(std::max(content.width() + look.padding.left() + look.padding.right(),
                      look.minimumSize.width()),
        std::max(content.height() + look.padding.top() + look.padding.bottom(),
            look.minimumSize.height()));
}

void paintTodoChip(QPainter &painter, const QRectF &rect, const TodoChipLook &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, rect, look.radius, look.fill, look.border,
        look.border.isValid() ? look.borderWidth : 0);
    qreal textWidth = 0;
    // The content is centred in the padded area: a 14 pixel symbol in a 30 pixel chip without
    // padding starts at 8. Content that is too wide starts at the left edge, never before it.
    const qreal width = contentWidth(look, &textWidth);
    const QRectF inner = rect.marginsRemoved(look.padding);
    // Content centred when the chip is wider than it (fixed-size icon buttons).
    qreal x = inner.left() + (look.alignLeft ? 0 : std::max<qreal>(0, (inner.width() - width) / 2));
    const qreal centreY = inner.center().y();
    bool first = true;
    // Moves x past a painted part and its gap. The gap added after the last part is simply not
    // used.
    const auto advance = [&](qreal w) {
        x += w + look.spacing;
        first = false;
    };
    if (look.dotSize > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.dotColor);
        painter.drawEllipse(QRectF(x, centreY - look.dotSize / 2, look.dotSize, look.dotSize));
        advance(look.dotSize);
    } else if (!look.symbol.isEmpty()) {
        // Without a colour of its own, a symbol takes the text colour.
        Painting::paintSymbol(painter,
            QRectF(x, centreY - look.symbolSize / 2, look.symbolSize, look.symbolSize), look.symbol,
            look.symbolColor.isValid() ? look.symbolColor : look.textColor, look.symbolWeight);
        advance(look.symbolSize);
    }
    if (textWidth > 0) {
        QFont font = look.font;
        font.setStrikeOut(look.strikeOut);
        painter.setFont(font);
        painter.setPen(look.textColor);
        // The room left for the text once the trailing symbol and its gap are reserved. With the
        // inner edge at 100, x at 17, a trailing size of 8 and spacing 3, it is 100 - 17 - 11 =
        // 72; it never falls below 0.
        const qreal available = std::max<qreal>(0,
            inner.right() - x
                - (look.trailingSymbol.isEmpty() ? 0 : look.trailingSize + look.spacing));
        const QString text
            = textWidth > available ? Painting::elided(look.text, font, available) : look.text;
        const qreal height = QFontMetricsF(font).height();
        painter.drawText(QRectF(x, centreY - height / 2, std::min(textWidth, available), height),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        // Advances by the width really given to the text, so the trailing symbol follows an elided
        // text directly.
        advance(std::min(textWidth, available));
    }
    if (!look.trailingSymbol.isEmpty()) {
        Painting::paintSymbol(painter,
            QRectF(x, centreY - look.trailingSize / 2, look.trailingSize, look.trailingSize),
            look.trailingSymbol, look.trailingColor.isValid() ? look.trailingColor : look.textColor,
            look.trailingWeight);
    }
    Q_UNUSED(first);
    painter.restore();
}
