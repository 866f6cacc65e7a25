/*
 * Ties the service monitor's page, sidebar badge and three sheets to the view model and returns
 * them as one Feature. Each sheet is three callbacks in fixed positions: one gives a key that is
 * empty while the sheet is closed, one builds the dialog, and one resets the view model's state
 * for it. The callbacks capture nothing and look the view model up through KeloState at each call.
 */
#include "features/servicemonitor/views/ServiceMonitorFeatureViews.h"

#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/views/ServiceEditSheet.h"
#include "features/servicemonitor/views/ServiceLogsSheet.h"
#include "features/servicemonitor/views/ServicesMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace ServiceMonitorFeatureViews {

namespace {

ServiceMonitorViewModel &viewModelOf(const KeloState &state)
{
    return state.viewModel<ServiceMonitorViewModel>();
}

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::services(viewModelOf(state).runningCount());
}

Feature::Sheet addSheet()
{
    return {
        [](const KeloState &state) {
            return viewModelOf(state).isAddingServiceSheetOpen() ? QStringLiteral("add")
                                                                 : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ServiceEditSheet(state, std::nullopt, parent);
        },
        [](KeloState &state) { viewModelOf(state).setAddingServiceSheetOpen(false); },
    };
}

Feature::Sheet editSheet()
{
    return {
        [](const KeloState &state) {
            const auto &service = viewModelOf(state).editingService();
            // The id is part of the key, so switching from service a to service b changes it from
            // "edit_a" to "edit_b".
            return service ? QStringLiteral("edit_") + service->id : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            // Held by value, so the service handed to the sheet does not depend on the view model
            // keeping its own. With none being edited the result is null, which is why the lambda
            // spells out its return type.
            const auto service = viewModelOf(state).editingService();
            if (!service)
                return nullptr;
            return new ServiceEditSheet(state, *service, parent);
        },
        [](KeloState &state) { viewModelOf(state).setEditingService(std::nullopt); },
    };
}

Feature::Sheet logsSheet()
{
    return {
        [](const KeloState &state) {
            return viewModelOf(state).isShowingServiceLogsSheet() ? QStringLiteral("logs")
                                                                  : QString();
        },
        [](KeloState &state, QWidget *parent) -> QDialog * {
            return new ServiceLogsSheet(state, parent);
        },
        [](KeloState &state) { viewModelOf(state).setShowingServiceLogsSheet(false); },
    };
}

} // namespace

Feature feature()
{
    return { NavSection::services, ServiceMonitorFeature::model(),
        &Feature::makePage<ServicesMainView>, &badge, { logsSheet(), addSheet(), editSheet() } };
}

} // namespace ServiceMonitorFeatureViews
