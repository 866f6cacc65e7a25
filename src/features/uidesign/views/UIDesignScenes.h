#pragma once

#include "core/ui/ScreenshotStage.h"

// The UI design page's states the screenshot mode pictures: the canvas mid-drag with its guides
// and measurements, the inspector for each kind of selection, the sidebar's other two tabs, and
// the page before the first design.
namespace UIDesignScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace UIDesignScenes
