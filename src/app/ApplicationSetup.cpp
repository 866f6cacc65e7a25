#include "app/ApplicationSetup.h"

#include "app/AppIcon.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/HoverReset.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePalette.h"
#include "platform/QtTranslations.h"
#include "platform/Symbols.h"
#include "platform/WorkerPool.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>

namespace ApplicationSetup {

void prepareBeforeFonts()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;

    QApplication::setApplicationName(QStringLiteral("Kelo"));
    QApplication::setOrganizationName(QStringLiteral("Kelo"));
    QtTranslations::installChinese();
    HoverReset::install();

    // The theme exists, with the saved appearance applied, before any feature state.
    ThemeManager::shared();
    applyThemePalette();
    Painting::onThemeChange(qApp, [] { applyThemePalette(); });
}

void prepareFonts()
{
    static bool prepared = false;
    if (!prepared)
        Fonts::install();
    prepared = true;
}

void prepareIcon()
{
    static bool prepared = false;
    if (!prepared)
        QApplication::setWindowIcon(AppIcon::icon());
    prepared = true;
}

namespace {

// Once the stored data has arrived and been drawn.
constexpr int kSettledScreenMs = 3000;

void saveDrawnIcons()
{
    WorkerPool::shared()->start(
        [] { Symbols::saveDrawnIcons(Symbols::savedIconsFile()); });
}

} // namespace

void keepDrawnIcons()
{
    saveDrawnIcons();
    QTimer::singleShot(kSettledScreenMs, qApp, [] { saveDrawnIcons(); });
}

void prepare()
{
    prepareBeforeFonts();
    prepareFonts();
    prepareIcon();
}

} // namespace ApplicationSetup
