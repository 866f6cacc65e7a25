/*
 * Computes what is drawn for a connector from two card frames, two sides, a line style and an
 * arrow type. geometry() finds the end points, lays the right-angled route, builds the path of the
 * style with its label position, and adds the arrow heads. The path stays a plain list of commands
 * until painterPath() turns it into a QPainterPath. All functions work from their arguments alone,
 * with y growing downwards.
 */
#include "features/whiteboard/WhiteboardConnectorGeometry.h"

#include <algorithm>
#include <cmath>

namespace WhiteboardConnectorGeometry {

namespace {

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

WhiteboardPathCommand command(WhiteboardPathCommand::Kind kind, QList<QPointF> points)
{
    return { kind, std::move(points) };
}

bool isHorizontal(WhiteboardAnchor anchor)
{
    return anchor == WhiteboardAnchor::left || anchor == WhiteboardAnchor::right;
}

} // namespace

QPointF outwardDirection(WhiteboardAnchor anchor)
{
    switch (anchor) {
    case WhiteboardAnchor::top:
        return { 0, -1 };
    case WhiteboardAnchor::bottom:
        return { 0, 1 };
    case WhiteboardAnchor::left:
        return { -1, 0 };
    case WhiteboardAnchor::right:
        return { 1, 0 };
    }
    return { 0, 0 };
}

QPointF anchorPoint(const QRectF &frame, WhiteboardAnchor anchor)
{
    const double x = frame.x();
    const double y = frame.y();
    const double w = frame.width();
    const double h = frame.height();
    switch (anchor) {
    case WhiteboardAnchor::top:
        return { x + w / 2, y };
    case WhiteboardAnchor::bottom:
        return { x + w / 2, y + h };
    case WhiteboardAnchor::left:
        return { x, y + h / 2 };
    case WhiteboardAnchor::right:
        return { x + w, y + h / 2 };
    }
    return frame.topLeft();
}

// Between the limits the distance grows with the line: end points 200 apart give 76, 20 apart give
// 24 and 1000 apart give 160.
double controlDistance(QPointF start, QPointF end)
{
    return std::clamp(kCurveFactor * length(end - start), kMinControlDistance, kMaxControlDistance);
}

std::array<QPointF, 2> curveControls(
    QPointF start, WhiteboardAnchor fromAnchor, QPointF end, WhiteboardAnchor toAnchor)
{
    const double d = controlDistance(start, end);
    return { start + d * outwardDirection(fromAnchor), end + d * outwardDirection(toAnchor) };
}

QList<QPointF> connectorRoute(WhiteboardAnchor fromAnchor, WhiteboardAnchor toAnchor, QPointF p0,
    const QRectF &source, QPointF p3, const QRectF &target)
{
    using enum WhiteboardAnchor;
    // Right to left and bottom to top are the two pairs that look at the frames; other pairs use
    // stubs alone.
    if (fromAnchor == right && toAnchor == left) {
        const double r = source.x() + source.width();
        const double l = target.x();
        // With the source's right edge at 100 and the target's left at 200, the route turns once
        // at x = 150 and needs four points.
        if (r + kClearance <= l) {
            const double m = (r + l) / 2;
            return { p0, { m, p0.y() }, { m, p3.y() }, p3 };
        }
        // Too little room between the cards: the route leaves to the right, passes around both
        // frames and comes back to the target from its left. With edges at 100 and 105 it turns at
        // x = 124 and x = 81.
        const double x1 = r + kDetourOffset;
        const double x2 = l - kDetourOffset;
        // A target lying lower is reached over the top of both cards; one at the same height or
        // higher, underneath both.
        const double y = p0.y() < p3.y()
            ? std::min(source.y(), target.y()) - kDetourOffset
            : std::max(source.y() + source.height(), target.y() + target.height()) + kDetourOffset;
        return { p0, { x1, p0.y() }, { x1, y }, { x2, y }, { x2, p3.y() }, p3 };
    }
    if (fromAnchor == bottom && toAnchor == top) {
        const double b = source.y() + source.height();
        const double t = target.y();
        if (b + kClearance <= t) {
            const double m = (b + t) / 2;
            return { p0, { p0.x(), m }, { p3.x(), m }, p3 };
        }
        const double y1 = b + kDetourOffset;
        const double y2 = t - kDetourOffset;
        // The same detour turned by 90 degrees: a target further right is reached around the right
        // of both cards, otherwise around the left.
        const double x = p0.x() < p3.x()
            ? std::max(source.x() + source.width(), target.x() + target.width()) + kDetourOffset
            : std::min(source.x(), target.x()) - kDetourOffset;
        return { p0, { p0.x(), y1 }, { x, y1 }, { x, y2 }, { p3.x(), y2 }, p3 };
    }
    // The stubs make the line leave and enter straight through the chosen sides before it turns.
    const QPointF s1 = p0 + kStubLength * outwardDirection(fromAnchor);
    const QPointF s2 = p3 + kStubLength * outwardDirection(toAnchor);
    // The source side alone decides whether the middle segment is vertical or horizontal.
    if (isHorizontal(fromAnchor)) {
        const double m = (s1.x() + s2.x()) / 2;
        return { p0, s1, { m, s1.y() }, { m, s2.y() }, s2, p3 };
    }
    const double m = (s1.y() + s2.y()) / 2;
    return { p0, s1, { s1.x(), m }, { s2.x(), m }, s2, p3 };
}

WhiteboardPath roundedRoutePath(const QList<QPointF> &points, double radius)
{
    using Kind = WhiteboardPathCommand::Kind;
    WhiteboardPath path;
    if (points.size() < 2)
        return path;
    path.append(command(Kind::move, { points.first() }));
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF a = points.at(i - 1);
        const QPointF p = points.at(i);
        const QPointF c = points.at(i + 1);
        const double dIn = length(p - a);
        const double dOut = length(c - p);
        // Neighbouring corners share a segment, so each takes at most half of it and their curves
        // can't overlap. Segments of 10 and 50 with radius 8 give a radius of 5.
        const double r = std::min({ dIn / 2, dOut / 2, radius });
        // This also catches repeated points: a segment of length zero gives r = 0 and never
        // reaches the divisions by dIn and dOut below.
        if (r < kMinCornerRadius) {
            path.append(command(Kind::line, { p }));
            continue;
        }
        // The curve starts at e and ends at f, both r away from the corner, with the corner itself
        // as control point.
        const QPointF e = p - (p - a) * (r / dIn);
        const QPointF f = p + (c - p) * (r / dOut);
        path.append(command(Kind::line, { e }));
        path.append(command(Kind::quad, { p, f }));
    }
    path.append(command(Kind::line, { points.last() }));
    return path;
}

