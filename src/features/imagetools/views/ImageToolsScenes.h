#pragma once

#include "core/ui/ScreenshotStage.h"

#include <QStringList>

class KeloState;

// The image tools' states the screenshot mode pictures: each studio's tab with three images
// queued for the batch, two in the stitch list and an image in the editor. The studios and the
// annotation canvas add their own scenes here.
namespace ImageToolsScenes {

// The scenes, named "imagetools-" and the name, with the annotation canvas's
// ("imagetools-canvas-" and its name).
QList<ScreenshotScene> scenes(ScreenshotStage &stage);

// The tabs' scenes without the page (the page's test pictures them): their names, setting one
// up, and putting everything back.
QStringList names();
// Fills the view model with the sample images and selects the scene's tab.
void setUp(KeloState &state, const QString &name);
// Empties the queues and the editor again and goes back to the batch tab.
void leave(KeloState &state);

} // namespace ImageToolsScenes
