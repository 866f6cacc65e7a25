/*
 * Turns an edge and its two nodes into everything needed to draw it: end points, route, label
 * position, line path and arrowhead. edgeGeometry drives the steps in order, since each later
 * result is built from the anchor points and the route. Orthogonal routes are chosen by the pair
 * of sides they join, then cleaned up and given rounded corners; straight and curved edges use
 * just the two end points as their route. All functions are pure and work in canvas coordinates
 * with y growing downwards, so top is the smaller y.
 */
#include "features/flowchart/FlowchartGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FlowchartGeometry {

namespace {

// The measures of a frame as Core Graphics takes them: on the normalised rectangle.
struct Box
{
    explicit Box(const QRectF &frame)
    {
        // A frame with negative width or height is turned round first, so the minimum never
        // exceeds the maximum for finite input: x 100 with width -40 gives minX 60 and maxX 100.
        // The routes below rely on that order.
        const QRectF r = frame.normalized();
        *this = Box(r.left(), r.right(), r.top(), r.bottom());
    }
    Box(double minX, double maxX, double minY, double maxY)
        : minX(minX)
        , midX((minX + maxX) * 0.5)
        , maxX(maxX)
        , minY(minY)
        , midY((minY + maxY) * 0.5)
        , maxY(maxY)
    { }
    // The same box with x and y exchanged.
    Box transposed() const { return Box(minY, maxY, minX, maxX); }
    // The initialisers read the constructor's parameters of the same names and not these members,
    // so the middle values do not depend on declaration order.
    double minX, midX, maxX, minY, midY, maxY;
};

// Its own inverse: applying it twice gives the point back, which is what lets a transposed route
// be turned back with the same function.
QPointF transposed(QPointF point)
{
    return { point.y(), point.x() };
}

// Vertical refers to the direction in which a line leaves the side, not to how the side itself
// runs.
bool isVertical(FlowchartAnchor side)
{
    return side == FlowchartAnchor::top || side == FlowchartAnchor::bottom;
}

double length(QPointF vector)
{
    return std::sqrt(vector.x() * vector.x() + vector.y() * vector.y());
}

// The Bézier weight of a quarter circle (the one QPainterPath::arcTo uses).
constexpr double kQuarterCircleKappa = 0.5522847498;

// Facing sides, one above the other: bottom→top when startAbove, else top→bottom.
QList<QPointF> verticalFacing(QPointF s, QPointF e, const Box &a, const Box &b, bool startAbove)
{
    // True when the facing sides have at least directGap of free height between them, so one
    // horizontal run fits in the gap.
    const bool direct = startAbove ? a.maxY + directGap <= b.minY : b.maxY + directGap <= a.minY;
    if (direct) {
        // Midway between the facing sides, not between the frames' centres. With a ending at 60
        // and b starting at 100, the run lies at 80.
        const double m = startAbove ? (a.maxY + b.minY) * 0.5 : (a.minY + b.maxY) * 0.5;
        return { s, { s.x(), m }, { e.x(), m }, e };
    }
    // No room between the frames: the line has to pass beside both. It goes left when b's centre
    // is left of a's, otherwise right, so equal centres go right. Taking the outermost edge of the
    // two frames keeps the vertical run clear of both.
    const double xs = b.midX < a.midX ? std::min(a.minX, b.minX) - detourClearance
                                      : std::max(a.maxX, b.maxX) + detourClearance;
    // y1 lies just outside a's starting side and y2 just outside b's entry side. For bottom to top
    // the line drops below a, goes sideways to xs, runs to above b and comes down into its top.
    const double y1 = startAbove ? a.maxY + detourClearance : a.minY - detourClearance;
    const double y2 = startAbove ? b.minY - detourClearance : b.maxY + detourClearance;
    return { s, { s.x(), y1 }, { xs, y1 }, { xs, y2 }, { e.x(), y2 }, e };
}

// Facing sides, side by side: right→left when startLeft, else left→right.
QList<QPointF> horizontalFacing(QPointF s, QPointF e, const Box &a, const Box &b, bool startLeft)
{
    // The same test as for vertical facing, here for free width between the frames.
    const bool direct = startLeft ? a.maxX + directGap <= b.minX : b.maxX + directGap <= a.minX;
    if (direct) {
        const double m = startLeft ? (a.maxX + b.minX) * 0.5 : (a.minX + b.maxX) * 0.5;
        return { s, { m, s.y() }, { m, e.y() }, e };
    }
    // The long run passes above both frames when b's centre is higher, otherwise below them, equal
    // centres included.
    const double ys = b.midY < a.midY ? std::min(a.minY, b.minY) - detourClearance
                                      : std::max(a.maxY, b.maxY) + detourClearance;
    // These stubs leave a and enter b at a right angle to their sides, so the line does not run
    // along a frame's border.
    const double x1 = startLeft ? a.maxX + detourClearance : a.minX - detourClearance;
    const double x2 = startLeft ? b.minX - detourClearance : b.maxX + detourClearance;
    return { s, { x1, s.y() }, { x1, ys }, { x2, ys }, { x2, e.y() }, e };
}

// Both ends on the same side: a U around the outer of the two frames.
QList<QPointF> sameSide(QPointF s, QPointF e, const Box &a, const Box &b, FlowchartAnchor side)
{
    switch (side) {
    case FlowchartAnchor::bottom: {
        // The lower of the two bottoms decides: with bottoms at 60 and 100 the run lies
        // detourClearance below 100, so it clears both frames.
        const double y = std::max(a.maxY, b.maxY) + detourClearance;
        return { s, { s.x(), y }, { e.x(), y }, e };
    }
    case FlowchartAnchor::top: {
        const double y = std::min(a.minY, b.minY) - detourClearance;
        return { s, { s.x(), y }, { e.x(), y }, e };
    }
    case FlowchartAnchor::right: {
        const double x = std::max(a.maxX, b.maxX) + detourClearance;
        return { s, { x, s.y() }, { x, e.y() }, e };
    }
    case FlowchartAnchor::left:
        break;
    }
    // The left side, handled after the switch so that each path of the function returns a route.
    const double x = std::min(a.minX, b.minX) - detourClearance;
    return { s, { x, s.y() }, { x, e.y() }, e };
}

// From a vertical side (right or left) to top or bottom.
QList<QPointF> sideToTopOrBottom(QPointF s, FlowchartAnchor startSide, QPointF e,
    FlowchartAnchor endSide, const Box &a, const Box &b)
{
    const bool right = startSide == FlowchartAnchor::right;
    const bool endTop = endSide == FlowchartAnchor::top;
    // h asks whether the end point lies far enough out from the starting side to reach its column
    // without turning back. v asks whether the start lies far enough outside b's entry side for
    // the last run to enter b from outside.
    const bool h = right ? a.maxX + cornerClearance <= e.x() : e.x() <= a.minX - cornerClearance;
    const bool v = endTop ? s.y() + cornerClearance <= b.minY : b.maxY + cornerClearance <= s.y();
    const double xe = right ? a.maxX : a.minX;
    const double xf = right ? a.maxX + detourClearance : a.minX - detourClearance;
    const double yb = endTop ? b.minY - detourClearance : b.maxY + detourClearance;
    const double yf = endTop ? std::min(a.minY, b.minY) - detourClearance
                             : std::max(a.maxY, b.maxY) + detourClearance;
    // One bend suffices. From the right side at (100, 30) to a top at (250, 100), the bend is at
    // (250, 30), provided cornerClearance is at most 70.
    if (h && v)
        return { s, { e.x(), s.y() }, e };
    if (h) {
        // The column can be reached but the height is wrong for a direct entry: turn halfway
        // between a's side and the end point, go to yb just outside b, then cross to the end's
        // column.
        const double xm = (e.x() + xe) * 0.5;
        return { s, { xm, s.y() }, { xm, yb }, { e.x(), yb }, e };
    }
    // The end lies behind or too near the starting side, so the line first steps out to xf and
    // then runs at yf, beyond both frames on the entry side, before turning into b.
    return { s, { xf, s.y() }, { xf, yf }, { e.x(), yf }, e };
}

// From top or bottom to a vertical side (left or right): the route above with the axes
// exchanged, which turns bottom into right and left into top.
QList<QPointF> topOrBottomToSide(QPointF s, FlowchartAnchor startSide, QPointF e,
    FlowchartAnchor endSide, const Box &a, const Box &b)
{
    // Exchanging axes makes the largest y the largest x, hence bottom maps to right and top to
    // left; the end side is mapped the same way below. Points, sides and frames must all be
    // exchanged together, or the clearance tests would compare unrelated axes.
    const FlowchartAnchor side
        = startSide == FlowchartAnchor::bottom ? FlowchartAnchor::right : FlowchartAnchor::left;
    const FlowchartAnchor end
        = endSide == FlowchartAnchor::left ? FlowchartAnchor::top : FlowchartAnchor::bottom;
    QList<QPointF> route = sideToTopOrBottom(
        transposed(s), side, transposed(e), end, a.transposed(), b.transposed());
    // Back to canvas axes. A single bend, found as (e.y, s.x) in exchanged axes, becomes (s.x,
    // e.y): straight down or up from the start, then across to the end.
    for (QPointF &point : route)
        point = transposed(point);
    return route;
}

// Degrees of point around centre in QPainterPath's convention (counter-clockwise on screen).
double angleDegrees(QPointF centre, QPointF point)
{
    // y is negated because it grows downwards on the canvas while arcTo counts angles
    // counter-clockwise: a point straight above the centre gives 90.
    return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180.0 / std::numbers::pi;
}

// The tangent arc of vector paths (PostScript arct, Core Graphics add-arc to a point) from the
// path's current point: toward corner, then toward next, with the given radius. Collinear or
// degenerate corners become a line to the corner, as arct draws them.
void addTangentArc(QPainterPath &path, QPointF corner, QPointF next, double radius)
{
    // After an earlier arc this is that arc's end and not the previous corner. It still lies on
    // the same segment, so the direction is right even though the remaining length is shorter.
    const QPointF current = path.currentPosition();
    const QPointF toCurrent = current - corner;
    const QPointF toNext = next - corner;
    const double l1 = length(toCurrent);
    const double l2 = length(toNext);
    // A zero length has no direction, and the divisions below would give NaN or infinity.
    if (l1 <= 0 || l2 <= 0) {
        path.lineTo(corner);
        return;
    }
    const QPointF u1 = toCurrent / l1;
    const QPointF u2 = toNext / l2;
    // The sine of the angle between the two unit vectors. Near zero the line goes straight on or
    // doubles back, and no circle of finite use touches both directions.
    const double cross = u1.x() * u2.y() - u1.y() * u2.x();
    if (std::fabs(cross) < 1e-9) {
        path.lineTo(corner);
        return;
    }
    // Rounding can push the dot product of unit vectors slightly past 1, for which acos would give
    // NaN.
    const double cosine = std::clamp(u1.x() * u2.x() + u1.y() * u2.y(), -1.0, 1.0);
    if (std::fabs(cosine) < 1e-12) {
        // A right angle, every corner of an orthogonal route: the tangent points lie radius from
        // the corner and the arc is one quarter circle, drawn directly.
        const QPointF first = corner + u1 * radius;
        const QPointF second = corner + u2 * radius;
        path.lineTo(first);
        // Each control point lies on its segment at radius × (1 - kappa) from the corner, about
        // 4.48 for a radius of 10.
        path.cubicTo(corner + u1 * (radius * (1 - kQuarterCircleKappa)),
            corner + u2 * (radius * (1 - kQuarterCircleKappa)), second);
        return;
    }
    // The tangent points lie radius / tan(half angle) from the corner and the centre radius /
    // sin(half angle) along the bisector. At 60 degrees and radius 10 that is about 17.3 and 20.
    const double halfAngle = std::acos(cosine) * 0.5;
    const double tangentDistance = radius / std::tan(halfAngle);
    const QPointF first = corner + u1 * tangentDistance;
    const QPointF second = corner + u2 * tangentDistance;
    // The sum cannot be zero here, since opposite directions have already left through the cross
    // product test.
    const QPointF bisector = (u1 + u2) / length(u1 + u2);
    const QPointF centre = corner + bisector * (radius / std::sin(halfAngle));

    path.lineTo(first);
    const double startAngle = angleDegrees(centre, first);
    // Brought into the range above -180 up to 180 so that the short arc is drawn. From 170 to -170
    // the difference is -340, which becomes 20.
    double sweep = angleDegrees(centre, second) - startAngle;
    if (sweep > 180)
        sweep -= 360;
    else if (sweep <= -180)
        sweep += 360;
    path.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), startAngle,
        sweep);
}

} // namespace

