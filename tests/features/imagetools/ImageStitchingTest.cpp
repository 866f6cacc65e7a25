/*
 * Stitches plain coloured pictures into strips, grids and collages and compares the resulting
 * canvas sizes and cell rectangles with values worked out by hand. The stitch() tests look up each
 * picture's rectangle by its id, so they keep the item list in a variable and use the same items
 * for input and lookup. The collage tests mostly skip drawing and pass aspect ratios straight to
 * the layout code, which returns rectangles in input order. One of them checks the layout search
 * against a plain recursive version on seeded random input.
 */
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/SmartCollageLayout.h"

#include "ImageToolsFixtures.h"

#include <QRandomGenerator>
#include <QtMath>

#include <gtest/gtest.h>

using namespace ImageToolsFixtures;

namespace {

const ImageProcessingService &stitchingService()
{
    return ImageProcessingService::shared();
}

StitchImageItem item(int w, int h, QColor color = QColor(40, 120, 200))
{
    StitchImageItem item;
    item.image = picture(w, h, color);
    item.originalDimensions = QSizeF(w, h);
    return item;
}

// Other fields keep their defaults. The expected numbers below rest on a padding of 20 and a
// spacing of 16, so changing either default breaks them.
StitchOptions options(StitchLayoutDirection direction)
{
    StitchOptions o;
    o.direction = direction;
    return o;
}

TEST(ImageStitching, StripsAndGridsLayOutAsAsked)
{
    // The column takes the widest picture's width, so 300 × 300 grows to 1000 × 1000. The height
    // is 20 + 500 + 16 + 1000 + 20 = 1556.
    const QList<StitchImageItem> pair { item(1000, 500), item(300, 300) };
    const auto strip = stitchingService().stitch(pair, options(StitchLayoutDirection::vertical));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->image.size(), QSize(1040, 1556));
    EXPECT_EQ(strip->layoutInfo.canvasSize, QSizeF(1040, 1556));
    EXPECT_EQ(strip->layoutInfo.itemRects.value(pair[0].id), QRectF(20, 20, 1000, 500));
    EXPECT_EQ(strip->layoutInfo.itemRects.value(pair[1].id), QRectF(20, 536, 1000, 1000));

    // Both are 200 wide, yet the column is 600, its least width. The first becomes 600 × 300, so
    // the second starts at 20 + 300 + 16 = 336.
    const QList<StitchImageItem> narrow { item(200, 100), item(200, 300) };
    const auto column = stitchingService().stitch(narrow, options(StitchLayoutDirection::vertical));
    EXPECT_EQ(column->layoutInfo.itemRects.value(narrow[1].id), QRectF(20, 336, 600, 900));

    // A row has a least height as well, 500 here. The first picture becomes 500 × 500, which puts
    // the second at x = 20 + 500 + 16 = 536.
    const QList<StitchImageItem> low { item(100, 100), item(300, 100) };
    const auto row = stitchingService().stitch(low, options(StitchLayoutDirection::horizontal));
    EXPECT_EQ(row->layoutInfo.itemRects.value(low[1].id), QRectF(536, 20, 1500, 500));
    EXPECT_EQ(row->image.size(), QSize(2056, 540));

    StitchOptions grid = options(StitchLayoutDirection::grid);
    const QList<StitchImageItem> three { item(400, 300), item(400, 300), item(400, 300) };
    // Zero columns is treated as one, so each picture is 300 + 16 below the one before.
    grid.gridColumns = 0;
    const auto oneColumn = stitchingService().stitch(three, grid);
    EXPECT_EQ(
        oneColumn->layoutInfo.itemRects.value(three[2].id).topLeft(), QPointF(20, 20 + 2 * 316));
    // More columns than pictures are cut to the number of pictures, leaving no empty cells on the
    // right.
    grid.gridColumns = 5;
    const auto oneRow = stitchingService().stitch(three, grid);
    EXPECT_EQ(oneRow->image.size(), QSize(2 * 20 + 2 * 16 + 3 * 400, 2 * 20 + 300));

    // The shape of 40 to 1 is not followed: the cell is 800 high, a fifth of its width, instead of
    // 100.
    const QList<StitchImageItem> banners { item(4000, 100), item(4000, 100), item(4000, 100) };
    grid.gridColumns = 3;
    const auto wide = stitchingService().stitch(banners, grid);
    EXPECT_EQ(wide->layoutInfo.itemRects.value(banners[0].id).size(), QSizeF(4000, 800));
}

