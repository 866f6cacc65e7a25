#include "features/memos/MemoStatistics.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The WCAG contrast ratio of two opaque colours, 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

class LegibleColoursTest : public ::testing::TestWithParam<AppThemeType>
{
protected:
    void TearDown() override
    {
        ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    }
};

} // namespace

// The ring of an open to-do without a priority (and of an open subtask) stands off the card in
// every palette and both appearances, as the border colour did not.
TEST_P(LegibleColoursTest, TheOpenCompletionRingReadsOnTheCard)
{
    ThemeManager::shared().setCurrentTheme(GetParam());
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const Theme::AppearanceScope appearance(dark);
        const QColor card = Theme::cardBackground();
        const double ring = contrast(TodoViewStyle::openCompletionRingColor(), card);
        EXPECT_GE(ring, 2.5);
        EXPECT_GT(ring, 1.5 * contrast(Theme::border(), card));
    }
}

// An empty day of the heatmap keeps its fixed colour in the light appearance; in the dark one it
// is a quiet shade near the card instead of a bright square.
TEST_P(LegibleColoursTest, AnEmptyHeatmapDayIsQuietOnTheDarkCard)
{
    ThemeManager::shared().setCurrentTheme(GetParam());
    DailyActivity empty;
    empty.count = 0;
    {
        const Theme::AppearanceScope light(false);
        EXPECT_EQ(empty.heatColor(), colorFromHex(QStringLiteral("E8E2D7")));
    }
    const Theme::AppearanceScope dark(true);
    const QColor card = Theme::cardBackground();
    const QColor cell = empty.heatColor();
    EXPECT_LT(contrast(cell, card), 1.6) << cell.name().toStdString();
    EXPECT_NE(cell.rgb(), card.rgb()) << "still a cell, a shade off the card";
}

INSTANTIATE_TEST_SUITE_P(EveryPalette, LegibleColoursTest,
    ::testing::Values(AppThemeType::classicAmber, AppThemeType::cyberBlue, AppThemeType::auroraGreen,
        AppThemeType::fujiLavender, AppThemeType::monochromeInk, AppThemeType::dandelionGold),
    [](const ::testing::TestParamInfo<AppThemeType> &info) {
        return caseName(info.param).toStdString();
    });