std::array<QPointF, 3> arrowHead(QPointF end, WhiteboardAnchor anchor)
{
    const QPointF n = outwardDirection(anchor);
    // The direction is reversed because the arrow points into the card. On a left side with the
    // tip at (100, 50), the base corners are (90, 46.75) and (90, 53.25).
    const double theta = std::atan2(-n.y(), -n.x());
    const QPointF u(std::cos(theta), std::sin(theta));
    const QPointF base = end - kArrowLength * u;
    const QPointF side(std::sin(theta), -std::cos(theta));
    return { end, base + kArrowHalfWidth * side, base - kArrowHalfWidth * side };
}

Geometry geometry(WhiteboardAnchor fromAnchor, WhiteboardAnchor toAnchor, const QRectF &sourceFrame,
    const QRectF &targetFrame, WhiteboardLineStyle style, WhiteboardArrowType arrow)
{
    using Kind = WhiteboardPathCommand::Kind;
    Geometry g;
    g.sourcePoint = anchorPoint(sourceFrame, fromAnchor);
    g.targetPoint = anchorPoint(targetFrame, toAnchor);
    const QPointF p0 = g.sourcePoint;
    const QPointF p3 = g.targetPoint;
    g.route = connectorRoute(fromAnchor, toAnchor, p0, sourceFrame, p3, targetFrame);
    switch (style) {
    case WhiteboardLineStyle::curved: {
        const auto [c1, c2] = curveControls(p0, fromAnchor, p3, toAnchor);
        g.path = { command(Kind::move, { p0 }), command(Kind::cubic, { c1, c2, p3 }) };
        // The point of the cubic at t = 0.5, so the label sits on the curve itself.
        g.labelPosition = (p0 + 3 * c1 + 3 * c2 + p3) / 8;
        break;
    }
    case WhiteboardLineStyle::straight:
        g.path = { command(Kind::move, { p0 }), command(Kind::line, { p3 }) };
        g.labelPosition = (p0 + p3) / 2;
        break;
    case WhiteboardLineStyle::orthogonal:
        g.path = roundedRoutePath(g.route, kCornerRadius);
        // On a four-point route this midpoint falls on the middle segment.
        g.labelPosition = (p0 + p3) / 2;
        break;
    }
    if (arrow == WhiteboardArrowType::end || arrow == WhiteboardArrowType::both)
        g.arrowHeads.append(arrowHead(p3, toAnchor));
    if (arrow == WhiteboardArrowType::both)
        g.arrowHeads.append(arrowHead(p0, fromAnchor));
    return g;
}

Geometry geometry(
    const WhiteboardConnector &connector, const QRectF &sourceFrame, const QRectF &targetFrame)
{
    return geometry(connector.fromAnchor, connector.toAnchor, sourceFrame, targetFrame,
        connector.style, connector.arrow);
}

// Each command must carry the points its kind reads: one for move and line, two for quad, three
// for cubic. An empty list gives an empty path.
QPainterPath painterPath(const WhiteboardPath &path)
{
    using Kind = WhiteboardPathCommand::Kind;
    QPainterPath result;
    for (const WhiteboardPathCommand &c : path) {
        switch (c.kind) {
        case Kind::move:
            result.moveTo(c.points.at(0));
            break;
        case Kind::line:
            result.lineTo(c.points.at(0));
            break;
        case Kind::quad:
            result.quadTo(c.points.at(0), c.points.at(1));
            break;
        case Kind::cubic:
            result.cubicTo(c.points.at(0), c.points.at(1), c.points.at(2));
            break;
        }
    }
    return result;
}

} // namespace WhiteboardConnectorGeometry
