#pragma once

#include "state/Feature.h"

// The launcher as the window shows it: the all-applications section and its page.
namespace LauncherFeatureViews {

Feature feature();

} // namespace LauncherFeatureViews
