#include "app/ApplicationSetup.h"

#include "app/AppIcon.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/ThemePalette.h"

#include <QApplication>

namespace ApplicationSetup {

void prepare()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    QApplication::setApplicationName(QStringLiteral("Kelo"));
    QApplication::setOrganizationName(QStringLiteral("Kelo"));
    QApplication::setWindowIcon(AppIcon::icon());
    Fonts::install();

    // The theme exists, with the saved appearance applied, before any feature state.
    ThemeManager &theme = ThemeManager::shared();
    applyThemePalette();
    QObject::connect(&theme, &ThemeManager::changed, qApp, [] { applyThemePalette(); });
    QObject::connect(&theme, &ThemeManager::appearanceChanged, qApp, [] { applyThemePalette(); });
}

} // namespace ApplicationSetup
