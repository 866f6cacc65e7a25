#include "features/database/views/DatabaseFeatureViews.h"

#include "features/database/DatabaseFeature.h"
#include "features/database/DatabaseViewModel.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace DatabaseFeatureViews {

namespace {

std::optional<SidebarBadge> badge(const KeloState &state)
{
    const auto &viewModel = state.viewModel<DatabaseViewModel>();
    return SidebarBadge::unit(
        QString::number(viewModel.databaseSources().size()) + QStringLiteral(" 库"));
}

} // namespace

Feature feature()
{
    return { NavSection::database, DatabaseFeature::model(), nullptr, &badge, {} };
}

} // namespace DatabaseFeatureViews
