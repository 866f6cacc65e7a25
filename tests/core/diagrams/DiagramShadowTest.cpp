// The rounded shadows the canvases keep: the same pixels as the shadow drawn afresh, and the same
// again when two threads paint many of them at once.
#include "core/diagrams/DiagramShadow.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

namespace {

struct Shadow
{
    QRectF rect;
    qreal radius;
    QColor color;
    qreal blur;
    QPointF offset;
};

// Shadows of many sizes, more than a thread keeps, so that the threads fill and drop their
// images while the other paints.
QList<Shadow> manyShadows()
{
    QList<Shadow> shadows;
    for (int i = 0; i < 700; ++i) {
        // The periods 37, 11 and 60 (the alpha) first coincide after 24420 steps, so no two of the
        // 700 shadows share both size and alpha. For i = 40 the width is 20 + 3 * 3.5 = 30.5, the
        // height 14 + 7 * 2.25 = 29.75 and the radius 14.875, which rounds the ends fully.
        const qreal width = 20 + (i % 37) * 3.5;
        const qreal height = 14 + (i % 11) * 2.25;
        shadows.append({ QRectF(4 + i % 7, 6 + i % 5, width, height), height / 2,
            QColor::fromRgba(qRgba(0, 0, 0, 20 + i % 60)), qreal(2 + i % 3 * 2),
            QPointF(0, 1 + i % 2) });
    }
    return shadows;
}

QImage paintedKept(const Shadow &shadow, qreal ratio)
{
    // The size is in device pixels, 400 by 180 at ratio 2, while the ratio set below lets the
    // painter keep to the same 200 by 90 logical coordinates.
    QImage image(QSize(200, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    DiagramShadow::paintRoundedCached(
        painter, shadow.rect, shadow.radius, shadow.color, shadow.blur, shadow.offset);
    return image;
}

} // namespace

TEST(DiagramShadow, AKeptRoundedShadowIsTheShadowDrawnAfresh)
{
    for (const qreal ratio : { 1.0, 2.0 }) {
        const Shadow shadow { QRectF(30, 20, 96, 36), 8, QColor(0, 0, 0, 31), 6, QPointF(0, 2) };
        QImage fresh(QSize(200, 90) * ratio, QImage::Format_ARGB32_Premultiplied);
        fresh.setDevicePixelRatio(ratio);
        fresh.fill(Qt::white);
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&fresh);
            QPainterPath shape;
            shape.addRoundedRect(shadow.rect, shadow.radius, shadow.radius);
            DiagramShadow::paint(painter, shape, shadow.color, shadow.blur, shadow.offset);
        }
        EXPECT_EQ(paintedKept(shadow, ratio), fresh) << ratio; // made and kept
        EXPECT_EQ(paintedKept(shadow, ratio), fresh) << ratio; // from the kept image
    }
}

TEST(DiagramShadow, TwoThreadsPaintingKeptShadowsAtOnceGetTheirOwnPixels)
{
    const QList<Shadow> shadows = manyShadows();
    // Painted on this thread before the others start, as the reference for both.
    QList<QImage> expected;
    for (const Shadow &shadow : shadows)
        expected.append(paintedKept(shadow, 1));

    // Neither thread paints until both have arrived, so that their work overlaps.
    std::latch start(2);
    const auto paintAll = [&](QList<QImage> &out, bool backwards) {
        start.arrive_and_wait();
        for (qsizetype i = 0; i < shadows.size(); ++i) {
            // The threads work from opposite ends: at step 0 one paints shadow 0 and the other
            // shadow 699. The reversal at the end puts the images back in the order of expected.
            const qsizetype at = backwards ? shadows.size() - 1 - i : i;
            out.append(paintedKept(shadows[at], 1));
        }
        if (backwards)
            std::reverse(out.begin(), out.end());
    };
    // Each thread appends to a list of its own, and the shared shadows are const and only read, so
    // the test itself needs no lock.
    QList<QImage> first;
    QList<QImage> second;
    std::thread one(paintAll, std::ref(first), false);
    std::thread other(paintAll, std::ref(second), true);
    // Both joins come before the first ASSERT: a failed one returns from the test, and destroying
    // a thread not yet joined would end the whole program.
    one.join();
    other.join();
    ASSERT_EQ(first.size(), shadows.size());
    ASSERT_EQ(second.size(), shadows.size());
    for (qsizetype i = 0; i < shadows.size(); ++i) {
        EXPECT_EQ(first[i], expected[i]) << i;
        EXPECT_EQ(second[i], expected[i]) << i;
    }
}
