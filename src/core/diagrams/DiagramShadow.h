#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;

// The soft drop shadow of any outline, for the diagram pictures: the shape filled in the colour
// (its alpha is the opacity), blurred by the radius (about two standard deviations, as design
// tools read it) and moved by the offset. Drawn through a QImage at the device's pixel ratio, so
// it works on worker threads; nothing is cached.
namespace DiagramShadow {

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal blurRadius,
    QPointF offset);

} // namespace DiagramShadow
