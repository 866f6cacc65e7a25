// The element renderer's pixels on a QImage, and the pure path builders.
#include "features/uidesign/UIDesignRenderer.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QTextOption>

using namespace UIDesignTest;

namespace {

using Mode = UIDesignRenderer::Mode;

// Paints the elements in list order, so later ones cover earlier ones, onto a transparent picture
// where any alpha above 0 is ink. The fill with transparent is needed because a new QImage starts
// with undefined contents. The scale stands for zoom and applies to the painter, not to the
// picture's size.
QImage render(const QList<UIDesignElement> &elements, Mode mode = Mode::canvas, double scale = 1,
    QSize size = QSize(240, 160))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    for (const UIDesignElement &e : elements)
        UIDesignRenderer::paint(painter, e, { mode, false, {} });
    return image;
}

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// An element whose only ink is its stroke: without a fill, alpha inside the box says nothing but
// whether the stroke is there. Square corners keep the edges straight up to the ends, so single
// pixels can be predicted.
UIDesignElement stroked(UIElementType type, QRectF box, double width)
{
    UIDesignElement e = element(type, box.x(), box.y(), box.width(), box.height());
    e.hasFill = false;
    e.hasStroke = true;
    e.strokeColor = QStringLiteral("#000000");
    e.strokeWidth = width;
    e.cornerRadius = 0;
    return e;
}

} // namespace

TEST(UIDesignRenderer, LinesAreAlwaysStrokedWithSquareEndsUnlessRound)
{
    UIDesignElement line = stroked(UIElementType::line, QRectF(40, 46, 100, 8), 8);
    // Switched off on purpose: a line has to be drawn even so.
    line.hasStroke = false;
    struct Case
    {
        LineCapType cap;
        bool cornerCovered; // just beyond the end, off the axis
    };
    // Butt and arrow caps are expected to look like square ones.
    for (const Case &c : { Case { LineCapType::butt, true }, Case { LineCapType::square, true },
             Case { LineCapType::arrow, true }, Case { LineCapType::round, false } }) {
        line.lineCap = c.cap;
        const QImage image = render({ line });
        EXPECT_EQ(alphaAt(image, 90, 50), 255) << EnumText::text(c.cap).toStdString();
        // The line ends at x 140 and is 8 wide, so a square cap runs on to 144 and covers this
        // pixel. Its centre is 3.5 beyond the end and 3.5 off the axis, about 4.9 away, which is
        // outside a round cap's radius of 4.
        EXPECT_EQ(alphaAt(image, 143, 46) > 200, c.cornerCovered)
            << EnumText::text(c.cap).toStdString();
        EXPECT_EQ(alphaAt(image, 130, 44), 0) << "no arrow head on a line";
    }
}

TEST(UIDesignRenderer, ArrowsEndInAHeadAtTheBoxEdge)
{
    const UIDesignElement arrow = UIDesignElement::defaultElement(UIElementType::arrow, 20, 50);
    const QImage image = render({ arrow });
    EXPECT_GT(alphaAt(image, 176, 51), 200); // near the tip at x 180
    EXPECT_EQ(alphaAt(image, 182, 51), 0);
    // Row 47 lies above the shaft, so ink there can only come from the head: some at x 170, none
    // at 160, where the head has not begun.
    EXPECT_GT(alphaAt(image, 170, 47), 200); // the head is 12 wide: well beyond the 2.5 shaft
    EXPECT_EQ(alphaAt(image, 160, 47), 0);
    EXPECT_GT(alphaAt(image, 100, 51), 200);
}

