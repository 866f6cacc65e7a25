/*
 * Builds one screenshot scene for each of the add, edit and logs sheets. A scene lists a step that
 * shows the services section and one that opens the sheet, then the sheet to picture and a step
 * that closes it again. Opening and closing share one callback that is told which by a flag.
 */
#include "features/servicemonitor/views/ServiceMonitorScenes.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "state/KeloState.h"

namespace ServiceMonitorScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    // Looks the view model up when a scene runs, not when the list is built. The scenes keep a
    // reference to the stage, so it must outlive them.
    const auto services = [&stage]() -> ServiceMonitorViewModel & {
        return stage.state().viewModel<ServiceMonitorViewModel>();
    };
    QList<ScreenshotScene> scenes;
    for (const char *sheet : { "add", "edit", "logs" }) {
        const QString kind = QString::fromLatin1(sheet);
        const auto present = [services, kind](bool open) {
            ServiceMonitorViewModel &vm = services();
            if (kind == u"add") {
                vm.setAddingServiceSheetOpen(open);
            } else if (kind == u"edit") {
                // With an empty list the optional stays empty, since first() needs at least one
                // element.
                vm.setEditingService(open && !vm.monitoredServices().isEmpty()
                        ? std::optional(vm.monitoredServices().first())
                        : std::nullopt);
            } else if (!open) {
                vm.setShowingServiceLogsSheet(false);
            } else if (!vm.monitoredServices().isEmpty()) {
                const MonitoredService &service = vm.monitoredServices().first();
                // Clearing first keeps a second run from adding the same sample lines after the
                // earlier ones.
                vm.processControl().clearLogs(service.id);
                vm.processControl().appendLog(service.id,
                    QStringLiteral(
                        "🟢 [Kelo] 正在启动服务: %1 (PID: 48213)\n"
                        "Serving HTTP on 0.0.0.0 port 8080 (http://0.0.0.0:8080/) ...\n"
                        "127.0.0.1 - - [18/Dec/2026 09:12:03] \"GET / HTTP/1.1\" 200 -\n"
                        "127.0.0.1 - - [18/Dec/2026 09:12:03] \"GET /favicon.ico HTTP/1.1\" 404 -\n"
                        "127.0.0.1 - - [18/Dec/2026 09:12:41] \"GET /docs/ HTTP/1.1\" 200 -\n"
                        "🔴 [Kelo] 正在停止服务 (PID: 48213)...\n")
                        .arg(service.name));
                vm.showServiceLogs(service);
            }
        };
        scenes.append({ QStringLiteral("services-%1-sheet").arg(kind),
            { stage.showSection(NavSection::services), [present] { present(true); } },
            stage.showTopSheet(), [present] { present(false); } });
    }
    return scenes;
}

} // namespace ServiceMonitorScenes
