#pragma once

#include "core/FeatureModel.h"

// The to-dos feature as the window's state takes it: its view model, loaded on every full reload
// and whenever the application becomes active again, and its demonstration lists and to-dos.
namespace TodosFeature {

FeatureModel model();

} // namespace TodosFeature
