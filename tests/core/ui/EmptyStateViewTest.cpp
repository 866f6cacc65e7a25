/*
 * Checks that a page look takes its colours from the current theme, and that the block grows
 * taller once its subtitle no longer fits between the side insets.
 */
#include "core/ui/EmptyStateView.h"

#include "core/Theme.h"

#include "support/ThemeFollowing.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

TEST(EmptyStateViewTest, APageLookFollowsTheThemeAndWrapsItsSubtitleClearOfTheSides)
{
    TestSupport::useAppearance(AppearanceMode::light);
    const QString subtitle
        = QStringLiteral("您可以添加本地文件，Kelo 将以只读模式实时解析其中的内容。");
    const EmptyStateView::Look light
        = EmptyStateView::pageLook(QStringLiteral("doc"), QStringLiteral("暂无内容"), subtitle);
    EXPECT_EQ(light.symbol, QStringLiteral("doc"));
    EXPECT_EQ(light.title, QStringLiteral("暂无内容"));
    EXPECT_EQ(light.subtitle, subtitle);
    EXPECT_EQ(light.symbolColor, Theme::textTertiary());
    EXPECT_EQ(light.titleColor, Theme::textPrimary());

    // Room for the subtitle on one line, then just short of it once the sides are kept free.
    const qreal oneLine = EmptyStateView::blockHeight(light, 2000);
    const qreal subtitleWidth = QFontMetricsF(light.subtitleFont).horizontalAdvance(subtitle);
    // The inset counts on both sides. Two short of text plus insets has to wrap; two over, in the
    // next check, must not.
    EXPECT_GT(
        EmptyStateView::blockHeight(light, subtitleWidth + 2 * light.subtitleInset - 2), oneLine);
    EXPECT_EQ(
        EmptyStateView::blockHeight(light, subtitleWidth + 2 * light.subtitleInset + 2), oneLine);

    TestSupport::useAppearance(AppearanceMode::dark);
    const EmptyStateView::Look dark
        = EmptyStateView::pageLook(QStringLiteral("doc"), QStringLiteral("暂无内容"), subtitle);
    // The first look keeps the colours it was built with, so a theme change calls for a new look.
    EXPECT_NE(dark.titleColor, light.titleColor);
    EXPECT_EQ(dark.titleColor, Theme::textPrimary());
}
