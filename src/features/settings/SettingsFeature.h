#pragma once

#include "core/FeatureModel.h"

// The settings as the window's state takes them: no view model of their own (each settings page
// makes its SettingsPageModel) and no stored data to load.
namespace SettingsFeature {

FeatureModel model();

} // namespace SettingsFeature
