#pragma once

#include "core/FeatureModel.h"

// The flowchart feature as the window's state takes it: its view model, which lists the stored
// flowcharts and opens the most recent one on every full reload, and its two sample flowcharts.
namespace FlowchartFeature {

FeatureModel model();

} // namespace FlowchartFeature
