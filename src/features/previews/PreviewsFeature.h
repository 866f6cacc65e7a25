#pragma once

#include "core/FeatureModel.h"

// The previews as the window's state takes them: their view model, nothing stored and nothing
// loaded (a restart starts with every preview closed).
namespace PreviewsFeature {

FeatureModel model();

} // namespace PreviewsFeature
