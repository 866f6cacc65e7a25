#include "features/downloads/views/DownloadsFeatureViews.h"

#include "features/downloads/DownloadsFeature.h"

namespace DownloadsFeatureViews {

Feature feature()
{
    return { NavSection::downloads, DownloadsFeature::model(), nullptr };
}

} // namespace DownloadsFeatureViews
