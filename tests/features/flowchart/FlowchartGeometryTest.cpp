// The geometry of flowchart lines and node outlines: the routes of every anchor pair, their
// clean-up, label positions, rounded corners, curves, arrowheads and the six drawn outlines, plus
// the anchor rules of the nodes.
#include "features/flowchart/FlowchartGeometry.h"
#include "features/flowchart/FlowchartShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace FlowchartGeometry;
using Anchor = FlowchartAnchor;
using Points = QList<QPointF>;

// GoogleTest finds PrintTo through the namespace of the argument's type. Qt can be built inside a
// namespace of its own, and these macros put the function next to QPointF in either case;
// otherwise a failing check would print raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QPointF &point, std::ostream *os)
{
    *os << "(" << point.x() << ", " << point.y() << ")";
}
QT_END_NAMESPACE

namespace {

// Routes are computed in floating point, so points are compared with this margin on each axis
// instead of exactly.
constexpr double kTolerance = 1e-6;

::testing::AssertionResult samePoints(const Points &actual, const Points &expected)
{
    bool same = actual.size() == expected.size();
    // The loop runs only while everything matched, so lists of different length never reach the
    // indexing, and it ends at the first point that differs.
    for (qsizetype i = 0; same && i < actual.size(); ++i) {
        same = std::fabs(actual.at(i).x() - expected.at(i).x()) < kTolerance
            && std::fabs(actual.at(i).y() - expected.at(i).y()) < kTolerance;
    }
    if (same)
        return ::testing::AssertionSuccess();
    // A failure prints both lists in full, since one wrong corner is hard to place without the
    // rest of the route.
    auto failure = ::testing::AssertionFailure() << "got [";
    for (const QPointF &point : actual)
        failure << " (" << point.x() << ", " << point.y() << ")";
    failure << " ] expected [";
    for (const QPointF &point : expected)
        failure << " (" << point.x() << ", " << point.y() << ")";
    return failure << " ]";
}

// The tolerance applies to each axis by itself, not to the distance. Callers pass a wider one for
// the ends of arcs, which are less exact than straight corners.
bool near(QPointF a, QPointF b, double tolerance = kTolerance)
{
    return std::fabs(a.x() - b.x()) < tolerance && std::fabs(a.y() - b.y()) < tolerance;
}

// QPainterPath's own element holds x and y as separate numbers. Here they become one point, which
// the comparison helpers can take.
struct Element
{
    QPainterPath::ElementType type;
    QPointF point;
};

// One cubic curve takes three entries: a CurveToElement with the first control point, then two
// data elements with the second control point and the end. The tests that index into the list
// count on this.
std::vector<Element> elements(const QPainterPath &path)
{
    std::vector<Element> list;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        list.push_back({ element.type, QPointF(element.x, element.y) });
    }
    return list;
}

// The corner points of a path made of moves and lines only.
Points polygonPoints(const QPainterPath &path)
{
    Points points;
    for (const Element &element : elements(path)) {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // points of an unexpected curve still go into the list, so the comparison normally fails
        // as well.
        EXPECT_TRUE(element.type == QPainterPath::MoveToElement
            || element.type == QPainterPath::LineToElement);
        points.append(element.point);
    }
    return points;
}

// Its anchors are the middles of its sides: top (50, 0), bottom (50, 50), left (0, 25) and right
// (100, 25). The expected routes start from these.
const QRectF kSource(0, 0, 100, 50);

// Only frames and sides are given; the start and end points follow from them. The expected points
// are the route before it is simplified.
struct RouteCase
{
    const char *name;
    Anchor from;
    QRectF target;
    Anchor to;
    Points expected;
};

} // namespace

