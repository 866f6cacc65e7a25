#pragma once

#include "state/Feature.h"

// The flowchart feature as the window shows it: its section and the 流程图 page.
namespace FlowchartFeatureViews {

Feature feature();

} // namespace FlowchartFeatureViews
