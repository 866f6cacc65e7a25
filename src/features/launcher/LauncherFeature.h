#pragma once

#include "core/FeatureModel.h"

// The launcher as the window's state takes it: the applications view model, whose full reload
// scans the installed applications on a worker.
namespace LauncherFeature {

FeatureModel model();

} // namespace LauncherFeature
