// The on-screen drawing of annotations and the masks of the filter copies, read back in pixels.
#include "features/imagetools/AnnotationScreenPainter.h"

#include "core/Theme.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Width 1 is deliberately thin: the badge and stroke tests below then run into the minimum sizes,
// and raise the width or change the tool where they need more.
AnnotationElement paintedElement(
    EditorToolType tool, QPointF from, QPointF to, QColor colour = Qt::red)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = from;
    e.endPoint = to;
    e.strokeColor = colour;
    e.strokeWidth = 1;
    return e;
}

// One element drawn at scale 1 on a transparent 100 × 100 picture.
QImage drawn(const AnnotationElement &e, bool copies = false, qreal scale = 1)
{
    // Starting from full transparency makes a pixel's alpha a direct measure of what was painted
    // there. The copies flag is passed for both filter kinds at once, so a test sets the two
    // together.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    AnnotationScreenPainter::drawAnnotation(p, e, scale, scale, copies, copies);
    return image;
}

// Counts a pixel with the faintest alpha too, so a result of 0 means that nothing at all was
// painted, not even an antialiased edge.
int paintedPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    }
    return count;
}

TEST(AnnotationScreenPainter, ArrowsOfFourPointsOrLessAreNotDrawn)
{
    // A length of exactly 4 still draws nothing; the arrow of length 5 below is the first to
    // appear. With its tip at 25 and a head of 12, it reaches back to about 13, past the shaft's
    // start at 20.
    EXPECT_EQ(
        paintedPixels(drawn(paintedElement(EditorToolType::arrow, { 20, 20 }, { 24, 20 }))), 0);
    const QImage five = drawn(paintedElement(EditorToolType::arrow, { 20, 20 }, { 25, 20 }));
    // The head (12 long) reaches well behind the shaft's start.
    EXPECT_GT(qAlpha(five.pixel(14, 21)), 0);
}

TEST(AnnotationScreenPainter, StepBadgesGrowWithTheirStroke)
{
    AnnotationElement badge = paintedElement(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 });
    QImage image = drawn(badge);
    // The probes go straight up from the centre: 10 pixels away is solid red and 13 away is empty.
    // At width 5 the same check uses 17 and 22 around a radius of 20.
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::red)); // inside radius 11
    EXPECT_EQ(qAlpha(image.pixel(50, 37)), 0);
    badge.strokeWidth = 5;
    image = drawn(badge);
    EXPECT_EQ(image.pixelColor(50, 33), QColor(Qt::red)); // inside radius 20
    EXPECT_EQ(qAlpha(image.pixel(50, 28)), 0);
}

TEST(AnnotationScreenPainter, CensorBarsUnderHalfAPointOfRadiusHaveSquareCorners)
{
    AnnotationElement bar
        = paintedElement(EditorToolType::censorBar, { 10, 10 }, { 60, 40 }, Qt::black);
    // The corner pixel tells the two shapes apart: at 0.4 it is fully black, as for a plain
    // rectangle, while a radius of 8 leaves it empty.
    bar.borderCornerRadius = 0.4;
    EXPECT_EQ(drawn(bar).pixelColor(10, 10), QColor(Qt::black));
    bar.borderCornerRadius = 8;
    EXPECT_EQ(qAlpha(drawn(bar).pixel(10, 10)), 0);
}

TEST(AnnotationScreenPainter, FilterAreasWithoutTheirCopyAreVeiled)
{
    const QImage mosaic = drawn(paintedElement(EditorToolType::mosaic, { 10, 10 }, { 60, 60 }));
    // 0.55 × 255 is about 140 and 0.65 × 255 about 166; the margin of 2 absorbs rounding in the
    // blending.
    EXPECT_NEAR(qAlpha(mosaic.pixel(35, 35)), 0.55 * 255, 2);
    const QImage blur = drawn(paintedElement(EditorToolType::blur, { 10, 10 }, { 60, 60 }));
    EXPECT_NEAR(qAlpha(blur.pixel(35, 35)), 0.65 * 255, 2);
    EXPECT_EQ(qRed(blur.pixel(35, 35)), qAlpha(blur.pixel(35, 35))); // white, premultiplied
    const QImage withCopy
        = drawn(paintedElement(EditorToolType::blur, { 10, 10 }, { 60, 60 }), true);
    // Once a filtered copy exists the inside must stay clear, since a veil would cover the
    // filtered picture.
    EXPECT_EQ(qAlpha(withCopy.pixel(35, 35)), 0);
    EXPECT_GT(qAlpha(withCopy.pixel(12, 10)), 0); // the dashed outline stays
}

TEST(AnnotationScreenPainter, StrokesHaveAMinimumWidthOnScreen)
{
    AnnotationElement stroke = paintedElement(EditorToolType::pencil, {}, {});
    stroke.points = { QPointF(20, 100), QPointF(180, 100) };
    // At scale 0.5 the line runs from (10, 50) to (90, 50), and its width of 1 would shrink to 0.5
    // on screen; it is raised to 1.5.
    const QImage pencil = drawn(stroke, false, 0.5);
    // 1.5 points across, around y = 50: the coverage of one column adds up to 1.5 pixels.
    int coverage = 0;
    // Antialiasing spreads the line over several rows, so no single pixel shows its width. The sum
    // over one column does: 1.5 × 255 = 382.5.
    for (int y = 40; y < 60; ++y)
        coverage += qAlpha(pencil.pixel(50, y));
    EXPECT_NEAR(coverage, 1.5 * 255, 8);
    stroke.tool = EditorToolType::highlighter;
    const QImage marker = drawn(stroke, false, 0.5);
    // A highlighter has a larger minimum: 10 wide around y = 50 covers 45 to 55, so row 46 is
    // painted and row 43 is not. Its alpha of 0.4 × 255 = 102 holds at the middle of the line.
    EXPECT_GT(qAlpha(marker.pixel(50, 46)), 0); // 10 points wide
    EXPECT_EQ(qAlpha(marker.pixel(50, 43)), 0);
    EXPECT_NEAR(qAlpha(marker.pixel(50, 50)), 0.4 * 255, 2);
}

