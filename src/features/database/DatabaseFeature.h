#pragma once

#include "core/FeatureModel.h"

// The database browser as the window's state takes it: its view model, loaded on every full
// reload (the first source and its first table), and its demonstration source, which browses
// the application's own database.
namespace DatabaseFeature {

FeatureModel model();

} // namespace DatabaseFeature
