#pragma once

#include "core/ui/ScreenshotStage.h"

// The quick view's states the screenshot mode pictures: the hosts file with line numbers, wrap
// and a search, a 200 MB log scrolled to its end, and its three sheets.
namespace QuickViewScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace QuickViewScenes
