#pragma once

#include "core/ui/ScreenshotStage.h"

// The services page's sheets as the screenshot mode pictures them: adding, editing the first
// sample, and the logs of a service with some captured lines.
namespace ServiceMonitorScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace ServiceMonitorScenes
