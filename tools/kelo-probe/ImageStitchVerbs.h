#pragma once

#include <QStringList>

// The stitching studio's verbs (the imagetools verb dispatches to them): the list's drags and
// moves from a file of cases, the canvas at an area with settings and zoom presses, and the
// export bar's buttons pressed right after swaps and settings.
namespace ImageStitchVerbs {

// imagetools stitch-list --cases FILE
int stitchList(const QStringList &args);
// imagetools stitch-canvas [FILE...] --area W,H [--set FIELD=VALUE]... [--zoom-presses P,...]
// [--hit X,Y --dragging I]
int stitchCanvas(const QStringList &args);
// imagetools stitch-export FILE... [--set FIELD=VALUE]... [--swap I,J]... [--save]... [--copy]
// [--send]
int stitchExport(const QStringList &args);

} // namespace ImageStitchVerbs
