/*
 * Describes the downloads section to the window: feature() bundles its section key, its model, a
 * factory for its page and a function that counts the listed files for the sidebar badge.
 */
#include "features/downloads/views/DownloadsFeatureViews.h"

#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadsMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace DownloadsFeatureViews {

namespace {

// The items of the folder listed now.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::count(state.viewModel<DownloadsViewModel>().downloadFiles().size());
}

} // namespace

Feature feature()
{
    // The badge goes in as a function pointer, so its count is taken at each call.
    return { NavSection::downloads, DownloadsFeature::model(),
        &Feature::makePage<DownloadsMainView>, &badge };
}

} // namespace DownloadsFeatureViews