QPointF flowchartAnchorPoint(const QRectF &frame, FlowchartAnchor side)
{
    const Box box(frame);
    switch (side) {
    case FlowchartAnchor::top:
        return { box.midX, box.minY };
    case FlowchartAnchor::bottom:
        return { box.midX, box.maxY };
    case FlowchartAnchor::left:
        return { box.minX, box.midY };
    case FlowchartAnchor::right:
        break;
    }
    return { box.maxX, box.midY };
}

// Unlike the frame overload this does not normalise: with x 100 and width -40, left is at 100 here
// but at 60 there.
QPointF flowchartAnchorPoint(const FlowchartNode &node, FlowchartAnchor side)
{
    // Straight from the fields, as the node's own rule reads: x + width × 0.5 and so on.
    switch (side) {
    case FlowchartAnchor::top:
        return { node.x + node.width * 0.5, node.y };
    case FlowchartAnchor::bottom:
        return { node.x + node.width * 0.5, node.y + node.height };
    case FlowchartAnchor::left:
        return { node.x, node.y + node.height * 0.5 };
    case FlowchartAnchor::right:
        break;
    }
    return { node.x + node.width, node.y + node.height * 0.5 };
}

// A unit vector pointing out of the node; top is negative y because y grows downwards.
QPointF outwardDirection(FlowchartAnchor side)
{
    switch (side) {
    case FlowchartAnchor::top:
        return { 0, -1 };
    case FlowchartAnchor::bottom:
        return { 0, 1 };
    case FlowchartAnchor::left:
        return { -1, 0 };
    case FlowchartAnchor::right:
        break;
    }
    return { 1, 0 };
}

