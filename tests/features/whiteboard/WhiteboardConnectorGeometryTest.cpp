/*
 * Checks the geometry of a connector between two cards: the right-angled route, the rounding of
 * its corners, the curve's control points, the label's place and the arrow heads. The expected
 * values are worked out by hand from small rectangles and compared within 1e-9. The helpers
 * compare point lists and paths and build expected path commands, so a table row reads like the
 * drawing it describes. Routes are tested as bare points first, and rounding is tested separately
 * on points of its own.
 */
#include "features/whiteboard/WhiteboardConnectorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace G = WhiteboardConnectorGeometry;
using enum WhiteboardAnchor;
using Kind = WhiteboardPathCommand::Kind;

// The size is asserted first because the loop indexes both lists. A failed assertion leaves only
// this helper, so the calling test still goes on to its next case.
void expectPoints(const QList<QPointF> &actual, const QList<QPointF> &expected, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual.at(i).x(), expected.at(i).x(), 1e-9) << what << " point " << i;
        EXPECT_NEAR(actual.at(i).y(), expected.at(i).y(), 1e-9) << what << " point " << i;
    }
}

// Compares the kind and then the points of each command, so a line standing where a curve belongs
// is reported even if the end points agree.
void expectPath(const WhiteboardPath &actual, const WhiteboardPath &expected, const char *what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual.at(i).kind, expected.at(i).kind) << what << " command " << i;
        expectPoints(actual.at(i).points, expected.at(i).points, what);
    }
}

// These four build expected commands. Control points come before the end point, so the last point
// of a command is where the pen stops.
WhiteboardPathCommand M(double x, double y)
{
    return { Kind::move, { { x, y } } };
}
WhiteboardPathCommand L(double x, double y)
{
    return { Kind::line, { { x, y } } };
}
WhiteboardPathCommand Q(double cx, double cy, double x, double y)
{
    return { Kind::quad, { { cx, cy }, { x, y } } };
}
WhiteboardPathCommand C(double ax, double ay, double bx, double by, double x, double y)
{
    return { Kind::cubic, { { ax, ay }, { bx, by }, { x, y } } };
}

TEST(WhiteboardConnectorGeometry, RoutesOfTheWorkedExamples)
{
    struct Case
    {
        const char *name;
        WhiteboardAnchor from;
        QRectF source;
        WhiteboardAnchor to;
        QRectF target;
        QList<QPointF> route;
    };
    // Detours leave a card by 24: from x = 100 to 124, and to y = -24 above a top at 0. A gap of
    // 10 still allows the Z, at x = (100 + 110) / 2 = 105, but a gap of 9 does not. In the tie at
    // the same height, -24 and 74 both lie 49 from y = 25, and the lower is taken. Sides facing
    // away use stubs of 20 instead: -20 and 270 meet at (-20 + 270) / 2 = 125.
    const Case cases[] = {
        { "right to left, overlapping: detour above", right, { 0, 0, 100, 50 }, left,
            { 50, 100, 100, 50 },
            { { 100, 25 }, { 124, 25 }, { 124, -24 }, { 26, -24 }, { 26, 125 }, { 50, 125 } } },
        { "right to left, 10 apart: Z through the middle", right, { 0, 0, 100, 50 }, left,
            { 110, 60, 100, 50 }, { { 100, 25 }, { 105, 25 }, { 105, 85 }, { 110, 85 } } },
        { "right to left, 9 apart: detour", right, { 0, 0, 100, 50 }, left, { 109, 60, 100, 50 },
            { { 100, 25 }, { 124, 25 }, { 124, -24 }, { 85, -24 }, { 85, 85 }, { 109, 85 } } },
        { "right to left, same height: the tie runs below", right, { 0, 0, 100, 50 }, left,
            { 50, 0, 100, 50 },
            { { 100, 25 }, { 124, 25 }, { 124, 74 }, { 26, 74 }, { 26, 25 }, { 50, 25 } } },
        { "bottom to top, apart: Z", bottom, { 0, 0, 100, 50 }, top, { 200, 100, 100, 50 },
            { { 50, 50 }, { 50, 75 }, { 250, 75 }, { 250, 100 } } },
        { "bottom to top, same x: the tie runs left", bottom, { 0, 0, 100, 50 }, top,
            { 0, 40, 100, 50 },
            { { 50, 50 }, { 50, 74 }, { -24, 74 }, { -24, 16 }, { 50, 16 }, { 50, 40 } } },
        { "top to bottom: stubs and back", top, { 0, 0, 100, 50 }, bottom, { 0, 200, 100, 50 },
            { { 50, 0 }, { 50, -20 }, { 50, 125 }, { 50, 125 }, { 50, 270 }, { 50, 250 } } },
        { "left to right, same height: middle points meet", left, { 200, 0, 100, 50 }, right,
            { 0, 0, 100, 50 },
            { { 200, 25 }, { 180, 25 }, { 150, 25 }, { 150, 25 }, { 120, 25 }, { 100, 25 } } },
    };
    for (const Case &c : cases) {
        // The ends come from the code under test, so the first and last points of each route also
        // check the anchors: the right side of { 0, 0, 100, 50 } gives (100, 25).
        const QPointF p0 = G::anchorPoint(c.source, c.from);
        const QPointF p3 = G::anchorPoint(c.target, c.to);
        expectPoints(G::connectorRoute(c.from, c.to, p0, c.source, p3, c.target), c.route, c.name);
    }
}

