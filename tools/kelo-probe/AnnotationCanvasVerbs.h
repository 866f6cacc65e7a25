#pragma once

#include <QStringList>

// The image tools verbs of the annotation canvas (the imagetools verb dispatches to them): the
// toolbar and popover models of an element, and the canvas painted over an image.
namespace AnnotationCanvasVerbs {

// imagetools controls --element JSON --image W,H --displayed W,H
int controls(const QStringList &args);
// imagetools canvas-picture IMAGE --displayed W,H --out PNG [--annotations FILE] [--select INDEX]
// [--no-filter-copies] [--preview JSON]
int canvasPicture(const QStringList &args);

} // namespace AnnotationCanvasVerbs
