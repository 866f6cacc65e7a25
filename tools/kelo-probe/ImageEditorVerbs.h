#pragma once

#include <QStringList>

// The image editor studio's verbs (the imagetools verb dispatches to them): crop drags on the
// frame, and a script of the studio's steps printed as the studio shows them.
namespace ImageEditorVerbs {

// imagetools crop-drag --cases FILE
int cropDrag(const QStringList &args);
// imagetools editor-script FILE: the array of what each show step saw
int editorScript(const QStringList &args);

} // namespace ImageEditorVerbs
