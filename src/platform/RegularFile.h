#pragma once

#include <QString>

#include <cstdio>
#include <memory>

class QFile;

// A user's file opened for reading only when it is a regular file. A FIFO, socket or device named
// like a document ("x.pdf", "x.png") would hold a reader for ever: the path is opened without
// blocking, the descriptor's own type read with fstat, and anything but a regular file closed
// again with the reason. Safe on any thread.
namespace RegularFile {

// The reason given for anything that is not a regular file.
QString notRegularFileText();

struct Opened
{
    std::unique_ptr<QFile> file; // open for reading (blocking reads), or null
    QString error; // why not: notRegularFileText(), or the system's reason
};

Opened open(const QString &path);

// The reason path cannot be read as a regular file, or an empty text when it can: for readers
// that take a path (QtPdf) and open it themselves right after.
QString check(const QString &path);

// The opened file as a stdio stream of its own (for qpdf), closed by fclose; null on failure.
std::FILE *stream(const QFile &file);

} // namespace RegularFile
