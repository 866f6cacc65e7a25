/*
 * Builds the feature's model around a DownloadsViewModel; the cast in load relies on being given
 * the type named in withViewModel.
 */
#include "features/downloads/DownloadsFeature.h"

#include "features/downloads/DownloadsViewModel.h"

namespace DownloadsFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<DownloadsViewModel>(QStringLiteral("downloads"));
    model.load
        = [](QObject &viewModel) { static_cast<DownloadsViewModel &>(viewModel).loadDownloads(); };
    return model;
}

} // namespace DownloadsFeature