QList<QPointF> routeOrthogonalEdge(QPointF startPoint, FlowchartAnchor startSide,
    const QRectF &startFrame, QPointF endPoint, FlowchartAnchor endSide, const QRectF &endFrame)
{
    const Box a(startFrame);
    const Box b(endFrame);
    const QPointF s = startPoint;
    const QPointF e = endPoint;
    // Tested first, so the pairs below always have different sides.
    if (startSide == endSide)
        return sameSide(s, e, a, b, startSide);
    if (startSide == FlowchartAnchor::bottom && endSide == FlowchartAnchor::top)
        return verticalFacing(s, e, a, b, true);
    if (startSide == FlowchartAnchor::top && endSide == FlowchartAnchor::bottom)
        return verticalFacing(s, e, a, b, false);
    if (startSide == FlowchartAnchor::right && endSide == FlowchartAnchor::left)
        return horizontalFacing(s, e, a, b, true);
    if (startSide == FlowchartAnchor::left && endSide == FlowchartAnchor::right)
        return horizontalFacing(s, e, a, b, false);
    // Equal and opposite sides are used up by now, which leaves one side of each orientation; the
    // start side alone tells which function fits.
    if (!isVertical(startSide))
        return sideToTopOrBottom(s, startSide, e, endSide, a, b);
    return topOrBottomToSide(s, startSide, e, endSide, a, b);
}