TEST(ImageStitching, ImagesWithoutPixelsAreSkipped)
{
    StitchImageItem empty;
    // The valid picture comes second yet lands at the first position, so the skipped one leaves no
    // gap.
    const QList<StitchImageItem> list { empty, item(600, 300) };
    const auto result = stitchingService().stitch(list, options(StitchLayoutDirection::vertical));
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->layoutInfo.itemRects.contains(empty.id));
    EXPECT_EQ(result->layoutInfo.itemRects.value(list[1].id), QRectF(20, 20, 600, 300));
    // With nothing to draw, stitch() returns an empty result, both for an empty list and for one
    // without a usable picture. Callers must test it before using it.
    EXPECT_FALSE(stitchingService().stitch({}, StitchOptions()));
    EXPECT_FALSE(stitchingService().stitch({ empty }, StitchOptions()));
}

TEST(ImageStitching, FitLetterboxesTheRoundedShadowedImage)
{
    StitchOptions o = options(StitchLayoutDirection::grid);
    o.gridColumns = 2;
    o.fitMode = StitchFitMode::fit;
    o.cornerRadius = 12;
    o.backgroundColorHex = u"00FF00"_qs;
    o.isShadowEnabled = true;
    // Cells 600 × 480 (mean width 600, mean shape 1.25); the wide image fits a 600 × 300 band
    // at y 110.
    const QList<StitchImageItem> list { item(800, 400, Qt::blue), item(400, 800, Qt::blue) };
    const auto result = stitchingService().stitch(list, o);
    ASSERT_TRUE(result);
    // The recorded rectangle is the whole cell, not the smaller band the picture occupies within
    // it.
    EXPECT_EQ(result->layoutInfo.itemRects.value(list[0].id), QRectF(20, 20, 600, 480));
    const QImage &image = result->image;
    EXPECT_EQ(image.pixelColor(320, 260), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(320, 60), QColor(Qt::green)) << "background in the letterbox";
    // The fitted band's corner is at (20, 110), so this pixel is just inside it and is cut away by
    // the radius of 12.
    EXPECT_NE(image.pixelColor(21, 111), QColor(Qt::blue)) << "the fitted image is rounded";
    // The shadow falls towards the top of the picture.
    EXPECT_LT(image.pixelColor(320, 107).green(), image.pixelColor(320, 413).green());

    // Filling covers the whole cell, so (320, 60), which was background before, is now blue. The
    // pixel at (5, 5) lies in the padding and must be fully transparent although a background
    // colour is still set.
    o.fitMode = StitchFitMode::fill;
    o.isTransparentBackground = true;
    o.isShadowEnabled = false;
    const auto filled = stitchingService().stitch(list, o);
    EXPECT_EQ(filled->image.pixelColor(320, 60), QColor(Qt::blue));
    EXPECT_EQ(filled->image.pixelColor(5, 5).alpha(), 0);
}

TEST(ImageStitching, AnOversizedCanvasIsScaledToFit)
{
    const QList<StitchImageItem> tall { item(600, 20000), item(600, 20000) };
    const auto result = stitchingService().stitch(tall, options(StitchLayoutDirection::vertical));
    ASSERT_TRUE(result);
    // The natural canvas is 640 × 40056 and the longest allowed side is 32767, so the scale is
    // about 0.818. The width, about 523.5, is rounded up to 524.
    const qreal scale = 32767.0 / (2 * 20 + 40000 + 16);
    EXPECT_EQ(result->image.height(), 32767);
    EXPECT_EQ(result->image.width(), qCeil(640 * scale));
    // The recorded rectangles shrink along with the picture, so they still match what was drawn.
    // They are not rounded to whole pixels.
    const QRectF second = result->layoutInfo.itemRects.value(tall[1].id);
    EXPECT_NEAR(second.y(), (20 + 20000 + 16) * scale, 1e-6);
    EXPECT_NEAR(second.height(), 20000 * scale, 1e-6);
}

