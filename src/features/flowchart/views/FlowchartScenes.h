#pragma once

#include "core/ui/ScreenshotStage.h"

// The flowchart's states the screenshot mode pictures: click-to-connect mode with a source
// chosen, a selected line in the inspector, the documents tab beside a selected node, and the
// page before any chart exists.
namespace FlowchartScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace FlowchartScenes
