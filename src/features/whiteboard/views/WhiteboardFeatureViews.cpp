#include "features/whiteboard/views/WhiteboardFeatureViews.h"

#include "features/whiteboard/WhiteboardFeature.h"

namespace WhiteboardFeatureViews {

Feature feature()
{
    Feature feature;
    feature.section = NavSection::whiteboard;
    feature.model = WhiteboardFeature::model();
    return feature;
}

} // namespace WhiteboardFeatureViews
