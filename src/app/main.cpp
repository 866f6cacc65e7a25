#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/ScreenshotMode.h"

#include "state/KeloState.h"

#include "platform/StartupTrace.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    // The screenshot mode must own its home before anything reads a path.
    const std::optional<QString> screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    std::unique_ptr<QTemporaryDir> scratchHome;
    if (screenshotFolder) {
        scratchHome = ScreenshotMode::isolateHome();
        if (!scratchHome)
            return 1;
    }

    QApplication app(argc, argv);
    ApplicationSetup::prepare();

    if (screenshotFolder)
        return ScreenshotMode::run(*screenshotFolder);

    // The state outlives the window and every page that reads it.
    KeloState state(FeatureList::models());
    MainWindow window(state);
    StartupTrace::watch(&window, [&window] { window.close(); });
    window.show();
    return app.exec();
}
