#include "features/uidesign/views/UIDesignFeatureViews.h"

#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignMainView.h"

#include "core/ui/SidebarBadge.h"
#include "state/KeloState.h"

namespace UIDesignFeatureViews {

namespace {

// The stored documents: counted after the first frame, then listed when the page is first made.
std::optional<SidebarBadge> badge(const KeloState &state)
{
    return SidebarBadge::countUnlessZero(state.viewModel<UIDesignViewModel>().documentCount());
}

} // namespace

Feature feature()
{
    return { NavSection::uiDesign, UIDesignFeature::model(), &Feature::makePage<UIDesignMainView>,
        &badge };
}

} // namespace UIDesignFeatureViews
