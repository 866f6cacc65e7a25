#include "app/ApplicationSetup.h"

#include "app/AppIcon.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/HoverReset.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePalette.h"
#include "platform/Log.h"
#include "platform/QtTranslations.h"
#include "platform/Symbols.h"
#include "platform/WorkerPool.h"

#include <QApplication>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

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
    WorkerPool::shared()->start([] { Symbols::saveDrawnIcons(Symbols::savedIconsFile()); });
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

void boundTheWaitForWorkersAtQuit()
{
    // Post routines run when the application object goes, the last added first: the worker pool
    // is made before this one is added, so that its own unbounded wait comes after it.
    WorkerPool::shared();
    qAddPostRoutine([] {
        constexpr int kWaitMs = 5000;
        const bool pool = WorkerPool::shared()->waitForDone(kWaitMs)
            && QThreadPool::globalInstance()->waitForDone(kWaitMs);
        const bool images = ImageLoader::shared().waitForDone(pool ? kWaitMs : 0);
        if (pool && images)
            return;
        Log::warning(QStringLiteral("退出时仍有后台任务未结束，不再等待"));
        std::fflush(nullptr);
        ::_exit(0);
    });
}

} // namespace ApplicationSetup
