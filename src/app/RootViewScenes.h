#pragma once

#include "core/ui/ScreenshotStage.h"

// The root view's states the screenshot mode pictures: a toast that reports a failure.
namespace RootViewScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace RootViewScenes
