#pragma once

#include "core/ui/ScreenshotStage.h"

// The calendar's states the screenshot mode pictures: today selected, the smallest window, and
// the new-event sheet before any category.
namespace CalendarScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace CalendarScenes
