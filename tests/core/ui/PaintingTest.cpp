/*
 * Paints shadows, capsules and text colours off screen, then checks pixels, sizes and palettes
 * instead of stored pictures. The shadow tests share one reference: blurredShadow blurs a complete
 * shape by brute force, and what paintShadow paints must match it pixel for pixel. Sizes are
 * compared with the measured text plus padding, symbol and spacing. The last test changes the
 * process-wide theme, so it puts back the state it found for the tests that run after it.
 */
#include "core/ui/Painting.h"

#include "core/Theme.h"
#include "core/images/AlphaBlur.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(Painting, ShadowFallsBelowTheShapeByItsOffsetAndFadesOut)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read; an image should not be read
        // while a painter is still active on it.
        QPainter painter(&image);
        const Painting::Shadow shadow { QColor(0, 0, 0, 80), 10, QPointF(0, 4) };
        Painting::paintRoundedRect(
            painter, QRectF(50, 50, 100, 60), 10, Qt::white, QColor(), 0, shadow);
    }
    // One channel is enough: a black shadow over white lowers red, green and blue alike, so 0
    // means untouched white.
    const auto darkness = [&](int x, int y) { return 255 - qRed(image.pixel(x, y)); };
    // Inside the shape: the fill covers the shadow.
    EXPECT_EQ(darkness(100, 80), 0);
    // Just below the shape the shadow shows, more than just above it (offset 4 down).
    EXPECT_GT(darkness(100, 113), 0);
    // The shape covers y 50 to 110, so the centres of rows 113 and 46 both lie 3.5 from its edges.
    // Without the offset they would be equally dark, so the difference comes from the offset
    // alone.
    EXPECT_GT(darkness(100, 113), darkness(100, 46));
    // Far away nothing.
    EXPECT_EQ(darkness(100, 190), 0);
    EXPECT_EQ(darkness(5, 5), 0);

    const QMarginsF room = Painting::shadowMargins({ QColor(0, 0, 0, 80), 10, QPointF(0, 4) });
    EXPECT_GT(room.bottom(), room.top());
    EXPECT_EQ(room.left(), room.right());
    // A fully transparent shadow needs no room, even though its blur and offset are set.
    EXPECT_EQ(Painting::shadowMargins({ QColor(0, 0, 0, 0), 10, QPointF(0, 4) }), QMarginsF());
}

TEST(Painting, CapsuleSizeAddsPaddingSymbolAndSpacing)
{
    const QFont font = Painting::font(11);
    const QSizeF text = Painting::textSize(QStringLiteral("进行中"), font);
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("进行中");
    capsule.font = font;
    capsule.padding = QMarginsF(7, 3, 7, 3);
    const QSizeF plain = Painting::capsuleSize(capsule);
    EXPECT_EQ(plain, Painting::capsuleSize(capsule.text, font, capsule.padding));
    // The padding adds 7 + 7 = 14 to the width and 3 + 3 = 6 to the height; the tolerance of 1
    // leaves room for rounding.
    EXPECT_NEAR(plain.width(), text.width() + 14, 1);
    EXPECT_NEAR(plain.height(), text.height() + 6, 1);

    capsule.symbol = QStringLiteral("circle");
    capsule.symbolSize = 12;
    capsule.spacing = 5;
    // The symbol adds its own 12 and the 5 between it and the text, 17 in all.
    EXPECT_NEAR(Painting::capsuleSize(capsule).width(), plain.width() + 17, 1);
}

TEST(Painting, ASymbolCapsuleIsTheSymbolAloneInItsColour)
{
    const Painting::Capsule capsule
        = Painting::symbolCapsule(QStringLiteral("magnifyingglass"), 11, QColor(200, 0, 0));
    EXPECT_EQ(capsule.symbol, QStringLiteral("magnifyingglass"));
    EXPECT_TRUE(capsule.text.isEmpty());
    EXPECT_FALSE(capsule.fill.isValid());
    EXPECT_EQ(capsule.borderWidth, 0);
    EXPECT_EQ(Painting::capsuleSize(capsule).width(), 11); // no padding, no spacing

    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Painting::paintCapsule(painter, QRectF(0, 0, 40, 40), capsule);
    }
    // Smoothed edges mix the colour with the white ground, so a pixel counts when it is clearly
    // red. The green limit rules out the ground itself, whose red is 255 too. Both loops stop at
    // the first hit.
    bool red = false;
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x)
            red = qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 100;
    EXPECT_TRUE(red) << "the symbol is drawn in the capsule's colour";
}

