#include "features/whiteboard/views/WhiteboardFeatureViews.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/views/WhiteboardMainView.h"

namespace WhiteboardFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    return new WhiteboardMainView(state, parent);
}

} // namespace

Feature feature()
{
    Feature feature;
    feature.section = NavSection::whiteboard;
    feature.model = WhiteboardFeature::model();
    feature.page = &page;
    return feature;
}

} // namespace WhiteboardFeatureViews
