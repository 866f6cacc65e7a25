#include "features/memos/MemoStatistics.h"
#include "features/todos/views/TodoViewStyle.h"

#include "core/Theme.h"
#include "core/ui/ThemePickerPopover.h"
#include "support/ThemeFollowing.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QTest>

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

// The theme picker shows each palette as three dots; the first, in the palette's panel colour, is
// nearly the card's own colour, so its hairline edge is all that shows it. Found on the picture:
// the two other dots give the row's centre line and the step between dots.
TEST_P(LegibleColoursTest, ThePickersPanelDotKeepsItsEdgeOnTheCard)
{
    ThemeManager::shared().setCurrentTheme(GetParam());
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        SCOPED_TRACE(ThemeTexts::caseName(mode).toStdString());
        TestSupport::useAppearance(mode);
        ThemePickerPopover picker;
        picker.showFor(nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        const QImage image = picker.grab().toImage();
        const qreal scale = picker.devicePixelRatioF();
        const QColor card = Theme::cardBackground();
        const auto differs = [&](const QColor &colour) { return contrast(colour, card) > 1.15; };
        int checked = 0;
        for (QAbstractButton *row : picker.paletteRows()) {
            const AppThemeType theme
                = EnumText::values<AppThemeType>().at(picker.paletteRows().indexOf(row));
            if (theme == GetParam())
                continue; // the selected row is tinted
            SCOPED_TRACE(ThemeTexts::caseName(theme).toStdString());
            const int y = int(row->mapTo(&picker, row->rect().center()).y() * scale);
            // From the right: the text dot's run of pixels off the card, then the accent dot's.
            QList<std::pair<int, int>> runs;
            int x = int(row->mapTo(&picker, QPoint(row->width() - 1, 0)).x() * scale);
            while (runs.size() < 2 && x > 0) {
                while (x > 0 && !differs(image.pixelColor(x, y)))
                    --x;
                const int right = x;
                while (x > 0 && differs(image.pixelColor(x, y)))
                    --x;
                runs.append({ x + 1, right });
            }
            ASSERT_EQ(runs.size(), 2);
            const double textCentre = (runs[0].first + runs[0].second) / 2.0;
            const double accentCentre = (runs[1].first + runs[1].second) / 2.0;
            const double radius = (runs[1].second - runs[1].first + 1) / 2.0;
            const int panelCentre = int(std::lround(2 * accentCentre - textCentre));
            EXPECT_LT(
                contrast(image.pixelColor(panelCentre, y), Theme::panelBackground(theme)), 1.05)
                << "the dot is where the other two put it";
            // Its left and right edges stand off the card as clearly as a hairline does.
            for (const int side : { -1, 1 }) {
                double strongest = 1;
                for (int offset = -1; offset <= 1; ++offset) {
                    const int edge = panelCentre + side * int(std::lround(radius)) + offset;
                    strongest = std::max(strongest, contrast(image.pixelColor(edge, y), card));
                }
                EXPECT_GE(strongest, 1.4) << (side < 0 ? "left" : "right") << " edge";
            }
            ++checked;
        }
        EXPECT_EQ(checked, 5);
    }
    TestSupport::useAppearance(AppearanceMode::light);
}

INSTANTIATE_TEST_SUITE_P(EveryPalette, LegibleColoursTest,
    ::testing::Values(AppThemeType::classicAmber, AppThemeType::cyberBlue,
        AppThemeType::auroraGreen, AppThemeType::fujiLavender, AppThemeType::monochromeInk,
        AppThemeType::dandelionGold),
    [](const ::testing::TestParamInfo<AppThemeType> &info) {
        return ThemeTexts::caseName(info.param).toStdString();
    });
