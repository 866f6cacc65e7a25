#pragma once

#include "core/FeatureModel.h"

// The image tools as the window's state takes them: their view model, with nothing stored,
// loaded or seeded.
namespace ImageToolsFeature {

FeatureModel model();

} // namespace ImageToolsFeature
