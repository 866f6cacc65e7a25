#include "features/imagetools/views/ImageToolsFeatureViews.h"

#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/views/ImageToolsMainView.h"

namespace ImageToolsFeatureViews {

Feature feature()
{
    return { NavSection::imageTools, ImageToolsFeature::model(),
        &Feature::makePage<ImageToolsMainView> };
}

} // namespace ImageToolsFeatureViews
