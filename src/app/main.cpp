#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/FirstFrame.h"
#include "app/MainWindow.h"
#include "app/ScreenshotMode.h"
#include "app/StartRequest.h"

#include "state/KeloState.h"

#include "core/DatabaseManager.h"
#include "core/Fonts.h"
#include "platform/FontConfiguration.h"
#include "platform/Log.h"
#include "platform/ProcessSignals.h"
#include "platform/QuitSignals.h"
#include "platform/SingleInstance.h"
#include "platform/StartupThreads.h"
#include "platform/StartupTrace.h"
#include "platform/Symbols.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before anything else: this thread becomes Qt's main thread, the one the window's input
    // reaches, before the threads below exist (see StartupThreads).
    const StartupThreads threads;
    StartupTrace::mark("main");
    // A save past the file-size limit (ulimit -f) fails and is said, as one on a full disk is,
    // instead of ending the window halfway through it.
    ProcessSignals::surviveFileSizeLimit();
    // The screenshot mode must own its home before anything reads a path.
    const std::optional<QString> screenshotFolder = ScreenshotMode::requestedFolder(argc, argv);
    std::unique_ptr<QTemporaryDir> scratchHome;
    if (screenshotFolder) {
        scratchHome = ScreenshotMode::isolateHome();
        if (!scratchHome)
            return 1;
    }

    // The preview asked for, taken from argv as typed (before the application takes its own
    // options out of it).
    const QStringList request = StartRequest::fromArguments(argc, argv);

    // One window per home: a later start hands its request to the running one and ends before
    // it opens the database or the display.
    std::unique_ptr<SingleInstance> instance;
    if (!screenshotFolder) {
        instance = std::make_unique<SingleInstance>(QDir::homePath());
        if (!instance->isPrimary() && instance->problem().isEmpty()) {
            if (instance->handOver(StartRequest::encoded(request)))
                return 0;
            std::fprintf(stderr, "❌ Kelo 已在运行，但没有应答\n");
            return 1;
        }
        // Said once: in the log with the reasons, and to the user once the window shows.
        if (!instance->problem().isEmpty())
            Log::warning(instance->problem());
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
    FirstFrame::then(&window, [&state, unguarded = !instance->isGuarded()] {
        if (unguarded)
            state.showToast(QStringLiteral("无法确保只运行一个 Kelo，可能会有第二个窗口同时运行"),
                ToastKind::warning);
        ApplicationSetup::prepareIcon();
        state.loadRemainingData();
        ApplicationSetup::keepDrawnIcons();
        ApplicationSetup::sweepLeftovers();
        StartupTrace::mark("after first frame");
    });
    // What each request opened, for a driver to read.
    const QByteArray opened = StartRequest::open(state, request);
    if (!request.isEmpty())
        StartupTrace::say(("request: " + opened).constData());
    QObject::connect(instance.get(), &SingleInstance::messageReceived, &window,
        [&state, &window](const QByteArray &message) {
            const QByteArray handled = StartRequest::open(state, StartRequest::decoded(message));
            if (window.isMinimized())
                window.showNormal();
            window.show();
            window.raise();
            window.activateWindow();
            StartupTrace::say(("request: " + handled).constData());
        });
    instance->acceptRequests();
    // From here on a logout's SIGTERM, Ctrl-C or a closed terminal ends the window as 退出 does,
    // once its event loop runs. Before, nothing is edited yet: they end a slow or hung start at
    // once, as they always do.
    QuitSignals::catchSignals();
    const QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &window,
        [&window] { window.quitWithoutQuestions(); });
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
