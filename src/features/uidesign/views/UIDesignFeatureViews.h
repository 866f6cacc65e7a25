#pragma once

#include "state/Feature.h"

// The UI design feature as the window shows it: its page (the toolbar above the canvas, with the
// two side panels' places) over the window's UI design view model.
namespace UIDesignFeatureViews {

Feature feature();

} // namespace UIDesignFeatureViews
