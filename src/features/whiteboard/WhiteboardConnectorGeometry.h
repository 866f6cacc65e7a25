#pragma once

#include "features/whiteboard/WhiteboardRecords.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <array>

// One step of a drawn line: move or line to a point, a quadratic curve (control, end) or a cubic
// curve (first control, second control, end). The items of the canvas turn a list of them into a
// QPainterPath; the probe prints them.
struct WhiteboardPathCommand
{
    enum class Kind { move, line, quad, cubic };
    Kind kind = Kind::move;
    QList<QPointF> points;

    bool operator==(const WhiteboardPathCommand &) const = default;
};
using WhiteboardPath = QList<WhiteboardPathCommand>;

// The geometry of one connector between two card frames, in world points: the end points at the
// midpoints of the chosen sides, the drawn path of each line style (a cubic leaving each side
// perpendicularly, a straight line, or a right-angled route with rounded corners), the place of
// its label and its arrow heads. Pure functions; nothing is cached.
namespace WhiteboardConnectorGeometry {

inline constexpr double kCurveFactor = 0.38;
inline constexpr double kMinControlDistance = 24;
inline constexpr double kMaxControlDistance = 160;
inline constexpr double kClearance = 10;
inline constexpr double kDetourOffset = 24;
inline constexpr double kStubLength = 20;
inline constexpr double kCornerRadius = 8;
inline constexpr double kMinCornerRadius = 1;
inline constexpr double kArrowLength = 10;
inline constexpr double kArrowHalfWidth = 3.25;
// Width of the band along a line that takes the pointer.
inline constexpr double kHitBandWidth = 28;

// The unit vector pointing away from the card through that side.
QPointF outwardDirection(WhiteboardAnchor anchor);
// The middle of that side of frame.
QPointF anchorPoint(const QRectF &frame, WhiteboardAnchor anchor);

// 0.38 of the distance between the end points, kept within [24, 160].
double controlDistance(QPointF start, QPointF end);
// The two control points of the curved style.
std::array<QPointF, 2> curveControls(
    QPointF start, WhiteboardAnchor fromAnchor, QPointF end, WhiteboardAnchor toAnchor);

// The right-angled route between the two anchors (4 or 6 points); only the two frames count.
QList<QPointF> connectorRoute(WhiteboardAnchor fromAnchor, WhiteboardAnchor toAnchor, QPointF start,
    const QRectF &sourceFrame, QPointF end, const QRectF &targetFrame);

// The route drawn with each interior corner rounded by at most radius and half of either
// neighbouring segment; a corner that would be rounded by less than 1 point stays sharp.
WhiteboardPath roundedRoutePath(const QList<QPointF> &points, double radius = kCornerRadius);

// The closed triangle of an arrow head whose tip is end and which points into the card through
// that side: tip, first base corner, second base corner.
std::array<QPointF, 3> arrowHead(QPointF end, WhiteboardAnchor anchor);

// Everything the canvas draws of one connector.
struct Geometry
{
    QPointF sourcePoint;
    QPointF targetPoint;
    QList<QPointF> route; // the right-angled route, whatever the style
    WhiteboardPath path; // the style's path
    QPointF labelPosition;
    QList<std::array<QPointF, 3>> arrowHeads; // at the target first, then at the source
};

Geometry geometry(WhiteboardAnchor fromAnchor, WhiteboardAnchor toAnchor, const QRectF &sourceFrame,
    const QRectF &targetFrame, WhiteboardLineStyle style, WhiteboardArrowType arrow);
Geometry geometry(
    const WhiteboardConnector &connector, const QRectF &sourceFrame, const QRectF &targetFrame);

QPainterPath painterPath(const WhiteboardPath &path);

} // namespace WhiteboardConnectorGeometry
