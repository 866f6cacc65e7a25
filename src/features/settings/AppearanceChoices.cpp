/*
 * Maps an appearance mode to its line of text and a palette theme to named sample colours, keeping
 * no state of its own.
 */
#include "features/settings/AppearanceChoices.h"

namespace AppearanceChoices {

QString modeDescription(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system:
        return QStringLiteral("与桌面系统外观无缝同步");
    case AppearanceMode::light:
        return QStringLiteral("始终保持明亮清爽的浅色界面");
    case AppearanceMode::dark:
        return QStringLiteral("始终沉浸在舒适护眼的暗黑空间");
    }
    // Reached by a value outside the three cases. With no default label, compilers can warn when a
    // mode is added without its text.
    return {};
}

QList<PaletteSample> paletteSamples(AppThemeType theme)
{
    return {
        { QStringLiteral("画布底色"), Theme::panelBackground(theme) },
        { QStringLiteral("卡片面板色"), Theme::cardBackground(theme) },
        { QStringLiteral("品牌强调色"), Theme::accent(theme) },
        { QStringLiteral("主文本色"), Theme::textPrimary(theme) },
        { QStringLiteral("状态成功色"), Theme::success() },
    };
}

} // namespace AppearanceChoices
