#pragma once

#include "core/ui/ScreenshotStage.h"

// The previews as the screenshot mode pictures them over the window, on sample files it writes
// into the scratch home's Downloads folder: workbooks, EPUB books, text and Markdown, JSON, PDF,
// an image, audio, video, and documents and presentations that LibreOffice converts.
namespace PreviewsScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage);

} // namespace PreviewsScenes
