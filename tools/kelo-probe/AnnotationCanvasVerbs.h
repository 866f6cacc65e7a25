#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

class ImageToolsViewModel;

// The image tools verbs of the annotation canvas (the imagetools verb dispatches to them): the
// toolbar and popover models of an element, and the canvas painted over an image.
namespace AnnotationCanvasVerbs {

// imagetools controls --element JSON --image W,H --displayed W,H
int controls(const QStringList &args);
// imagetools canvas-picture IMAGE --displayed W,H --out PNG [--annotations FILE] [--select INDEX]
// [--no-filter-copies] [--preview JSON]
int canvasPicture(const QStringList &args);

// The canvas steps of imagetools run, on a canvas of the script's view model made by the step
// "canvas" {image:[W,H], displayed:[W,H]}: press {at}, move {to}, release {at}, drag {path},
// type {text}, commitText, cancelText, beginTextEditing (the selected text), focusLost. Each
// returns an error text, empty when the step was understood.
using Step = std::function<QString(ImageToolsViewModel &, const nlohmann::json &)>;
const std::map<std::string, Step> &runSteps();
// The canvas of the script's view model as the run prints it; null before a "canvas" step.
nlohmann::ordered_json canvasState(const ImageToolsViewModel &vm);

} // namespace AnnotationCanvasVerbs
