#pragma once

#include <QByteArray>
#include <QString>

// The beginning of a file, read without trusting what the file is: one descriptor opened
// non-blocking (a FIFO cannot hold the open), its type and size from fstat on that descriptor, a
// FIFO or socket refused, and at most limit + 1 bytes read whatever size the file claims (the
// one more tells whether the file goes on). Safe on any thread.
namespace BoundedFileRead {

enum class Status {
    ok,
    missing, // nothing at the path (or a path through a non-folder)
    openFailed, // there, but it cannot be opened (systemError says why)
    statFailed,
    notReadable, // a FIFO or a socket: never read
    readFailed // an error while reading (systemError says why)
};

struct Result
{
    Status status = Status::ok;
    QByteArray bytes; // at most limit bytes
    bool isTruncated = false; // more than limit bytes were there
    bool isRegularFile = false;
    bool isDirectory = false;
    qint64 fileSize = 0; // what fstat said (of a link's target); for a missing file 0
    int systemError = 0; // errno of openFailed and readFailed
};

Result read(const QString &path, qint64 limit);

// The system's text for an errno value.
QString systemErrorText(int error);

} // namespace BoundedFileRead
