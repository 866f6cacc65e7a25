/*
 * Pins down the geometry and the stored form of a single annotation. The geometry tests build
 * elements through three small helpers, then ask for bounding and display rectangles, probe points
 * for hits and handles, and compare the elements that resizing or moving returns. Positions for
 * hits and handles are given in view points, while the elements themselves hold image points, so
 * those calls take both sizes. The JSON tests send elements through toJson and fromJson, and cover
 * which input is refused and which is replaced by defaults.
 */
#include "features/imagetools/AnnotationElement.h"
#include "features/imagetools/AnnotationJson.h"

#include "core/Theme.h"

#include <gtest/gtest.h>

namespace {

// Callers depend on the defaults set here: width 3 gives the hit distances and the badge radius of
// 14 used below, and the lenient reading test compares a parsed element with one built here, so
// width and colour have to agree with what fromJson falls back to.
AnnotationElement element(EditorToolType tool, QPointF start, QPointF end, qreal strokeWidth = 3)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = start;
    e.endPoint = end;
    e.strokeWidth = strokeWidth;
    e.strokeColor = colorFromHex(u"D32F2F"_qs);
    return e;
}

AnnotationElement stroke(QList<QPointF> points, qreal strokeWidth = 3)
{
    // value(0) gives a default point for an empty list, where at(0) would assert. Start and end
    // both take the first point, so a fresh stroke's ends do not span its points; its box has to
    // come from the point list.
    AnnotationElement e
        = element(EditorToolType::pencil, points.value(0), points.value(0), strokeWidth);
    e.points = points;
    return e;
}

AnnotationElement label(const QString &text, qreal fontSize)
{
    AnnotationElement e = element(EditorToolType::text, { 50, 60 }, { 50, 60 });
    e.text = text;
    e.fontSize = fontSize;
    return e;
}

// Used as both the view size and the image size, which makes the scale 1, so view and image
// coordinates coincide in the tests that pass it twice.
const QSizeF kSame(1000, 1000);

TEST(AnnotationGeometry, BoundingRectanglesByTool)
{
    // Dragged from bottom right to top left: the box is still given with its smaller corner first
    // and a positive size.
    EXPECT_EQ(element(EditorToolType::rectangle, { 100, 80 }, { 40, 20 }).boundingRect(),
        QRectF(40, 20, 60, 60));
    // A box without extent counts as 1 by 1 instead of being empty.
    EXPECT_EQ(
        element(EditorToolType::rectangle, { 5, 5 }, { 5, 5 }).boundingRect(), QRectF(5, 5, 1, 1));
    // A badge's box comes from its centre and its stroke width, not from a drawn area: width 3
    // gives a radius of 14 (50 - 14 = 36, 28 across) and width 5 a radius of 20.
    EXPECT_EQ(element(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 }, 3).boundingRect(),
        QRectF(36, 36, 28, 28));
    EXPECT_EQ(element(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 }, 5).boundingRect(),
        QRectF(30, 30, 40, 40));
    // A stroke's box is padded around its points, and the padding depends on the width: 4 on each
    // side at width 2, 6 at width 6. The second box thus runs from 10 - 6 = 4 to 110 + 6 = 116,
    // which is 112 wide.
    EXPECT_EQ(stroke({ { 10, 10 } }, 2).boundingRect(), QRectF(6, 6, 8, 8));
    EXPECT_EQ(stroke({ { 10, 10 }, { 110, 60 } }, 6).boundingRect(), QRectF(4, 4, 112, 62));

    // A text box keeps its drawn size until its text needs more height.
    AnnotationElement box = element(EditorToolType::textBox, { 10, 10 }, { 20, 15 });
    // The drawn area is only 10 by 5, so the minimum size of a text box applies here.
    EXPECT_EQ(box.boundingRect().width(), 30);
    EXPECT_GE(box.boundingRect().height(), 20);
    box.text = u"一行\n两行\n三行\n四行"_qs;
    EXPECT_GT(box.boundingRect().height(), 4 * 16);

    // Label sizes come from font metrics, which differ between systems, so the widths are compared
    // with each other rather than with fixed numbers. The top left corner is exact, and so is the
    // width of 24 kept for an empty text.
    const QRectF small = label(u"Hi"_qs, 16).boundingRect();
    const QRectF large = label(u"Hi"_qs, 48).boundingRect();
    EXPECT_EQ(small.topLeft(), QPointF(50, 60));
    EXPECT_GT(large.width(), small.width());
    EXPECT_EQ(label(QString(), 16).boundingRect().width(), 24);
}