// The source frame (0, 0, 100, 50) against a target placed in each branch of each anchor pair.
TEST(FlowchartGeometryTest, EveryAnchorPairRoutesByItsRuleInEachBranch)
{
    // Direct routes turn at half the gap: from 50 to 100 that is 75. Detours and outer paths keep
    // 20 clear: below the source 50 + 20 = 70, left of a target at -200 it is -220. A detour goes
    // to the side on which the target's centre lies. A step turns half-way between the two anchor
    // points, not the frames: from x = 100 to 250 that is 175. A path around first leaves the
    // source by 20, then passes the outer edge of both frames, even where it crosses one of them.
    const std::vector<RouteCase> cases = {
        // Facing sides: direct through the middle of the gap, or a detour.
        { "bottom-top direct", Anchor::bottom, { 200, 100, 100, 50 }, Anchor::top,
            { { 50, 50 }, { 50, 75 }, { 250, 75 }, { 250, 100 } } },
        { "bottom-top detour left", Anchor::bottom, { -200, 0, 100, 50 }, Anchor::top,
            { { 50, 50 }, { 50, 70 }, { -220, 70 }, { -220, -20 }, { -150, -20 }, { -150, 0 } } },
        { "top-bottom direct", Anchor::top, { 200, -100, 100, 50 }, Anchor::bottom,
            { { 50, 0 }, { 50, -25 }, { 250, -25 }, { 250, -50 } } },
        { "top-bottom detour right", Anchor::top, { 200, 0, 100, 50 }, Anchor::bottom,
            { { 50, 0 }, { 50, -20 }, { 320, -20 }, { 320, 70 }, { 250, 70 }, { 250, 50 } } },
        { "right-left direct", Anchor::right, { 200, 100, 100, 50 }, Anchor::left,
            { { 100, 25 }, { 150, 25 }, { 150, 125 }, { 200, 125 } } },
        { "right-left detour above", Anchor::right, { 50, -100, 100, 50 }, Anchor::left,
            { { 100, 25 }, { 120, 25 }, { 120, -120 }, { 30, -120 }, { 30, -75 }, { 50, -75 } } },
        { "left-right direct", Anchor::left, { -200, 100, 100, 50 }, Anchor::right,
            { { 0, 25 }, { -50, 25 }, { -50, 125 }, { -100, 125 } } },
        { "left-right detour below", Anchor::left, { 50, 100, 100, 50 }, Anchor::right,
            { { 0, 25 }, { -20, 25 }, { -20, 170 }, { 170, 170 }, { 170, 125 }, { 150, 125 } } },
        // The same side on both ends: a U around the outer frame.
        { "bottom-bottom", Anchor::bottom, { 200, 100, 100, 50 }, Anchor::bottom,
            { { 50, 50 }, { 50, 170 }, { 250, 170 }, { 250, 150 } } },
        { "top-top", Anchor::top, { 200, 100, 100, 50 }, Anchor::top,
            { { 50, 0 }, { 50, -20 }, { 250, -20 }, { 250, 100 } } },
        { "right-right", Anchor::right, { 200, 100, 100, 50 }, Anchor::right,
            { { 100, 25 }, { 320, 25 }, { 320, 125 }, { 300, 125 } } },
        { "left-left", Anchor::left, { 200, 100, 100, 50 }, Anchor::left,
            { { 0, 25 }, { -20, 25 }, { -20, 125 }, { 200, 125 } } },
        // A vertical side to top or bottom: one corner, a step, or around the outside.
        { "right-top corner", Anchor::right, { 200, 100, 100, 50 }, Anchor::top,
            { { 100, 25 }, { 250, 25 }, { 250, 100 } } },
        { "right-top step", Anchor::right, { 200, -100, 100, 50 }, Anchor::top,
            { { 100, 25 }, { 175, 25 }, { 175, -120 }, { 250, -120 }, { 250, -100 } } },
        { "right-top around", Anchor::right, { 0, 100, 100, 50 }, Anchor::top,
            { { 100, 25 }, { 120, 25 }, { 120, -20 }, { 50, -20 }, { 50, 100 } } },
        { "right-bottom corner", Anchor::right, { 200, -100, 100, 50 }, Anchor::bottom,
            { { 100, 25 }, { 250, 25 }, { 250, -50 } } },
        { "right-bottom around", Anchor::right, { 50, 100, 100, 50 }, Anchor::bottom,
            { { 100, 25 }, { 120, 25 }, { 120, 170 }, { 100, 170 }, { 100, 150 } } },
        { "left-bottom corner", Anchor::left, { -300, -100, 100, 50 }, Anchor::bottom,
            { { 0, 25 }, { -250, 25 }, { -250, -50 } } },
        { "left-bottom step", Anchor::left, { -300, 100, 100, 50 }, Anchor::bottom,
            { { 0, 25 }, { -125, 25 }, { -125, 170 }, { -250, 170 }, { -250, 150 } } },
        { "left-bottom around", Anchor::left, { 0, -100, 100, 50 }, Anchor::bottom,
            { { 0, 25 }, { -20, 25 }, { -20, 70 }, { 50, 70 }, { 50, -50 } } },
        { "left-top corner", Anchor::left, { -300, 100, 100, 50 }, Anchor::top,
            { { 0, 25 }, { -250, 25 }, { -250, 100 } } },
        { "left-top around", Anchor::left, { -20, 100, 100, 50 }, Anchor::top,
            { { 0, 25 }, { -20, 25 }, { -20, -20 }, { 30, -20 }, { 30, 100 } } },
        // Top or bottom to a vertical side: the same with the axes exchanged.
        { "bottom-left corner", Anchor::bottom, { 200, 100, 100, 50 }, Anchor::left,
            { { 50, 50 }, { 50, 125 }, { 200, 125 } } },
        { "bottom-left step", Anchor::bottom, { -100, 100, 100, 50 }, Anchor::left,
            { { 50, 50 }, { 50, 87.5 }, { -120, 87.5 }, { -120, 125 }, { -100, 125 } } },
        { "bottom-left around, through the frames", Anchor::bottom, { 200, 0, 100, 50 },
            Anchor::left, { { 50, 50 }, { 50, 70 }, { -20, 70 }, { -20, 25 }, { 200, 25 } } },
        { "bottom-right corner", Anchor::bottom, { -300, 100, 100, 50 }, Anchor::right,
            { { 50, 50 }, { 50, 125 }, { -200, 125 } } },
        { "bottom-right around", Anchor::bottom, { -300, 0, 100, 50 }, Anchor::right,
            { { 50, 50 }, { 50, 70 }, { 120, 70 }, { 120, 25 }, { -200, 25 } } },
        { "top-left corner", Anchor::top, { 200, -100, 100, 50 }, Anchor::left,
            { { 50, 0 }, { 50, -75 }, { 200, -75 } } },
        { "top-left step", Anchor::top, { -100, -100, 100, 50 }, Anchor::left,
            { { 50, 0 }, { 50, -37.5 }, { -120, -37.5 }, { -120, -75 }, { -100, -75 } } },
        { "top-right corner", Anchor::top, { -300, -100, 100, 50 }, Anchor::right,
            { { 50, 0 }, { 50, -75 }, { -200, -75 } } },
        { "top-right step", Anchor::top, { 100, -100, 100, 50 }, Anchor::right,
            { { 50, 0 }, { 50, -37.5 }, { 220, -37.5 }, { 220, -75 }, { 200, -75 } } },
        { "top-right around", Anchor::top, { -300, 0, 100, 50 }, Anchor::right,
            { { 50, 0 }, { 50, -20 }, { 120, -20 }, { 120, 25 }, { -200, 25 } } },
    };
    for (const RouteCase &c : cases) {
        // The ends come from the anchor function itself, so a case cannot name a start or end that
        // does not lie on its frame.
        const QPointF start = flowchartAnchorPoint(kSource, c.from);
        const QPointF end = flowchartAnchorPoint(c.target, c.to);
        EXPECT_TRUE(samePoints(
            routeOrthogonalEdge(start, c.from, kSource, end, c.to, c.target), c.expected))
            << c.name;
    }
}

