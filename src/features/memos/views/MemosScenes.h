#pragma once

#include "core/ui/ScreenshotStage.h"

// The memos' states the screenshot mode pictures beside the page itself: the gallery's selection
// mode (also at the smallest window), the statistics, a growing draft and the edit sheet with a
// long tag.
namespace MemosScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace MemosScenes