TEST(AnnotationGeometry, DisplayRectanglesScaleAndAZeroImageCountsAsOne)
{
    const AnnotationElement box = element(EditorToolType::rectangle, { 10, 20 }, { 110, 70 });
    // The view is half the image in both directions, so 10 becomes 5, 20 becomes 10 and the 100 by
    // 50 box becomes 50 by 25.
    EXPECT_EQ(box.displayRect({ 500, 250 }, { 1000, 500 }), QRectF(5, 10, 50, 25));
    // With a zero image side taken as 1 the scale is the view size itself: 10 × 300 = 3000 across
    // and 20 × 200 = 4000 down. This keeps the division finite before an image has a size.
    EXPECT_EQ(box.displayRect({ 300, 200 }, { 0, 0 }), QRectF(3000, 4000, 30000, 10000));
    // Tiny elements stay at least 4 view points on screen.
    EXPECT_EQ(element(EditorToolType::rectangle, { 10, 10 }, { 11, 11 })
                  .displayRect({ 100, 100 }, { 1000, 1000 })
                  .size(),
        QSizeF(4, 4));
}

TEST(AnnotationGeometry, HitTestsByTool)
{
    const AnnotationElement arrow = element(EditorToolType::arrow, { 0, 0 }, { 100, 0 }, 3);
    // An arrow of width 3 can be hit up to 9 points from its shaft even with no tolerance; a
    // tolerance of 20 extends that to at least 19.
    EXPECT_TRUE(arrow.hitTest({ 50, 9 }, kSame, kSame, 0));
    EXPECT_FALSE(arrow.hitTest({ 50, 9.5 }, kSame, kSame, 0));
    EXPECT_TRUE(arrow.hitTest({ 50, 19 }, kSame, kSame, 20));

    const AnnotationElement box = element(EditorToolType::rectangle, { 0, 0 }, { 100, 50 });
    // Areas are hit anywhere inside, not just on their border. The tolerance grows the rectangle
    // outwards: with 5 the right side moves from 100 to 105, so 104 counts.
    EXPECT_TRUE(box.hitTest({ 50, 25 }, kSame, kSame, 0));
    EXPECT_FALSE(box.hitTest({ 100, 25 }, kSame, kSame, 0)) << "the maximum edge is outside";
    EXPECT_TRUE(box.hitTest({ 104, 25 }, kSame, kSame, 5));

    // A stroke of one point has no segment to measure against, so even a probe exactly on it with
    // a large tolerance misses.
    EXPECT_FALSE(stroke({ { 10, 10 } }).hitTest({ 10, 10 }, kSame, kSame, 50));
    const AnnotationElement line = stroke({ { 0, 0 }, { 100, 0 } }, 3);
    // Strokes reach a little further than arrows of the same width: 11 points instead of 9. The
    // last probe lies past the end, 5 right and 5 down, about 7.1 from the end point and so within
    // reach.
    EXPECT_TRUE(line.hitTest({ 40, 11 }, kSame, kSame, 0));
    EXPECT_FALSE(line.hitTest({ 40, 11.5 }, kSame, kSame, 0));
    EXPECT_TRUE(line.hitTest({ 105, 5 }, kSame, kSame, 0));

    const AnnotationElement badge = element(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 });
    // Measured from the centre at (50, 50): 14 is exactly the badge's radius and still counts,
    // unlike the maximum edge of a rectangle; 15 is outside.
    EXPECT_TRUE(badge.hitTest({ 64, 50 }, kSame, kSame, 0));
    EXPECT_FALSE(badge.hitTest({ 65, 50 }, kSame, kSame, 0));

    // On a half-size display the tolerance counts in view points.
    EXPECT_TRUE(box.hitTest({ 51.5, 10 }, { 500, 500 }, kSame, 2));
    // The box's right edge is shown at 50, so the probe is 1.5 view points away: within 2 but not
    // within 1. Were the tolerance taken in image points, 2 would shrink to 1 on screen and the
    // hit above would fail.
    EXPECT_FALSE(box.hitTest({ 51.5, 10 }, { 500, 500 }, kSame, 1));
}