// Three passes whose order matters: diagonal steps become right angles, near-duplicates are
// dropped, then points in the middle of a straight run are removed. Merging before dropping
// duplicates would compare against runs of almost no length.
QList<QPointF> simplifyOrthogonalPolyline(const QList<QPointF> &points)
{
    if (points.size() < 2)
        return points;

    QList<QPointF> elbowed;
    elbowed.reserve(points.size() * 2);
    elbowed.append(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF p = points.at(i);
        const QPointF q = elbowed.last();
        // A step that moves more than 0.5 on both axes gets an extra corner, horizontal first:
        // from (0, 0) to (10, 20) it adds (10, 0). At most one is added per point, so the doubled
        // reserve is enough.
        if (std::fabs(p.x() - q.x()) > 0.5 && std::fabs(p.y() - q.y()) > 0.5)
            elbowed.append(QPointF(p.x(), q.y()));
        elbowed.append(p);
    }

    QList<QPointF> distinct;
    distinct.reserve(elbowed.size());
    distinct.append(elbowed.first());
    for (qsizetype i = 1; i < elbowed.size(); ++i) {
        const QPointF p = elbowed.at(i);
        const QPointF last = distinct.last();
        // Compared with the last kept point, so a series of tiny steps is not lost once it adds up
        // to 0.8 on an axis.
        if (std::fabs(p.x() - last.x()) < 0.8 && std::fabs(p.y() - last.y()) < 0.8)
            continue;
        distinct.append(p);
    }
    if (distinct.size() < 3)
        return distinct;

    QList<QPointF> result;
    result.reserve(distinct.size());
    result.append(distinct.first());
    for (qsizetype i = 1; i + 1 < distinct.size(); ++i) {
        // The last kept point, not the preceding input point, so a run of several points collapses
        // to its ends: (0, 0), (0, 10), (0, 30), (20, 30) loses just (0, 10).
        const QPointF p = result.last();
        const QPointF c = distinct.at(i);
        const QPointF n = distinct.at(i + 1);
        const bool verticalRun = std::fabs(p.x() - c.x()) < 0.5 && std::fabs(c.x() - n.x()) < 0.5;
        const bool horizontalRun = std::fabs(p.y() - c.y()) < 0.5 && std::fabs(c.y() - n.y()) < 0.5;
        if (!verticalRun && !horizontalRun)
            result.append(c);
    }
    result.append(distinct.last());
    return result;
}

