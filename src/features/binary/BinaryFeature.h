#pragma once

#include "core/FeatureModel.h"

// The binary inspector as the window's state takes them: no view model and nothing stored. Each
// opening of the preview makes its own BinaryPreviewModel for one file and drops it on closing.
namespace BinaryFeature {

FeatureModel model();

} // namespace BinaryFeature
