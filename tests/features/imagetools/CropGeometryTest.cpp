// The crop frame's geometry: moves and resizes (free and held to a ratio), the ratio's centred
// frame, the crop in image points (also under a turn and a mirror), the stage's fit and the
// overlay's hit boxes.
#include "features/imagetools/CropGeometry.h"

#include <gtest/gtest.h>

namespace {

using namespace CropGeometry;

// Compares side by side, so a failure names the side that is off. The tolerance of 1e-4 leaves
// room for expected values written with five decimals, such as 0.12222 for 0.122222...
void expectRect(const QRectF &actual, const QRectF &expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), tolerance) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), tolerance) << "height";
}

// On this display a drag of 40 points across is 0.1 of the width, and 20 points down is 0.1 of the
// height.
const QSizeF kDisplay(400, 200);

// One gesture. The start and expected frames are in units of the image (0 to 1), while the
// translation is in points on the display, so resizedRect has to divide by the display's size
// before it can add them.
struct DragCase
{
    const char *what;
    DragCropHandle handle;
    std::optional<double> ratio;
    QRectF start;
    QPointF translation;
    QSizeF display;
    // Matters where a ratio is held: a ratio of 1 means equal sides in image points, so on a 2000
    // × 1000 image a frame 0.3 wide has to be 0.6 high.
    QSizeF image;
    QRectF expected;
};

// Where a side hits a border under a ratio, the other side has to give way. In the top-leading
// case -160 points are -0.4, which asks for 0.6 × 1.2 with the bottom right corner fixed at (0.7,
// 0.7). The top stops at 0, so the height is 0.7, the width 0.35 and the left edge 0.35. In the
// top case the height grows to 0.6 and the width to 0.3 about the centre 0.1, giving -0.05 to
// 0.25; cutting at 0 leaves 0.25.
TEST(CropGeometry, DragsMoveAndResizeTheFrameByTheirRules)
{
    // Covers 0.2 to 0.6 both ways. The case that pushes the left edge by a whole display width
    // therefore ends at 0.6 - 0.05 = 0.55.
    const QRectF start(0.2, 0.2, 0.4, 0.4);
    const DragCase cases[] = {
        { "inside far beyond the right border touches it, size kept", DragCropHandle::inside,
            std::nullopt, start, QPointF(4000, 0), kDisplay, QSizeF(400, 200),
            QRectF(0.6, 0.2, 0.4, 0.4) },
        { "inside beyond the top border stops at 0", DragCropHandle::inside, std::nullopt, start,
            QPointF(0, -1000), kDisplay, QSizeF(400, 200), QRectF(0.2, 0, 0.4, 0.4) },
        { "the left edge past the right edge stops 0.05 short", DragCropHandle::leading,
            std::nullopt, start, QPointF(400, 0), kDisplay, QSizeF(400, 200),
            QRectF(0.55, 0.2, 0.05, 0.4) },
        { "the right edge beyond the image stops at 1", DragCropHandle::trailing, std::nullopt,
            start, QPointF(4000, 0), kDisplay, QSizeF(400, 200), QRectF(0.2, 0.2, 0.8, 0.4) },
        { "free corner moves its two edges by dx and dy", DragCropHandle::bottomTrailing,
            std::nullopt, start, QPointF(40, -20), kDisplay, QSizeF(400, 200),
            QRectF(0.2, 0.2, 0.5, 0.3) },
        { "free top-leading", DragCropHandle::topLeading, std::nullopt, start, QPointF(-40, 20),
            kDisplay, QSizeF(400, 200), QRectF(0.1, 0.3, 0.5, 0.3) },
        { "1:1 on a 2:1 image: twice as high as wide in units", DragCropHandle::bottomTrailing, 1.0,
            QRectF(0.1, 0.1, 0.2, 0.4), QPointF(40, 0), kDisplay, QSizeF(2000, 1000),
            QRectF(0.1, 0.1, 0.3, 0.6) },
        { "1:1: vertical movement alone changes nothing", DragCropHandle::bottomTrailing, 1.0,
            QRectF(0.1, 0.1, 0.2, 0.4), QPointF(0, 80), kDisplay, QSizeF(2000, 1000),
            QRectF(0.1, 0.1, 0.2, 0.4) },
        { "ratio: top-leading above the image puts the top at 0", DragCropHandle::topLeading, 1.0,
            QRectF(0.5, 0.3, 0.2, 0.4), QPointF(-160, 0), kDisplay, QSizeF(2000, 1000),
            QRectF(0.35, 0, 0.35, 0.7) },
        { "ratio: top at the left border clamps the left edge, narrower than the ratio",
            DragCropHandle::top, 1.0, QRectF(0, 0.4, 0.2, 0.4), QPointF(0, -40), kDisplay,
            QSizeF(2000, 1000), QRectF(0, 0.2, 0.25, 0.6) },
        { "ratio: trailing edge, the height follows about the centre", DragCropHandle::trailing,
            1.0, QRectF(0.1, 0.3, 0.2, 0.4), QPointF(40, 0), kDisplay, QSizeF(2000, 1000),
            QRectF(0.1, 0.2, 0.3, 0.6) },
        { "none returns the start", DragCropHandle::none, 1.0, start, QPointF(50, 50), kDisplay,
            QSizeF(400, 200), start },
        { "a display below 1 point divides by 1", DragCropHandle::inside, std::nullopt,
            QRectF(0, 0, 0.5, 0.5), QPointF(0.25, 0), QSizeF(0, 0), QSizeF(400, 200),
            QRectF(0.25, 0, 0.5, 0.5) },
    };
    for (const DragCase &c : cases) {
        // All cases fail on the same lines inside expectRect, so the trace is what tells which one
        // it was.
        SCOPED_TRACE(c.what);
        expectRect(
            resizedRect(c.handle, c.ratio, c.translation, c.start, c.display, c.image), c.expected);
    }
}