TEST(FlowchartGeometryTest, WorkedRoutesIncludingTheEdgesOfEachRule)
{
    // Each case is checked at two stages: the raw route as the rule yields it and the same route
    // after simplifying. A failure then tells which of the two went wrong.
    struct Case
    {
        const char *name;
        QRectF from;
        Anchor fromAnchor;
        QRectF to;
        Anchor toAnchor;
        Points raw;
        Points simplified;
    };
    // These cases sit on the limits. A gap of 60 - 50 = 10 still goes direct, and its two middle
    // points coincide because both anchors have x = 50. With 9 the route detours, passing 59 - 20
    // = 39 above the target. For the single corner, the end (105, 30) is exactly 5 right of the
    // source's side and 5 below its anchor. The side led back to itself keeps two equal points
    // after simplifying, since dropping the turn at 120 leaves just the start and the end.
    const std::vector<Case> cases = {
        { "a gap of exactly 10 is direct", kSource, Anchor::bottom, { 0, 60, 100, 50 }, Anchor::top,
            { { 50, 50 }, { 50, 55 }, { 50, 55 }, { 50, 60 } }, { { 50, 50 }, { 50, 60 } } },
        { "a gap of 9 detours, level centres to the right", kSource, Anchor::bottom,
            { 0, 59, 100, 50 }, Anchor::top,
            { { 50, 50 }, { 50, 70 }, { 120, 70 }, { 120, 39 }, { 50, 39 }, { 50, 59 } },
            { { 50, 50 }, { 50, 70 }, { 120, 70 }, { 120, 39 }, { 50, 39 }, { 50, 59 } } },
        { "overlapping side by side, level centres below", kSource, Anchor::right,
            { 50, 0, 100, 50 }, Anchor::left,
            { { 100, 25 }, { 120, 25 }, { 120, 70 }, { 30, 70 }, { 30, 25 }, { 50, 25 } },
            { { 100, 25 }, { 120, 25 }, { 120, 70 }, { 30, 70 }, { 30, 25 }, { 50, 25 } } },
        { "both clearances exactly 5 give one corner", kSource, Anchor::right, { 55, 30, 100, 50 },
            Anchor::top, { { 100, 25 }, { 105, 25 }, { 105, 30 } },
            { { 100, 25 }, { 105, 25 }, { 105, 30 } } },
        { "a side back to itself", kSource, Anchor::right, kSource, Anchor::right,
            { { 100, 25 }, { 120, 25 }, { 120, 25 }, { 100, 25 } }, { { 100, 25 }, { 100, 25 } } },
        { "bottom to top of one node", kSource, Anchor::bottom, kSource, Anchor::top,
            { { 50, 50 }, { 50, 70 }, { 120, 70 }, { 120, -20 }, { 50, -20 }, { 50, 0 } },
            { { 50, 50 }, { 50, 70 }, { 120, 70 }, { 120, -20 }, { 50, -20 }, { 50, 0 } } },
    };
    for (const Case &c : cases) {
        const QPointF start = flowchartAnchorPoint(c.from, c.fromAnchor);
        const QPointF end = flowchartAnchorPoint(c.to, c.toAnchor);
        // The raw route is kept in a variable because it is both checked and handed on to the
        // simplifying step.
        const Points raw = routeOrthogonalEdge(start, c.fromAnchor, c.from, end, c.toAnchor, c.to);
        EXPECT_TRUE(samePoints(raw, c.raw)) << c.name;
        EXPECT_TRUE(samePoints(simplifyOrthogonalPolyline(raw), c.simplified)) << c.name;
    }
}

