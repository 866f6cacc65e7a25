#include "features/flowchart/views/FlowchartFeatureViews.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/views/FlowchartMainView.h"

namespace FlowchartFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    return new FlowchartMainView(state, parent);
}

} // namespace

Feature feature()
{
    Feature feature;
    feature.section = NavSection::flowchart;
    feature.model = FlowchartFeature::model();
    feature.page = &page;
    return feature;
}

} // namespace FlowchartFeatureViews
