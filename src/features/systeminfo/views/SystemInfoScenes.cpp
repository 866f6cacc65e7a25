#include "features/systeminfo/views/SystemInfoScenes.h"

#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportScenes.h"

#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"

#include <QStringList>

namespace SystemInfoScenes {

namespace {

// The port the question names: the first one listed, or a development server when the machine
// listens on none.
ListeningPortItem portToEnd(const SystemMonitorService &monitor)
{
    if (!monitor.listeningPorts().isEmpty())
        return monitor.listeningPorts().constFirst();
    ListeningPortItem item;
    item.port = 8000;
    item.processName = QStringLiteral("python3");
    item.pid = 31337;
    item.address = QStringLiteral("127.0.0.1");
    return item;
}

QStringList names()
{
    return { QStringLiteral("paused"), QStringLiteral("terminate-confirm") };
}

// Sets the scene up on the page (a SystemInfoMainView) shown for the state.
void setUp(KeloState &state, QWidget *widget, const QString &name)
{
    auto *page = qobject_cast<SystemInfoMainView *>(widget);
    if (!page)
        return;
    SystemMonitorService &monitor = state.viewModel<SystemMonitorService>();
    if (name == QLatin1String("paused"))
        monitor.setPaused(true);
    else if (name == QLatin1String("terminate-confirm"))
        page->confirmTermination(portToEnd(monitor));
}

// What to picture: the page's window, or the open question.
QWidget *subject(QWidget *widget, QWidget *window, const QString &name)
{
    auto *page = qobject_cast<SystemInfoMainView *>(widget);
    if (page && name == QLatin1String("terminate-confirm") && page->terminationSheet())
        return page->terminationSheet();
    return window;
}

// Sampling resumed, the question closed.
void leave(KeloState &state, QWidget *widget)
{
    state.viewModel<SystemMonitorService>().setPaused(false);
    if (auto *page = qobject_cast<SystemInfoMainView *>(widget); page && page->terminationSheet())
        page->terminationSheet()->close();
}

} // namespace

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    QList<ScreenshotScene> scenes;
    // The page with sampling paused, and the question before a port's process is ended.
    for (const QString &name : names()) {
        scenes.append({ QStringLiteral("systemInfo-") + name,
            { stage.showSection(NavSection::systemInfo),
                [&stage, name] { setUp(stage.state(), stage.page(), name); } },
            [&stage, name] { return subject(stage.page(), stage.window(), name); },
            [&stage] { leave(stage.state(), stage.page()); } });
    }
    // The detailed report sheet over the page: the hardware category, and a search for "cpu".
    for (const QString &name : SystemReportScenes::names()) {
        scenes.append({ QStringLiteral("systemInfo-") + name,
            { stage.showSection(NavSection::systemInfo),
                [&stage, name] { SystemReportScenes::setUp(stage.state(), stage.page(), name); },
                stage.animationsEnd() },
            [&stage] { return SystemReportScenes::subject(stage.window()); },
            [&stage] { SystemReportScenes::leave(stage.window()); } });
    }
    return scenes;
}

} // namespace SystemInfoScenes
