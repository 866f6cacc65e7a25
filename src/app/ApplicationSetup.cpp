#include "app/ApplicationSetup.h"

#include "app/AppIcon.h"

#include "core/DatabaseManager.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/HoverReset.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePalette.h"
#include "features/downloads/DownloadManagerService.h"
#include "platform/InputFocus.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/QtTranslations.h"
#include "platform/Symbols.h"
#include "platform/UserFolders.h"
#include "platform/WholeFile.h"
#include "platform/WorkerPool.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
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
    InputFocus::keepWithModalWindows();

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

// Folders below a swept one that are looked into, at most: the program's own folders hold a few
// hundred (a board each), and a Downloads folder's output folders are counted in.
constexpr int kSweptFoldersBound = 20000;

// Sweeps folder and, down to depth levels, the folders in it (links not followed), until the
// bound is spent.
void sweepFolder(const QString &folder, int depth, int &bound)
{
    if (folder.isEmpty() || bound <= 0 || !QFileInfo(folder).isDir())
        return;
    --bound;
    WholeFile::removeLeftovers(folder);
    if (depth == 0)
        return;
    QDirIterator inside(
        folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (inside.hasNext() && bound > 0)
        sweepFolder(inside.next(), depth - 1, bound);
}

} // namespace

void sweepLeftovers()
{
    // The program's own folders are swept whole; in Downloads, what the tools make there (a
    // file, or a folder of the pages or images of one run).
    constexpr int kOwnDepth = 8;
    constexpr int kDownloadsDepth = 1;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Kelo");
    const QStringList own = { DatabaseManager::shared().baseDirectory(),
        QFileInfo(Preferences::shared().filePath()).absolutePath(), cache };
    QStringList downloads = { UserFolders::downloadsFolder() };
    if (const std::optional<QString> chosen
        = Preferences::shared().string(QLatin1String(DownloadManagerService::userDefaultsKey));
        chosen && !chosen->isEmpty() && !downloads.contains(*chosen))
        downloads.append(*chosen);
    WorkerPool::shared()->start([own, downloads] {
        int bound = kSweptFoldersBound;
        for (const QString &folder : own)
            sweepFolder(folder, kOwnDepth, bound);
        for (const QString &folder : downloads)
            sweepFolder(folder, kDownloadsDepth, bound);
    });
}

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
