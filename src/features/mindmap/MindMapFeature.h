#pragma once

#include "core/FeatureModel.h"

// The mind-map feature as the window's state takes it: its view model, which lists the stored
// mind maps and opens the most recent one on every full reload, and its two sample mind maps.
namespace MindMapFeature {

FeatureModel model();

} // namespace MindMapFeature
