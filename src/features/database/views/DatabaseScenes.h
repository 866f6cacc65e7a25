#pragma once

#include "core/ui/ScreenshotStage.h"

// The database page's states the screenshot mode pictures: schema mode.
namespace DatabaseScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace DatabaseScenes
