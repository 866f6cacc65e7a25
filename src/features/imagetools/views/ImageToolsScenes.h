#pragma once

#include <QStringList>

class KeloState;
class QWidget;

// The image tools' states the screenshot mode pictures: each studio's tab with three images
// queued for the batch, two in the stitch list and an image in the editor. The studios and the
// annotation canvas add their own scenes here.
namespace ImageToolsScenes {

QStringList names();
// Fills the view model with the sample images and selects the scene's tab.
void setUp(KeloState &state, const QString &name);
// Opens what the scene shows over the page (the crop frame, a popover) once its page is up.
void present(QWidget *window, const QString &name);
// What the scene pictures: a popover when it shows one, else the window.
QWidget *subject(QWidget *window, const QString &name);
// Empties the queues and the editor again and goes back to the batch tab.
void leave(KeloState &state);

} // namespace ImageToolsScenes
