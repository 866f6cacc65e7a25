#include "app/ScreenshotMode.h"

#include "app/DemoData.h"
#include "app/KeloState.h"
#include "app/MainWindow.h"
#include "app/RootView.h"

#include "core/Theme.h"
#include "core/ui/ToastView.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdlib>

namespace ScreenshotMode {

namespace {

// Lets queued work (deferred appearance, coalesced redraws, started loads) run before a picture.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < milliseconds);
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
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                + QStringLiteral("/kelo-screenshots-XXXXXX"));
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

    DemoData::seedAll();
    MainWindow window;
    window.show();
    KeloState &state = window.rootView()->state();
    settle(200);

    int failures = 0;
    const struct
    {
        AppearanceMode mode;
        const char *suffix;
    } appearances[] = {{AppearanceMode::light, "light"}, {AppearanceMode::dark, "dark"}};
    for (const auto &appearance : appearances) {
        ThemeManager::shared().setAppearanceMode(appearance.mode);
        settle(100);
        for (NavSection section : allNavSections()) {
            state.setSelectedNav(section);
            settle(120);
            window.rootView()->toast()->finishTransition();
            const QString path = QDir(folder).filePath(
                rawValue(section) + QLatin1Char('-') + QLatin1String(appearance.suffix)
                + QStringLiteral(".png"));
            if (!window.grab().save(path)) {
                Log::failure(QStringLiteral("[Screenshots] 保存失败: ") + path);
                ++failures;
            }
        }
    }
    window.close();
    if (failures == 0)
        Log::line(QStringLiteral("Saved %1 screenshots to %2")
                      .arg(allNavSections().size() * 2)
                      .arg(folder));
    return failures == 0 ? 0 : 1;
}

} // namespace ScreenshotMode
