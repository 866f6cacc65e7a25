#include "features/servicemonitor/views/ServiceMonitorFeatureViews.h"

#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/views/ServicesMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace ServiceMonitorFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::services(state.viewModel<ServiceMonitorViewModel>().runningCount());
}

} // namespace

Feature feature()
{
    return { NavSection::services, ServiceMonitorFeature::model(),
        &Feature::makePage<ServicesMainView>, &badge, {} };
}

} // namespace ServiceMonitorFeatureViews
