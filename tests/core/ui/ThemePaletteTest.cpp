#include "core/ui/ThemePalette.h"

#include "core/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>

#include "support/Screenshots.h"

#include <gtest/gtest.h>

namespace {

void useAppearance(AppearanceMode mode)
{
    ThemeManager::shared().setAppearanceMode(mode);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(ThemePalette, StockWidgetsFollowTheAppearance)
{
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    useAppearance(AppearanceMode::light);
    applyThemePalette();
    QLineEdit light;
    light.setText(u"日间 Light"_qs);
    EXPECT_EQ(light.palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(light.palette().color(QPalette::Text), colorFromHex(u"2D261E"_qs));
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), colorFromHex(u"D97B29"_qs));

    useAppearance(AppearanceMode::dark);
    applyThemePalette();
    QLineEdit dark;
    dark.setText(u"夜间 Dark"_qs);
    dark.resize(200, 28);
    EXPECT_EQ(dark.palette().color(QPalette::Base), colorFromHex(u"23201C"_qs));
    EXPECT_EQ(dark.palette().color(QPalette::Text), colorFromHex(u"F5F0E8"_qs));
    TestSupport::saveScreenshot(&dark, u"theme-palette-line-edit-dark"_qs);

    // A near-white accent gets dark selected text.
    ThemeManager::shared().setCurrentTheme(AppThemeType::monochromeInk);
    const QPalette ink = themePalette();
    EXPECT_LT(ink.color(QPalette::HighlightedText).lightness(), 60);
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    EXPECT_EQ(themePalette().color(QPalette::HighlightedText), QColor(Qt::white));
    useAppearance(AppearanceMode::system);
}

} // namespace
