#pragma once

#include "core/ui/ScreenshotStage.h"

// The binary preview as the screenshot mode pictures it over the downloads section, on a copy of
// /bin/ls in the scratch home's Downloads folder: as opened, as bits, as strings, with bytes 0-31
// selected, with a hex search and with the go-to popover open.
namespace BinaryScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace BinaryScenes
