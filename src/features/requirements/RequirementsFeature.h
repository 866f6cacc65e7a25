#pragma once

#include "core/FeatureModel.h"

// The requirements feature as the window's state takes it: the RequirementsViewModel, loaded
// first of all features (projects, then issues), and its demonstration projects, categories and
// issues.
namespace RequirementsFeature {

FeatureModel model();

} // namespace RequirementsFeature