TEST(FlowchartGeometryTest, NegativeSizesCountAsTheMirroredFrame)
{
    const QRectF mirrored(100, 50, -100, -50); // the same area as (0, 0, 100, 50)
    // Taken as it stands, the frame's bottom would be 50 - 50 = 0. The expected y of 50 shows that
    // the frame is normalized before the anchor is found.
    EXPECT_TRUE(near(flowchartAnchorPoint(mirrored, Anchor::bottom), { 50, 50 }));
    // The router gets the same mirrored frame and must see the same gap of 10 as with the plain
    // one, which gives the direct route.
    const Points route = routeOrthogonalEdge(
        { 50, 50 }, Anchor::bottom, mirrored, { 50, 60 }, Anchor::top, { 0, 60, 100, 50 });
    EXPECT_TRUE(samePoints(route, { { 50, 50 }, { 50, 55 }, { 50, 55 }, { 50, 60 } }));
}

TEST(FlowchartGeometryTest, SimplifyingInsertsElbowsAndDropsDuplicatesAndRuns)
{
    // A slanted step gets an elbow that goes across first and then down: from (0, 0) to (10, 10)
    // by way of (10, 0). Points within half a unit of the last one kept are dropped, even at the
    // end: (10.3, 0.4) goes and (10, 0) remains. After that, points in the middle of a straight
    // run go, as (5, 0) does in the second case. Empty lists and single points come back
    // unchanged.
    const std::vector<std::pair<Points, Points>> cases = {
        { { { 0, 0 }, { 10, 10 }, { 20, 10 }, { 20, 30 } },
            { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 20, 10 }, { 20, 30 } } },
        { { { 0, 0 }, { 0.4, 0.3 }, { 5, 0 }, { 5, 0.2 }, { 10, 0 } }, { { 0, 0 }, { 10, 0 } } },
        { { { 0, 0 }, { 10, 0 }, { 10.3, 0.4 } }, { { 0, 0 }, { 10, 0 } } },
        { { { 0, 0 }, { 0.3, 0.4 } }, { { 0, 0 } } },
        // Out and straight back along one line: reduced to its two ends.
        { { { 0, 0 }, { 50, 0 }, { 20, 0 } }, { { 0, 0 }, { 20, 0 } } },
        { { { 3, 4 } }, { { 3, 4 } } },
        { {}, {} },
    };
    for (const auto &[input, expected] : cases)
        EXPECT_TRUE(samePoints(simplifyOrthogonalPolyline(input), expected));
}

TEST(FlowchartGeometryTest, LabelSitsHalfWayAlongTheDrawnRoute)
{
    // The ends differ from most of the routes on purpose, so a result shows whether it was taken
    // from the route or from these two points.
    const QPointF start(0, 0);
    const QPointF end(10, 10);
    struct Case
    {
        const char *name;
        Points route;
        FlowchartLineStyle style;
        QPointF expected;
    };
    // The first two routes are 20 long, so the label sits 10 along: at the corner in one, and in
    // the other 8 into the second segment after the 2 of the first. The fallbacks use the given
    // ends: a single point yields their midpoint (5, 5), and a route about 0.0007 long yields the
    // start (0, 0), not its own first point (3, 3).
    const std::vector<Case> cases = {
        { "half-way falls on a corner", { { 0, 0 }, { 10, 0 }, { 10, 10 } },
            FlowchartLineStyle::orthogonal, { 10, 0 } },
        { "inside a later segment", { { 0, 0 }, { 2, 0 }, { 2, 18 } },
            FlowchartLineStyle::orthogonal, { 2, 8 } },
        { "a zero-length segment is walked past", { { 0, 0 }, { 0, 0 }, { 10, 0 } },
            FlowchartLineStyle::straight, { 5, 0 } },
        { "curved: the midpoint of the ends, whatever the route",
            { { 0, 0 }, { 100, 0 }, { 10, 10 } }, FlowchartLineStyle::curved, { 5, 5 } },
        { "fewer than two points", { { 7, 7 } }, FlowchartLineStyle::orthogonal, { 5, 5 } },
        { "a route of length 0.001 or less sits at the start", { { 3, 3 }, { 3.0005, 3.0005 } },
            FlowchartLineStyle::orthogonal, start },
    };
    for (const Case &c : cases)
        EXPECT_TRUE(near(edgeLabelPosition(c.route, c.style, start, end), c.expected)) << c.name;
}

