/*
 * Sets the hover flag before emitting hoverChanged(), so slots called directly already read the
 * new isHovered().
 */
#include "core/ui/HoverButton.h"

void HoverButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    emit hoverChanged(true);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    emit hoverChanged(false);
    QAbstractButton::leaveEvent(event);
}
