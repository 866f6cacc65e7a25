#pragma once

#include "core/FeatureModel.h"

// The whiteboard feature as the window's state takes it: its view model, made last, whose list
// of boards every full reload refreshes from the board store's index, and its demonstration
// board. The state wires neither its toast nor its changes: the whiteboard page observes the view
// model itself and sets its toast callback when it comes on screen.
namespace WhiteboardFeature {

FeatureModel model();

} // namespace WhiteboardFeature
