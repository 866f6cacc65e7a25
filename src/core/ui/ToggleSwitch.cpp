/*
 * Paints a checkable button as a capsule with a round knob, taking both the track colour and the
 * knob's end from isChecked().
 */
#include "core/ui/ToggleSwitch.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QSize size, QWidget *parent)
    : HoverButton(parent)
    , m_size(size)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(size);
    Painting::repaintOnThemeChange(this);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    Painting::paintRoundedRect(painter, track, radius,
        isChecked() ? Theme::accent() : Painting::withOpacity(Theme::textTertiary(), 0.35));
    // At 36 x 20 the track is 35 x 19, so the inset is 1.9 and the knob 15.2 wide; its left edge
    // is at 2.4 when off and 18.4 when on.
    const qreal inset = track.height() / 10;
    const qreal knob = track.height() - 2 * inset;
    const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}