TEST(UIDesignRenderer, DashesAre6On4OffAtEveryWidth)
{
    // QPen measures dash patterns in pen widths, so 6 on and 4 off must be divided by the width:
    // at width 4 the pattern is 1.5 and 1. Undivided, it would come out as 24 on and 16 off.
    for (double width : { 1.0, 4.0 }) {
        // A stroke is centred on its edge. Moved by half a pixel, the 1 wide stroke fills exactly
        // row 20; the 4 wide one covers rows 18 to 21 without any shift, and row 19 is inside it.
        const double offset = width == 1.0 ? 0.5 : 0;
        UIDesignElement rect
            = stroked(UIElementType::rectangle, QRectF(10 + offset, 20 + offset, 200, 100), width);
        rect.strokeStyle = StrokeStyleType::dashed;
        const QImage image = render({ rect });
        const int row = width == 1.0 ? 20 : 19;
        for (int x : { 12, 22, 32, 112 })
            EXPECT_GT(alphaAt(image, x, row), 200) << width << " at " << x;
        // The pattern repeats every 10 from the left corner, so these pixels sit 8 into it, in the
        // gap from 6 to 10. Dashes need flat ends for this: at width 4 square ends would add 2 on
        // each side and close the gap.
        for (int x : { 18, 28, 38, 118 })
            EXPECT_EQ(alphaAt(image, x, row), 0) << width << " at " << x;
        // Stars and polygons are never dashed.
        UIDesignElement star = stroked(UIElementType::polygon, QRectF(10, 10, 100, 100), width);
        star.strokeStyle = StrokeStyleType::dashed;
        // Four points in a square box make a diamond, with its top at (60, 10) and its right
        // corner at (110, 60), so the edge passes through (60 + i, 10 + i).
        star.pointCount = 4;
        const QImage solid = render({ star });
        int gaps = 0;
        // A thin slanted line may spread over two rows, so a gap counts only when the pixel and
        // the one below it are both pale.
        for (int i = 1; i < 40; ++i) // along the edge from the top to the right corner
            gaps += alphaAt(solid, 60 + i, 10 + i) < 100 && alphaAt(solid, 60 + i, 11 + i) < 100;
        EXPECT_EQ(gaps, 0) << width;
    }
}

TEST(UIDesignRenderer, PolygonAndStarPaths)
{
    const QPainterPath triangle = UIDesignRenderer::polygonPath(QRectF(0, 0, 100, 90), 3);
    ASSERT_GE(triangle.elementCount(), 3);
    EXPECT_NEAR(triangle.elementAt(0).x, 50, 1e-9);
    EXPECT_NEAR(triangle.elementAt(0).y, 0, 1e-9);
    // Corners lie on the ellipse inside the box, starting at the top. Centre 45 plus half the
    // radius of 45 gives 67.5, so a triangle does not reach the bottom of its box at 90.
    EXPECT_NEAR(triangle.elementAt(1).y, 67.5, 1e-9);
    EXPECT_NEAR(triangle.elementAt(2).y, 67.5, 1e-9);
    // Fewer than three points cannot enclose an area, so 1 is raised to 3.
    EXPECT_EQ(UIDesignRenderer::polygonPath(QRectF(0, 0, 100, 90), 1),
        UIDesignRenderer::polygonPath(QRectF(0, 0, 100, 90), 3));

    const QRectF box(0, 0, 100, 100);
    // The inner ratio is held between 0.1 and 0.9; values outside draw the same star as the
    // nearest limit.
    EXPECT_EQ(UIDesignRenderer::starPath(box, 0.05, 5), UIDesignRenderer::starPath(box, 0.1, 5));
    EXPECT_EQ(UIDesignRenderer::starPath(box, 0.95, 5), UIDesignRenderer::starPath(box, 0.9, 5));
    const QPainterPath star = UIDesignRenderer::starPath(box, 0.4, 5);
    EXPECT_EQ(star.elementCount(), 11); // ten vertices and the close
    // Outer and inner corners alternate, so element 1 is an inner one, at 0.4 of the radius 50,
    // which is 20 from the centre.
    const QPointF inner = star.elementAt(1);
    EXPECT_NEAR(QLineF(QPointF(50, 50), inner).length(), 20, 1e-9);
}

TEST(UIDesignRenderer, FieldOpacityReplacesTheHexAlpha)
{
    UIDesignElement rect = element(UIElementType::rectangle, 10, 10, 50, 50);
    rect.cornerRadius = 0;
    // Qt reads eight digits as alpha first, so this red carries an alpha of 16 out of 255. The
    // pixel must still be fully opaque, because the opacity field decides alone.
    rect.fillColor = QStringLiteral("#10FF0000");
    const QImage opaque = render({ rect });
    EXPECT_EQ(opaque.pixel(30, 30), qRgba(255, 0, 0, 255));
    rect.fillOpacity = 0.5;
    EXPECT_NEAR(alphaAt(render({ rect }), 30, 30), 128, 1);
    // The element's opacity applies to the fill and the stroke each.
    rect.fillOpacity = 1;
    rect.opacity = 0.5;
    rect.hasStroke = true;
    rect.strokeWidth = 10;
    rect.strokeColor = QStringLiteral("#0000FF");
    const QImage both = render({ rect });
    // The 10 wide stroke covers x 5 to 15 and the fill starts at 10, so x 12 has both. At half
    // opacity each, the red shows through the blue; had the element been faded as one picture, no
    // red would be left here.
    const QRgb underStroke = both.pixel(12, 30); // inner half of the stroke, over the fill
    EXPECT_GT(qRed(underStroke), 40);
    EXPECT_GT(qBlue(underStroke), 40);
}

