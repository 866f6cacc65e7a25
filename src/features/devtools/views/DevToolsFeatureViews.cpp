#include "features/devtools/views/DevToolsFeatureViews.h"

#include "features/devtools/DevToolsFeature.h"
#include "features/devtools/views/DevToolsMainView.h"

namespace DevToolsFeatureViews {

Feature feature()
{
    return { NavSection::devTools, DevToolsFeature::model(), &Feature::makePage<DevToolsMainView> };
}

} // namespace DevToolsFeatureViews
