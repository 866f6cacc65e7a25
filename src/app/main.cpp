#include "app/ApplicationSetup.h"
#include "app/MainWindow.h"
#include "app/ScreenshotMode.h"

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

    MainWindow window;
    window.show();
    return app.exec();
}
