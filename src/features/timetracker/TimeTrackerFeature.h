#pragma once

#include "core/FeatureModel.h"

// The time tracker as the window's state takes it: its view model, loaded on every full reload
// and whenever the application becomes active again, its one-second clock started after the
// first load, and its demonstration projects and entries.
namespace TimeTrackerFeature {

FeatureModel model();

} // namespace TimeTrackerFeature
