#include "features/previews/views/PreviewsFeatureViews.h"

#include "features/previews/PreviewsFeature.h"

namespace PreviewsFeatureViews {

Feature feature()
{
    return { NavSection::downloads, PreviewsFeature::model(), nullptr };
}

} // namespace PreviewsFeatureViews
