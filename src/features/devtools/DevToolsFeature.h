#pragma once

#include "core/FeatureModel.h"

// The developer tools as the window's state takes them: no view model and nothing stored; each
// tool keeps its own state while it is shown.
namespace DevToolsFeature {

FeatureModel model();

} // namespace DevToolsFeature
