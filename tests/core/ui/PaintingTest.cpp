#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

TEST(Painting, ShadowFallsBelowTheShapeByItsOffsetAndFadesOut)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const Painting::Shadow shadow { QColor(0, 0, 0, 80), 10, QPointF(0, 4) };
        Painting::paintRoundedRect(painter, QRectF(50, 50, 100, 60), 10, Qt::white, QColor(), 0, shadow);
    }
    const auto darkness = [&](int x, int y) { return 255 - qRed(image.pixel(x, y)); };
    // Inside the shape: the fill covers the shadow.
    EXPECT_EQ(darkness(100, 80), 0);
    // Just below the shape the shadow shows, more than just above it (offset 4 down).
    EXPECT_GT(darkness(100, 113), 0);
    EXPECT_GT(darkness(100, 113), darkness(100, 46));
    // Far away nothing.
    EXPECT_EQ(darkness(100, 190), 0);
    EXPECT_EQ(darkness(5, 5), 0);

    const QMarginsF room = Painting::shadowMargins({ QColor(0, 0, 0, 80), 10, QPointF(0, 4) });
    EXPECT_GT(room.bottom(), room.top());
    EXPECT_EQ(room.left(), room.right());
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
    EXPECT_NEAR(plain.width(), text.width() + 14, 1);
    EXPECT_NEAR(plain.height(), text.height() + 6, 1);

    capsule.symbol = QStringLiteral("circle");
    capsule.symbolSize = 12;
    capsule.spacing = 5;
    EXPECT_NEAR(Painting::capsuleSize(capsule).width(), plain.width() + 17, 1);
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
    EXPECT_GT(many.height(), 3 * one.height());
    // A word longer than the line still breaks.
    const QSizeF longWord = Painting::wrappedTextSize(QString(80, QLatin1Char('x')), font, 100);
    EXPECT_LE(longWord.width(), 100);
    EXPECT_FALSE(Painting::font(11.5).pointSizeF() <= 0);
}
