#include "features/previews/PreviewsFeature.h"

#include "features/previews/PreviewsViewModel.h"

namespace PreviewsFeature {

FeatureModel model()
{
    return FeatureModel::withViewModel<PreviewsViewModel>(QStringLiteral("previews"));
}

} // namespace PreviewsFeature
