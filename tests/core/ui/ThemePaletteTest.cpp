/*
 * Checks that the palette and widget style built from the theme reach plain Qt widgets in both
 * appearances. Each test puts the shared theme state in place, calls applyThemePalette() and only
 * then builds the widget it inspects. That state is process-wide, so both tests end by returning
 * the appearance to system, and the first also goes back to classicAmber.
 */
#include "core/ui/ThemePalette.h"

#include "core/Theme.h"
#include "core/ui/ThemeStyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <gtest/gtest.h>

namespace {

TEST(ThemePalette, StockWidgetsFollowTheAppearance)
{
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    TestSupport::useAppearance(AppearanceMode::light);
    applyThemePalette();
    QLineEdit light;
    light.setText(u"日间 Light"_qs);
    EXPECT_EQ(light.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(light.palette().color(QPalette::Text), colorFromHex(u"2D261E"_qs));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), colorFromHex(u"D97B29"_qs));

    TestSupport::useAppearance(AppearanceMode::dark);
    applyThemePalette();
    QLineEdit dark;
    dark.setText(u"夜间 Dark"_qs);
    dark.resize(200, 28);
    EXPECT_EQ(dark.palette().color(QPalette::Base), colorFromHex(u"23201C"_qs));
    EXPECT_EQ(dark.palette().color(QPalette::Text), colorFromHex(u"F5F0E8"_qs));
    TestSupport::saveScreenshot(&dark, u"theme-palette-line-edit-dark"_qs);

    // A near-white accent gets dark selected text.
    ThemeManager::shared().setCurrentTheme(AppThemeType::monochromeInk);
    // themePalette() builds the palette for the current theme as a value, so the ink colours can
    // be read without applying them or creating a widget.
    const QPalette ink = themePalette();
    // lightness() runs from 0 to 255, so a value under 60 is clearly dark.
    EXPECT_LT(ink.color(QPalette::HighlightedText).lightness(), 60);
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    EXPECT_EQ(themePalette().color(QPalette::HighlightedText), QColor(Qt::white));
    TestSupport::useAppearance(AppearanceMode::system);
}

// Scroll bars are drawn from the theme at paint time: the track follows the appearance, the
// thumb spans the bar's share of the range, and there are no arrow buttons to hit.
TEST(ThemePalette, ScrollBarsFollowTheAppearance)
{
    applyThemePalette();
    // The geometry and colours below come from ThemeStyle; with another style they would mean
    // nothing, so the test stops here.
    ASSERT_NE(qobject_cast<ThemeStyle *>(QApplication::style()), nullptr);

    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearance(mode);
        applyThemePalette();
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 300);
        bar.setPageStep(100);
        bar.resize(bar.sizeHint().width(), 200);
        bar.show();
        EXPECT_EQ(bar.width(), 12);
        // The bar's value is 0, so the thumb sits at the top and a point near the bottom is track.
        // The point is worked out from the image's own size because grab() returns device pixels,
        // which outnumber widget pixels on a scaled screen.
        const QImage image = bar.grab().toImage();
        // Below the thumb: the quiet track, in this appearance's colour.
        EXPECT_EQ(
            image.pixelColor(image.width() / 2, image.height() - 4), Theme::panelBackground());
        TestSupport::saveScreenshot(&bar,
            mode == AppearanceMode::dark ? u"theme-scroll-bar-dark"_qs
                                         : u"theme-scroll-bar-light"_qs);

        // QScrollBar's own initStyleOption() is protected, so the option is filled by hand. Its
        // numbers must match the range and page step set on the bar above.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = 0;
        option.maximum = 300;
        option.pageStep = 100;
        option.sliderPosition = 0;
        QStyle *style = bar.style();
        EXPECT_TRUE(
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar)
                .isEmpty());
        // The page is 100 of 300 + 100 units, a quarter, so the thumb takes 50 of the bar's 200
        // pixels.
        EXPECT_EQ(
            style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar),
            QRect(0, 0, 12, 50));

        // A click below the thumb pages down.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(6, 150));
        // The thumb ends at y 50, so a click at 150 lands on the track and adds one page step: 0 +
        // 100.
        EXPECT_EQ(bar.value(), 100);
    }
    TestSupport::useAppearance(AppearanceMode::system);
}

} // namespace
