#pragma once

#include "core/ui/ScreenshotStage.h"

// The time tracker's states the screenshot mode pictures: a running timer (the log's card, the
// top bar's chip), its reports and projects, the project sheet, the entry drawer in preview and
// in edit mode, and the quick edit and manual entry sheets.
namespace TimeTrackerScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace TimeTrackerScenes
