/*
 * Draws the gallery cards' controls straight onto the painter it is given and keeps no state. The
 * two functions that set pen and brush themselves save and restore the painter around that, so a
 * card can go on painting with its own settings.
 */
#include "core/ui/GalleryCardPainting.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

namespace GalleryCardPainting {

void paintSelectionControl(
    QPainter &painter, const QRectF &control, qreal symbolSize, bool selected)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? QColor(Qt::white) : Painting::withOpacity(Qt::black, 0.45));
    // The ground is one point smaller than control on each side, while the symbol is centred on
    // control at its own size.
    painter.drawEllipse(control.adjusted(1, 1, -1, -1));
    const QRectF icon(control.center().x() - symbolSize / 2, control.center().y() - symbolSize / 2,
        symbolSize, symbolSize);
    if (selected)
        Painting::paintSymbol(
            painter, icon, QStringLiteral("checkmark.circle.fill"), Theme::accent(), QFont::Bold);
    else
        Painting::paintSymbol(painter, icon, QStringLiteral("circle"), Qt::white, QFont::Bold);
    painter.restore();
}

void paintActionBar(QPainter &painter, const QRectF &bar)
{
    Painting::paintRoundedRect(painter, bar, bar.height() / 2,
        Painting::withOpacity(Qt::black, 0.75), QColor(), 0,
        { Painting::withOpacity(Qt::black, 0.35), 5, QPointF(0, 2) });
}

void paintActionButton(
    QPainter &painter, const QRectF &button, const QString &symbol, qreal icon, const QColor &color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Painting::withOpacity(Qt::white, 0.18));
    painter.drawEllipse(button);
    // Centres the symbol: a button 28 wide with a 12-point icon gets an inset of 8. The width's
    // inset also serves the height, so button should be square.
    const qreal inset = (button.width() - icon) / 2;
    Painting::paintSymbol(
        painter, button.adjusted(inset, inset, -inset, -inset), symbol, color, QFont::Bold);
    painter.restore();
}

} // namespace GalleryCardPainting