TEST(WhiteboardConnectorGeometry, RoundedCornersTakeAtMostHalfASegmentAndTinyOnesStaySharp)
{
    struct Case
    {
        const char *name;
        QList<QPointF> points;
        WhiteboardPath path;
    };
    // The radius is the smaller of 8 and half the shorter neighbouring segment. With 10 and 40 it
    // is 5, so the line stops at (5, 0) and the curve ends at (10, 5) with its control on the
    // corner. A sharp corner is a plain line to the corner, and a repeated point keeps its own
    // line.
    const Case cases[] = {
        { "one point: nothing", { { 0, 0 } }, {} },
        { "two points: a line", { { 0, 0 }, { 10, 0 } }, { M(0, 0), L(10, 0) } },
        { "segments of 10 and 40: radius 5", { { 0, 0 }, { 10, 0 }, { 10, 40 } },
            { M(0, 0), L(5, 0), Q(10, 0, 10, 5), L(10, 40) } },
        { "long segments: radius 8", { { 0, 0 }, { 100, 0 }, { 100, 100 } },
            { M(0, 0), L(92, 0), Q(100, 0, 100, 8), L(100, 100) } },
        { "a 1.8 segment: radius 0.9 is drawn sharp", { { 0, 0 }, { 1.8, 0 }, { 1.8, 40 } },
            { M(0, 0), L(1.8, 0), L(1.8, 40) } },
        { "a zero-length segment: sharp, no division by zero",
            { { 0, 0 }, { 20, 0 }, { 20, 0 }, { 40, 0 } },
            { M(0, 0), L(20, 0), L(20, 0), L(40, 0) } },
    };
    for (const Case &c : cases)
        expectPath(G::roundedRoutePath(c.points, 8), c.path, c.name);
}

TEST(WhiteboardConnectorGeometry, CurveControlsLabelsAndArrowHeads)
{
    // The control distance is 0.38 of the span, within [24, 160].
    const struct
    {
        double span;
        double distance;
    } distances[] = { { 50, 24 }, { 200, 76 }, { 500, 160 }, { 0, 24 } };
    // 0.38 * 50 = 19 is raised to 24, 0.38 * 200 = 76 stands, and 0.38 * 500 = 190 is cut to 160.
    // A span of zero still gets 24.
    for (const auto &d : distances)
        EXPECT_NEAR(G::controlDistance({ 0, 0 }, { d.span, 0 }), d.distance, 1e-9) << d.span;

    // Curved, both arrows: one cubic, the label at the curve's middle parameter, a head into
    // each card (the target's first).
    const G::Geometry curved = G::geometry(right, left, { 0, 0, 100, 50 }, { 300, 0, 100, 50 },
        WhiteboardLineStyle::curved, WhiteboardArrowType::both);
    // The ends are 200 apart, so the controls lie 76 straight out from each side: 100 + 76 = 176
    // and 300 - 76 = 224.
    expectPath(curved.path, { M(100, 25), C(176, 25, 224, 25, 300, 25) }, "curved");
    EXPECT_NEAR(curved.labelPosition.x(), 200, 1e-9);
    // Asserted, since the next checks index both heads.
    ASSERT_EQ(curved.arrowHeads.size(), 2);
    // A head is 10 long and 3.25 to each side of its axis. Its tip touches the card and its base
    // lies outside, at 300 - 10 = 290 for the target and 100 + 10 = 110 for the source.
    expectPoints({ curved.arrowHeads[0].begin(), curved.arrowHeads[0].end() },
        { { 300, 25 }, { 290, 21.75 }, { 290, 28.25 } }, "target head");
    expectPoints({ curved.arrowHeads[1].begin(), curved.arrowHeads[1].end() },
        { { 100, 25 }, { 110, 28.25 }, { 110, 21.75 } }, "source head");

    // A curve whose controls do not mirror: the label is the Bézier middle, not the midpoint.
    const G::Geometry bent = G::geometry(bottom, left, { 0, 0, 100, 50 }, { 300, 200, 100, 50 },
        WhiteboardLineStyle::curved, WhiteboardArrowType::none);
    // A cubic at its middle parameter weighs its points 1, 3, 3, 1 over 8. One control here goes
    // down and the other goes left, so the result lies below and to the left of the plain midpoint
    // (175, 137.5).
    const auto [c1, c2] = G::curveControls(bent.sourcePoint, bottom, bent.targetPoint, left);
    const QPointF middle = (bent.sourcePoint + 3 * c1 + 3 * c2 + bent.targetPoint) / 8;
    EXPECT_NEAR(bent.labelPosition.x(), middle.x(), 1e-9);
    EXPECT_NEAR(bent.labelPosition.y(), middle.y(), 1e-9);
    EXPECT_TRUE(bent.arrowHeads.isEmpty());

    // Straight and right-angled: the label is halfway between the ends, one head at the target.
    for (const WhiteboardLineStyle style :
        { WhiteboardLineStyle::straight, WhiteboardLineStyle::orthogonal }) {
        const G::Geometry g = G::geometry(
            right, left, { 0, 0, 100, 50 }, { 50, 100, 100, 50 }, style, WhiteboardArrowType::end);
        // The ends are (100, 25) and (50, 125), so halfway is (75, 75). The right-angled route
        // detours around the cards and does not pass through that point, yet its label is still
        // placed there.
        EXPECT_EQ(g.labelPosition, QPointF(75, 75));
        EXPECT_EQ(g.arrowHeads.size(), 1);
    }
    const G::Geometry straight = G::geometry(right, left, { 0, 0, 100, 50 }, { 50, 100, 100, 50 },
        WhiteboardLineStyle::straight, WhiteboardArrowType::end);
    expectPath(straight.path, { M(100, 25), L(50, 125) }, "straight");

    // A head into the top side at (100, 50).
    const auto head = G::arrowHead({ 100, 50 }, top);
    expectPoints(
        { head.begin(), head.end() }, { { 100, 50 }, { 103.25, 40 }, { 96.75, 40 } }, "top head");
}

} // namespace
