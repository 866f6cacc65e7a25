#pragma once

#include "state/Feature.h"

// The settings as the window shows them: the page of the sidebar's settings entry.
namespace SettingsFeatureViews {

Feature feature();

} // namespace SettingsFeatureViews
