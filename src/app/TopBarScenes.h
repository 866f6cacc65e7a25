#pragma once

#include "core/ui/ScreenshotStage.h"

// The top bar's states the screenshot mode pictures: the palette picker.
namespace TopBarScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace TopBarScenes