TEST(AnnotationGeometry, HandlesPreferCornersAndStrokesHaveNoEdges)
{
    const AnnotationElement box = element(EditorToolType::textBox, { 0, 0 }, { 30, 20 });
    // (0, 10): the left midpoint and topLeft both within 12 of (0, 4): the corner wins.
    EXPECT_EQ(box.handle({ 0, 4 }, kSame, kSame, 6), AnnotationHandle::topLeft);
    EXPECT_EQ(box.handle({ 15, 0 }, kSame, kSame, 0), AnnotationHandle::top);
    EXPECT_EQ(box.handle({ 30, 10 }, kSame, kSame, 0), AnnotationHandle::right);
    // The centre of this 30 by 20 box is 10 from the top and bottom midpoints, too far for a
    // handle at zero tolerance, so small boxes keep a spot in the middle for moving.
    EXPECT_EQ(box.handle({ 15, 10 }, kSame, kSame, 0), std::nullopt);

    const AnnotationElement line = stroke({ { 0, 0 }, { 100, 100 } });
    // The corner handles sit on the padded display rectangle, not on the stroke's own end points,
    // so the probes are taken from that rectangle.
    const QRectF r = line.displayRect(kSame, kSame);
    EXPECT_EQ(line.handle(r.bottomRight(), kSame, kSame, 0), AnnotationHandle::bottomRight);
    EXPECT_EQ(line.handle({ r.center().x(), r.top() }, kSame, kSame, 0), std::nullopt);

    // Arrows have a handle at each end and none along the shaft. The first probe is 6 points below
    // the end and still finds it at zero tolerance.
    const AnnotationElement arrow = element(EditorToolType::arrow, { 10, 10 }, { 200, 10 });
    EXPECT_EQ(arrow.handle({ 200, 16 }, kSame, kSame, 0), AnnotationHandle::endPoint);
    EXPECT_EQ(arrow.handle({ 100, 10 }, kSame, kSame, 0), std::nullopt);
    EXPECT_EQ(element(EditorToolType::stepBadge, { 10, 10 }, { 10, 10 })
                  .handle({ 10, 10 }, kSame, kSame, 50),
        std::nullopt);
}

TEST(AnnotationGeometry, ResizingNeverFlipsAnArea)
{
    const AnnotationElement box = element(EditorToolType::rectangle, { 10, 10 }, { 50, 40 });
    // The dragged corner stops 4 points short of the opposite one: 50 - 4 = 46 and 40 - 4 = 36.
    // The right handle below moves x alone, so its y of 999 has no effect.
    const AnnotationElement dragged = box.resized(AnnotationHandle::topLeft, { 500, 500 });
    EXPECT_EQ(dragged.startPoint, QPointF(46, 36));
    EXPECT_EQ(dragged.endPoint, QPointF(50, 40));
    EXPECT_EQ(box.resized(AnnotationHandle::right, { 80, 999 }).endPoint, QPointF(80, 40));
    const AnnotationElement reversed = element(EditorToolType::censorBar, { 50, 40 }, { 10, 10 });
    // An area has no start point handle, so the position passed is ignored, yet the returned
    // element has its corners in order. Code comparing before and after can therefore see changed
    // ends although the box is the same.
    const AnnotationElement normalised = reversed.resized(AnnotationHandle::startPoint, {});
    EXPECT_EQ(normalised.startPoint, QPointF(10, 10));
    EXPECT_EQ(normalised.endPoint, QPointF(50, 40));

    const AnnotationElement arrow = element(EditorToolType::arrow, { 0, 0 }, { 10, 10 });
    EXPECT_EQ(arrow.resized(AnnotationHandle::endPoint, { 30, 5 }).endPoint, QPointF(30, 5));
    // A handle that does not belong to an arrow gives back an equal element.
    EXPECT_EQ(arrow.resized(AnnotationHandle::topLeft, { 30, 5 }), arrow);
}

