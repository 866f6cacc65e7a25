// The canvas's pure geometry: hit testing, handles, the rotation ring, descendants, snapping,
// resizing, rotating, drawing new elements and re-parenting at a drop.
#include "features/uidesign/UIDesignCanvasGeometry.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace UIDesignTest;
namespace Geometry = UIDesignCanvasGeometry;

namespace {

// Checks the canvas's geometry functions with plain values: elements, points, offsets and a zoom
// go in, and a hit, a handle, a box, an angle or a new element comes out. Elements are built with
// the shared test helpers and refer to each other by id, so a parent need not precede its children
// in a list. Several tests walk a table of cases whose text is printed on a mismatch. Many inputs
// sit just on either side of a limit, so a change from "less than" to "at most" shows up. Only the
// re-parenting test changes its list in place.
UIDesignElement named(UIDesignElement e, const QString &name)
{
    e.name = name;
    return e;
}

// Turns the returned pointer into an id that can be compared, with "-" standing for no hit, so a
// miss fails as a readable text difference instead of a null dereference. No element here may use
// "-" as its id.
QString hitId(const QList<UIDesignElement> &elements, QPointF p, bool climb)
{
    const UIDesignElement *hit = Geometry::hitTest(elements, p, climb);
    return hit ? hit->id : QStringLiteral("-");
}

} // namespace

