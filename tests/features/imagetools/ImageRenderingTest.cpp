/*
 * Runs small synthetic pictures through the shared ImageProcessingService and checks sizes and
 * chosen pixels of what comes back. Most rendering tests build an AnnotationElement with
 * renderedElement(), adjust a few fields and pass it through render(), which brings the result to
 * one pixel format for comparison. Tests about exact pixel values or density call
 * renderEditedImage() directly, because that conversion would lose what they measure. The filter
 * tests call the service's mosaic and blur functions without annotations. The paste test uses the
 * application's clipboard, so a QGuiApplication must be running.
 */
#include "features/imagetools/ImageProcessingService.h"

#include "ImageToolsFixtures.h"
#include "core/Theme.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImageToolsFixtures;

namespace {

const ImageProcessingService &imageRenderingService()
{
    return ImageProcessingService::shared();
}

// Uses the same format that render() returns. QImage's == compares formats as well as pixels, so
// an untouched picture can be compared with its source as a whole.
QImage white(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Gives a red element with a 3-wide stroke. Pencil and highlighter tests must also fill in points,
// since their strokes follow those rather than the start and end.
AnnotationElement renderedElement(EditorToolType tool, QPointF start, QPointF end)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = start;
    e.endPoint = end;
    e.strokeColor = colorFromHex(u"D32F2F"_qs);
    e.strokeWidth = 3;
    return e;
}

// Converts to 8-bit premultiplied so that results compare equal to white(). This can round
// translucent colours and drops 16-bit detail, so tests of exact preservation must not go through
// here.
QImage render(const QImage &image, const QList<AnnotationElement> &annotations,
    std::optional<QRectF> crop = std::nullopt, qreal angle = 0, bool flipH = false,
    bool flipV = false)
{
    return imageRenderingService()
        .renderEditedImage(image, crop, angle, flipH, flipV, annotations)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ImageRendering, ElementsThatDrawNothing)
{
    const QImage base = white(100, 80);
    // Runs 3 across and 4 down, so it is 5 long, too short to be drawn as an arrow.
    AnnotationElement shortArrow = renderedElement(EditorToolType::arrow, { 10, 10 }, { 13, 14 });
    AnnotationElement dot = renderedElement(EditorToolType::pencil, { 10, 10 }, { 10, 10 });
    dot.points = { { 10, 10 } };
    AnnotationElement highlight = dot;
    highlight.tool = EditorToolType::highlighter;
    // Has an opaque background but no text. The background must not appear on its own, and the
    // same holds for emptyBox, although that one has a real area of 70 × 50.
    AnnotationElement emptyText = renderedElement(EditorToolType::text, { 10, 10 }, { 10, 10 });
    emptyText.textBackgroundOpacity = 1;
    AnnotationElement emptyBox = renderedElement(EditorToolType::textBox, { 10, 10 }, { 80, 60 });
    emptyBox.textBackgroundOpacity = 1;
    // Tall enough at 80 but 2 wide, so one narrow side is enough for the region to be left out.
    AnnotationElement thinMosaic = renderedElement(EditorToolType::mosaic, { 0, 0 }, { 2, 80 });
    const QList<AnnotationElement> cases { shortArrow, dot, highlight, emptyText, emptyBox,
        thinMosaic, renderedElement(EditorToolType::select, { 0, 0 }, { 50, 50 }) };
    // Each element is rendered alone and the whole picture compared, so a single stray pixel fails
    // and the message names the tool.
    for (const AnnotationElement &e : cases)
        EXPECT_EQ(render(base, { e }), base) << EnumText::text(e.tool).toStdString();

    // The counterpart to shortArrow: 80 long, it does paint. Its shaft covers (50, 40), while (50,
    // 60) lies 20 below it and stays white.
    const QImage arrow
        = render(base, { renderedElement(EditorToolType::arrow, { 10, 40 }, { 90, 40 }) });
    EXPECT_EQ(arrow.pixelColor(50, 40).rgb(), colorFromHex(u"D32F2F"_qs).rgb());
    EXPECT_EQ(arrow.pixelColor(50, 60).rgb(), QColor(Qt::white).rgb());
}

TEST(ImageRendering, RegionsLieBeneathAndShareTheFirstIntensity)
{
    // Each pixel has its own colour, since x * 4 and y * 4 run from 0 to 252 without wrapping.
    // Blocks of different sizes therefore give visibly different pictures.
    QImage base(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            base.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    }
    AnnotationElement first = renderedElement(EditorToolType::mosaic, { 0, 0 }, { 32, 64 });
    first.intensity = 10;
    AnnotationElement second = renderedElement(EditorToolType::mosaic, { 32, 0 }, { 64, 64 });
    second.intensity = 30;
    // The two regions meet at x = 32 and together cover the picture. The result can equal a
    // whole-picture mosaic of intensity 10 only if the second region drops its own 30 and the
    // block grid runs on across the seam.
    const QImage result = render(base, { first, second });
    EXPECT_EQ(result, imageRenderingService().makeFilteredImage(base, 10, EditorToolType::mosaic));

    // A sharp censor bar fills its corners; a rounded one leaves them.
    AnnotationElement bar = renderedElement(EditorToolType::censorBar, { 10, 10 }, { 50, 30 });
    bar.strokeColor = Qt::black;
    EXPECT_EQ(render(base, { bar }).pixel(10, 10), qRgb(0, 0, 0));
    bar.borderCornerRadius = 8;
    // With a radius of 8 the corner pixel lies outside the curve and keeps the gradient's colour
    // there, (40, 40, 128). The centre at (30, 20) stays black.
    EXPECT_NE(render(base, { bar }).pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(render(base, { bar }).pixel(30, 20), qRgb(0, 0, 0));

    // An arrow listed before the bar still lies on top of it.
    AnnotationElement arrow = renderedElement(EditorToolType::arrow, { 0, 20 }, { 60, 20 });
    arrow.strokeColor = QColor(0, 200, 0);
    bar.borderCornerRadius = 0;
    // Both elements cover (30, 20), so its colour tells which was painted last.
    EXPECT_EQ(render(base, { arrow, bar }).pixel(30, 20), qRgb(0, 200, 0));
}

TEST(ImageRendering, TurnsClockwiseThenMirrorsLikeImageMagick)
{
    QImage base = picture(6, 4);
    // Marks the corner opposite the red pixel.
    base.setPixelColor(5, 3, Qt::green);
    // The red column follows the top-left pixel. A clockwise quarter turn sends (x, y) to (height
    // - 1 - y, x), so (0, 0) lands on (3, 0) in the 4 × 6 result. Mirroring that gives (0, 0),
    // whereas mirroring before the turn would give (3, 5), so the fifth case fixes the order. An
    // angle of -90 must match 270.
    const struct
    {
        qreal angle;
        bool flipH;
        bool flipV;
        QSize size;
        QPoint red;
    } cases[] = {
        { 90, false, false, { 4, 6 }, { 3, 0 } },
        { 180, false, false, { 6, 4 }, { 5, 3 } },
        { 270, false, false, { 4, 6 }, { 0, 5 } },
        { -90, false, false, { 4, 6 }, { 0, 5 } },
        { 90, true, false, { 4, 6 }, { 0, 0 } },
        { 0, false, true, { 6, 4 }, { 0, 3 } },
    };
    for (const auto &c : cases) {
        const QImage turned = render(base, {}, std::nullopt, c.angle, c.flipH, c.flipV);
        EXPECT_EQ(turned.size(), c.size) << c.angle;
        EXPECT_EQ(turned.pixelColor(c.red), QColor(Qt::red)) << c.angle << c.flipH;
    }
    // With nothing to do, the service must hand back the same pixel buffer rather than a copy.
    // constBits() is needed here because bits() would detach the image and change the address.
    EXPECT_EQ(imageRenderingService().applyRotationAndFlip(base, 0, false, false).constBits(),
        base.constBits());

    QTemporaryDir folder;
    const QString in = folder.filePath(u"in.png"_qs);
    const QString out = folder.filePath(u"out.png"_qs);
    ASSERT_TRUE(base.save(in));
    // ImageMagick applies its operators in the order given, and -flop mirrors left to right, so
    // this is a quarter turn followed by flipH. The test needs a working ImageMagick.
    ASSERT_TRUE(magick({ in, u"-rotate"_qs, u"90"_qs, u"-flop"_qs, out }));
    const QImage ours = render(base, {}, std::nullopt, 90, true, false);
    const QImage theirs(out);
    // Stops here on a mismatch, so the loops below never read outside the other image.
    ASSERT_EQ(ours.size(), theirs.size());
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x)
            EXPECT_EQ(ours.pixelColor(x, y).rgba(), theirs.pixelColor(x, y).rgba())
                << x << "," << y;
    }
}

