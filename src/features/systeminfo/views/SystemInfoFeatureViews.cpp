#include "features/systeminfo/views/SystemInfoFeatureViews.h"

#include "features/systeminfo/SystemInfoFeature.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportOpening.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace SystemInfoFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::cpu(state.viewModel<SystemMonitorService>().cpuMetrics().totalUsage);
}

} // namespace

Feature feature()
{
    return { NavSection::systemInfo, SystemInfoFeature::model(), &SystemReportOpening::makePage,
        &badge };
}

} // namespace SystemInfoFeatureViews