TEST(FlowchartGeometryTest, RoundedCornersAreTangentArcsWithinHalfEachSegment)
{
    // Radius 8 fits: the line stops 8 short of the corner and the arc ends 8 past it, every point
    // of the arc 8 from the centre (92, 8).
    const QPainterPath path = roundedPolylinePath({ { 0, 0 }, { 100, 0 }, { 100, 100 } }, 8);
    const std::vector<Element> parts = elements(path);
    // The checks below index from both ends of the list, so a path that is too short has to stop
    // the test here.
    ASSERT_GE(parts.size(), 5u);
    EXPECT_EQ(parts.front().type, QPainterPath::MoveToElement);
    EXPECT_TRUE(near(parts.at(1).point, { 92, 0 }));
    EXPECT_EQ(parts.back().type, QPainterPath::LineToElement);
    EXPECT_TRUE(near(parts.back().point, { 100, 100 }));
    // The second last entry is the end of the arc, since the closing line takes up just one entry.
    EXPECT_TRUE(near(parts.at(parts.size() - 2).point, { 100, 8 }, 1e-4));
    // Every curve of the arc ends on the circle and passes through it half-way.
    int curves = 0;
    // The search starts after the move and the first line, and i + 2 stays inside the list so that
    // the curve's end can be read. The data entries of a curve are passed over by their type.
    for (size_t i = 2; i + 2 < parts.size(); ++i) {
        if (parts.at(i).type != QPainterPath::CurveToElement)
            continue;
        ++curves;
        const QPointF p0 = parts.at(i - 1).point;
        const QPointF p3 = parts.at(i + 2).point;
        // This is the cubic curve at its half-way parameter, where the four points weigh 1, 3, 3
        // and 1 eighths.
        const QPointF middle = (p0 + 3 * parts.at(i).point + 3 * parts.at(i + 1).point + p3) / 8;
        EXPECT_NEAR(std::hypot(p3.x() - 92, p3.y() - 8), 8, 1e-6);
        // A cubic only approximates a circle, so the middle gets a margin of 0.01, while the ends
        // must lie on the circle to 1e-6.
        EXPECT_NEAR(std::hypot(middle.x() - 92, middle.y() - 8), 8, 0.01);
    }
    // Without this a path with no curve at all would pass, as the loop would have checked nothing.
    EXPECT_GE(curves, 1);

    // The radius is held to half the shorter segment: 5 here.
    const std::vector<Element> short_
        = elements(roundedPolylinePath({ { 0, 0 }, { 10, 0 }, { 10, 100 } }, 8));
    // Half of the segment of 10 is 5, so the arc runs from (5, 0) to (10, 5) although a radius of
    // 8 was asked for.
    EXPECT_TRUE(near(short_.at(1).point, { 5, 0 }));
    EXPECT_TRUE(near(short_.at(short_.size() - 2).point, { 10, 5 }, 1e-4));

    // Segments 2 long give r = 1, which is not more than 1: sharp corners.
    EXPECT_TRUE(samePoints(
        polygonPoints(roundedPolylinePath({ { 0, 0 }, { 2, 0 }, { 2, 2 }, { 4, 2 } }, 8)),
        { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 4, 2 } }));
    // A straight run and a run back on itself have no arc to draw.
    EXPECT_TRUE(
        samePoints(polygonPoints(roundedPolylinePath({ { 0, 0 }, { 50, 0 }, { 100, 0 } }, 8)),
            { { 0, 0 }, { 50, 0 }, { 100, 0 } }));
    // No points give an empty path, with no move in it that could stand for a position.
    EXPECT_TRUE(roundedPolylinePath({}, 8).isEmpty());
    // The entries are counted because isEmpty() is also true for a path that holds only a move,
    // and so could not tell one point from none.
    const std::vector<Element> single = elements(roundedPolylinePath({ { 4, 5 } }, 8));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.front().type, QPainterPath::MoveToElement);
}

