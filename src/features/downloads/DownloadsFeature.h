#pragma once

#include "core/FeatureModel.h"

// The downloads browser as the window's state takes it: its view model, whose full reload lists
// the root folder. Nothing is stored but the chosen root (a preference).
namespace DownloadsFeature {

FeatureModel model();

} // namespace DownloadsFeature
