#pragma once

#include <QByteArray>
#include <QString>

// The beginning of a file, read without trusting what the file is: opened once as a regular
// file (platform/RegularFile: never blocks on a FIFO, never closes a file another part of the
// process holds), anything else refused at once, and at most limit + 1 bytes read whatever size
// the file claims (the one more tells whether the file goes on). Safe on any thread.
namespace BoundedFileRead {

enum class Status {
    ok,
    missing, // nothing at the path (or a path through a non-folder)
    openFailed, // there, but it cannot be opened (systemError says why)
    notReadable, // not a regular file (a FIFO, socket, device or folder): never read
    readFailed // an error while reading (systemError says why)
};

struct Result
{
    Status status = Status::ok;
    QByteArray bytes; // at most limit bytes
    bool isTruncated = false; // more than limit bytes were there
    bool isRegularFile = false; // true whenever status is ok
    qint64 fileSize = 0; // what fstat said (of a link's target); 0 when missing or not regular
    int systemError = 0; // errno of openFailed and readFailed
};

Result read(const QString &path, qint64 limit);

// The system's text for an errno value.
QString systemErrorText(int error);

} // namespace BoundedFileRead
