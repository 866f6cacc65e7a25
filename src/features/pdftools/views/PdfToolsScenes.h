#pragma once

#include "core/ui/ScreenshotStage.h"

// The PDF tools' screenshot scenes: sample PDFs and images drawn into the (scratch) home folder
// when a scene first needs them, loaded through the view model as a person would.
namespace PdfToolsScenes {

// The scenes, named "pdfTools-" and the scene's name.
QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace PdfToolsScenes
