/*
 * Blurs small premultiplied images in place and checks the pixels against the blur of a single
 * alpha plane, then at the centre and the border. Reading the image's alpha has to come before
 * blurring it, as the blur overwrites its input.
 */
#include "core/images/AlphaBlur.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(AlphaBlur, PixelsBlurEveryChannelAsTheAlphaBlurDoesOne)
{
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.fillRect(QRect(10, 8, 30, 20), QColor(200, 40, 90));
    }
    std::vector<uchar> alpha(size_t(60 * 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x)
            alpha[size_t(y * 60 + x)] = uchar(qAlpha(image.pixel(x, y)));
    }
    AlphaBlur::blur(alpha, 60, 40, 4);
    AlphaBlur::blurPixels(image.bits(), 60, 40, image.bytesPerLine(), 4);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Read from the raw line because QImage::pixel would undo the premultiplication, and
            // the check below that red never exceeds alpha holds for premultiplied values.
            const QRgb pixel = reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
            ASSERT_EQ(qAlpha(pixel), alpha[size_t(y * 60 + x)]) << x << "," << y;
            ASSERT_LE(qRed(pixel), qAlpha(pixel));
        }
    }
    // The colour stays the colour where the shape is thick; the edges fade to transparent.
    const QColor inside = image.pixelColor(25, 18);
    EXPECT_NEAR(inside.red(), 200, 1);
    EXPECT_NEAR(inside.green(), 40, 1);
    EXPECT_NEAR(inside.blue(), 90, 1);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // One pixel left of the rectangle, which starts at x = 10: the blur has spread outwards.
    EXPECT_GT(qAlpha(image.pixel(9, 18)), 0);
}

TEST(AlphaBlur, AnOpaqueImageFadesOnlyAtItsBorder)
{
    QImage image(50, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(10, 120, 250));
    AlphaBlur::blurPixels(image.bits(), 50, 50, image.bytesPerLine(), 3);
    EXPECT_EQ(image.pixel(25, 25), QColor(10, 120, 250).rgb());
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    // A radius of 0 is accepted and leaves the centre as it was.
    AlphaBlur::blurPixels(image.bits(), 50, 50, image.bytesPerLine(), 0);
    EXPECT_EQ(image.pixel(25, 25), QColor(10, 120, 250).rgb());
}

} // namespace
