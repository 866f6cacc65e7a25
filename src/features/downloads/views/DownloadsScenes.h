#pragma once

#include "core/ui/ScreenshotStage.h"

#include <QString>

// The downloads page's states the screenshot mode pictures, over a folder of sample files it
// makes in its scratch home: the root (the page's own picture), a folder two levels down (the
// breadcrumb with "回根目录"), the grid with three files selected (the selection bar), and the
// list with a text file or an image selected (the detail drawer), and the gallery with two images
// selected (its send bar).
namespace DownloadsScenes {

// Writes the sample files into folder: images, a PDF, text, JSON, CSV, a zip and a folder
// holding two levels of folders.
void writeSampleFiles(const QString &folder);

// The scenes, named "downloads-" and the scene's name.
QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace DownloadsScenes
