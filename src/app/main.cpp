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
#include "platform/Log.h"
#include "platform/SingleInstance.h"
#include "platform/StartupThreads.h"
#include "platform/StartupTrace.h"
#include "platform/Symbols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// What a start asks of the window: "--preview KIND FILE" (the file made absolute, so that the
// window of an earlier start finds it), or nothing but the window itself.
QStringList requestOf(const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--preview"));
    if (at < 0 || at + 2 >= arguments.size())
        return {};
    return { arguments.at(at + 1), QFileInfo(arguments.at(at + 2)).absoluteFilePath() };
}

QByteArray encodedRequest(const QStringList &request)
{
    QList<QByteArray> parts;
    for (const QString &part : request)
        parts.append(QFile::encodeName(part));
    return parts.join('\0');
}

QStringList decodedRequest(const QByteArray &message)
{
    QStringList request;
    if (message.isEmpty())
        return request;
    for (const QByteArray &part : message.split('\0'))
        request.append(QFile::decodeName(part));
    return request;
}

// kelo --preview KIND FILE: opens that preview of the file over the window; binary opens the
// binary inspector over the downloads section.
void openRequest(KeloState &state, const QStringList &request)
{
    if (request.size() != 2)
        return;
    const QString path = request.at(1);
    if (const auto kind = PreviewKinds::fromName(request.at(0))) {
        state.openPreview(*kind, path);
    } else if (request.at(0) == u"binary") {
        const QFileInfo file(path);
        state.setSelectedNav(NavSection::downloads);
        state.openBinaryPreview({ file.absoluteFilePath(), file.fileName(),
            FileEntryText::sizeText(file.size(), false) });
    }
}

} // namespace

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

    // One window per account: a later start hands its request to the running one and ends before
    // it opens the database or the display.
    std::unique_ptr<SingleInstance> instance;
    if (!screenshotFolder) {
        instance = std::make_unique<SingleInstance>(QDir::homePath());
        if (!instance->isPrimary() && instance->problem().isEmpty()) {
            QStringList arguments;
            for (int i = 0; i < argc; ++i)
                arguments.append(QFile::decodeName(argv[i]));
            if (instance->handOver(encodedRequest(requestOf(arguments))))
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
        StartupTrace::mark("after first frame");
    });
    openRequest(state, requestOf(QCoreApplication::arguments()));
    QObject::connect(instance.get(), &SingleInstance::messageReceived, &window,
        [&state, &window](const QByteArray &message) {
            const QStringList request = decodedRequest(message);
            openRequest(state, request);
            if (window.isMinimized())
                window.showNormal();
            window.show();
            window.raise();
            window.activateWindow();
            StartupTrace::say(request.isEmpty()
                    ? "request: front"
                    : qPrintable(QStringLiteral("request: preview ") + request.join(u' ')));
        });
    instance->acceptRequests();
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