TEST(ImageRendering, CropKeepsAnnotationsWhereTheUserPutThem)
{
    // Annotation coordinates refer to the uncropped picture. The crop starts at (10, 10), so this
    // box covers 10 to 20 on both axes of the cut: (15, 15) is inside it and (5, 5) is not.
    AnnotationElement box = renderedElement(EditorToolType::rectangle, { 20, 20 }, { 30, 30 });
    // Without a border the fill is the sole source of black pixels.
    box.hasBorder = false;
    box.fillOpacity = 1;
    box.fillColor = Qt::black;
    const QImage cut = render(white(100, 80), { box }, QRectF(10, 10, 50, 40));
    EXPECT_EQ(cut.size(), QSize(50, 40));
    EXPECT_EQ(cut.pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(cut.pixel(5, 5), qRgb(255, 255, 255));
    // A crop 1 pixel wide is ignored, and the full picture comes back instead of a sliver.
    EXPECT_EQ(render(white(100, 80), { box }, QRectF(10, 10, 1, 40)).size(), QSize(100, 80));
    // Cropped, then turned: the box's corner moves with the picture.
    const QImage turned = render(white(100, 80), { box }, QRectF(10, 10, 50, 40), 90);
    EXPECT_EQ(turned.size(), QSize(40, 50));
    // The point (15, 15) of the 50 × 40 cut moves to (40 - 1 - 15, 15) = (24, 15) after the
    // clockwise turn.
    EXPECT_EQ(turned.pixel(40 - 1 - 15, 15), qRgb(0, 0, 0));
}

TEST(ImageRendering, PixelsOutsideEveryAnnotationStayByteIdentical)
{
    // Translucent pixels: premultiplied and back they would move by a level.
    QImage base(100, 60, QImage::Format_ARGB32);
    for (int y = 0; y < base.height(); ++y) {
        // Alpha runs from 40 to 198 here, so no source pixel is opaque and any pixel under the
        // solid fill is certain to differ.
        for (int x = 0; x < base.width(); ++x)
            base.setPixel(x, y, qRgba(133, (x * 7) % 256, (y * 11) % 256, 40 + (x + y) % 200));
    }
    // QRect's bottomRight() is the last pixel inside, (29, 24), so the element spans 19 × 14
    // rather than 20 × 15.
    const QRect box(10, 10, 20, 15);
    AnnotationElement rectangle
        = renderedElement(EditorToolType::rectangle, box.topLeft(), box.bottomRight());
    rectangle.fillOpacity = 1;
    rectangle.fillColor = Qt::blue;
    // Skips render(), whose premultiplied conversion would itself move the translucent values this
    // test protects.
    const QImage out = imageRenderingService()
                           .renderEditedImage(base, std::nullopt, 0, false, false, { rectangle })
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), base.size());
    const QRect reach = box.adjusted(-4, -4, 4, 4); // the stroke and its antialiasing
    int changedInside = 0;
    for (int y = 0; y < base.height(); ++y) {
        for (int x = 0; x < base.width(); ++x) {
            if (reach.contains(x, y))
                changedInside += out.pixel(x, y) != base.pixel(x, y);
            else
                ASSERT_EQ(out.pixel(x, y), base.pixel(x, y)) << x << "," << y;
        }
    }
    // The fill covers about 19 × 14 = 266 pixels, so this shows that the rectangle was drawn and
    // the picture was not simply passed through.
    EXPECT_GT(changedInside, 200);
}

