#pragma once

#include "core/ui/ScreenshotStage.h"

// The system information page's states the screenshot mode pictures beside the page itself:
// sampling paused, and the question asked before the process that holds a port is ended.
namespace SystemInfoScenes {

// The scenes, named "systemInfo-" and the scene's name, with the detailed report's
// (SystemReportScenes).
QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace SystemInfoScenes
