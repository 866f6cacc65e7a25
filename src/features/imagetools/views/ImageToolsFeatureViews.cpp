/*
 * Registers the image tools with the window as one Feature value, joining their navigation
 * section, model, page factory and sidebar badge callback.
 */
#include "features/imagetools/views/ImageToolsFeatureViews.h"

#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageToolsMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace ImageToolsFeatureViews {

namespace {

// The batch queue, while it holds pictures.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    // Counts the batch items alone; pictures in the stitch list do not show here.
    return SidebarBadge::countUnlessZero(
        state.viewModel<ImageToolsViewModel>().batchItems().size());
}

} // namespace

Feature feature()
{
    return { NavSection::imageTools, ImageToolsFeature::model(),
        &Feature::makePage<ImageToolsMainView>, &badge };
}

} // namespace ImageToolsFeatureViews