// The side that fills the image first gets 0.85 and the other follows from the ratio. For 1:1 on
// 2000 × 1000 the height is 0.85, or 850 points; 850 of 2000 is a width of 0.425, and centring
// puts x at (1 - 0.425) / 2 = 0.2875.
TEST(CropGeometry, ARatioCentresTheFrameWithItsLongerSideAt85Percent)
{
    struct Case
    {
        CropAspectRatio ratio;
        QSizeF image;
        QRectF expected;
    };
    const Case cases[] = {
        { CropAspectRatio::ratio1x1, QSizeF(2000, 1000), QRectF(0.2875, 0.075, 0.425, 0.85) },
        { CropAspectRatio::ratio16x9, QSizeF(1000, 1000),
            QRectF(0.075, 0.2609375, 0.85, 0.478125) },
        { CropAspectRatio::ratio16x9, QSizeF(1000, 500), QRectF(0.12222, 0.075, 0.75556, 0.85) },
        { CropAspectRatio::ratio1x1, QSizeF(800, 800), QRectF(0.075, 0.075, 0.85, 0.85) },
        { CropAspectRatio::ratio9x16, QSizeF(1920, 1080), QRectF(0.36555, 0.075, 0.26895, 0.85) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(EnumText::text(c.ratio).toStdString());
        const std::optional<QRectF> rect = ratioFitRect(c.ratio, c.image);
        // Stops the test here if there is no frame, because the next line dereferences the
        // optional.
        ASSERT_TRUE(rect);
        expectRect(*rect, c.expected);
    }
    // A free crop has no ratio to fit, and an image without width has no proportions to fit it
    // into. Both give no frame rather than an empty one.
    EXPECT_FALSE(ratioFitRect(CropAspectRatio::free, QSizeF(100, 100)));
    EXPECT_FALSE(ratioFitRect(CropAspectRatio::ratio1x1, QSizeF(0, 100)));
}

// The frame is drawn over the picture as turned and mirrored, but the result is in points of the
// image before either, so the mirror is undone first and the turn second. Take (0.1, 0.1, 0.2,
// 0.3) on 100 × 100, turned right and mirrored: unmirrored, x is 1 - 0.1 - 0.2 = 0.7; unturned,
// the image's y is 1 - 0.7 - 0.2 = 0.1 and its x is the shown y, which gives (10, 10, 30, 20).
TEST(CropGeometry, TheAppliedCropCutsWhatTheFrameCoversOnScreen)
{
    struct Case
    {
        const char *what;
        QRectF unit;
        QSizeF image;
        double angle;
        bool flipH;
        bool flipV;
        // May reach past the image: the minimum of 8 points turns a width of 5 at x = 95 into 8,
        // which ends at 103 on an image 100 wide.
        QRectF expected;
    };
    const Case cases[] = {
        { "the default frame", defaultUnitRect(), QSizeF(1000, 500), 0, false, false,
            QRectF(100, 50, 800, 400) },
        { "the 8-point minimum wins at the right edge", QRectF(0.95, 0, 0.05, 1), QSizeF(100, 100),
            0, false, false, QRectF(95, 0, 8, 100) },
        { "a frame reaching past the image: origin at 0, size kept inside",
            QRectF(-0.1, 0.5, 0.5, 0.7), QSizeF(100, 100), 0, false, false, QRectF(0, 50, 50, 50) },
        { "mirrored: the frame's side of the picture", QRectF(0.1, 0.2, 0.3, 0.4), QSizeF(100, 100),
            0, true, false, QRectF(60, 20, 30, 40) },
        { "mirrored upside down", QRectF(0.1, 0.2, 0.3, 0.4), QSizeF(100, 100), 0, false, true,
            QRectF(10, 40, 30, 40) },
        { "turned right: the left half of the picture standing", QRectF(0, 0, 0.5, 1),
            QSizeF(1000, 500), 90, false, false, QRectF(0, 250, 1000, 250) },
        { "turned left: the top half of the picture standing", QRectF(0, 0, 1, 0.5),
            QSizeF(1000, 500), 270, false, false, QRectF(500, 0, 500, 500) },
        { "turned right: the top-left corner region", QRectF(0.1, 0.1, 0.2, 0.3), QSizeF(100, 100),
            90, false, false, QRectF(10, 70, 30, 20) },
        { "turned left", QRectF(0.1, 0.1, 0.2, 0.3), QSizeF(100, 100), 270, false, false,
            QRectF(60, 10, 30, 20) },
        { "turned half round", QRectF(0.1, 0.1, 0.2, 0.3), QSizeF(100, 100), 180, false, false,
            QRectF(70, 60, 20, 30) },
        { "turned right, then mirrored", QRectF(0.1, 0.1, 0.2, 0.3), QSizeF(100, 100), 90, true,
            false, QRectF(10, 10, 30, 20) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectRect(cropRectInPoints(c.unit, c.image, c.angle, c.flipH, c.flipV), c.expected);
    }
}

// The margin lies on both sides, so 964 × 564 leaves 900 × 500. A 1600 × 900 image is scaled by
// 500 / 900 to 889 × 500, in whole points, and a 200 × 100 one is enlarged to 900 × 450. In the
// container 120 wide only 56 points would remain, yet the image is still shown 100 wide.
TEST(CropGeometry, TheStageFitsTheImageWithA32PointMargin)
{
    struct Case
    {
        QSizeF container;
        QSizeF image;
        qreal zoom;
        QSizeF displayed;
        // The area to scroll over: the shown image plus 64 points, but no smaller than the
        // container. At zoom 2 that is 1778 + 64 = 1842 by 1000 + 64 = 1064.
        QSizeF content;
    };
    const Case cases[] = {
        { QSizeF(964, 564), QSizeF(1600, 900), 1, QSizeF(889, 500), QSizeF(964, 564) },
        { QSizeF(964, 564), QSizeF(1600, 900), 2, QSizeF(1778, 1000), QSizeF(1842, 1064) },
        { QSizeF(964, 564), QSizeF(200, 100), 1, QSizeF(900, 450), QSizeF(964, 564) },
        { QSizeF(120, 90), QSizeF(400, 300), 1, QSizeF(100, 75), QSizeF(164, 139) },
    };
    for (const Case &c : cases) {
        const StageLayout layout = stageLayout(c.container, c.image, c.zoom);
        EXPECT_EQ(layout.displayed, c.displayed);
        EXPECT_EQ(layout.content, c.content);
    }
    EXPECT_TRUE(stageLayout(QSizeF(964, 564), QSizeF(0, 100), 1).isEmpty());
}

TEST(CropGeometry, OverlayPressesGoToTheTopmostHitBox)
{
    // A frame far below 20 points on screen is drawn 20 × 20 from its top-left corner.
    const QRectF tiny(0.5, 0.5, 0.001, 0.001);
    const QSizeF display(400, 400);
    // The frame measures 0.4 points here, so both sides are raised to 20 while the corner stays at
    // 0.5 × 400 = 200.
    EXPECT_EQ(drawnFrame(tiny, display), QRectF(200, 200, 20, 20));
    struct Case
    {
        QPointF point;
        DragCropHandle expected;
    };
    // On a frame this small the corners' hit boxes overlap, and these points fix which one wins.
    // (210, 210) lies equally far from all four corners and goes to bottomTrailing; (210, 195) is
    // shared by the two upper corners and goes to topTrailing.
    const Case small[] = {
        { QPointF(190, 190), DragCropHandle::topLeading },
        { QPointF(210, 195), DragCropHandle::topTrailing },
        { QPointF(195, 210), DragCropHandle::bottomLeading },
        { QPointF(210, 210), DragCropHandle::bottomTrailing },
        { QPointF(233, 233), DragCropHandle::bottomTrailing },
        { QPointF(210, 179), DragCropHandle::none },
        { QPointF(100, 100), DragCropHandle::none },
    };
    for (const Case &c : small)
        EXPECT_EQ(handleAt(tiny, display, c.point), c.expected)
            << c.point.x() << "," << c.point.y();

    // The default frame on 400 × 400: 40 ... 360.
    const QRectF frame = defaultUnitRect();
    // Pairs of points close together pin down the boxes' borders. The top handle sits at (200,
    // 40): 9.5 points above it still hits and 11 does not, and sideways 15 points hit while 17
    // fall through to the inside.
    const Case large[] = {
        { QPointF(200, 30.5), DragCropHandle::top },
        { QPointF(200, 29), DragCropHandle::none },
        { QPointF(215, 45), DragCropHandle::top },
        { QPointF(217, 45), DragCropHandle::inside },
        { QPointF(200, 200), DragCropHandle::inside },
        { QPointF(369, 200), DragCropHandle::trailing },
        { QPointF(26.5, 26.5), DragCropHandle::topLeading },
        { QPointF(25, 40), DragCropHandle::none },
        { QPointF(360, 360), DragCropHandle::bottomTrailing },
    };
    for (const Case &c : large)
        EXPECT_EQ(handleAt(frame, display, c.point), c.expected)
            << c.point.x() << "," << c.point.y();
}

} // namespace
