#include "app/ScreenshotMode.h"

#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/ScreenshotScenes.h"

#include "features/downloads/views/DownloadsScenes.h"
#include "features/launcher/views/LauncherScenes.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/ToastView.h"
#include "platform/Log.h"
#include "platform/WorkerPool.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdlib>

namespace ScreenshotMode {

namespace {

// How long one picture may wait for its page to become quiet. A page that keeps itself busy (a
// running clock, an endless load) is pictured as it is once this has passed.
constexpr int kSettleLimitMs = 5000;
// While worker threads are busy, the main thread sleeps in the event loop for this long at a time
// instead of spinning, so the workers get the processor.
constexpr int kBusyWaitMs = 5;

bool workersBusy()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0
        || WorkerPool::shared()->activeThreadCount() > 0
        || ImageLoader::shared().pendingCount() > 0;
}

// Runs the event loop until nothing more would change the picture: every posted event and
// deferred deletion handled (coalesced refreshes, layouts, a replaced page going away) and no
// decoding or loading left on the worker threads whose result would still arrive. False when the
// limit ran out first.
bool settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QDeadlineTimer deadline(kSettleLimitMs);
    while (!deadline.hasExpired()) {
        bool handled = false;
        while (!deadline.hasExpired() && dispatcher->processEvents(QEventLoop::AllEvents))
            handled = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!workersBusy()) {
            if (!handled)
                return true;
            continue;
        }
        QEventLoop wait;
        QTimer::singleShot(kBusyWaitMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return false;
}

} // namespace

std::optional<QString> requestedFolder(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) != QLatin1String("--screenshots"))
            continue;
        if (i + 1 >= argc)
            return QString();
        return QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
    }
    return std::nullopt;
}

std::unique_ptr<QTemporaryDir> isolateHome()
{
    auto home = std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/kelo-screenshots-XXXXXX"));
    if (!home->isValid())
        return nullptr;
    const QByteArray path = QFile::encodeName(home->path());
    setenv("HOME", path.constData(), 1);
    setenv("XDG_CONFIG_HOME", (path + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (path + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (path + "/.cache").constData(), 1);
    return home;
}

int run(const QString &folder)
{
    if (folder.isEmpty()) {
        Log::failure(QStringLiteral("[Screenshots] 缺少输出目录: --screenshots DIR"));
        return 2;
    }
    if (!QDir().mkpath(folder)) {
        Log::failure(QStringLiteral("[Screenshots] 无法创建目录: ") + folder);
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    // The downloads page browses sample files of its own in the scratch home.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(downloads);
    DownloadsScenes::writeSampleFiles(downloads);
    // The launcher's applications, before the shortcuts are seeded with the terminal among them.
    LauncherScenes::writeSampleEntries(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/applications"));
    if (!DemoData::seedAll(FeatureList::models()))
        Log::warning(QStringLiteral("Screenshots"), QStringLiteral("演示数据未能全部写入"));
    KeloState state(FeatureList::models());
    state.setSettingsSections(FeatureList::settingsSections());
    MainWindow window(state);
    window.show();
    ToastView &toast = *window.rootView()->toast();
    settle();

    int failures = 0;
    const struct
    {
        AppearanceMode mode;
        const char *suffix;
    } appearances[] = { { AppearanceMode::light, "light" }, { AppearanceMode::dark, "dark" } };
    ScreenshotScenes::WindowStage stage(window);
    const QList<ScreenshotScene> scenes = ScreenshotScenes::all(stage);
    int pictures = 0;
    for (const auto &appearance : appearances) {
        ThemeManager::shared().setAppearanceMode(appearance.mode);
        const auto picture = [&](QWidget &subject, const QString &name) {
            if (!settle())
                Log::warning(QStringLiteral("Screenshots"),
                    QStringLiteral("页面未在 %1 秒内静止: ").arg(kSettleLimitMs / 1000) + name);
            toast.finishTransition();
            const QString path = QDir(folder).filePath(name + QLatin1Char('-')
                + QLatin1String(appearance.suffix) + QStringLiteral(".png"));
            ++pictures;
            if (!subject.grab().save(path)) {
                Log::failure(QStringLiteral("Screenshots"), QStringLiteral("保存失败: ") + path);
                ++failures;
            }
        };
        for (NavSection section : EnumText::values<NavSection>()) {
            state.setSelectedNav(section);
            picture(window, EnumText::text(section));
        }
        // States reached by acting on a page.
        for (const ScreenshotScene &scene : scenes) {
            for (const auto &step : scene.steps) {
                step();
                settle();
            }
            picture(*scene.subject(), scene.name);
            scene.leave();
            // A toast the scene raised belongs to its own picture, not to the next ones.
            state.hideToast();
            settle();
            toast.finishTransition();
        }
    }
    window.close();
    if (failures == 0)
        Log::line(QStringLiteral("Saved %1 screenshots to %2 in %3 s")
                      .arg(pictures)
                      .arg(folder)
                      .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return failures == 0 ? 0 : 1;
}

} // namespace ScreenshotMode
