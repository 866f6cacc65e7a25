#include "features/launcher/LauncherFeature.h"

#include "features/launcher/ApplicationsViewModel.h"

namespace LauncherFeature {

FeatureModel model()
{
    FeatureModel model
        = FeatureModel::withViewModel<ApplicationsViewModel>(QStringLiteral("launcher"));
    model.load = FeatureModel::calling(&ApplicationsViewModel::loadApps);
    return model;
}

} // namespace LauncherFeature
