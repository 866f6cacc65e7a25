#pragma once

#include "core/FeatureModel.h"

// The UI design feature as the window's state takes it: its view model, which lists the stored
// designs when the page is first made (on a worker) and keeps the open one on every full reload,
// and its demonstration design.
namespace UIDesignFeature {

// The title the laboratory stores the demonstration design under.
QString demoTitle();

FeatureModel model();

} // namespace UIDesignFeature
