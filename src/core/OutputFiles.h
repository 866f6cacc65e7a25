#pragma once

#include "platform/WholeFile.h"

#include <QDateTime>
#include <QString>

// Names of the files that tools write into a folder the user owns (Downloads, a chosen folder):
// an output never replaces a file that is already there.
namespace OutputFiles {

// The name itself when nothing of that name is in the folder, else the first free of
// "name_1.ext", "name_2.ext", ... (the counter goes before the last extension; a name without
// one, or a dot file, takes it at the end).
QString freeFileName(const QString &folder, const QString &name);

// The most bytes of a file or folder name on the usual file systems.
inline constexpr qsizetype kMostNameBytes = 255;
// name + tail, name shortened at a character's end (a whole grapheme: never half of one) so that
// the whole, with room for freeFileName's counter, fits within kMostNameBytes of UTF-8.
QString fittedName(const QString &name, const QString &tail);

// Writes a new output into folder, whole (see WholeFile): the content goes into a hidden
// temporary file there, which takes the first free name as above once it is complete. Nothing in
// the folder is replaced, and a failed write leaves nothing behind. The folder is made when
// missing.
WholeFile::Result writeNewFile(
    const QString &folder, const QString &name, const WholeFile::Producer &produce);
WholeFile::Result writeNewFile(const QString &folder, const QString &name, const QByteArray &bytes);

// The time stamp of output names, "yyyyMMdd_HHmmss" in local time with Latin digits.
QString timestampText(const QDateTime &when = QDateTime::currentDateTime());

} // namespace OutputFiles