TEST(AnnotationGeometry, ResizingAStrokeMapsItsPointsIntoTheNewBox)
{
    const AnnotationElement line = stroke({ { 10, 10 }, { 30, 50 } }, 2); // box (6, 6)-(34, 54)
    // The box grows from 28 to 56 wide, a factor of 2 about its left side at 6: x 10 becomes 6 + 4
    // × 2 = 14 and x 30 becomes 6 + 24 × 2 = 54. The y values stay. Start and end now hold the
    // corners of the new box instead of the first point.
    const AnnotationElement wider = line.resized(AnnotationHandle::right, { 62, 0 });
    EXPECT_EQ(wider.points.at(0), QPointF(14, 10));
    EXPECT_EQ(wider.points.at(1), QPointF(54, 50));
    EXPECT_EQ(wider.startPoint, QPointF(6, 6));
    EXPECT_EQ(wider.endPoint, QPointF(62, 54));
    // Strokes stop at a larger minimum than rectangles: the left side halts 10 points before the
    // right one, at 34 - 10 = 24.
    EXPECT_EQ(line.resized(AnnotationHandle::left, { 100, 0 }).startPoint.x(), 24);

    // Moving shifts the point list together with both ends; here both ends started at the first
    // point (10, 10).
    const AnnotationElement moved = line.offsetBy(5, -3);
    EXPECT_EQ(moved.points, (QList<QPointF> { { 15, 7 }, { 35, 47 } }));
    EXPECT_EQ(moved.startPoint, QPointF(15, 7));
    EXPECT_EQ(moved.endPoint, QPointF(15, 7));
}

TEST(AnnotationGeometry, ResizingALabelScalesItsTextSize)
{
    const AnnotationElement text = label(u"标注"_qs, 16.4);
    const QRectF b = text.boundingRect();
    // Dropping the corner where it already is gives a factor of 1, but the size is still rounded
    // to a whole number, so 16.4 becomes 16.
    const AnnotationElement same = text.resized(AnnotationHandle::bottomRight, b.bottomRight());
    EXPECT_EQ(same.fontSize, 16);
    EXPECT_EQ(same.startPoint, b.topLeft());
    EXPECT_EQ(same.endPoint, b.topLeft());

    const AnnotationElement tiny = text.resized(AnnotationHandle::bottomRight, b.topLeft());
    EXPECT_EQ(tiny.fontSize, 8);
    // The text size and the box are limited separately: the size stops at 8, while the box is
    // scaled by no less than 0.08 about its fixed bottom right corner. The new left side therefore
    // lies 8% of the old width from the right one.
    const AnnotationElement fromTopLeft = text.resized(AnnotationHandle::topLeft, b.bottomRight());
    EXPECT_EQ(fromTopLeft.fontSize, 8);
    EXPECT_NEAR(fromTopLeft.startPoint.x(), b.right() - b.width() * 0.08, 1e-9);

    const AnnotationElement big = label(u"标注"_qs, 500);
    const QRectF bb = big.boundingRect();
    // Doubling the diagonal would give 1000; text sizes are capped at 800.
    EXPECT_EQ(big.resized(AnnotationHandle::bottomRight,
                     bb.topLeft() + 2 * (bb.bottomRight() - bb.topLeft()))
                  .fontSize,
        800);
    // The bottom handle scales by height alone, whatever x is: 16.4 × 2 = 32.8, rounded to 33. The
    // top left corner stays in place.
    const AnnotationElement taller
        = text.resized(AnnotationHandle::bottom, { 0, b.top() + 2 * b.height() });
    EXPECT_EQ(taller.fontSize, 33);
    EXPECT_EQ(taller.startPoint, b.topLeft());
    EXPECT_EQ(text.resized(AnnotationHandle::startPoint, { 0, 0 }), text);
}

