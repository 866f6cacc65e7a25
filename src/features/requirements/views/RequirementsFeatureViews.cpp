#include "features/requirements/views/RequirementsFeatureViews.h"

#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/RequirementsMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

#include <QDialog>

namespace RequirementsFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    // Deleting a project reloads every feature, so the board selects the first one left.
    state.viewModel<RequirementsViewModel>().onReloadAllData = [&state] { state.reloadAllData(); };
    return new RequirementsMainView(state, parent);
}

std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::count(state.viewModel<RequirementsViewModel>().totalIssuesCount());
}

} // namespace

Feature feature()
{
    return { NavSection::requirements, RequirementsFeature::model(), &page, &badge, {} };
}

} // namespace RequirementsFeatureViews
