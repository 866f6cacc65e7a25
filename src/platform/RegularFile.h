#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <memory>

class QFile;
class QUrl;

// A user's file opened for reading only when it is a regular file. A FIFO, socket or device named
// like a document ("x.pdf", "x.png") would hold a reader for ever: the path is opened without
// blocking, the descriptor's own type read with fstat, and anything but a regular file closed
// again with the reason. Readers hand their library the file opened here, never the path again:
// what was checked is what is read (a QFile opened so has no fileName()). Safe on any thread.
//
// Names that are no valid UTF-8 (Latin-1 or GBK bytes): Qt decodes a file name as UTF-8 and
// replaces what is not, so QFile and QFileInfo cannot reach such a file by its QString path.
// decodeName keeps each byte that is not part of valid UTF-8 as the lone surrogate U+DC80 + byte
// (the "surrogateescape" of Python's file names), which encodeName turns back into that byte: a
// path made so goes through every hand-off as a QString and opens here with the file's own
// bytes. Such a path is shown through displayText, never as it is.
namespace RegularFile {

// The reason given for anything that is not a regular file.
QString notRegularFileText();

// Every descriptor of a user's file that this process reads goes back through here, never to
// close() directly. POSIX record locks belong to the process and the file: closing any one
// descriptor of a file drops every lock the process holds on it, SQLite's among them. A reader
// that opened and closed kelo.sqlite or its -shm beside the program's own connection would take
// that connection's locks away: another program's connection then takes itself for the last one,
// checkpoints and deletes the write-ahead log, and every later write goes into a deleted file. So
// a descriptor of a file that one of the process's SQLite connections has open
// (SqliteOpenFiles) is not closed but kept, and the next reader of that file reads through it,
// until no connection has the file open; every other descriptor is closed at once, whatever else
// the process has open. A descriptor handed out is this reader's alone until it is given back.
class Descriptor final
{
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~Descriptor() { reset(); }
    Descriptor(Descriptor &&other) noexcept
        : m_descriptor(other.take())
    { }
    Descriptor &operator=(Descriptor &&other) noexcept;
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }
    // Gives the descriptor back (closeDescriptor) now.
    void reset();
    // The descriptor, no longer this object's: the caller gives it back with closeDescriptor.
    int take();

private:
    int m_descriptor = -1;
};

// Gives back a descriptor that this process opened for reading: closed, unless one of the
// process's SQLite connections has the same file open (see Descriptor).
void closeDescriptor(int descriptor);

struct OpenedDescriptor
{
    Descriptor descriptor; // open for reading (blocking reads), or none
    QString error; // as Opened::error
    int systemError = 0; // errno of a failed open (ENOENT, EACCES...); 0 otherwise
    qint64 size = 0; // of the regular file opened
};

// The regular file at path, opened as open() does.
OpenedDescriptor openDescriptor(const QString &path);

struct Opened
{
    std::unique_ptr<QFile> file; // open for reading (blocking reads), or null; its descriptor
                                 // goes back through closeDescriptor when the QFile goes
    QString error; // why not: notRegularFileText(), "文件不存在", "没有读取权限" or the system's
                   // reason
};

Opened open(const QString &path);

// The reason path cannot be read as a regular file, or an empty text when it can.
QString check(const QString &path);

// What the file system says of path (of a link's target), without opening it (stat).
struct Status
{
    bool exists = false;
    bool isRegularFile = false;
    bool isDirectory = false;
    qint64 size = 0; // of a regular file; 0 for anything else
    QDateTime modified; // invalid when nothing is there
};
Status status(const QString &path);

// The size of the regular file at path; 0 for anything else.
qint64 sizeOf(const QString &path);

// The opened file as a stdio stream of its own (for qpdf), closed by fclose (which gives its
// descriptor back through closeDescriptor); null on failure.
std::FILE *stream(const QFile &file);

// The bytes of a path as the file system has them, and back, losslessly (see above). A path
// in valid UTF-8 is its UTF-8 bytes, as QFile::encodeName gives them.
QByteArray encodeName(const QString &path);
QString decodeName(const QByteArray &nativePath);

// The path of a local file URL with the bytes the URL keeps (QUrl::toLocalFile replaces those
// that are no UTF-8), and the URL of a path that keeps them (QUrl::fromLocalFile does not).
QString localPath(const QUrl &url);
QUrl fileUrl(const QString &path);

// A path or name for the user to read: each kept byte shown as U+FFFD.
QString displayText(const QString &path);

} // namespace RegularFile
