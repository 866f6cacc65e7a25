#pragma once

#include "core/FeatureModel.h"

// The quick view as the window's state takes it: its view model, loaded on every full reload,
// and the three default quick files as demonstration data.
namespace QuickViewFeature {

FeatureModel model();

} // namespace QuickViewFeature