TEST(FlowchartGeometryTest, EdgePathFollowsTheLineStyle)
{
    FlowchartEdge edge;
    edge.fromAnchor = Anchor::right;
    edge.toAnchor = Anchor::left;

    // Curved: control points d out of each side, d = max(0.38 × chord, 24).
    edge.lineStyle = FlowchartLineStyle::curved;
    // A curved edge is a move and one cubic, which makes four entries; entries 1 and 2 are the
    // control points. The lambda reads the edge by reference and so follows whatever style is set
    // when it is called.
    const auto controls = [&](QPointF start, QPointF end) {
        const std::vector<Element> parts = elements(edgePath(edge, { start, end }, start, end));
        EXPECT_EQ(parts.size(), 4u);
        return std::pair(parts.at(1).point, parts.at(2).point);
    };
    // On this short chord 0.38 × 10 = 3.8 is raised to 24, so the control points pass each other:
    // 0 + 24 = 24 and 10 - 24 = -14.
    const auto [near1, near2] = controls({ 0, 0 }, { 10, 0 });
    EXPECT_TRUE(near(near1, { 24, 0 }));
    EXPECT_TRUE(near(near2, { -14, 0 }));
    // On a long chord the share decides: 0.38 × 1000 = 380 from the start, and 1000 - 380 = 620
    // for the other end.
    const auto [far1, far2] = controls({ 0, 0 }, { 1000, 0 });
    EXPECT_TRUE(near(far1, { 380, 0 }));
    EXPECT_TRUE(near(far2, { 620, 0 }));

    edge.lineStyle = FlowchartLineStyle::straight;
    // The ends are passed as (0, 0) here, so the point (30, 40) can only come from the route.
    // Straight and orthogonal lines are drawn from the route; the curve above depends on its ends.
    EXPECT_TRUE(samePoints(
        polygonPoints(edgePath(edge, { { 0, 0 }, { 30, 40 } }, {}, {})), { { 0, 0 }, { 30, 40 } }));
    EXPECT_TRUE(edgePath(edge, {}, {}, {}).isEmpty());

    edge.lineStyle = FlowchartLineStyle::orthogonal;
    // A route of two points has no corner, so even the style with rounded corners gives plain
    // lines.
    EXPECT_TRUE(samePoints(
        polygonPoints(edgePath(edge, { { 0, 0 }, { 0, 50 } }, {}, {})), { { 0, 0 }, { 0, 50 } }));
}

TEST(FlowchartGeometryTest, ArrowheadAimsAlongTheLastSegment)
{
    struct Case
    {
        const char *name;
        Points route;
        QPointF start;
        QPointF end;
        Points expected;
    };
    // Each head is the tip, two corners 9 back and 5.5 to the side, and the tip again because the
    // path is closed. The direction comes from the last segment. Where that has no length the head
    // points along +x, so its corners have x = 7 - 9 = -2. With a single point the given start
    // decides: from (50, 0) to (50, 50) is downwards, which puts the corners at y = 50 - 9 = 41.
    const std::vector<Case> cases = {
        { "pointing +x", { { 0, 0 }, { 100, 0 } }, { 0, 0 }, { 100, 0 },
            { { 100, 0 }, { 91, -5.5 }, { 91, 5.5 }, { 100, 0 } } },
        { "pointing down", { { 0, 0 }, { 0, 50 }, { 0, 100 } }, { 0, 0 }, { 0, 100 },
            { { 0, 100 }, { 5.5, 91 }, { -5.5, 91 }, { 0, 100 } } },
        { "a zero-length route points +x", { { 7, 7 }, { 7, 7 } }, { 7, 7 }, { 7, 7 },
            { { 7, 7 }, { -2, 1.5 }, { -2, 12.5 }, { 7, 7 } } },
        { "fewer than two points aim from the start", { { 50, 50 } }, { 50, 0 }, { 50, 50 },
            { { 50, 50 }, { 55.5, 41 }, { 44.5, 41 }, { 50, 50 } } },
    };
    for (const Case &c : cases)
        EXPECT_TRUE(samePoints(polygonPoints(edgeArrowhead(c.route, c.start, c.end)), c.expected))
            << c.name;
}

TEST(FlowchartGeometryTest, EdgeGeometryRoutesOnlyOrthogonalLines)
{
    FlowchartNode a;
    a.width = 100;
    a.height = 50;
    // The copy takes over the size, so only the position of the second node is set.
    FlowchartNode b = a;
    b.x = 200;
    b.y = 100;
    FlowchartEdge edge;
    edge.fromAnchor = Anchor::bottom;
    edge.toAnchor = Anchor::top;
    // No line style has been set yet, so this also shows that a new edge is orthogonal.
    const EdgeGeometry orthogonal = edgeGeometry(edge, a, b);
    EXPECT_TRUE(
        samePoints(orthogonal.route, { { 50, 50 }, { 50, 75 }, { 250, 75 }, { 250, 100 } }));
    // The route is 25 + 200 + 25 = 250 long. Half is 125: the first 25 go down, the other 100
    // across from x = 50 to 150.
    EXPECT_TRUE(near(orthogonal.labelPosition, { 150, 75 }));
    edge.lineStyle = FlowchartLineStyle::straight;
    const EdgeGeometry straight = edgeGeometry(edge, a, b);
    // The straight line keeps just its two ends. Its label falls on the same point as before, so
    // it is the route that tells the two styles apart.
    EXPECT_TRUE(samePoints(straight.route, { { 50, 50 }, { 250, 100 } }));
    EXPECT_TRUE(near(straight.labelPosition, { 150, 75 }));
}

