#pragma once

#include "core/ui/ScreenshotStage.h"

// The mind map's states the screenshot mode pictures: the inspector of a branch in a window 1200
// wide.
namespace MindMapScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace MindMapScenes