QPointF edgeLabelPosition(
    const QList<QPointF> &route, FlowchartLineStyle style, QPointF startPoint, QPointF endPoint)
{
    const QPointF midpoint = (startPoint + endPoint) * 0.5;
    // A curved edge's route is merely its chord, so its label goes to the chord's midpoint without
    // measuring the drawn curve.
    if (style == FlowchartLineStyle::curved || route.size() < 2)
        return midpoint;
    double total = 0;
    for (qsizetype i = 0; i + 1 < route.size(); ++i)
        total += length(route.at(i + 1) - route.at(i));
    // With practically no length there is nothing to walk along, and the start stands for the
    // whole route.
    if (total <= 0.001)
        return startPoint;
    const double half = total * 0.5;
    double walked = 0;
    for (qsizetype i = 0; i + 1 < route.size(); ++i) {
        const QPointF from = route.at(i);
        const QPointF to = route.at(i + 1);
        const double segment = length(to - from);
        // Finds the segment holding the halfway length. For (0, 0), (0, 40), (100, 40) half is 70;
        // the first segment covers 40, so t is 30 / 100 and the label sits at (30, 40).
        if (half <= walked + segment) {
            const double t = segment > 0 ? (half - walked) / segment : 0.5;
            return from + (to - from) * t;
        }
        walked += segment;
    }
    // Reached when NaN coordinates make the length comparisons above fail.
    return midpoint;
}

