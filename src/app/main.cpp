#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/ScreenshotMode.h"

#include "state/KeloState.h"

#include "core/DatabaseManager.h"
#include "platform/StartupTrace.h"

#include <QApplication>
#include <QTemporaryDir>

#include <thread>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    // The screenshot mode must own its home before anything reads a path.
    const std::optional<QString> screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    std::unique_ptr<QTemporaryDir> scratchHome;
    if (screenshotFolder) {
        scratchHome = ScreenshotMode::isolateHome();
        if (!scratchHome)
            return 1;
    }

    // The database is opened and its tables set up on a thread of its own while the application
    // connects to the display and loads its fonts; the state waits for it before reading.
    std::jthread openDatabase;
    if (!screenshotFolder)
        openDatabase = std::jthread([] { DatabaseManager::shared(); });

    QApplication app(argc, argv);
    StartupTrace::mark("application");
    ApplicationSetup::prepare();
    StartupTrace::mark("set up");

    if (screenshotFolder)
        return ScreenshotMode::run(*screenshotFolder);

    openDatabase.join();
    StartupTrace::mark("database");
    // The state outlives the window and every page that reads it.
    KeloState state(FeatureList::models());
    StartupTrace::mark("state");
    MainWindow window(state);
    StartupTrace::mark("window");
    StartupTrace::watch(&window, [&window] { window.close(); });
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
