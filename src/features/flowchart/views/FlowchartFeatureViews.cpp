#include "features/flowchart/views/FlowchartFeatureViews.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/views/FlowchartMainView.h"

namespace FlowchartFeatureViews {

Feature feature()
{
    return { NavSection::flowchart, FlowchartFeature::model(),
        &Feature::makePage<FlowchartMainView> };
}

} // namespace FlowchartFeatureViews
