#pragma once

#include <QStringList>

// The image tools verbs that drive the view model of the page (the imagetools verb dispatches
// to them): a script of operations, the batch studio as it shows, and its number fields.
namespace ImageToolsStudioVerbs {

// imagetools run SCRIPT.json [--each]
int run(const QStringList &args);
// imagetools batch-studio [FILE...] [--drop] [options] [--run]
int batchStudio(const QStringList &args);
// imagetools batch-field FIELD TEXT...
int batchField(const QStringList &args);

} // namespace ImageToolsStudioVerbs
