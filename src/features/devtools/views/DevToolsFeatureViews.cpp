#include "features/devtools/views/DevToolsFeatureViews.h"

#include "features/devtools/DevToolsFeature.h"
#include "features/devtools/views/DevToolsMainView.h"

namespace DevToolsFeatureViews {

namespace {

QWidget *page(KeloState &state, QWidget *parent)
{
    return new DevToolsMainView(state, parent);
}

} // namespace

Feature feature()
{
    Feature feature;
    feature.section = NavSection::devTools;
    feature.model = DevToolsFeature::model();
    feature.page = &page;
    return feature;
}

} // namespace DevToolsFeatureViews
