#pragma once

#include "state/Feature.h"

// The whiteboard feature as the window shows it. Its page is still to come, so the section shows
// its placeholder page; the view model is made and its list of boards loaded all the same.
namespace WhiteboardFeatureViews {

Feature feature();

} // namespace WhiteboardFeatureViews