TEST(AnnotationJson, RoundTripsAndFillsUnsetFields)
{
    AnnotationElement e = stroke({ { 1, 2 }, { 3, 4 } });
    e.tool = EditorToolType::highlighter;
    // Alpha is written first and only when the colour is not opaque, hence eight digits here and
    // six for the stroke colour.
    e.fillColor = QColor(0x12, 0x34, 0x56, 0x80);
    e.text = u"标注"_qs;
    const auto json = AnnotationJson::toJson(e);
    EXPECT_EQ(json["tool"], "highlighter");
    EXPECT_EQ(json["strokeColor"], "D32F2F");
    EXPECT_EQ(json["fillColor"], "80123456");
    EXPECT_EQ(AnnotationJson::fromJson(nlohmann::json::parse(json.dump())), e);

    const auto minimal = AnnotationJson::fromJson(nlohmann::json::parse(
        R"({"tool":"rectangle","startPoint":[1,2],"endPoint":[3,4],"strokeColor":"1976D2"})"));
    ASSERT_TRUE(minimal);
    EXPECT_TRUE(minimal->hasBorder);
    EXPECT_EQ(minimal->fontSize, 16);
    EXPECT_EQ(minimal->intensity, 12);
    EXPECT_EQ(minimal->textBackgroundOpacity, 0.65);
    EXPECT_EQ(minimal->fontWeight, AnnotationFontWeight::bold);
    // Without a fill colour of its own, an element takes its stroke colour for the fill.
    EXPECT_EQ(minimal->fillColor.rgba64(), colorFromHex(u"1976D2"_qs).rgba64());
    EXPECT_FALSE(AnnotationJson::fromJson(nlohmann::json::parse(R"({"tool":"laser"})")));
    EXPECT_FALSE(AnnotationJson::fromJson(
        nlohmann::json::parse(R"({"tool":"arrow","startPoint":[1],"endPoint":[3,4]})")));
}

// An element as the probe has always written it reads back and is written again byte for byte.
TEST(AnnotationJson, WritesBackWhatItReadsByteForByte)
{
    // The keys are not in alphabetical order, and nlohmann::json sorts its keys, so toJson has to
    // return a type that keeps insertion order for this to match. The id is in upper case without
    // braces, unlike QUuid's default text, coordinates keep their ".0", and the step number is
    // written as an integer.
    const std::string stored
        = R"({"id":"0B5E3C2A-7F41-4D8E-9A6B-1C2D3E4F5A6B","tool":"highlighter",)"
          R"("startPoint":[1.0,2.5],"endPoint":[3.0,-4.0],)"
          R"("points":[[1.0,2.5],[3.0,-4.0]],"strokeColor":"D32F2F",)"
          R"("strokeWidth":3.0,"hasBorder":false,"fillColor":"80123456",)"
          R"("fillOpacity":0.25,"borderLineStyle":"dashed",)"
          R"("borderCornerRadius":4.0,"text":"标注","fontSize":18.5,)"
          R"("stepNumber":3,"fontFamily":"kaiti","fontWeight":"heavy",)"
          R"("textBackgroundColor":"000000","textBackgroundOpacity":0.65,)"
          R"("intensity":12.0})";
    const auto read = AnnotationJson::fromJson(nlohmann::json::parse(stored));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, QUuid::fromString(u"0B5E3C2A-7F41-4D8E-9A6B-1C2D3E4F5A6B"_qs));
    EXPECT_EQ(read->borderLineStyle, BorderLineStyle::dashed);
    EXPECT_EQ(read->stepNumber, 3);
    EXPECT_EQ(AnnotationJson::toJson(*read).dump(), stored);
}

