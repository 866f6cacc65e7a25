#pragma once

#include "core/ui/ScreenshotStage.h"

// The browser extension's tab of the settings page as the screenshot mode pictures it: on a
// fresh machine, and deployed for Chromium with a heartbeat just written.
namespace ExtensionScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace ExtensionScenes
