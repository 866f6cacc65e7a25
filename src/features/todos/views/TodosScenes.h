#pragma once

#include "core/ui/ScreenshotStage.h"

// The to-dos' states the screenshot mode pictures beside the page itself: the detail drawer at
// the window's minimum size, every to-do, the sort menu, and to-dos without tags.
namespace TodosScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace TodosScenes
