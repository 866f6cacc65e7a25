#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;
class QRectF;

// The soft drop shadow of any outline, for the diagram pictures: the shape filled in the colour
// (its alpha is the opacity), blurred by the radius (about two standard deviations, as design
// tools read it) and moved by the offset. Drawn through a QImage at the device's pixel ratio, so
// it works on worker threads; nothing is cached.
namespace DiagramShadow {

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal blurRadius,
    QPointF offset);

// The same shadow of a rounded rectangle, its blurred image kept for later calls with the same
// size, radius, colour, blur and pixel scale: for the canvases, which paint many alike bubbles on
// every frame. Safe on any thread: each thread keeps its own images.
void paintRoundedCached(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color,
    qreal blurRadius, QPointF offset);

} // namespace DiagramShadow
