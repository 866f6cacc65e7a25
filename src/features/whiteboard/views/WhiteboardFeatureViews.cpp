#include "features/whiteboard/views/WhiteboardFeatureViews.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace WhiteboardFeatureViews {

namespace {

// The boards. The state does not pass on the whiteboard's changes: the figure catches up at
// the sidebar's next redraw.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::countUnlessZero(state.viewModel<WhiteboardViewModel>().projects().size());
}

} // namespace

Feature feature()
{
    return { NavSection::whiteboard, WhiteboardFeature::model(),
        &Feature::makePage<WhiteboardMainView>, &badge };
}

} // namespace WhiteboardFeatureViews