TEST(UIDesignRenderer, PlaceholdersAndFrameLabelsDependOnTheMode)
{
    UIDesignElement image = element(UIElementType::image, 10, 10, 60, 60);
    image.imageData = QStringLiteral("not base64 @@");
    EXPECT_NEAR(qRed(render({ image }, Mode::canvas).pixel(40, 40)), 128, 1);
    EXPECT_NEAR(qRed(render({ image }, Mode::exported).pixel(40, 40)), 170, 1);

    UIDesignElement frame = element(UIElementType::frame, 20, 40, 200, 100);
    frame.name = QStringLiteral("FRAME 画框");
    // A shadow could reach above the frame and be counted as part of the label.
    frame.hasShadow = false;
    const auto labelPixels = [](const QImage &picture) {
        int count = 0;
        // The band above the frame stops two rows short of its top at 40, so the frame's own edge
        // is not counted.
        for (int y = 20; y < 38; ++y) {
            for (int x = 20; x < 220; ++x)
                count += qAlpha(picture.pixel(x, y)) > 0;
        }
        return count;
    };
    // Only a lower limit, as the number of pixels depends on the font.
    EXPECT_GT(labelPixels(render({ frame }, Mode::canvas)), 20);
    EXPECT_EQ(labelPixels(render({ frame }, Mode::exported)), 0);
}

TEST(UIDesignRenderer, ShadowsAreInDevicePixelsAndGroupsPaintNothing)
{
    UIDesignElement rect = element(UIElementType::rectangle, 10, 10, 20, 20);
    rect.cornerRadius = 0;
    rect.hasShadow = true;
    rect.shadowX = 10;
    rect.shadowY = 0;
    rect.shadowBlur = 0;
    rect.shadowOpacity = 1;
    rect.shadowColor = QStringLiteral("#00FF00");
    const QImage image = render({ rect }, Mode::canvas, 2); // the rectangle covers 20..60
    EXPECT_EQ(image.pixel(65, 40), qRgba(0, 255, 0, 255));
    // At scale 2 an unscaled offset of 10 puts the shadow at 30 to 70. A scaled one would be 20
    // and reach 80, covering x 75.
    EXPECT_EQ(alphaAt(image, 75, 40), 0) << "the offset is not scaled";
    EXPECT_EQ(image.pixel(40, 40), qRgba(13, 153, 255, 255)) << "the element over its shadow";

    UIDesignElement group = element(UIElementType::group, 0, 0, 200, 100);
    group.hasFill = true;
    group.hasShadow = true;
    group.opacity = 0.3;
    const QImage empty = render({ group });
    // Fill, shadow and opacity are all set on the group, and the picture still has to equal one
    // with no elements.
    EXPECT_EQ(empty, render({}));
}

