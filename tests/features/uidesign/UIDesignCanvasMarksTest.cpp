// The canvas's measures: grid, ruler palette, steps and ticks, spacing measurements, zoom label
// and zoom steps.
#include "features/uidesign/UIDesignCanvasMarks.h"
#include "features/uidesign/UIDesignCanvasPainter.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

namespace Marks = UIDesignCanvasMarks;

TEST(UIDesignCanvasMarks, GridSpacingAndColour)
{
    // gridSize 16 at zoom 0.5: dots 8 apart; at 0.35 (5.6) no grid.
    EXPECT_EQ(Marks::gridPositions(0, 16 * 0.5, 40), (QList<double> { 0, 8, 16, 24, 32 }));
    EXPECT_TRUE(Marks::gridPositions(0, 16 * 0.35, 40).isEmpty());
    // A negative pan gives a negative first position.
    EXPECT_EQ(Marks::gridPositions(-20, 16, 30).first(), -4);

    struct Case
    {
        const char *background;
        QColor grid;
    };
    const Case cases[] = {
        { "#1e1e1e", QColor::fromRgbF(1, 1, 1, 0.12f) },
        { "#000000", QColor::fromRgbF(1, 1, 1, 0.12f) },
        { "#ffffff",
            [] {
                QColor c(0x94, 0xA3, 0xB8);
                c.setAlphaF(0.24f);
                return c;
            }() },
        { "#E5E7EB",
            [] {
                QColor c(0x6B, 0x72, 0x80);
                c.setAlphaF(0.22f);
                return c;
            }() },
        { "#F7F3EB",
            [] {
                QColor c(0x9E, 0x94, 0x88);
                c.setAlphaF(0.26f);
                return c;
            }() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Marks::gridColor(QString::fromLatin1(c.background)), c.grid) << c.background;
    // The ruler palette reads the background in upper case too.
    EXPECT_EQ(Marks::rulerPalette("#ffffff").background, Marks::rulerPalette("#FFFFFF").background);
    EXPECT_EQ(Marks::rulerPalette("#ffffff").background, QColor(0xF8, 0xFA, 0xFC));
    EXPECT_EQ(Marks::rulerPalette("#18181b").background, QColor(0x26, 0x26, 0x26));
    EXPECT_EQ(Marks::rulerPalette("#123456").label, QColor(0x5C, 0x53, 0x49));
}

TEST(UIDesignCanvasMarks, RulerStepsAndTicks)
{
    struct Case
    {
        double zoom, major, minor;
    };
    const Case cases[] = { { 1, 100, 20 }, { 2, 50, 10 }, { 0.25, 500, 100 }, { 16, 5, 1 },
        { 0.01, 1000, 200 }, { 0.02, 5000, 1000 } };
    for (const Case &c : cases) {
        const Marks::RulerSteps steps = Marks::rulerSteps(c.zoom);
        EXPECT_EQ(steps.major, c.major) << c.zoom;
        EXPECT_EQ(steps.minor, c.minor) << c.zoom;
    }

    // Pan 0 at zoom 1: canvas 0 lies under the band and is left out; the first drawn tick is 20,
    // the first major one 100 at x 100.
    const QList<Marks::RulerTick> ticks = Marks::rulerTicks(1, 0, 250);
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().value, 20);
    EXPECT_FALSE(ticks.first().major);
    const auto major
        = std::find_if(ticks.cbegin(), ticks.cend(), [](const auto &t) { return t.major; });
    ASSERT_NE(major, ticks.cend());
    EXPECT_EQ(major->value, 100);
    EXPECT_EQ(major->position, 100);
    EXPECT_EQ(ticks.last().value, 240);
    // A pan to the right shows negative values, and zero is major.
    const QList<Marks::RulerTick> panned = Marks::rulerTicks(2, 300, 400);
    EXPECT_EQ(panned.first().value, -140);
    EXPECT_EQ(panned.first().position, 20);
    const auto zero
        = std::find_if(panned.cbegin(), panned.cend(), [](const auto &t) { return t.value == 0; });
    ASSERT_NE(zero, panned.cend());
    EXPECT_TRUE(zero->major);
    EXPECT_EQ(Marks::wholeNumber(-150.7), "-150");
    EXPECT_EQ(Marks::wholeNumber(-0.5), "0");
}

TEST(UIDesignCanvasMarks, SpacingMeasurements)
{
    // The selected element 40 below the top of the frame that holds it, 30 in from the left.
    const QRectF frame(0, 0, 300, 300);
    const QList<Marks::SpacingLine> inside = Marks::spacingLines(QRectF(30, 40, 100, 50), frame);
    ASSERT_EQ(inside.size(), 4);
    EXPECT_EQ(inside[0].from, QPointF(80, 0));
    EXPECT_EQ(inside[0].to, QPointF(80, 40));
    EXPECT_EQ(inside[0].gap, 40);
    EXPECT_EQ(inside[2].gap, 30);
    // Inside lines need a gap above 1.
    EXPECT_EQ(Marks::spacingLines(QRectF(1, 0.6, 100, 50), QRectF(0, 0, 300, 300)).size(), 2);

    // Beside each other: one line per axis on which they do not overlap.
    const QList<Marks::SpacingLine> apart
        = Marks::spacingLines(QRectF(0, 0, 10, 10), QRectF(30, 50, 10, 10));
    ASSERT_EQ(apart.size(), 2);
    EXPECT_EQ(apart[0].gap, 20);
    EXPECT_EQ(apart[0].from, QPointF(10, 5));
    EXPECT_EQ(apart[1].gap, 40);
    // A gap of 0.6 shows no line.
    EXPECT_TRUE(Marks::spacingLines(QRectF(0, 0, 10, 10), QRectF(10.6, 0, 10, 10)).isEmpty());
    EXPECT_EQ(Marks::wholeNumber(39.9), "39");
}

TEST(UIDesignCanvasMarks, ZoomLabelAndSteps)
{
    const std::pair<double, const char *> labels[] = { { 1.0, "100%" }, { 1.25, "125%" },
        { 0.8, "80%" }, { 0.512, "51%" }, { 1.953125, "195%" }, { 0.29, "28%" } };
    for (const auto &[zoom, text] : labels)
        EXPECT_EQ(Marks::zoomLabel(zoom), QString::fromLatin1(text)) << zoom;

    EXPECT_EQ(Marks::zoomedIn(30), 32);
    EXPECT_EQ(Marks::zoomedIn(40), 32);
    EXPECT_EQ(Marks::zoomedOut(0.11), 0.1);
    EXPECT_EQ(Marks::zoomedOut(0.05), 0.1);
    double zoom = 1;
    for (int step = 0; step < 15; ++step)
        zoom = Marks::zoomedIn(zoom);
    EXPECT_NEAR(zoom, 28.42, 0.01);
    EXPECT_EQ(Marks::zoomedIn(zoom), 32);
    EXPECT_EQ(UIDesignCanvasPainter::angleText(12.345), QStringLiteral("12.3°"));
}
