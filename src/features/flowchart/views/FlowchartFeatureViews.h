#pragma once

#include "state/Feature.h"

// The flowchart feature as the window shows it. Its page is still to come, so the section shows
// its placeholder page; the view model is made and loaded all the same.
namespace FlowchartFeatureViews {

Feature feature();

} // namespace FlowchartFeatureViews