TEST(UIDesignRenderer, ShadowsKeptBetweenRepaintsMatchFreshOnes)
{
    const auto card = [](const QString &id, const char *shadowColour) {
        UIDesignElement e = element(UIElementType::rectangle, 30.25, 20.5, 80, 40, id);
        e.rotation = 12;
        e.hasShadow = true;
        e.shadowBlur = 10;
        e.shadowY = 6;
        e.shadowColor = QString::fromLatin1(shadowColour);
        e.shadowOpacity = 0.4;
        return e;
    };
    // The shift plays the part of panning: the element stays as it is and only the painter moves.
    const auto at = [](const UIDesignElement &e, QPointF shift) {
        QImage image(QSize(200, 140), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(shift);
        UIDesignRenderer::paint(painter, e, { Mode::canvas, false, {} });
        return image;
    };
    const char *black = "#000000";
    const char *red = "#FF0000";
    // The picture is thrown away; this first painting is there to leave a shadow layer for the id
    // "kept", and has to come before the comparisons.
    at(card("kept", black), QPointF(0, 0));
    // Moved by whole pixels the kept layer serves; a fresh element id makes a new one.
    EXPECT_EQ(at(card("kept", black), QPointF(7, 3)), at(card("fresh", black), QPointF(7, 3)));
    // Moved by a fraction, or changed, the shadow is made again.
    EXPECT_EQ(at(card("kept", black), QPointF(7.5, 3)), at(card("fresh", black), QPointF(7.5, 3)));
    // The same id with another colour must not be served the black layer.
    EXPECT_EQ(at(card("kept", red), QPointF(7.5, 3)), at(card("other", red), QPointF(7.5, 3)));
    // Makes sure the colour shows in the pixels at all; without that, the comparison of the red
    // cards could not notice a stale shadow.
    EXPECT_NE(at(card("kept", black), QPointF(0, 0)), at(card("kept", red), QPointF(0, 0)));
}

TEST(UIDesignRenderer, PicturesDecodeOnce)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    UIDesignElement image = element(UIElementType::image, 10, 10, 80, 40);
    image.cornerRadius = 0;
    image.imageData = QString::fromLatin1(png.toBase64());
    // The counter is shared by all tests in the process, so only its growth is compared: six
    // paintings of the same picture may add one.
    const int before = UIDesignRenderer::decodeCount();
    const QImage first = render({ image });
    EXPECT_EQ(first.pixel(50, 30), qRgba(255, 0, 0, 255));
    for (int i = 0; i < 5; ++i)
        render({ image });
    EXPECT_EQ(UIDesignRenderer::decodeCount(), before + 1);
}

TEST(UIDesignRenderer, APhotoPastQtsAllocationLimitIsDrawn)
{
    // A 48-megapixel phone photo: more pixels than QImageReader's 128 MB allow.
    QImage photo(8064, 6048, QImage::Format_RGB32);
    // 8064 x 6048 pixels at 4 bytes each take about 195 MB. One flat colour keeps the JPEG itself
    // small.
    photo.fill(QColor(90, 140, 60));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPG", 80));
    // Gives the large picture's memory back before decoding needs as much again.
    photo = QImage();
    const QImage decoded = UIDesignRenderer::decodedImage(QString::fromLatin1(jpeg.toBase64()));
    EXPECT_EQ(decoded.size(), QSize(8064, 6048));
}

TEST(UIDesignRenderer, LaidOutTextDrawsLikeQPainterDrawText)
{
    // Between them the texts cover wrapping at spaces, Chinese without spaces, tabs and trailing
    // blanks, a single letter, an emoji made of two UTF-16 units, and both kinds of line break.
    const QStringList texts { QStringLiteral("Hello world, this wraps across lines"),
        QStringLiteral("居中的中文文本，会自动换行的长句子"),
        QStringLiteral("Right\naligned\tTab  trailing   "), QStringLiteral("x"),
        QStringLiteral("mixed 中文 and English 123 😀 emoji\r\nnext") };
    const Qt::Alignment alignments[] = { Qt::AlignLeft | Qt::AlignTop, Qt::AlignCenter,
        Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignBottom };
    // A box at fractional coordinates, a roomy one, and one too small for the text, where the
    // overflow has to land on the same pixels too.
    const QRectF rects[]
        = { QRectF(3.5, 2.25, 120, 30), QRectF(0, 0, 260, 90), QRectF(10, 5, 40, 12) };
    for (const QString &text : texts) {
        for (const Qt::Alignment alignment : alignments) {
            for (const QRectF &rect : rects) {
                for (const bool wrap : { true, false }) {
                    const auto picture = [&](bool laidOut) {
                        QImage image(280, 100, QImage::Format_ARGB32_Premultiplied);
                        image.fill(Qt::white);
                        QPainter p(&image);
                        p.setPen(Qt::black);
                        if (laidOut) {
                            UIDesignRenderer::drawText(
                                p, rect, text, 15, QFont::DemiBold, alignment, wrap);
                        } else {
                            // The reference needs the same font and wrap mode as the call above,
                            // or the pictures would differ for reasons other than layout.
                            p.setFont(UIDesignRenderer::font(15, QFont::DemiBold));
                            QTextOption option(alignment);
                            option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                    : QTextOption::NoWrap);
                            p.drawText(rect, text, option);
                        }
                        return image;
                    };
                    // Twice: once laid out afresh, once from what was kept.
                    EXPECT_EQ(picture(true), picture(false)) << text.toStdString() << alignment;
                    EXPECT_EQ(picture(true), picture(false)) << text.toStdString() << alignment;
                }
            }
        }
    }
}
