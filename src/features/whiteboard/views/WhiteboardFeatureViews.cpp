#include "features/whiteboard/views/WhiteboardFeatureViews.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/views/WhiteboardMainView.h"

namespace WhiteboardFeatureViews {

Feature feature()
{
    return { NavSection::whiteboard, WhiteboardFeature::model(),
        &Feature::makePage<WhiteboardMainView> };
}

} // namespace WhiteboardFeatureViews