// The tool and both ends are needed, and points when given as a list must all be points; any
// other field missing or of another type keeps the value a new element has.
TEST(AnnotationJson, ReadsLenientlyButNeedsToolAndEnds)
{
    // A fragment without braces, to be spliced into the objects below, so that those cases fail or
    // pass for the field under test and not for missing ends.
    const std::string ends = R"("startPoint":[1,2],"endPoint":[3,4])";
    const struct
    {
        // The streamed text names the failing row when an expectation does not hold.
        std::string json;
        bool reads;
    } cases[] = {
        { "[]", false },
        { "{" + ends + "}", false },
        { R"({"tool":null,)" + ends + "}", false },
        { R"({"tool":3,)" + ends + "}", false },
        { R"({"tool":"laser",)" + ends + "}", false },
        { R"({"tool":"arrow","endPoint":[3,4]})", false },
        { R"({"tool":"arrow","startPoint":null,"endPoint":[3,4]})", false },
        { R"({"tool":"arrow","startPoint":[1,2,3],"endPoint":[3,4]})", false },
        { R"({"tool":"arrow","startPoint":[1,2],"endPoint":[3,"4"]})", false },
        { R"({"tool":"pencil",)" + ends + R"(,"points":[[1,2],[3]]})", false },
        { R"({"tool":"pencil",)" + ends + R"(,"points":[[1,2],null]})", false },
        { R"({"tool":"pencil",)" + ends + R"(,"points":"none"})", true },
        { R"({"tool":"pencil",)" + ends + R"(,"points":null})", true },
        { R"({"tool":"pencil",)" + ends + R"(,"points":[]})", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(AnnotationJson::fromJson(nlohmann::json::parse(c.json)).has_value(), c.reads)
            << c.json;

    const auto mistyped = AnnotationJson::fromJson(
        nlohmann::json::parse(R"({"id":"not an id","tool":"circle",)" + ends
            + R"(,"strokeColor":7,"strokeWidth":"9","hasBorder":0,"fillColor":null,)"
              R"("fillOpacity":"1","borderLineStyle":"wavy","borderCornerRadius":false,"text":5,)"
              R"("fontSize":[16],"stepNumber":"2","fontFamily":"comic","fontWeight":1,)"
              R"("textBackgroundColor":{},"textBackgroundOpacity":null,"intensity":"high",)"
              R"("blendMode":"multiply"})"));
    ASSERT_TRUE(mistyped);
    // An unreadable id is replaced by a new one. It cannot be known beforehand, so it is copied
    // into the expected element before the two are compared.
    EXPECT_FALSE(mistyped->id.isNull());
    AnnotationElement expected = element(EditorToolType::circle, { 1, 2 }, { 3, 4 });
    expected.id = mistyped->id;
    EXPECT_EQ(*mistyped, expected);
    // Unknown fields are dropped on reading, so they do not survive being written again.
    EXPECT_FALSE(AnnotationJson::toJson(*mistyped).contains("blendMode"));

    const auto fractional = AnnotationJson::fromJson(nlohmann::json::parse(
        R"({"tool":"stepBadge",)" + ends + R"(,"stepNumber":2.7,"strokeColor":"1976D2"})"));
    ASSERT_TRUE(fractional);
    // A fractional step number is cut off, not rounded: 2.7 gives 2.
    EXPECT_EQ(fractional->stepNumber, 2);
    EXPECT_EQ(fractional->strokeColor.rgba64(), colorFromHex(u"1976D2"_qs).rgba64());
}

} // namespace
