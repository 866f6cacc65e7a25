#pragma once

#include "core/ui/ScreenshotStage.h"

// The developer tools' states the screenshot mode pictures beside the page itself: each tool
// with something to show, both modes of the two-mode tools and an error.
namespace DevToolsScenes {

// The scenes, named "devtools-" and the scene's name.
QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace DevToolsScenes