QPainterPath roundedPolylinePath(const QList<QPointF> &points, double radius)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.reserve(int(points.size()) * 4);
    path.moveTo(points.first());
    if (points.size() == 1)
        return path;
    for (qsizetype i = 1; i + 1 < points.size(); ++i) {
        const QPointF previous = points.at(i - 1);
        const QPointF corner = points.at(i);
        const QPointF next = points.at(i + 1);
        const double d1 = length(corner - previous);
        const double d2 = length(next - corner);
        // At most half of either adjoining segment, so the arcs at both ends of a segment cannot
        // overlap. Segments of 12 and 40 limit a radius of 10 to 6.
        const double r = std::min({ d2 * 0.5, d1 * 0.5, radius });
        // A radius of 1 or less would hardly show, so the corner stays sharp.
        if (r > 1)
            addTangentArc(path, corner, next, r);
        else
            path.lineTo(corner);
    }
    path.lineTo(points.last());
    return path;
}

QPainterPath edgePath(
    const FlowchartEdge &edge, const QList<QPointF> &route, QPointF startPoint, QPointF endPoint)
{
    switch (edge.lineStyle) {
    case FlowchartLineStyle::orthogonal:
        return roundedPolylinePath(route, cornerRadius);
    case FlowchartLineStyle::straight: {
        QPainterPath path;
        if (route.isEmpty())
            return path;
        path.moveTo(route.first());
        for (qsizetype i = 1; i < route.size(); ++i)
            path.lineTo(route.at(i));
        return path;
    }
    case FlowchartLineStyle::curved:
        break;
    }
    // fmax ignores a NaN operand, so a NaN chord still gets the floor.
    const double d
        = std::fmax(length(endPoint - startPoint) * curveControlFactor, curveControlFloor);
    QPainterPath path;
    path.moveTo(startPoint);
    // Both control points are pushed outwards from their nodes, so the curve leaves and enters at
    // right angles to the anchored sides. The floor on d keeps the bend visible when the nodes are
    // close.
    path.cubicTo(startPoint + outwardDirection(edge.fromAnchor) * d,
        endPoint + outwardDirection(edge.toAnchor) * d, endPoint);
    return path;
}

QPainterPath edgeArrowhead(const QList<QPointF> &route, QPointF startPoint, QPointF endPoint)
{
    // The arrow follows the last segment of the route. For a curved edge that is the chord from
    // the start, as its route has just two points.
    const QPointF from = route.size() >= 2 ? route.at(route.size() - 2) : startPoint;
    const double theta = std::atan2(endPoint.y() - from.y(), endPoint.x() - from.x());
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double halfWidth = arrowWidth * 0.5;
    QPainterPath path;
    path.moveTo(endPoint);
    // The base corners lie arrowLength back from the tip and half the width to either side. For a
    // line going right into (100, 50) they share x = 100 - arrowLength, at y = 50 - halfWidth and
    // 50 + halfWidth.
    path.lineTo(endPoint.x() - arrowLength * c + halfWidth * s,
        endPoint.y() - arrowLength * s - halfWidth * c);
    path.lineTo(endPoint.x() - arrowLength * c - halfWidth * s,
        endPoint.y() - arrowLength * s + halfWidth * c);
    path.closeSubpath();
    return path;
}

EdgeGeometry edgeGeometry(
    const FlowchartEdge &edge, const FlowchartNode &fromNode, const FlowchartNode &toNode)
{
    EdgeGeometry geometry;
    geometry.start = flowchartAnchorPoint(fromNode, edge.fromAnchor);
    geometry.end = flowchartAnchorPoint(toNode, edge.toAnchor);
    // Only this style needs the nodes' frames, since its route has to go round them; the others
    // ignore what lies between the anchors.
    if (edge.lineStyle == FlowchartLineStyle::orthogonal) {
        geometry.route = simplifyOrthogonalPolyline(routeOrthogonalEdge(geometry.start,
            edge.fromAnchor, fromNode.frame(), geometry.end, edge.toAnchor, toNode.frame()));
    } else {
        geometry.route = { geometry.start, geometry.end };
    }
    geometry.labelPosition
        = edgeLabelPosition(geometry.route, edge.lineStyle, geometry.start, geometry.end);
    geometry.path = edgePath(edge, geometry.route, geometry.start, geometry.end);
    geometry.arrowhead = edgeArrowhead(geometry.route, geometry.start, geometry.end);
    return geometry;
}

} // namespace FlowchartGeometry
