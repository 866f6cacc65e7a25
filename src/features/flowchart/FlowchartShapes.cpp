/*
 * Turns a shape type and a rectangle into a QPainterPath. outline() picks one builder and hands it
 * the header's parameters; fillArea() returns the same path, except for the note, where it copies
 * the page and drops the fold. The builders share no state and can be called in any order. Each
 * works on a normalized rectangle, so a negative width or height gives the same path as the
 * equivalent positive one.
 */
#include "features/flowchart/FlowchartShapes.h"

#include <algorithm>

namespace FlowchartShapes {

namespace {

// A new QPainterPath uses the odd-even rule, under which the overlap of the cylinder's cap and
// body would be a hole, so the builders take their path from here.
QPainterPath windingPath()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

QPainterPath outline(FlowchartShapeType shape, const QRectF &rect)
{
    switch (shape) {
    case FlowchartShapeType::startEnd:
        return capsule(rect);
    case FlowchartShapeType::process:
        return roundedRectangle(rect, processCornerRadius);
    case FlowchartShapeType::decision:
        return decision(rect);
    case FlowchartShapeType::io:
        return parallelogram(rect, ioSkewRatio);
    case FlowchartShapeType::database:
        return cylinder(rect, databaseCapRatio);
    case FlowchartShapeType::document:
        return document(rect);
    case FlowchartShapeType::note:
        return note(rect, noteFoldSize);
    // Breaking out to the return below also gives a value outside the enumerators a path, the
    // cloud.
    case FlowchartShapeType::cloud:
        break;
    }
    return cloud(rect);
}

QPainterPath fillArea(FlowchartShapeType shape, const QRectF &rect)
{
    if (shape != FlowchartShapeType::note)
        return outline(shape, rect);
    // The fold is an open line inside the page and runs against it: filled with the page it
    // would cut a hole, so only the page is filled.
    QPainterPath page = windingPath();
    const QPainterPath full = note(rect, noteFoldSize);
    for (int i = 0; i < full.elementCount(); ++i) {
        const QPainterPath::Element element = full.elementAt(i);
        // note() writes the page first and the fold after a second moveTo, so copying stops there;
        // i > 0 lets the page's own moveTo through. Copying the rest with lineTo works because the
        // page has straight edges only; the control points of a curve would come out as corners.
        if (i > 0 && element.isMoveTo())
            break;
        if (element.isMoveTo())
            page.moveTo(element);
        else
            page.lineTo(element);
    }
    return page;
}

QPainterPath capsule(const QRectF &rect)
{
    // Normalized before the radius is taken: a negative side would win std::min and make the
    // radius negative. A 130 × 46 node gets radius 23.
    const QRectF r = rect.normalized();
    const double radius = std::min(r.width(), r.height()) * 0.5;
    return roundedRectangle(r, radius);
}

QPainterPath roundedRectangle(const QRectF &rect, double radius)
{
    QPainterPath path = windingPath();
    path.addRoundedRect(rect.normalized(), radius, radius);
    return path;
}

QPainterPath decision(const QRectF &rect)
{
    const QRectF r = rect.normalized();
    QPainterPath path = windingPath();
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.left(), r.center().y());
    path.closeSubpath();
    return path;
}

QPainterPath parallelogram(const QRectF &rect, double skewRatio)
{
    const QRectF r = rect.normalized();
    // Width 100 and ratio 0.18 give 18: the top runs from left + 18 to right, the bottom from left
    // to right − 18. At ratio 1 both edges shrink to points.
    const double s = r.width() * skewRatio;
    QPainterPath path = windingPath();
    path.moveTo(r.left() + s, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right() - s, r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath cylinder(const QRectF &rect, double capRatio)
{
    const QRectF r = rect.normalized();
    // For height 100 and ratio 0.22, c is 22: the sides run from 11 below the top to 11 above the
    // bottom. The rim's control point lies 11 below the bottom, and a quadratic curve reaches
    // halfway to it, so the rim just touches the bottom.
    const double c = r.height() * capRatio;
    QPainterPath path = windingPath();
    // The top ellipse runs the same way round as the body below (counter-clockwise on screen),
    // so where they overlap the non-zero rule fills instead of leaving a hole.
    const QRectF top(r.left(), r.top(), r.width(), c);
    // Angle 0 of arcTo is the ellipse's rightmost point; starting elsewhere would add a straight
    // line to it.
    path.moveTo(top.right(), top.center().y());
    path.arcTo(top, 0, 360);
    path.closeSubpath();
    path.moveTo(r.left(), r.top() + c * 0.5);
    path.lineTo(r.left(), r.bottom() - c * 0.5);
    path.quadTo(
        QPointF(r.center().x(), r.bottom() + c * 0.5), QPointF(r.right(), r.bottom() - c * 0.5));
    path.lineTo(r.right(), r.top() + c * 0.5);
    path.closeSubpath();
    return path;
}

QPainterPath document(const QRectF &rect)
{
    constexpr double kWaveOffset = 12;
    constexpr double kWaveDepth = 24;
    const QRectF r = rect.normalized();
    const double w = r.width();
    QPainterPath path = windingPath();
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom() - kWaveOffset);
    // The control points lie 12 below and 12 above the line between the ends, but the curve swings
    // only about 3.5 to either side: it dips in the right half and rises in the left.
    path.cubicTo(QPointF(r.right() - w * 0.25, r.bottom()),
        QPointF(r.left() + w * 0.25, r.bottom() - kWaveDepth),
        QPointF(r.left(), r.bottom() - kWaveOffset));
    path.closeSubpath();
    return path;
}

QPainterPath note(const QRectF &rect, double foldSize)
{
    const QRectF r = rect.normalized();
    const double f = foldSize;
    QPainterPath path = windingPath();
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    // The fold has to stay after the page and begin with its own moveTo, which is where fillArea()
    // stops copying.
    path.moveTo(r.right() - f, r.top());
    path.lineTo(r.right() - f, r.top() + f);
    path.lineTo(r.right(), r.top() + f);
    return path;
}

QPainterPath cloud(const QRectF &rect)
{
    const QRectF r = rect.normalized();
    // Maps fractions of the rectangle to points: on a 100 × 50 rectangle, (0.2, 0.8) is 20 right
    // of the left edge and 40 below the top. Fractions below 0 or above 1 fall outside it.
    const auto at = [&r](double a, double b) {
        return QPointF(r.left() + a * r.width(), r.top() + b * r.height());
    };
    QPainterPath path = windingPath();
    path.moveTo(at(0.2, 0.8));
    path.cubicTo(at(-0.05, 0.75), at(-0.05, 0.45), at(0.1, 0.45));
    path.cubicTo(at(0.15, 0.1), at(0.3, 0), at(0.4, 0.15));
    path.cubicTo(at(0.55, 0), at(0.7, 0.05), at(0.75, 0.2));
    path.cubicTo(at(1.05, 0.3), at(1.05, 0.6), at(1, 0.7));
    // Ends on the point of the moveTo above; if the two differed, closeSubpath() would join them
    // with a straight edge.
    path.cubicTo(at(0.9, 1), at(0.4, 1), at(0.2, 0.8));
    path.closeSubpath();
    return path;
}

} // namespace FlowchartShapes