TEST(FlowchartGeometryTest, NearestAnchorPrefersTheEarlierOnTies)
{
    FlowchartNode node;
    node.width = 100;
    node.height = 40;
    // The anchors are (50, 0), (50, 40), (0, 20) and (100, 20). Points outside the node are
    // accepted too, and the distance to these four points decides.
    const std::vector<std::pair<QPointF, Anchor>> cases = {
        { { 50, -10 }, Anchor::top }, { { 50, 60 }, Anchor::bottom }, { { -5, 20 }, Anchor::left },
        { { 130, 20 }, Anchor::right },
        { { 50, 20 }, Anchor::top }, // 20 to top and bottom, 50 to the sides
    };
    for (const auto &[point, anchor] : cases)
        EXPECT_EQ(node.nearestAnchor(point), anchor) << point.x() << "," << point.y();
    FlowchartNode square;
    square.width = 60;
    square.height = 60;
    // The centre of a square is 30 away from all four anchors, and top still wins. A change in the
    // order of comparison would show here.
    EXPECT_EQ(square.nearestAnchor({ 30, 30 }), Anchor::top);
}

TEST(FlowchartGeometryTest, PreferredAnchorsFollowTheLongerAxis)
{
    // The rule compares centres, so the helper takes a centre and works out the corner: 50 to the
    // left and 20 up for a node of 100 × 40.
    const auto centredAt = [](double x, double y) {
        FlowchartNode node;
        node.x = x - 50;
        node.y = y - 20;
        node.width = 100;
        node.height = 40;
        return node;
    };
    const FlowchartNode a = centredAt(100, 100);
    // The sides are used only if the horizontal distance is strictly larger: (300, 150) is 200
    // across and 50 down, so right to left. At 100 each way the vertical pair wins. Bottom to top
    // needs a target that lies lower, so equal centres give top to bottom.
    const std::vector<std::tuple<QPointF, Anchor, Anchor>> cases = {
        { { 300, 150 }, Anchor::right, Anchor::left },
        { { 150, 300 }, Anchor::bottom, Anchor::top }, { { 0, 100 }, Anchor::left, Anchor::right },
        { { 200, 200 }, Anchor::bottom, Anchor::top }, // |dx| = |dy|
        { { 0, 80 }, Anchor::left, Anchor::right }, { { 120, 0 }, Anchor::top, Anchor::bottom },
        { { 100, 100 }, Anchor::top, Anchor::bottom }, // the same centre
    };
    for (const auto &[centre, from, to] : cases) {
        const auto [gotFrom, gotTo]
            = FlowchartNode::preferredAnchors(a, centredAt(centre.x(), centre.y()));
        EXPECT_EQ(gotFrom, from) << centre.x() << "," << centre.y();
        EXPECT_EQ(gotTo, to) << centre.x() << "," << centre.y();
    }
}

