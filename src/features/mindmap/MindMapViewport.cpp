/*
 * Does the canvas arithmetic without keeping state: callers pass in the scale and offset and
 * receive new ones. The baseOrigin from plane() goes into both transform() and zoomAbout(), which
 * must agree on where a point is drawn. scroll() and pinchZoom() return unclamped requests for
 * zoomAbout() to limit, while zoomedIn() and zoomedOut() apply their own limits.
 */
#include "features/mindmap/MindMapViewport.h"

#include <algorithm>
#include <cmath>

namespace MindMapViewport {

Plane plane(QSizeF canvasSize)
{
    Plane plane;
    plane.size = QSizeF(
        std::max(3 * canvasSize.width(), 3600.0), std::max(3 * canvasSize.height(), 3000.0));
    plane.originX = 0.35 * plane.size.width();
    plane.centerY = 0.5 * plane.size.height();
    plane.leftMargin = std::max(0.22 * canvasSize.width(), 140.0);
    plane.baseOrigin
        = QPointF(plane.leftMargin - plane.originX, 0.5 * canvasSize.height() - plane.centerY);
    return plane;
}

QTransform transform(QPointF baseOrigin, double scale, QSizeF offset, QPointF drag)
{
    QTransform transform;
    transform.translate(
        baseOrigin.x() + offset.width() + drag.x(), baseOrigin.y() + offset.height() + drag.y());
    transform.scale(scale, scale);
    return transform;
}

Zoom zoomAbout(double requested, QPointF anchor, double scale, QSizeF offset, QPointF baseOrigin)
{
    const double s = std::min(std::max(requested, minimumZoom), maximumZoom);
    // Written as a negation so that a NaN request also returns unchanged. The second test keeps
    // the division below away from zero.
    if (!(std::abs(s - scale) > 0.0001) || !(scale > 0))
        return { scale, offset, false };
    const double r = s / scale;
    const double x = anchor.x() - baseOrigin.x();
    const double y = anchor.y() - baseOrigin.y();
    // With x = 100, no offset and a zoom from 1 to 2, the new offset is 100 - 2 × 100 = -100, and
    // the point is drawn at -100 + 2 × 100 = 100 as before.
    return { s, QSizeF(x - r * (x - offset.width()), y - r * (y - offset.height())), true };
}

ScrollOutcome scroll(const ScrollInput &input, double scale)
{
    const bool precise = input.isTouchpad || !input.pixelDelta.isNull();
    if (precise && !input.command) {
        const QPointF delta = input.pixelDelta.isNull() ? input.angleDelta / 8.0 : input.pixelDelta;
        if (std::abs(delta.x()) <= 0.1 && std::abs(delta.y()) <= 0.1)
            return {};
        return { ScrollOutcome::Kind::pan, QSizeF(delta.x(), delta.y()), scale };
    }
    double d = 0;
    double perUnit = wheelZoomPerStep;
    if (precise) {
        d = input.pixelDelta.isNull() ? input.angleDelta.y() / 8.0 : input.pixelDelta.y();
        perUnit = preciseZoomPerUnit;
    } else {
        d = input.angleDelta.y() / 120.0;
    }
    if (!(std::abs(d) > 0.01))
        return {};
    // One wheel step of 120 gives d = 1, so scale 1 asks for 1.035.
    return { ScrollOutcome::Kind::zoom, QSizeF(0, 0), (1 + d * perUnit) * scale };
}

double pinchZoom(double magnification, double scale)
{
    return (magnification + 1) * scale;
}

double zoomedIn(double scale)
{
    return std::min(scale + buttonZoomStep, maximumButtonZoom);
}

double zoomedOut(double scale)
{
    return std::max(scale - buttonZoomStep, minimumButtonZoom);
}

QString percentText(double scale)
{
    const double percent = std::trunc(scale * 100);
    // Casting an infinite or NaN value to qint64 is undefined, so those show 0%.
    return QString::number(std::isfinite(percent) ? qint64(percent) : 0) + QLatin1Char('%');
}

bool isSecondClick(double now, double last)
{
    return now - last < doubleClickInterval;
}

} // namespace MindMapViewport
