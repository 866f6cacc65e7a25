#include "features/mindmap/views/MindMapFeatureViews.h"

#include "features/mindmap/MindMapFeature.h"

namespace MindMapFeatureViews {

Feature feature()
{
    Feature feature;
    feature.section = NavSection::mindMap;
    feature.model = MindMapFeature::model();
    return feature;
}

} // namespace MindMapFeatureViews
