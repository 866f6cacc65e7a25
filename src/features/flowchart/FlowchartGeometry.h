#pragma once

#include "features/flowchart/FlowchartDocument.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The geometry of flowchart lines: where a line leaves and enters a node, the right-angled route
// between two nodes, its clean-up, the label position, the drawn path in each line style and the
// arrowhead. Pure functions of their arguments (no state, no drawing), shared by the canvas and
// the picture export so both show the same lines; every constant and tie-break below is relied on
// by both.
//
// Coordinates are canvas points, y downwards. Frame measures (min, mid, max) are taken on the
// normalised rectangle, so a negative width or height counts as the mirrored rectangle.
namespace FlowchartGeometry {

// Distances of the router: the least gap between two facing sides for a direct route, how far a
// detour clears a frame, and the least clearance for a single-corner route.
constexpr double directGap = 10;
constexpr double detourClearance = 20;
constexpr double cornerClearance = 5;
// Corner radius of orthogonal lines; a corner whose radius comes out at 1 or less stays sharp.
constexpr double cornerRadius = 8;
// The arrowhead: length along the last segment and width of its base.
constexpr double arrowLength = 9;
constexpr double arrowWidth = 11;
// Control distance of curved lines: this share of the chord, and never less than the floor.
constexpr double curveControlFactor = 0.38;
constexpr double curveControlFloor = 24;

// The middle of a side of the frame: top (midX, minY), bottom (midX, maxY), left (minX, midY),
// right (maxX, midY).
QPointF flowchartAnchorPoint(const QRectF &frame, FlowchartAnchor side);
QPointF flowchartAnchorPoint(const FlowchartNode &node, FlowchartAnchor side);
// The unit vector pointing out of the side: top (0, −1), bottom (0, 1), left (−1, 0), right (1, 0).
QPointF outwardDirection(FlowchartAnchor side);

// The raw right-angled route from start (on startSide of startFrame) to end (on endSide of
// endFrame): 3 to 6 points, the first being start and the last end, horizontal and vertical
// segments only, possibly with repeated points and collinear runs. Each of the 16 side pairs has
// its own rule:
// - facing sides (bottom→top, top→bottom, right→left, left→right): straight through the middle
//   of the gap when the gap is at least directGap (≤ counts), else a detour detourClearance
//   outside both frames on the side of the end frame's centre (equal centres: right, or below);
// - the same side on both ends: a U around the outer of the two frames;
// - a vertical side to top/bottom, or top/bottom to a vertical side: one corner when both
//   clearances of cornerClearance hold, a step through the middle when only the clearance along
//   the start side holds, else around the outside.
// Other nodes are not avoided; a detour may cross the two frames themselves.
QList<QPointF> routeOrthogonalEdge(QPointF startPoint, FlowchartAnchor startSide,
    const QRectF &startFrame, QPointF endPoint, FlowchartAnchor endSide, const QRectF &endFrame);

// The route cleaned up in three passes: a missing elbow inserted (horizontal first) between two
// points more than 0.5 apart on both axes; points within 0.8 of the last kept point on both axes
// dropped (the first point always stays, the last is tested like the others); middle points of
// straight runs dropped, each tested against the last kept point (within 0.5 on one axis of both
// neighbours), whatever the direction. Lists of fewer than 2 points come back unchanged.
QList<QPointF> simplifyOrthogonalPolyline(const QList<QPointF> &points);

// Where the label of an edge is centred: half-way along the route as drawn; for curved lines, and
// for routes of fewer than 2 points, the midpoint of start and end; for a route of length 0.001
// or less, the start point.
QPointF edgeLabelPosition(
    const QList<QPointF> &route, FlowchartLineStyle style, QPointF startPoint, QPointF endPoint);

// A path through the points with a circular arc at every interior corner: radius the smallest of
// radius and half of each of the two segments at the corner; sharp where that is 1 or less. The
// arc is the tangent arc of vector paths (PostScript arct): a line to where the circle touches the
// incoming segment, then the arc to where it touches the outgoing one. No points: an empty path;
// one point: a move to it.
QPainterPath roundedPolylinePath(const QList<QPointF> &points, double radius);

// The drawn path of an edge for its line style: orthogonal, the rounded route (cornerRadius);
// straight, the route as straight segments; curved, one cubic Bézier from start to end whose
// control points lie d = max(0.38 × chord, 24) out of each anchor's side.
QPainterPath edgePath(
    const FlowchartEdge &edge, const QList<QPointF> &route, QPointF startPoint, QPointF endPoint);

// The filled arrowhead at the end point: a triangle arrowLength long and arrowWidth wide at its
// base, aimed along the route's last segment (from its second-to-last point, or from start for a
// route of fewer than 2 points; pointing +x when that point is the end point itself).
QPainterPath edgeArrowhead(const QList<QPointF> &route, QPointF startPoint, QPointF endPoint);

// Everything drawn for one edge between its two nodes (as the caller holds them, for example
// moved by a running drag). The route is the simplified orthogonal route for orthogonal lines and
// [start, end] for the other styles.
struct EdgeGeometry
{
    QPointF start;
    QPointF end;
    QList<QPointF> route;
    QPointF labelPosition;
    QPainterPath path;
    QPainterPath arrowhead;
};
EdgeGeometry edgeGeometry(
    const FlowchartEdge &edge, const FlowchartNode &fromNode, const FlowchartNode &toNode);

} // namespace FlowchartGeometry
