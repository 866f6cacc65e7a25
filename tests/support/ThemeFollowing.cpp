#include "support/ThemeFollowing.h"

#include "core/Theme.h"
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
    ThemeManager &theme = ThemeManager::shared();
    QObject::connect(&theme, &ThemeManager::changed, qApp, [] { applyThemePalette(); });
    QObject::connect(&theme, &ThemeManager::appearanceChanged, qApp, [] { applyThemePalette(); });
}

} // namespace TestSupport
