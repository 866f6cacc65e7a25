#include "features/flowchart/views/FlowchartFeatureViews.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace FlowchartFeatureViews {

namespace {

// The stored documents: counted after the first frame, then listed when the page is first made.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::countUnlessZero(state.viewModel<FlowchartViewModel>().documentCount());
}

} // namespace

Feature feature()
{
    return { NavSection::flowchart, FlowchartFeature::model(),
        &Feature::makePage<FlowchartMainView>, &badge };
}

} // namespace FlowchartFeatureViews
