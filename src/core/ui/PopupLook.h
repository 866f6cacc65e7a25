#pragma once

#include "core/ui/Painting.h"

#include <QMargins>

class QPainter;
class QRect;

// The one look of everything that floats over a window, menus and popovers alike: a rounded
// card in the card colour with a hairline edge and a soft shadow. The popup window is
// transparent around the card, by margins() on each side, to leave room for the shadow.
namespace PopupLook {

constexpr qreal kRadius = 8;

Painting::Shadow shadow();
// Room for the shadow around the card: the popup window is this much larger than the card.
QMargins margins();
// The card's rectangle inside a popup window of this rectangle.
QRect cardRect(const QRect &windowRect);
// Paints the shadow, the card and its edge inside a popup window of this rectangle.
void paintCard(QPainter &painter, const QRect &windowRect);

} // namespace PopupLook
