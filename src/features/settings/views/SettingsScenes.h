#pragma once

#include "core/ui/ScreenshotStage.h"

// The settings page's states the screenshot mode pictures beside its appearance tab: the about
// and storage tabs, the sidebar configuration (also while searching), the laboratory switched on
// and its clear-all confirmation, and the privacy policy over the about tab. The tabs that
// other features provide picture themselves.
namespace SettingsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace SettingsScenes
