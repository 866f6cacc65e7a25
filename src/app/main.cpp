#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/FirstFrame.h"
#include "app/MainWindow.h"
#include "app/ScreenshotMode.h"

#include "state/KeloState.h"

#include "features/previews/PreviewKind.h"

#include "core/DatabaseManager.h"
#include "core/FileEntryText.h"
#include "core/Fonts.h"
#include "platform/FontConfiguration.h"
#include "platform/Symbols.h"
#include "platform/StartupThreads.h"
#include "platform/StartupTrace.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    // Before anything else: this thread becomes Qt's main thread, the one the window's input
    // reaches, before the threads below exist (see StartupThreads).
    const StartupThreads threads;
    StartupTrace::mark("main");
    // The screenshot mode must own its home before anything reads a path.
    const std::optional<QString> screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    std::unique_ptr<QTemporaryDir> scratchHome;
    if (screenshotFolder) {
        scratchHome = ScreenshotMode::isolateHome();
        if (!scratchHome)
            return 1;
    }

    // fontconfig's configuration is read from the start, on a thread of its own, while the
    // program connects to the display; Qt's font database, read once the application exists,
    // then finds it ready.
    std::jthread readFontConfiguration = threads.start([] {
        FontConfiguration::load();
        StartupTrace::mark("font configuration read (thread)");
    });

    // The database is opened and its tables set up on a thread of its own while the application
    // connects to the display and loads its fonts; the state waits for it before reading. The
    // symbols the last start drew are read on another, for the first frame to copy.
    std::jthread openDatabase;
    std::jthread readSavedIcons;
    if (!screenshotFolder) {
        openDatabase = threads.start([] {
            DatabaseManager::shared();
            StartupTrace::mark("database opened (thread)");
        });
        readSavedIcons = threads.start([file = Symbols::savedIconsFile()] {
            Symbols::loadSavedIcons(file);
            StartupTrace::mark("saved icons read (thread)");
        });
    }

    QApplication app(argc, argv);
    StartupTrace::mark("application");
    Q_ASSERT_X(StartupThreads::qtMainThreadIsProcessMainThread(), "main",
        "Qt's main thread is not the thread that runs main(): the window would take no input");
    if (screenshotFolder) {
        ApplicationSetup::prepare();
        return ScreenshotMode::run(*screenshotFolder);
    }

    // Qt's font database (the installed faces, once fontconfig's configuration is read) is read on
    // a thread of its own while the theme is set up and the state made; the interface font waits
    // for it.
    std::jthread readFonts = threads.start([&readFontConfiguration] {
        readFontConfiguration.join();
        Fonts::readDatabase();
        StartupTrace::mark("font database read (thread)");
    });
    ApplicationSetup::prepareBeforeFonts();
    ApplicationSetup::boundTheWaitForWorkersAtQuit();
    StartupTrace::mark("set up");

    openDatabase.join();
    StartupTrace::mark("database");
    // The state outlives the window and every page that reads it. It reads the memos (the first
    // page) now, off the main thread, and the other features' data after the first frame.
    KeloState state(FeatureList::models(), KeloState::InitialLoad::memosFirst);
    state.setSettingsSections(FeatureList::settingsSections());
    StartupTrace::mark("state");
    readFonts.join();
    ApplicationSetup::prepareFonts();
    StartupTrace::mark("fonts");
    readSavedIcons.join();
    MainWindow window(state);
    StartupTrace::mark("window");
    StartupTrace::watch(&window, [&window] { window.close(); });
    FirstFrame::then(&window, [&state] {
        ApplicationSetup::prepareIcon();
        state.loadRemainingData();
        ApplicationSetup::keepDrawnIcons();
        StartupTrace::mark("after first frame");
    });
    // kelo --preview KIND FILE: opens that preview of the file over the window; binary opens
    // the binary inspector over the downloads section.
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--preview"));
        at >= 0 && at + 2 < arguments.size()) {
        const QString path = arguments.at(at + 2);
        if (const auto kind = PreviewKinds::fromName(arguments.at(at + 1))) {
            state.openPreview(*kind, path);
        } else if (arguments.at(at + 1) == u"binary") {
            const QFileInfo file(path);
            state.setSelectedNav(NavSection::downloads);
            state.openBinaryPreview({ file.absoluteFilePath(), file.fileName(),
                FileEntryText::sizeText(file.size(), false) });
        }
    }
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