TEST(AnnotationScreenPainter, EmptyTextsDrawNothingAndEmptyBoxesTheirPlaceholder)
{
    EXPECT_EQ(
        paintedPixels(drawn(paintedElement(EditorToolType::text, { 10, 10 }, { 10, 10 }))), 0);
    AnnotationElement box = paintedElement(EditorToolType::textBox, { 10, 10 }, { 90, 60 });
    // With the background switched off, the faint fill at the centre, 0.12 × 255 or about 31, can
    // only come from the placeholder.
    box.textBackgroundOpacity = 0;
    const QImage empty = drawn(box);
    EXPECT_NEAR(qAlpha(empty.pixel(50, 35)), 0.12 * 255, 2);
}

TEST(AnnotationScreenPainter, TheMaskKeepsAreasOfItsKindOverOnePoint)
{
    const QList<AnnotationElement> list
        = { paintedElement(EditorToolType::mosaic, { 0, 0 }, { 20, 20 }),
              paintedElement(EditorToolType::blur, { 40, 40 }, { 60, 60 }),
              paintedElement(EditorToolType::mosaic, { 70, 70 }, { 71, 90 }) };
    // The element still being drawn is passed beside the finished list, so the filter shows during
    // the drag. Its ends are reversed; at scale 2 it covers x 60 to 100 and y 0 to 20, which holds
    // the probe at (80, 10).
    FilterMaskShape mask { list, paintedElement(EditorToolType::mosaic, { 50, 0 }, { 30, 10 }),
        EditorToolType::mosaic, 2, 2 };
    const QPainterPath path = mask.path();
    EXPECT_TRUE(path.contains(QPointF(30, 30)));
    EXPECT_TRUE(path.contains(QPointF(80, 10))); // the element being drawn, flipped
    EXPECT_FALSE(path.contains(QPointF(100, 100))); // a blur area
    EXPECT_TRUE(path.contains(QPointF(141, 170))); // 2 points wide at scale 2: kept
    // The limit applies to the size on screen, not in the image: the last mosaic is 1 wide, so it
    // becomes 2 at scale 2 and 0.5 at this scale. The path is computed anew from the changed
    // field.
    mask.scaleX = 0.5;
    EXPECT_FALSE(mask.path().contains(QPointF(35.2, 170))); // 0.5 points wide: left out
}

TEST(AnnotationScreenPainter, TheSelectionOverlayByKind)
{
    const QSizeF size(100, 100);
    AnnotationElement arrow = paintedElement(EditorToolType::arrow, { 10, 10 }, { 90, 50 });
    // The number of handles follows the kind: two ends for an arrow, none for a badge, four
    // corners for a stroke, and corners plus side midpoints for an area.
    EXPECT_EQ(AnnotationScreenPainter::handlePoints(arrow, size, size),
        (QList<QPointF> { QPointF(10, 10), QPointF(90, 50) }));
    EXPECT_FALSE(AnnotationScreenPainter::hasOutline(EditorToolType::arrow));
    EXPECT_TRUE(AnnotationScreenPainter::handlePoints(
        paintedElement(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 }), size, size)
                    .isEmpty());
    AnnotationElement pencil = paintedElement(EditorToolType::pencil, {}, {});
    pencil.points = { QPointF(10, 10), QPointF(40, 30) };
    EXPECT_EQ(AnnotationScreenPainter::handlePoints(pencil, size, size).size(), 4);
    EXPECT_EQ(AnnotationScreenPainter::handlePoints(
                  paintedElement(EditorToolType::censorBar, { 10, 10 }, { 40, 30 }), size, size)
                  .size(),
        8);

    // A thin rectangle still gets an outline 8 points high, centred on it.
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    AnnotationScreenPainter::drawSelectionOverlay(
        p, paintedElement(EditorToolType::rectangle, { 20, 50 }, { 80, 50 }), size, size);
    // Painting has to be finished before the pixels are read.
    p.end();
    // Between the handles, the dashes lie about 4 points above and below the line, not on it.
    int top = -1;
    int bottom = -1;
    // Handles sit at x 20 and 50, so columns 28 to 42 hold nothing but the outline. Scanning a
    // range of columns instead of one keeps a gap between two dashes from hiding a line.
    for (int y = 40; y < 62; ++y) {
        for (int x = 28; x <= 42; ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                // The first painted row is kept as the top, while the bottom moves on with each
                // painted row.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    // A height of 8 centred on y = 50 puts the lines at 46 and 54; the ranges leave a pixel or two
    // for the pen's width and antialiasing.
    EXPECT_GE(top, 45);
    EXPECT_LE(top, 47);
    EXPECT_GE(bottom, 54);
    EXPECT_LE(bottom, 56);
    int onTheLine = 0;
    for (int x = 28; x <= 42; ++x)
        onTheLine += qAlpha(image.pixel(x, 50)) > 0;
    EXPECT_EQ(onTheLine, 0);
}

} // namespace
