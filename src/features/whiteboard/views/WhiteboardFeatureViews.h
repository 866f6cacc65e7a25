#pragma once

#include "state/Feature.h"

// The whiteboard feature as the window shows it: its section, its model and its page (the
// canvas of the open board); the view model is made and its list of boards loaded at start.
namespace WhiteboardFeatureViews {

Feature feature();

} // namespace WhiteboardFeatureViews
