#include "features/downloads/views/DownloadsFeatureViews.h"

#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/views/DownloadsMainView.h"

namespace DownloadsFeatureViews {

Feature feature()
{
    return { NavSection::downloads, DownloadsFeature::model(),
        &Feature::makePage<DownloadsMainView> };
}

} // namespace DownloadsFeatureViews
