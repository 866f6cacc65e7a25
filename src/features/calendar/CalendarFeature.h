#pragma once

#include "core/FeatureModel.h"

// The calendar as the window's state takes it: its view model, loaded on every full reload (not
// when the application becomes active again), and its demonstration categories and events.
namespace CalendarFeature {

FeatureModel model();

} // namespace CalendarFeature
