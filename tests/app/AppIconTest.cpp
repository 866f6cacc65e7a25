#include "app/AppIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage pixelsOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The top bar repaints from a kept picture of the mark; it must be the mark as its SVG draws it
// at that many device pixels, and one picture for each size and ratio, not one per repaint.
TEST(AppIconTest, KeptMarkHasTheDrawnPixelsForEachSizeAndRatio)
{
    struct Case
    {
        int size;
        qreal ratio;
        int pixels;
    };
    for (const Case &c : { Case { 22, 1.0, 22 }, Case { 22, 2.0, 44 }, Case { 22, 1.5, 33 },
             Case { 22, 1.25, 28 }, Case { 256, 1.0, 256 } }) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.ratio);
        const QPixmap first = AppIcon::pixmap(c.size, c.ratio);
        EXPECT_EQ(first.size(), QSize(c.pixels, c.pixels));
        EXPECT_DOUBLE_EQ(first.devicePixelRatio(), c.ratio);
        EXPECT_EQ(pixelsOf(first), AppIcon::render(c.pixels));

        const QPixmap again = AppIcon::pixmap(c.size, c.ratio);
        EXPECT_EQ(again.cacheKey(), first.cacheKey());
    }
    // Another ratio for the same size is its own, sharper picture rather than the kept one scaled.
    EXPECT_NE(AppIcon::pixmap(22, 2.0).cacheKey(), AppIcon::pixmap(22, 1.0).cacheKey());
}

TEST(AppIconTest, TheMarkIsTheOrangeTileWithAWhiteLetterAndClearCorners)
{
    const QImage mark = AppIcon::render(64);
    ASSERT_EQ(mark.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(mark.pixel(0, 0)), 0); // rounded corner
    const QColor tile = mark.pixelColor(56, 8);
    EXPECT_EQ(tile.alpha(), 255);
    EXPECT_GT(tile.red(), 200);
    EXPECT_LT(tile.blue(), 100);
    EXPECT_EQ(mark.pixelColor(22, 32), QColor(Qt::white)); // the K's stem

    const QIcon icon = AppIcon::icon();
    EXPECT_EQ(pixelsOf(icon.pixmap(QSize(32, 32), 1.0)), AppIcon::render(32));
}
