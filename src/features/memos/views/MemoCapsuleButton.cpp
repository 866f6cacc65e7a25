/*
 * Draws a button from a look function that is called afresh with the hover and press state for
 * each size hint and each paint, so measuring and drawing use the same description.
 */
#include "features/memos/views/MemoCapsuleButton.h"

#include <QPainter>

MemoCapsuleButton::MemoCapsuleButton(Look look, QWidget *parent)
    : HoverButton(parent)
    , m_look(std::move(look))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    Painting::repaintOnThemeChange(this);
}

void MemoCapsuleButton::setLook(Look look)
{
    m_look = std::move(look);
    updateGeometry();
    update();
}

Painting::Capsule MemoCapsuleButton::capsule() const
{
    return m_look(State { isHovered(), isDown() });
}

QSize MemoCapsuleButton::sizeHint() const
{
    const QSizeF size = Painting::capsuleSize(capsule());
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

void MemoCapsuleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Painting::Capsule look = capsule();
    QRectF rect(QPointF(0, 0), Painting::capsuleSize(look));
    if (m_fillsWidth)
        rect.setWidth(width());
    // Without the fill flag the capsule keeps its natural size: one 60 wide in a button 100 wide
    // starts at x 20.
    rect.moveCenter(QRectF(this->rect()).center());
    if (!isEnabled())
        painter.setOpacity(0.5);
    Painting::paintCapsule(painter, rect, look);
}
