#pragma once

#include "core/FeatureModel.h"

// The PDF tools as the window's state takes them: their view model, nothing stored and nothing
// to load.
namespace PdfToolsFeature {

FeatureModel model();

} // namespace PdfToolsFeature
