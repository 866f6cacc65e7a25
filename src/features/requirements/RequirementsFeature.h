#pragma once

#include "core/FeatureModel.h"

// The requirements feature as the window's state takes it. Until its board is built it brings
// only its demonstration projects, categories and issues.
namespace RequirementsFeature {

FeatureModel model();

} // namespace RequirementsFeature
