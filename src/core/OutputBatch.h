#pragma once

#include "core/OutputFiles.h"

#include <QList>
#include <QString>

// Several new outputs of one run into one folder the user owns, each under OutputFiles' rules (it
// never replaces a file there, it takes the first free name of its own), written as one
// (WholeFile::Batch): every file reaches the disk with the others at finish(), before it takes its
// name, and the folder is synced once after the last. A run of many files (a split into single
// pages, page images) so costs one sync of the disk, not two a file. The folder is made when
// missing.
class OutputBatch final
{
public:
    explicit OutputBatch(const QString &folder);

    // Writes a new output named name (or the first free name after it): ok when it waits for
    // finish(); else why it could not be written, with nothing left of it.
    WholeFile::Result add(const OutputFiles::OutputName &name, const WholeFile::Producer &produce);
    // The outputs added whole, in the order added: each with the path it took, or why it could not
    // be synced or named.
    QList<WholeFile::Result> finish();

private:
    QString m_folder;
    WholeFile::Batch m_batch;
};
