#pragma once

#include <QStringList>

class QWidget;

// The annotation canvas's pictures for the screenshot mode, on a sample photo with one
// annotation of each kind and a view model of their own: the annotations ("kinds"), a selected
// rectangle with its toolbar ("selected"), each popover open ("border-popover", "font-popover",
// "censor-popover", "background-popover") and both text editors ("text-editor",
// "textbox-editor").
namespace AnnotationCanvasScenes {

QStringList names();
void setUp(const QString &name);
// What to picture: the photo with its canvas, and an open popover drawn where it floats.
QWidget *subject();
void leave();

} // namespace AnnotationCanvasScenes