// A 16-bit picture with mosaic areas, as its PNG reads back: every pixel outside the areas keeps
// all 16 bits of each channel, opaque or translucent; rounding to 8 bits would move many by one.
TEST(ImageRendering, A16BitPictureKeepsEveryBitOutsideItsAnnotations)
{
    for (const QImage::Format format : { QImage::Format_RGBX64, QImage::Format_RGBA64 }) {
        QImage base(120, 90, format);
        for (int y = 0; y < base.height(); ++y) {
            // Red peaks at 62244, green at 62392 and alpha at 55700, so none of them wraps in
            // quint16. Blue does exceed the range and is wrapped by the modulo.
            for (int x = 0; x < base.width(); ++x)
                base.setPixelColor(x, y,
                    QColor::fromRgba64(quint16(x * 523 + 7), quint16(y * 701 + 3),
                        quint16((x * y * 37) % 65536),
                        format == QImage::Format_RGBA64 ? quint16(20000 + x * 300) : 65535));
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(base.save(&buffer, "PNG"));
        // The decoded PNG is the input, not base, so loss in the first encoding cannot be mistaken
        // for loss in rendering. The depth check makes sure that 16 bits per channel really
        // arrived.
        const QImage source = QImage::fromData(png);
        ASSERT_EQ(source.depth(), 64);
        AnnotationElement mosaic = renderedElement(EditorToolType::mosaic, { 20, 20 }, { 60, 50 });
        mosaic.intensity = 10;
        const QImage rendered = imageRenderingService().renderEditedImage(
            source, std::nullopt, 0, false, false, { mosaic });
        QByteArray written;
        QBuffer out(&written);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(rendered.save(&out, "PNG"));
        // Decoding may give different formats for the two pictures, so both are brought to RGBA64,
        // which holds 16 bits per channel, before they are compared.
        const QImage back = QImage::fromData(written).convertToFormat(QImage::Format_RGBA64);
        const QImage expected = source.convertToFormat(QImage::Format_RGBA64);
        ASSERT_EQ(back.size(), expected.size());
        int changedInside = 0;
        for (int y = 0; y < back.height(); ++y) {
            for (int x = 0; x < back.width(); ++x) {
                // Spans x 19 to 61 and y 19 to 51, which is the mosaic area with a small margin
                // for its edges.
                const bool inside = QRect(19, 19, 43, 33).contains(x, y);
                const bool same
                    = back.pixelColor(x, y).rgba64() == expected.pixelColor(x, y).rgba64();
                if (inside)
                    changedInside += !same;
                else
                    ASSERT_TRUE(same) << int(format) << ": " << x << "," << y;
            }
        }
        // The area holds 40 × 30 = 1200 pixels. Requiring over 500 changes proves that the mosaic
        // ran.
        EXPECT_GT(changedInside, 500);
    }
}

TEST(ImageRendering, ADoubleDensityImageDrawsInItsPixels)
{
    QImage base = white(200, 160);
    base.setDevicePixelRatio(2); // 100 × 80 points
    AnnotationElement line = renderedElement(EditorToolType::pencil, { 10, 40 }, { 10, 40 });
    // Coordinates and stroke width are in points. At density 2 the line runs from x 20 to 180 at y
    // 80, and its width of 3 becomes 6, covering y 77 to 83. Rows 78 and 82 are therefore black
    // and row 85 is white.
    line.points = { { 10, 40 }, { 90, 40 } };
    line.strokeColor = Qt::black;
    const QImage result
        = imageRenderingService().renderEditedImage(base, std::nullopt, 0, false, false, { line });
    EXPECT_EQ(result.size(), QSize(200, 160));
    // The result keeps all its pixels but drops the density, so its size now reads the same in
    // points and pixels.
    EXPECT_EQ(result.devicePixelRatio(), 1.0);
    EXPECT_EQ(result.pixel(100, 78), qRgb(0, 0, 0));
    EXPECT_EQ(result.pixel(100, 82), qRgb(0, 0, 0));
    EXPECT_EQ(result.pixel(100, 85), qRgb(255, 255, 255)) << "a 6-pixel line";
}

TEST(ImageRendering, TextAndBadgesDrawOnTheirPlates)
{
    AnnotationElement label = renderedElement(EditorToolType::text, { 10, 10 }, { 10, 10 });
    label.text = u"标注 Note"_qs;
    label.textBackgroundColor = Qt::black;
    label.textBackgroundOpacity = 1;
    label.strokeColor = Qt::white;
    const QImage drawn = render(white(200, 100), { label });
    // Two pixels in from the label's corner, where the black plate shows. The check after it looks
    // 2 pixels past the right edge of boundingRect(), so the plate must end where that rectangle
    // says.
    EXPECT_EQ(drawn.pixel(12, 12), qRgb(0, 0, 0));
    const QRectF box = label.boundingRect();
    EXPECT_EQ(drawn.pixel(int(box.right()) + 2, 12), qRgb(255, 255, 255));

    AnnotationElement badge = renderedElement(EditorToolType::stepBadge, { 50, 50 }, { 50, 50 });
    badge.stepNumber = 7;
    const QImage withBadge = render(white(100, 100), { badge });
    // Taken 10 left of the centre to hit the badge's disc and miss the digit.
    EXPECT_EQ(withBadge.pixel(50 - 10, 50), colorFromHex(u"D32F2F"_qs).rgb());
    // Its shadow falls below it.
    EXPECT_LT(qRed(withBadge.pixel(50, 50 + 16)), qRed(withBadge.pixel(50, 50 - 16)));

    AnnotationElement highlight = renderedElement(EditorToolType::highlighter, {}, {});
    highlight.points = { { 10, 50 }, { 90, 50 } };
    highlight.strokeColor = QColor(255, 235, 0);
    // The highlighter blends with what lies beneath. Red is 255 in both colours and stays so,
    // while blue goes from 255 to about 153, as if the yellow covered 40 percent.
    const QImage marked = render(white(100, 100), { highlight });
    EXPECT_EQ(qRed(marked.pixel(50, 50)), 255);
    EXPECT_NEAR(qBlue(marked.pixel(50, 50)), 255 * 0.6, 2);
}

TEST(ImageFilters, MosaicBlocksAreMeansAndBlurKeepsFlatAreas)
{
    QImage halves(16, 16, QImage::Format_ARGB32_Premultiplied);
    halves.fill(Qt::black);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 4; ++x)
            halves.setPixel(x, y, qRgb(255, 255, 255));
    }
    // Four of the first block's eight columns are white, so its mean is 127.5, rounded to 128.
    // Pixel (7, 7) is the last of that block and (8, 0) starts the next, which is wholly black.
    const QImage mosaic
        = imageRenderingService().makeFilteredImage(halves, 3, EditorToolType::mosaic);
    EXPECT_EQ(mosaic.size(), halves.size());
    EXPECT_EQ(mosaic.pixel(0, 0), qRgb(128, 128, 128)); // blocks of 8: half white
    EXPECT_EQ(mosaic.pixel(7, 7), qRgb(128, 128, 128));
    EXPECT_EQ(mosaic.pixel(8, 0), qRgb(0, 0, 0));

    QImage flat(80, 80, QImage::Format_ARGB32_Premultiplied);
    flat.fill(QColor(30, 60, 90));
    // The centre is 40 pixels from the nearest edge, far enough that blurring a single colour
    // leaves it unchanged. At the corner, transparency from outside mixes in and lowers the alpha.
    const QImage blurred = imageRenderingService().makeFilteredImage(flat, 2, EditorToolType::blur);
    EXPECT_EQ(blurred.pixel(40, 40), qRgb(30, 60, 90));
    EXPECT_LT(qAlpha(blurred.pixel(0, 0)), 255) << "outside pixels are transparent";
    // A tool that is not a filter yields a null image, so callers have to check for it.
    EXPECT_TRUE(
        imageRenderingService().makeFilteredImage(flat, 16, EditorToolType::arrow).isNull());

    // The filtered image keeps the density of its source. Note that makeFilterBaseImages() takes
    // the tool before the intensity, the reverse of makeFilteredImage().
    flat.setDevicePixelRatio(2);
    EXPECT_EQ(imageRenderingService()
                  .makeFilterBaseImages(flat, EditorToolType::blur, 16)
                  .devicePixelRatio(),
        2);
}

TEST(ImageFilters, PastingReadsAnImageOrAnImageFile)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole process, so content left by an earlier test has to go
    // first.
    clipboard->clear();
    EXPECT_TRUE(imageRenderingService().imageFromPasteboard().isNull());
    clipboard->setImage(picture(7, 5));
    EXPECT_EQ(imageRenderingService().imageFromPasteboard().size(), QSize(7, 5));

    QTemporaryDir folder;
    const QString path = folder.filePath(u"copied.png"_qs);
    ASSERT_TRUE(picture(9, 4).save(path));
    // Not deleted here, because setMimeData() passes ownership to the clipboard.
    auto *mime = new QMimeData;
    // The first path does not exist, so the reader must move on to the second. The size 9 × 4
    // differs from the 7 × 5 image set earlier, which rules out a stale result.
    mime->setUrls(
        { QUrl::fromLocalFile(folder.filePath(u"none.png"_qs)), QUrl::fromLocalFile(path) });
    clipboard->setMimeData(mime);
    EXPECT_EQ(imageRenderingService().imageFromPasteboard().size(), QSize(9, 4));
}

} // namespace
