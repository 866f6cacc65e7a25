/*
 * Paints a symbol over an optional background, both taken from a single call of the look function
 * per paint, so they belong to the same state. The function must be callable, since it is called
 * without a check; when the state behind it changes, the owner has to call update().
 */
#include "features/memos/views/MemoIconButton.h"

#include "core/ui/Painting.h"

#include <QPainter>

MemoIconButton::MemoIconButton(QSize size, std::function<Look()> look, QWidget *parent)
    : HoverButton(parent)
    , m_size(size)
    , m_look(std::move(look))
{
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    Painting::repaintOnThemeChange(this);
}

void MemoIconButton::setContentOpacity(qreal opacity)
{
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    update();
}

void MemoIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to the background and the symbol alike.
    painter.setOpacity(m_opacity);
    const Look look = m_look();
    const QRectF bounds(rect());
    if (look.background.isValid() && look.background.alpha() > 0) {
        if (look.circle) {
            // The circle follows the symbol, not the button: a symbol of 11 gets a circle 13
            // across, centred in the button.
            const qreal side = look.symbolSize + 2;
            QRectF circle(0, 0, side, side);
            circle.moveCenter(bounds.center());
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.background);
            painter.drawEllipse(circle);
        } else {
            Painting::paintRoundedRect(painter, bounds, look.radius, look.background);
        }
    }
    QRectF symbol(0, 0, look.symbolSize, look.symbolSize);
    symbol.moveCenter(bounds.center());
    Painting::paintSymbol(painter, symbol, look.symbol, look.color, look.weight);
}
