#include "support/ThemeFollowing.h"

#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePalette.h"

#include <QApplication>

namespace TestSupport {

void followThemeLikeTheApplication()
{
    static bool following = false;
    applyThemePalette();
    if (following)
        return;
    following = true;
    Painting::onThemeChange(qApp, [] { applyThemePalette(); });
}

void useAppearance(AppearanceMode mode)
{
    ThemeManager::shared().setAppearanceMode(mode);
    settle();
}

void useAppearanceLikeTheApplication(AppearanceMode mode)
{
    followThemeLikeTheApplication();
    useAppearance(mode);
}

} // namespace TestSupport
