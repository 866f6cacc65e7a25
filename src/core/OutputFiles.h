#pragma once

#include "platform/WholeFile.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Names of the files that tools write into a folder the user owns (Downloads, a chosen folder):
// an output never replaces a file that is already there, is never a hidden file, and its name
// fits a file name.
namespace OutputFiles {

// The most bytes of a file or folder name on the usual file systems.
inline constexpr qsizetype kMostNameBytes = 255;

// The name an output asks for: its stem, shortened at the end of a whole character (a grapheme:
// never half of one) when the name would not fit, then its tail, kept whole (a tool's
// "_已编辑_20240305_142501.png", an extension). A name given whole keeps its last extension as its
// tail ("照片.jpg": "照片" and ".jpg").
struct OutputName
{
    OutputName(const QString &name); // implicit: every name given whole is one
    OutputName(QString stem, QString tail);
    QString stem;
    QString tail;
};

// The name the output takes in folder: the name itself when nothing of that name is there, else
// the first free of "name_1.ext", "name_2.ext", ... (the counter goes before the tail's
// extension, or at the end of a tail without one). Leading dots are dropped, so no output is a
// hidden file, and the stem is shortened so that the whole, counter and tail kept, fits within
// kMostNameBytes of the bytes it is stored with (RegularFile::encodeName).
QString freeFileName(const QString &folder, const OutputName &name);

// name + tail as a name of its own (a folder's), leading dots dropped and name shortened as
// above, with room left for a counter of freeFileName.
QString fittedName(const QString &name, const QString &tail);

// Writes a new output into folder, whole (see WholeFile): the content goes into a hidden
// temporary file there, which takes the free name above once it is complete. Nothing in the
// folder is replaced, and a failed write leaves nothing behind. The folder is made when missing.
// A name that holds "/" or NUL, or nothing but dots, is refused.
WholeFile::Result writeNewFile(
    const QString &folder, const OutputName &name, const WholeFile::Producer &produce);
WholeFile::Result writeNewFile(
    const QString &folder, const OutputName &name, const QByteArray &bytes);

// Several new outputs of one run into one folder, each as writeNewFile writes one (never
// replacing a file there, under the first free name of its own), written as one
// (WholeFile::Batch): every file reaches the disk at finish(), before it takes its name, and the
// folder is synced once after the last. A run of many files (a split into single pages, page
// images) so costs one sync of each file and one of the folder, and waits for nothing else on the
// disk. The folder is made when missing.
class Batch final
{
public:
    explicit Batch(const QString &folder);

    // Writes a new output named name (or the first free name after it): ok when it waits for
    // finish(); else why it could not be written, with nothing left of it.
    WholeFile::Result add(const OutputName &name, const WholeFile::Producer &produce);
    // The outputs added whole, in the order added: each with the path it took, or why it could not
    // be synced or named.
    QList<WholeFile::Result> finish();

private:
    QString m_folder;
    WholeFile::Batch m_batch;
};

// The name a message gives the folder a run wrote into: "下载" for the Downloads folder itself,
// else the folder's own name as it is shown.
QString folderName(const QString &folder);

// The time stamp of output names, "yyyyMMdd_HHmmss" in local time with Latin digits.
QString timestampText(const QDateTime &when = QDateTime::currentDateTime());

} // namespace OutputFiles