TEST(Painting, LegibleColours)
{
    const QColor white(Qt::white);
    // A dark-appearance text colour on a white card gives way to a dark one.
    EXPECT_NE(Painting::legibleOn(QColor(0xF5, 0xF0, 0xE8), white), QColor(0xF5, 0xF0, 0xE8));
    EXPECT_LT(Painting::legibleOn(QColor(0xF5, 0xF0, 0xE8), white).lightnessF(), 0.3);
    // Readable colours stay.
    EXPECT_EQ(Painting::legibleOn(QColor(0x2D, 0x26, 0x1E), white), QColor(0x2D, 0x26, 0x1E));
    EXPECT_EQ(Painting::legibleOn(QColor(0xE8, 0x8C, 0x3A), white), QColor(0xE8, 0x8C, 0x3A));
    // White text on ordinary accents, dark text on near-white ones.
    EXPECT_EQ(Painting::textColorOn(QColor(0xE8, 0x8C, 0x3A)), white);
    EXPECT_LT(Painting::textColorOn(QColor(0xE2, 0xE5, 0xEA)).lightnessF(), 0.3);
}

TEST(Painting, WrappedTextGrowsInLinesNotWidth)
{
    const QFont font = Painting::font(13);
    const QString text = QString(QStringLiteral("一段需要换行的文字 ")).repeated(10);
    const QSizeF one = Painting::wrappedTextSize(QStringLiteral("短"), font, 200);
    const QSizeF many = Painting::wrappedTextSize(text, font, 200);
    EXPECT_LE(many.width(), 200);
    // Compared with the height of a single short line, so the check does not depend on the font's
    // metrics.
    EXPECT_GT(many.height(), 3 * one.height());
    // A word longer than the line still breaks.
    const QSizeF longWord = Painting::wrappedTextSize(QString(80, QLatin1Char('x')), font, 100);
    // Eighty letters without a space offer no word boundary, so the width holds only if the word
    // itself is broken.
    EXPECT_LE(longWord.width(), 100);
    // Qt gives -1 as the point size of a font set in pixels, so this also shows that a fractional
    // size is kept in points.
    EXPECT_FALSE(Painting::font(11.5).pointSizeF() <= 0);
}

namespace {

// The shadow of a rounded rectangle the direct way: the whole shape blurred.
QImage blurredShadow(const QSizeF &size, qreal radius, const Painting::Shadow &shadow, qreal dpr)
{
    // The blur spreads past the shape, so the image keeps this much room on all four sides. The
    // shadow's offset is not applied here; callers pass one of zero.
    const qreal reach = AlphaBlur::reach(shadow.blurRadius);
    const int width = int(std::ceil((size.width() + 2 * reach) * dpr));
    const int height = int(std::ceil((size.height() + 2 * reach) * dpr));
    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(reach, reach), size), radius, radius);
    }
    std::vector<uchar> alpha(size_t(width) * size_t(height));
    // Copied row by row because QImage pads its rows to four bytes: a row 701 wide takes 704,
    // while the blur gets rows without gaps.
    for (int y = 0; y < height; ++y)
        std::copy_n(shape.constScanLine(y), width, alpha.data() + size_t(y) * width);
    // The blur works on device pixels, so the radius is scaled first: 24 at 2x becomes 48.
    AlphaBlur::blur(alpha, width, height, AlphaBlur::sigmaFor(shadow.blurRadius * dpr));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = shadow.color.rgba();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Coverage scales the colour's alpha, rounded down: alpha 90 at coverage 128 gives
            // 11520 / 255 = 45. The exact comparison depends on this rounding.
            const int a = qAlpha(colour) * alpha[size_t(y) * width + x] / 255;
            line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    return image;
}

} // namespace

