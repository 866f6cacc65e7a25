#pragma once

#include "core/ui/Painting.h"

#include <QMargins>

class QPainter;
class QRect;
class QWidget;

// The one look of everything that floats over a window, menus and popovers alike: a rounded
// card in the card colour with a hairline edge and a soft shadow. Where the display composites,
// the popup window is transparent around the card, by margins() on each side, to leave room for
// the shadow. Where it does not, transparent pixels would show black: the card is then the whole
// window, opaque to its edges, square, without a shadow.
namespace PopupLook {

constexpr qreal kRadius = 8;

Painting::Shadow shadow();
// Sets popup up for the look before its window is made: translucent where the display composites
// (see Compositing), opaque otherwise. The functions below follow what popup was set up as.
void prepare(QWidget *popup);
bool isTranslucent(const QWidget *popup);
// Room for the shadow around the card (none for an opaque popup): the window is this much
// larger than the card.
QMargins margins(const QWidget *popup);
// The card's rectangle inside popup's window of this rectangle.
QRect cardRect(const QWidget *popup, const QRect &windowRect);
// Paints the card (with its shadow and edge when translucent) inside popup's window of this
// rectangle.
void paintCard(QPainter &painter, const QWidget *popup, const QRect &windowRect);
// Moves popup, a top-level window about to show at its place, inside the available area of the
// screen it is mostly on: a popup opened near a screen's edge never reaches past it.
void keepOnScreen(QWidget *popup);

} // namespace PopupLook
