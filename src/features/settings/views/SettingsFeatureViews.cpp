/*
 * Ties the settings sidebar entry to the settings model and to the factory that builds
 * SettingsMainView.
 */
#include "features/settings/views/SettingsFeatureViews.h"

#include "features/settings/SettingsFeature.h"
#include "features/settings/views/SettingsMainView.h"

namespace SettingsFeatureViews {

Feature feature()
{
    return { NavSection::settings, SettingsFeature::model(), &Feature::makePage<SettingsMainView> };
}

} // namespace SettingsFeatureViews