// A wide or tall card's shadow is blurred once for its corners and repeated along its sides:
// every pixel is the one the whole shape blurred gives, small cards and large, at 1x and 2x.
TEST(Painting, ALargeShadowHasThePixelsOfTheWholeShapeBlurred)
{
    struct Case
    {
        QSizeF size;
        qreal radius;
        qreal blur;
        qreal dpr;
    };
    // Wide, tall, tiny and odd-sized shapes, so that sides of very different lengths, or hardly
    // any, lie between the corners.
    const Case cases[] = {
        { { 400, 300 }, 12, 20, 1 },
        { { 900, 60 }, 30, 8, 1 },
        { { 40, 700 }, 6, 16, 1 },
        { { 30, 30 }, 6, 10, 1 },
        { { 320, 140 }, 16, 24, 2 },
        { { 701, 99 }, 10, 12, 2 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 r%3 blur %4 @%5x")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.radius)
                         .arg(c.blur)
                         .arg(c.dpr)
                         .toStdString());
        const Painting::Shadow shadow { QColor(20, 30, 40, 90), c.blur, QPointF() };
        const QImage expected = blurredShadow(c.size, c.radius, shadow, c.dpr);
        QImage painted(expected.size(), QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(c.dpr);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            // The same inset as in blurredShadow, so both shapes start at the same pixel.
            const qreal reach = AlphaBlur::reach(c.blur);
            Painting::paintShadow(painter, QRectF(QPointF(reach, reach), c.size), c.radius, shadow);
        }
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x)
                differing += painted.pixel(x, y) != expected.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
    }
}

// However large the shape, its shadow is the corners' and sides' of a small one: a 60000-point
// card's top-left corner shadows exactly as a 400-point card's does.
TEST(Painting, AHugeShadowIsPaintedFromItsCornersAndSides)
{
    const Painting::Shadow shadow { QColor(0, 0, 0, 41), 8, QPointF() };
    const qreal reach = AlphaBlur::reach(shadow.blurRadius);
    for (const qreal dpr : { 1.0, 2.0 }) {
        SCOPED_TRACE(dpr);
        const QImage expected = blurredShadow(QSizeF(400, 400), 12, shadow, dpr);
        // Just the top-left 150 points are painted, 300 pixels at 2x. That part of the 400-point
        // reference is far from its other corners, so the two can be compared.
        QImage painted(QSize(150, 150) * dpr, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(dpr);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            Painting::paintShadow(
                painter, QRectF(QPointF(reach, reach), QSizeF(60000, 60000)), 12, shadow);
        }
        int differing = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x)
                differing += painted.pixel(x, y) != expected.pixel(x, y);
        }
        EXPECT_EQ(differing, 0);
        // The last pixel lies deep inside the shape, where the blur leaves full coverage, so it
        // has the colour's whole alpha. Two empty images would fail here.
        EXPECT_EQ(qAlpha(painted.pixel(painted.width() - 1, painted.height() - 1)), 41);
    }
}

// A followed colour is given when it is set up, and again after every appearance and palette
// change, in each role asked for.
TEST(Painting, AFollowedThemeColourFollowsEveryAppearanceAndPaletteChange)
{
    ThemeManager &theme = ThemeManager::shared();
    const AppThemeType startTheme = theme.currentTheme();
    const AppearanceMode startMode = theme.appearanceMode();
    TestSupport::useAppearance(AppearanceMode::dark);
    QLabel label;
    QCheckBox box;
    Painting::followThemeColor(&label, [] { return Theme::textSecondary(); });
    Painting::followThemeColor(
        &box, [] { return Theme::accent(); }, { QPalette::WindowText, QPalette::ButtonText });
    // Theme is read anew on each call, so the palettes are compared with the colours in force at
    // that moment.
    const auto expectFollowing = [&] {
        EXPECT_EQ(label.palette().color(QPalette::WindowText), Theme::textSecondary());
        EXPECT_EQ(box.palette().color(QPalette::WindowText), Theme::accent());
        EXPECT_EQ(box.palette().color(QPalette::ButtonText), Theme::accent());
    };

    expectFollowing();
    const QColor dark = label.palette().color(QPalette::WindowText);
    TestSupport::useAppearance(AppearanceMode::light);
    expectFollowing();
    // The two appearances must differ in this colour, or a label that never changed would pass
    // too.
    EXPECT_NE(label.palette().color(QPalette::WindowText), dark);
    TestSupport::useAppearance(AppearanceMode::dark);
    expectFollowing();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), dark);

    const QColor accent = Theme::accent();
    // Picks a theme other than the current one, so there is a real change: from cyberBlue it goes
    // to auroraGreen, from any other to cyberBlue.
    theme.setCurrentTheme(startTheme == AppThemeType::cyberBlue ? AppThemeType::auroraGreen
                                                                : AppThemeType::cyberBlue);
    TestSupport::settle();
    expectFollowing();
    EXPECT_NE(box.palette().color(QPalette::ButtonText), accent);

    // The checks above are EXPECTs, which do not end the test, so the starting theme and
    // appearance are restored even after one fails.
    theme.setCurrentTheme(startTheme);
    TestSupport::useAppearance(startMode);
}
