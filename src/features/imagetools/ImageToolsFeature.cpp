/*
 * Builds the feature model that holds ImageToolsViewModel under the name "imagetools".
 */
#include "features/imagetools/ImageToolsFeature.h"

#include "features/imagetools/ImageToolsViewModel.h"

namespace ImageToolsFeature {

FeatureModel model()
{
    return FeatureModel::withViewModel<ImageToolsViewModel>(QStringLiteral("imagetools"));
}

} // namespace ImageToolsFeature
