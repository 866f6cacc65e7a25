#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QIcon;
class QPainter;

// The fixed colours of the whiteboard's canvas: selection, hover and connecting use the
// desktop's standard blue and green rather than the palette's accent, in their light or dark
// shade; the label colours of text drawn on a light fill of its own (cards, section title bars,
// label bubbles) follow that fill, not the appearance.
namespace WhiteboardCanvasLook {

QColor blue();
QColor green();
QColor gray();
QColor red();

// from at t = 0, to at t = 1, channel by channel (alpha included).
QColor mixed(const QColor &from, const QColor &to, qreal t);

// Whether a fill is dark enough that the light text of the dark appearance reads on it.
bool isDarkFill(const QColor &fill);
// The primary and secondary label colours on fill.
QColor labelOn(const QColor &fill);
QColor secondaryLabelOn(const QColor &fill);

// A symbol at a type size (the symbol's side follows the size like a glyph's) centred in rect.
void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, qreal size,
    const QColor &color, QFont::Weight weight = QFont::Normal);

// A menu entry's symbol, in the secondary text colour unless a colour is given.
QIcon menuIcon(const QString &symbol, const QColor &color = QColor());

} // namespace WhiteboardCanvasLook
