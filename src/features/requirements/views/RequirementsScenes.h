#pragma once

#include "core/ui/ScreenshotStage.h"

// The requirements board's states the screenshot mode pictures: an issue open in its drawer, and
// the new-issue sheet before any project.
namespace RequirementsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace RequirementsScenes