TEST(FlowchartGeometryTest, NodeOutlinesHaveTheirCorners)
{
    // The rectangle starts away from the origin, so an outline that forgets to add the offset
    // shows at once. Its right edge is 307 and its bottom 131.
    const QRectF rect(7, 11, 300, 120);
    EXPECT_TRUE(samePoints(polygonPoints(FlowchartShapes::decision({ 0, 0, 100, 60 })),
        { { 50, 0 }, { 100, 30 }, { 50, 60 }, { 0, 30 }, { 50, 0 } }));
    // The slant is 0.18 × 300 = 54, so the top starts at 7 + 54 = 61 and the bottom ends at 307 -
    // 54 = 253.
    EXPECT_TRUE(samePoints(polygonPoints(FlowchartShapes::parallelogram(rect, 0.18)),
        { { 61, 11 }, { 307, 11 }, { 253, 131 }, { 7, 131 }, { 61, 11 } }));
    // The outline cuts the corner by 14, from (293, 11) to (307, 25). The last three points are
    // the fold, a part of its own that runs along the inside of the cut.
    EXPECT_TRUE(samePoints(polygonPoints(FlowchartShapes::note(rect, 14)),
        { { 7, 11 }, { 293, 11 }, { 307, 25 }, { 307, 131 }, { 7, 131 }, { 7, 11 }, { 293, 11 },
            { 293, 25 }, { 307, 25 } }));

    // Cylinder: the top ellipse, then the body; its bottom rim (a quadratic through (157, 144.2),
    // held as the equivalent cubic) reaches exactly maxY.
    const QPainterPath cylinder = FlowchartShapes::cylinder(rect, 0.22);
    const std::vector<Element> parts = elements(cylinder);
    qsizetype body = -1;
    // The last move marks where the body begins. The search starts at 1 because entry 0 is the
    // move of the ellipse, and a result of -1 means that no second part was found.
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts.at(i).type == QPainterPath::MoveToElement)
            body = qsizetype(i);
    }
    ASSERT_GT(body, 0);
    QPolygonF ellipse;
    for (qsizetype i = 0; i < body; ++i)
        ellipse.append(parts.at(i).point);
    // The ellipse is 0.22 × 120 = 26.4 high. Its box can be taken from the control points because
    // they do not reach beyond the ellipse's own bounds.
    EXPECT_EQ(ellipse.boundingRect(), QRectF(7, 11, 300, 26.4));
    // The body starts at the middle of the ellipse, 11 + 13.2 = 24.2, and its sides end the same
    // distance above the bottom, 131 - 13.2 = 117.8.
    EXPECT_TRUE(near(parts.at(body).point, { 7, 24.2 }));
    EXPECT_TRUE(near(parts.at(body + 1).point, { 7, 117.8 }));
    const QPointF quadControl(157, 144.2);
    const QPointF from(7, 117.8);
    const QPointF to(307, 117.8);
    // A quadratic curve becomes a cubic by moving each end two thirds of the way to the control
    // point. This gives (107, 135.4) and (207, 135.4).
    EXPECT_TRUE(near(parts.at(body + 2).point, from + (quadControl - from) * 2.0 / 3.0, 1e-6));
    EXPECT_TRUE(near(parts.at(body + 3).point, to + (quadControl - to) * 2.0 / 3.0, 1e-6));
    EXPECT_TRUE(near(parts.at(body + 4).point, to));
    EXPECT_TRUE(near(parts.at(body + 5).point, { 307, 24.2 }));
    // boundingRect() measures the curve itself, not its control points, which lie lower at 135.4.
    // The curve sinks half-way to 144.2, so 117.8 + 13.2 = 131.
    EXPECT_NEAR(cylinder.boundingRect().bottom(), 131, 1e-6);

    const std::vector<Element> page = elements(FlowchartShapes::document(rect));
    ASSERT_GE(page.size(), 6u);
    EXPECT_TRUE(samePoints({ page.at(0).point, page.at(1).point, page.at(2).point },
        { { 7, 11 }, { 307, 11 }, { 307, 119 } }));
    // The wavy bottom edge is one cubic from (307, 119) to (7, 119). One control point lies 12
    // below that level and the other 12 above, which gives the double bend.
    EXPECT_TRUE(samePoints({ page.at(3).point, page.at(4).point, page.at(5).point },
        { { 232, 131 }, { 82, 107 }, { 7, 119 } }));

    const std::vector<Element> cloud = elements(FlowchartShapes::cloud({ 0, 0, 100, 100 }));
    ASSERT_GE(cloud.size(), 4u);
    // In a frame of 100 × 100 the first curve's control points have x = -5, so they may lie
    // outside the frame.
    EXPECT_TRUE(
        samePoints({ cloud.at(0).point, cloud.at(1).point, cloud.at(2).point, cloud.at(3).point },
            { { 20, 80 }, { -5, 75 }, { -5, 45 }, { 10, 45 } }));
}

TEST(FlowchartGeometryTest, OverlappingOutlinesFillSolid)
{
    const QRectF rect(0, 0, 100, 100);
    // Inside both the cylinder's top ellipse and its body, and inside the note's fold.
    EXPECT_TRUE(FlowchartShapes::cylinder(rect, 0.22).contains(QPointF(50, 18)));
    const QPainterPath page = FlowchartShapes::fillArea(FlowchartShapeType::note, rect);
    EXPECT_TRUE(page.contains(QPointF(88, 10)));
    // This point lies in the corner that the fold cuts away, so it must stay outside the filled
    // area.
    EXPECT_FALSE(page.contains(QPointF(99, 1)));
    // The cloud needs no separate fill area, so both calls must give equal paths.
    EXPECT_EQ(FlowchartShapes::fillArea(FlowchartShapeType::cloud, rect),
        FlowchartShapes::outline(FlowchartShapeType::cloud, rect));

    // The two outlines the platform has: a capsule and a rounded rectangle of radius 6.
    const QPainterPath capsule
        = FlowchartShapes::outline(FlowchartShapeType::startEnd, { 0, 0, 130, 46 });
    // Half the height gives a radius of 23. The point (2, 2) is about 29.7 from the centre (23,
    // 23) of the round end and so outside, while (23, 1) is 22 away and inside.
    EXPECT_FALSE(capsule.contains(QPointF(2, 2)));
    EXPECT_TRUE(capsule.contains(QPointF(23, 1)));
    const QPainterPath process
        = FlowchartShapes::outline(FlowchartShapeType::process, { 0, 0, 140, 60 });
    // With the corner's centre at (6, 6), the point (0.5, 0.5) is about 7.8 away and outside the
    // radius of 6, while (3, 3) is about 4.2 away and inside.
    EXPECT_FALSE(process.contains(QPointF(0.5, 0.5)));
    EXPECT_TRUE(process.contains(QPointF(3, 3)));
}
