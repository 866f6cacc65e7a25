#pragma once

#include "core/ui/ScreenshotStage.h"

#include <QString>

// What the screenshot mode gives the launcher in its scratch home: a folder of desktop entries
// named as a GNOME desktop names its applications, with icons of the icon theme, so the launcher
// page, its favourites from the presets and the seeded shortcuts look as on a desktop. And the
// states it pictures: the shortcuts bar with a row under the pointer, the add-shortcut sheet, and
// the applications narrowed by a search.
namespace LauncherScenes {

// Writes the sample entries into folder (an applications folder); their program is true.
void writeSampleEntries(const QString &folder);

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace LauncherScenes