TEST(SmartCollage, PartitionsFollowTheCanvasShape)
{
    const auto cells = [](QList<qreal> ratios, QRectF rect, qreal spacing) {
        return stitchingService().smartCollageLayout(ratios, rect, spacing);
    };
    // Each block is split in the direction that keeps cells nearer to their pictures' shapes. Two
    // squares in 200 × 100 go side by side, and in 100 × 200 they are stacked.
    EXPECT_EQ(cells({ 1, 1 }, { 0, 0, 200, 100 }, 0),
        (QList<QRectF> { { 0, 0, 100, 100 }, { 100, 0, 100, 100 } }));
    EXPECT_EQ(cells({ 1, 1 }, { 0, 0, 100, 200 }, 0),
        (QList<QRectF> { { 0, 0, 100, 100 }, { 0, 100, 100, 100 } }));
    // A tie goes to side by side.
    EXPECT_EQ(cells({ 1, 1 }, { 0, 0, 100, 100 }, 0),
        (QList<QRectF> { { 0, 0, 50, 100 }, { 50, 0, 50, 100 } }));
    EXPECT_EQ(cells({ 1, 1, 1, 1 }, { 0, 0, 1000, 1000 }, 0),
        (QList<QRectF> { { 0, 0, 500, 500 }, { 500, 0, 500, 500 }, { 0, 500, 500, 500 },
            { 500, 500, 500, 500 } }));
    // The gap is taken off first, leaving 990. One picture gets two thirds of that, 660, and the
    // other two share the 330 below, each (1000 - 10) / 2 = 495 wide.
    EXPECT_EQ(cells({ 1, 1, 1 }, { 0, 0, 1000, 1000 }, 10),
        (QList<QRectF> { { 0, 0, 1000, 660 }, { 0, 670, 495, 330 }, { 505, 670, 495, 330 } }));
    // A single picture takes the whole rectangle, offset included, whatever its ratio or the
    // spacing.
    EXPECT_EQ(cells({ 2 }, { 5, 5, 300, 100 }, 10), (QList<QRectF> { { 5, 5, 300, 100 } }));
    EXPECT_TRUE(cells({}, { 0, 0, 100, 100 }, 0).isEmpty());
    // Spacing past a block: the usable length is 10 and the second child at least 1.
    EXPECT_EQ(cells({ 1, 1 }, { 0, 0, 20, 20 }, 50),
        (QList<QRectF> { { 0, 0, 5, 20 }, { 55, 0, 5, 20 } }));
    // A rectangle under 1 high takes its width as the target ratio: side by side.
    EXPECT_EQ(cells({ 1, 1 }, { 0, 0, 3, 0.5 }, 0).at(1).x(), 5);
}

TEST(SmartCollage, WideImagesFillRowsAndNineImagesFillTheRectangle)
{
    // Wide images in a wide canvas: two rows of three fit them better than any partition.
    const QList<qreal> wide { 3, 3, 3, 3, 3, 3 };
    // Two rows of three give cells of 600 × 200, exactly the ratio 3, so the distortion should be
    // close to zero.
    const QRectF rect(0, 0, 1800, 400);
    const QList<QRectF> layout = SmartCollageLayout::layout(wide, rect, 0);
    const qreal score = SmartCollageLayout::aspectDistortion(layout, wide);
    EXPECT_LE(score, 0.01);
    // Nine images are never laid in rows, but still fill the rectangle.
    const QList<qreal> nine(9, 1.0);
    // Starts null, and uniting a null rectangle with a cell gives that cell, so the first cell
    // sets the starting bounds.
    QRectF covered;
    for (const QRectF &cell : SmartCollageLayout::layout(nine, { 0, 0, 900, 900 }, 0))
        covered = covered.united(cell);
    EXPECT_EQ(covered, QRectF(0, 0, 900, 900));
}

TEST(SmartCollage, TheRememberedSearchEqualsThePlainRecursion)
{
    // The fixed seed makes each run draw the same values, so the round in a failure message can be
    // repeated. Adding or moving a draw changes the rounds after it.
    QRandomGenerator random(20260318);
    for (int round = 0; round < 60; ++round) {
        // Gives 1 to 9 pictures, which takes in the nine that are never laid in rows.
        const int count = 1 + int(random.bounded(9));
        QList<qreal> ratios;
        for (int i = 0; i < count; ++i)
            ratios.append(0.2 + random.bounded(3.0));
        // Equal ratios are unlikely from random draws, so every fifth round forces a pair if there
        // are at least three pictures.
        if (round % 5 == 0 && count > 2)
            ratios[1] = ratios[0]; // ties in the sorted order
        const QRectF rect(0, 0, 400 + random.bounded(2000), 400 + random.bounded(2000));
        const qreal spacing = random.bounded(30);
        // Compares the rectangles without any tolerance of its own, so the faster search must
        // choose the same splits as the recursion, including on ties.
        EXPECT_EQ(SmartCollageLayout::layout(ratios, rect, spacing),
            SmartCollageLayout::layoutByPlainRecursion(ratios, rect, spacing))
            << count << " images, round " << round;
    }
}

TEST(SmartCollage, StitchesTheCollageOnThePresetCanvas)
{
    StitchOptions o = options(StitchLayoutDirection::smartCollage);
    // The preset sets the canvas to 2400 × 1200, whatever the size of the pictures. With no
    // padding or spacing, each 100 × 100 square fills one 1200 × 1200 half.
    o.smartPreset = SmartCollagePreset::banner2x1;
    o.padding = 0;
    o.spacing = 0;
    const QList<StitchImageItem> pair { item(100, 100), item(100, 100) };
    const auto result = stitchingService().stitch(pair, o);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->image.size(), QSize(2400, 1200));
    EXPECT_EQ(result->layoutInfo.itemRects.value(pair[1].id), QRectF(1200, 0, 1200, 1200));
}

} // namespace
