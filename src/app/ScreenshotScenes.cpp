#include "app/ScreenshotScenes.h"

#include "app/GlobalOverlays.h"
#include "app/GlobalSheets.h"
#include "app/MainWindow.h"
#include "app/PageFactory.h"
#include "app/RootView.h"
#include "app/RootViewScenes.h"
#include "app/TopBarScenes.h"

#include "features/binary/views/BinaryScenes.h"
#include "features/calendar/views/CalendarScenes.h"
#include "features/database/views/DatabaseScenes.h"
#include "features/devtools/views/DevToolsScenes.h"
#include "features/downloads/views/DownloadsScenes.h"
#include "features/extension/views/ExtensionScenes.h"
#include "features/flowchart/views/FlowchartScenes.h"
#include "features/imagetools/views/ImageToolsScenes.h"
#include "features/launcher/views/LauncherScenes.h"
#include "features/memos/views/MemosScenes.h"
#include "features/mindmap/views/MindMapScenes.h"
#include "features/pdftools/views/PdfToolsScenes.h"
#include "features/previews/views/PreviewsScenes.h"
#include "features/quickview/views/QuickViewScenes.h"
#include "features/requirements/views/RequirementsScenes.h"
#include "features/servicemonitor/views/ServiceMonitorScenes.h"
#include "features/settings/SettingsPageModel.h"
#include "features/settings/views/SettingsMainView.h"
#include "features/settings/views/SettingsScenes.h"
#include "features/systeminfo/views/SystemInfoScenes.h"
#include "features/timetracker/views/TimeTrackerScenes.h"
#include "features/todos/views/TodosScenes.h"
#include "features/uidesign/views/UIDesignScenes.h"
#include "state/KeloState.h"

#include "core/ui/CrossFade.h"
#include "core/ui/ToastView.h"

#include <QDialog>

namespace ScreenshotScenes {

WindowStage::WindowStage(MainWindow &window)
    : m_window(window)
    , m_defaultSize(window.size())
{ }

QWidget *WindowStage::window() const
{
    return &m_window;
}

KeloState &WindowStage::state() const
{
    return m_window.rootView()->state();
}

QWidget *WindowStage::page() const
{
    return PageFactory::sectionPage(m_window.rootView()->currentPage());
}

QSize WindowStage::minimumSize() const
{
    return QSize(RootView::minimumWidth, RootView::minimumHeight);
}

QWidget *WindowStage::topSheet() const
{
    const QList<QDialog *> sheets = m_window.rootView()->sheets()->presentedSheets();
    return sheets.isEmpty() ? nullptr : sheets.last();
}

QWidget *WindowStage::topOverlay() const
{
    const QList<QWidget *> overlays = m_window.rootView()->overlays()->presentedOverlays();
    return overlays.isEmpty() ? nullptr : overlays.last();
}

void WindowStage::selectSection(NavSection section)
{
    state().setSelectedNav(section);
}

void WindowStage::showSettingsTab(const QString &tab)
{
    const std::optional<SettingsTab> shown = EnumText::value<SettingsTab>(tab);
    auto *settings = pageAs<SettingsMainView>();
    if (!shown || !settings)
        return;
    settings->model().selectTab(*shown);
    // The picture shows the tab, not the old one fading out over it.
    CrossFade::finish(settings->section());
}

void WindowStage::clearToast()
{
    ToastView *toast = m_window.rootView()->toast();
    toast->setState(QString(), false);
    toast->finishTransition();
}

QList<ScreenshotScene> all(ScreenshotStage &stage)
{
    // In the order they are pictured, which the pictures depend on: a scene leaves the shown
    // section and files behind it (the previews picture over the page the services' scenes leave
    // shown; the second appearance's downloads pictures list the files the previews wrote).
    const QList<QList<ScreenshotScene> (*)(ScreenshotStage &)> sources {
        &TodosScenes::scenes,
        &MemosScenes::scenes,
        &LauncherScenes::scenes,
        &RootViewScenes::scenes,
        &SettingsScenes::scenes,
        &ExtensionScenes::scenes,
        &TopBarScenes::scenes,
        &TimeTrackerScenes::scenes,
        &RequirementsScenes::scenes,
        &CalendarScenes::scenes,
        &UIDesignScenes::scenes,
        &DevToolsScenes::scenes,
        &SystemInfoScenes::scenes,
        &ImageToolsScenes::scenes,
        &PdfToolsScenes::scenes,
        &DownloadsScenes::scenes,
        &MindMapScenes::scenes,
        &FlowchartScenes::scenes,
        &DatabaseScenes::scenes,
        &QuickViewScenes::scenes,
        &ServiceMonitorScenes::scenes,
        &PreviewsScenes::scenes,
        &BinaryScenes::scenes,
    };
    QList<ScreenshotScene> scenes;
    for (const auto &source : sources)
        scenes.append(source(stage));
    return scenes;
}

} // namespace ScreenshotScenes
