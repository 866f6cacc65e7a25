#include "features/launcher/views/LauncherFeatureViews.h"

#include "features/launcher/LauncherFeature.h"
#include "features/launcher/views/AllAppsMainView.h"

namespace LauncherFeatureViews {

Feature feature()
{
    return { NavSection::allApps, LauncherFeature::model(), &Feature::makePage<AllAppsMainView> };
}

} // namespace LauncherFeatureViews