TEST(UIDesignCanvasGeometry, HitTest)
{
    // Turning 100 × 20 by 90° about its centre (550, 10) swaps the extents. The point (550, -30)
    // lies 40 above that centre, which is (510, 10) in the element's own unrotated frame and so
    // inside. The canvas point (510, 10) maps to (550, 50), below the 20 high box.
    UIDesignElement rotated = element(UIElementType::rectangle, 500, 0, 100, 20, "rot");
    rotated.rotation = 90; // covers x 540..560, y -40..60
    UIDesignElement hidden = element(UIElementType::rectangle, 700, 0, 50, 50, "hidden");
    hidden.isVisible = false;
    UIDesignElement locked = element(UIElementType::rectangle, 800, 0, 50, 50, "locked");
    locked.isLocked = true;
    // A frame, a group chain in it (outer holds inner holds the member), a plain child, a line.
    const QList<UIDesignElement> elements {
        named(
            element(UIElementType::frame, 0, 100, 375, 600, "frame"), QStringLiteral("画框 Frame")),
        child(element(UIElementType::rectangle, 20, 120, 40, 40, "member"), "inner"),
        child(element(UIElementType::group, 20, 120, 40, 40, "inner"), "outer"),
        child(element(UIElementType::group, 10, 110, 200, 200, "outer"), "frame"),
        child(element(UIElementType::rectangle, 300, 300, 40, 40, "child"), "frame"),
        element(UIElementType::rectangle, 0, 78, 100, 10, "under-label"),
        element(UIElementType::line, 1000, 0, 160, 2, "line"),
        rotated,
        hidden,
        locked,
    };
    // With climb set, a hit on a member goes up through its group parents and stops below the
    // frame, which is why (30, 130) gives "outer" and not "frame". Without it the member wins,
    // although both groups cover the same point and come later in the list.
    struct Case
    {
        const char *what;
        QPointF p;
        bool climb;
        const char *expected;
    };
    // The frame's label: n = 8, so w = max(min(11·8 + 24, 375), 80) = 112 and the label box is
    // (-4, 74, 120, 28).
    const Case cases[] = {
        { "a click on a member gives its outermost group", { 30, 130 }, true, "outer" },
        { "a double click gives the member itself", { 30, 130 }, false, "member" },
        { "a double click on a group's empty part gives the group", { 150, 250 }, false, "outer" },
        { "a child of a frame is hit directly", { 310, 310 }, true, "child" },
        { "the frame label wins over what lies under it", { 50, 80 }, true, "frame" },
        { "label box right edge, inside", { 115.9, 90 }, true, "frame" },
        { "label box right edge, outside", { 116, 90 }, true, "-" },
        { "a line answers 8 above", { 1050, -7.9 }, true, "line" },
        { "a line answers 4 beyond its end", { 1163.9, 1 }, true, "line" },
        { "but not 8 below its bottom edge", { 1050, 10 }, true, "-" },
        { "rotation is taken into account", { 550, -30 }, true, "rot" },
        { "the unrotated box no longer answers", { 510, 10 }, true, "-" },
        { "hidden elements are never hit", { 710, 10 }, true, "-" },
        { "locked elements are never hit", { 810, 10 }, true, "-" },
        { "right edge is outside (half-open)", { 340, 310 }, true, "frame" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(hitId(elements, c.p, c.climb), QString::fromLatin1(c.expected)) << c.what;
}

// The upward walk has to end even when the parent ids form a loop. A walk without that stop would
// hang the test run instead of failing an expectation.
TEST(UIDesignCanvasGeometry, ParentWalkStopsAtACycle)
{
    // Damaged rows: a group naming itself, two groups naming each other.
    const QList<UIDesignElement> elements {
        child(element(UIElementType::group, 0, 0, 100, 100, "self"), "self"),
        child(element(UIElementType::rectangle, 10, 10, 10, 10, "m"), "self"),
        child(element(UIElementType::group, 200, 0, 100, 100, "a"), "b"),
        child(element(UIElementType::group, 200, 0, 100, 100, "b"), "a"),
        child(element(UIElementType::rectangle, 210, 10, 10, 10, "n"), "a"),
    };
    EXPECT_EQ(hitId(elements, { 15, 15 }, true), "self");
    // Both groups cover the same area and each is the other's parent, so neither is outermost.
    // Either answer is accepted; what counts is that the call returns one of them.
    const QString top = hitId(elements, { 215, 15 }, true);
    EXPECT_TRUE(top == "a" || top == "b") << top.toStdString();
}

TEST(UIDesignCanvasGeometry, HandlesAndRotationRing)
{
    const UIDesignElement box = element(UIElementType::rectangle, 0, 0, 100, 50, "r");
    // Handle squares are 12 ÷ zoom wide, centred on the handle points.
    EXPECT_EQ(Geometry::handleAt(box, { 105.9, 55.9 }, 1), HandlePosition::bottomRight);
    // Half of 12 is 6, so the square around (100, 50) ends at x = 106, and that edge is already
    // outside. At zoom 2 the half width is 3 canvas units, which puts 102.9 inside and 103.1
    // outside.
    EXPECT_EQ(Geometry::handleAt(box, { 106, 50 }, 1), std::nullopt);
    EXPECT_EQ(Geometry::handleAt(box, { 102.9, 50 }, 2), HandlePosition::bottomRight);
    EXPECT_EQ(Geometry::handleAt(box, { 103.1, 50 }, 2), std::nullopt);
    EXPECT_EQ(Geometry::handleAt(box, { 50, 0 }, 1), HandlePosition::topCenter);
    EXPECT_EQ(Geometry::handleAt(box, { 0, 25 }, 1), HandlePosition::middleLeft);

    // Ring distances are measured from the corners. The centre of the 20 × 20 element is about
    // 14.1 from each corner and counts, while the centre of the 100 × 50 box is about 55.9 away.
    // At zoom 2 the reach in canvas units is smaller, so a point 15 out no longer counts.
    struct Case
    {
        const char *what;
        UIDesignElement e;
        QPointF p;
        double zoom;
        bool rotates;
    };
    const Case cases[] = {
        { "15 outside the top-left corner", box, { -15, 0 }, 1, true },
        { "within 6 of the corner is the handle's", box, { -3, -3 }, 1, false },
        { "the knob, 24 above the top middle", box, { 50, -24 }, 1, true },
        { "14 from the knob", box, { 64, -24 }, 1, true },
        { "the centre of a small element lies in the ring",
            element(UIElementType::rectangle, 0, 0, 20, 20), { 10, 10 }, 1, true },
        { "the centre of a large element does not", box, { 50, 25 }, 1, false },
        { "the ring shrinks with the zoom", box, { -15, 0 }, 2, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry::startsRotation(c.e, c.p, c.zoom), c.rotates) << c.what;
}

TEST(UIDesignCanvasGeometry, DescendantsBreadthFirst)
{
    // "r" names only "g" as its parent, so it is found only if the search goes on from the
    // children it has found. The ids asked for are part of the result too.
    const QList<UIDesignElement> elements {
        element(UIElementType::frame, 0, 0, 10, 10, "f"),
        child(element(UIElementType::group, 0, 0, 10, 10, "g"), "f"),
        child(element(UIElementType::rectangle, 0, 0, 10, 10, "r"), "g"),
        element(UIElementType::rectangle, 0, 0, 10, 10, "other"),
    };
    EXPECT_EQ(Geometry::idsWithDescendants({ "f" }, elements), (QSet<QString> { "f", "g", "r" }));
    EXPECT_EQ(Geometry::idsWithDescendants({ "other" }, elements), (QSet<QString> { "other" }));
}

TEST(UIDesignCanvasGeometry, Snapping)
{
    const QRectF start(0, 0, 50, 50);
    const QList<UIDesignElement> targets {
        element(UIElementType::rectangle, 0, 0, 50, 50, "moved"),
        element(UIElementType::rectangle, 200, 300, 100, 40, "a"),
        element(UIElementType::rectangle, 203, 500, 100, 40, "b"),
    };
    // dx and dy are the raw drag offsets from the start box; sx and sy are the offsets expected
    // after snapping. Like is compared with like: at dx 248 the left edge is 2 from a's centre at
    // 250, yet only the right edges' guide at 300 is expected.
    struct Case
    {
        const char *what;
        double dx, dy, zoom;
        double sx, sy;
        QList<double> vGuides;
    };
    // At dx 201 the left edge is 1 from 200 and 2 from 203. The offset becomes 203 although 200 is
    // nearer, so the order of the targets matters. At dx 222 the moved centre is 247, 3 short of
    // a's centre at 250, which gives 225.
    const Case cases[] = {
        { "left edges within 5 meet", 197, 0, 1, 200, 0, { 200 } },
        { "5 away is not within", 195, 0, 1, 195, 0, {} },
        { "the last match wins, every match keeps its guide", 201, 0, 1, 203, 0, { 200, 203 } },
        { "the threshold is 5 ÷ zoom", 197, 0, 2, 197, 0, {} },
        { "centres meet", 222, 0, 1, 225, 0, { 250 } },
        { "right edges meet", 248, 0, 1, 250, 0, { 300 } },
    };
    for (const Case &c : cases) {
        const Geometry::Snap snap = Geometry::snap(targets, "moved", start, c.dx, c.dy, c.zoom);
        EXPECT_DOUBLE_EQ(snap.dx, c.sx) << c.what;
        EXPECT_DOUBLE_EQ(snap.dy, c.sy) << c.what;
        EXPECT_EQ(snap.verticalGuides, c.vGuides) << c.what;
    }
    // Tops, and a hidden element is no target.
    QList<UIDesignElement> withHidden = targets;
    // Index 1 is "a", whose top is at 300. Hiding it leaves "b", with its top at 500, as the only
    // other target.
    withHidden[1].isVisible = false;
    // The moved top is at 498, 2 short of b's. The moved centre would be at 523, only 3 from b's
    // centre at 520, yet the single guide expected is the one for the tops.
    const Geometry::Snap vertical = Geometry::snap(withHidden, "moved", start, 0, 498, 1);
    EXPECT_DOUBLE_EQ(vertical.dy, 500);
    EXPECT_EQ(vertical.horizontalGuides, QList<double> { 500 });
    // The top is 2 from that of the hidden "a", so 300 would come back if hidden elements took
    // part.
    EXPECT_DOUBLE_EQ(Geometry::snap(withHidden, "moved", start, 0, 298, 1).dy, 298);
}

TEST(UIDesignCanvasGeometry, Resizing)
{
    // The right edge is at 110 and the bottom at 70. A handle moves only the sides it touches and
    // the opposite ones stay put: topLeft by (5, 5) still ends at (110, 70). Middle handles ignore
    // the offset along the other axis, such as the 99 given to topCenter.
    const QRectF f(10, 20, 100, 50);
    using H = HandlePosition;
    EXPECT_EQ(Geometry::resizedBox(H::bottomRight, f, 20, 10), QRectF(10, 20, 120, 60));
    EXPECT_EQ(Geometry::resizedBox(H::topLeft, f, 5, 5), QRectF(15, 25, 95, 45));
    EXPECT_EQ(Geometry::resizedBox(H::topCenter, f, 99, -5), QRectF(10, 15, 100, 55));
    EXPECT_EQ(Geometry::resizedBox(H::topRight, f, 5, 5), QRectF(10, 25, 105, 45));
    // Dragging the left edge by 96 leaves a width of 4, which is still accepted; one unit more
    // gives no box at all, not a clamped one.
    EXPECT_EQ(Geometry::resizedBox(H::middleLeft, f, 96, 99), QRectF(106, 20, 4, 50));
    EXPECT_EQ(Geometry::resizedBox(H::middleLeft, f, 97, 0), std::nullopt); // width 3
    EXPECT_EQ(Geometry::resizedBox(H::middleRight, f, -10, 0), QRectF(10, 20, 90, 50));
    EXPECT_EQ(Geometry::resizedBox(H::bottomLeft, f, -10, 10), QRectF(0, 20, 110, 60));
    EXPECT_EQ(Geometry::resizedBox(H::bottomCenter, f, 0, -47), std::nullopt); // height 3
    // The sizes come to -200 and -250. They must be tested with their sign, since as absolute
    // values they would pass for a large box.
    EXPECT_EQ(Geometry::resizedBox(H::bottomRight, f, -300, -300), std::nullopt); // inside out
}

TEST(UIDesignCanvasGeometry, Rotation)
{
    // The result is initial plus the pointer's turn from start to angle, brought into one positive
    // turn: 30 + 170 - (-170) = 370 gives 10. With shift it is then rounded to a multiple of 15.
    struct Case
    {
        double angle, start, initial;
        bool shift;
        double expected;
    };
    // Wrapping comes before rounding. For -7.5 that gives 352.5 and then 360; rounding first would
    // give -15 and end at 345.
    const Case cases[] = {
        { 30, 0, 0, false, 30 },
        { -10, 0, 0, false, 350 }, // fmod keeps the sign, then +360
        { 170, -170, 30, false, 10 }, // 370 wraps
        { 7.5, 0, 0, true, 15 }, // halves away from zero
        { 7.4, 0, 0, true, 0 },
        { -7.5, 0, 0, true, 360 }, // 352.5 rounds up to 360, which stays 360
        { 352.4, 0, 0, true, 345 },
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(Geometry::rotationFor(c.angle, c.start, c.initial, c.shift), c.expected)
            << c.angle << " from " << c.start << " + " << c.initial;
    }
    EXPECT_DOUBLE_EQ(Geometry::angleAbout({ 0, 0 }, { 0, 10 }), 90); // y downwards: clockwise
}

TEST(UIDesignCanvasGeometry, Creation)
{
    // A click with the rectangle tool: the default element at the point.
    const Geometry::Creation click
        = Geometry::creation(UIElementType::rectangle, { 10, 20 }, { 13, 24 });
    // The pointer moved by (3, 4), a distance of 5, which still counts as a click for a rectangle.
    // Only the press point is reported, and no element is made here.
    EXPECT_EQ(click.clickPoint, QPointF(10, 20));
    EXPECT_FALSE(click.element);

    // A narrow drag: at least 10 wide.
    const Geometry::Creation narrow
        = Geometry::creation(UIElementType::rectangle, { 10, 20 }, { 13, 70 });
    // Later lines read through the element, so its absence must end the test at once.
    ASSERT_TRUE(narrow.element);
    EXPECT_EQ(narrow.element->box(), QRectF(10, 20, 10, 50));
    // Dragged up and left: the box starts at the smaller corner.
    const Geometry::Creation back
        = Geometry::creation(UIElementType::ellipse, { 100, 100 }, { 40, 30 });
    ASSERT_TRUE(back.element);
    EXPECT_EQ(back.element->box(), QRectF(40, 30, 60, 70));

    // A line from (0, 0) to (3, 4): 10 long, centred on (1.5, 2), at about 53.13°.
    const Geometry::Creation line = Geometry::creation(UIElementType::line, { 0, 0 }, { 3, 4 });
    // The same offset of (3, 4) that is a click for the rectangle already draws a line. Its real
    // length of 5 is raised to 10 about the midpoint, so it reaches past both points.
    ASSERT_TRUE(line.element);
    EXPECT_DOUBLE_EQ(line.element->width, 10);
    EXPECT_DOUBLE_EQ(line.element->height, 2);
    EXPECT_DOUBLE_EQ(line.element->x, 1.5 - 5);
    EXPECT_DOUBLE_EQ(line.element->y, 1);
    EXPECT_NEAR(line.element->rotation, 53.1301, 1e-4);
    // A long arrow keeps its length and ends on the two points.
    const Geometry::Creation arrow
        = Geometry::creation(UIElementType::arrow, { 0, 0 }, { 0, -200 });
    ASSERT_TRUE(arrow.element);
    EXPECT_DOUBLE_EQ(arrow.element->width, 200);
    // The drawn angle is kept as it is, negative included, and not brought into 0 to 360 as a
    // rotation drag's result is.
    EXPECT_DOUBLE_EQ(arrow.element->rotation, -90);
    EXPECT_EQ(arrow.element->type, UIElementType::arrow);

    // A click with the line tool: a horizontal 160 × 2 line whose top is 1 above the point.
    const Geometry::Creation clicked
        = Geometry::creation(UIElementType::line, { 50, 60 }, { 52, 61 });
    ASSERT_TRUE(clicked.element);
    // The release point plays no part in a click: the line starts at x = 50 and its middle height
    // lies on y = 60.
    EXPECT_EQ(clicked.element->box(), QRectF(50, 59, 160, 2));
    EXPECT_EQ(clicked.element->rotation, 0);

    // The preview widens an empty side to 2, less than the 10 a finished rectangle gets.
    EXPECT_EQ(Geometry::previewBox({ 10, 10 }, { 10, 50 }), QRectF(10, 10, 2, 40));
}

TEST(UIDesignCanvasGeometry, ReparentingAtTheDrop)
{
    // A drop is judged by the element's centre. "overlap" has its centre at (150, 50), inside both
    // f1 and f2 but outside "inner-frame", which ends at x = 140.
    QList<UIDesignElement> elements {
        element(UIElementType::frame, 0, 0, 200, 200, "f1"),
        element(UIElementType::frame, 100, 0, 200, 200, "f2"),
        element(UIElementType::rectangle, 140, 40, 20, 20, "overlap"),
        child(element(UIElementType::rectangle, 500, 500, 20, 20, "left"), "f1"),
        element(UIElementType::group, 0, 0, 10, 10, "g"),
        child(element(UIElementType::rectangle, 500, 500, 20, 20, "member"), "g"),
        child(element(UIElementType::frame, 120, 20, 20, 20, "inner-frame"), "f1"),
        element(UIElementType::rectangle, 10, 180, 10, 40, "edge"), // centre (15, 200): outside
    };
    Geometry::reparentAtDrop(elements, { "overlap", "left", "member", "inner-frame", "edge" });
    // Reads the list by reference, after the call above has changed it. A missing id gives "?", so
    // it can't be mistaken for an element without a parent.
    const auto parentOf = [&elements](const char *id) {
        for (const UIDesignElement &e : elements) {
            if (e.id == QLatin1String(id))
                return e.parentId.value_or(QStringLiteral("-"));
        }
        return QStringLiteral("?");
    };
    EXPECT_EQ(parentOf("overlap"), "f2"); // the last frame holding the centre
    EXPECT_EQ(parentOf("left"), "-"); // it left its frame
    // Its centre (510, 510) is far outside the group's box, so position alone does not take an
    // element out of a group.
    EXPECT_EQ(parentOf("member"), "g"); // group parents stay
    // Its centre (130, 30) lies in f2 as well, which would win by the rule for "overlap" if frames
    // were moved between parents.
    EXPECT_EQ(parentOf("inner-frame"), "f1"); // frames are never re-parented by a move
    EXPECT_EQ(parentOf("edge"), "-"); // the bottom edge lies outside
}
