#include "features/flowchart/views/FlowchartFeatureViews.h"

#include "features/flowchart/FlowchartFeature.h"

namespace FlowchartFeatureViews {

Feature feature()
{
    Feature feature;
    feature.section = NavSection::flowchart;
    feature.model = FlowchartFeature::model();
    return feature;
}

} // namespace FlowchartFeatureViews
