#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

// The one way the program writes a file: whole or not at all. The content goes into a hidden
// temporary file beside the target (".kelo-XXXXXX.part"), every write and the final flush are
// checked, the file is synced to the disk, and only then does it take its name. A failure leaves
// what was under the name untouched and removes the temporary file; the failure's error number
// is kept, so the user is told what went wrong ("磁盘空间不足" on a full disk).
//
// Qt's QSaveFile is not used: in Qt 6.4 a failure of the flush in commit() goes unseen, so a
// full disk renames an empty file into place.
namespace WholeFile {

// The name pattern of the temporary files (for QTemporaryFile and for clearing what a killed
// writer left behind): a hidden name that listings of the folder skip.
inline constexpr char kTemporaryPrefix[] = ".kelo-";
inline constexpr char kTemporarySuffix[] = ".part";

// Fills the file: writes into device (QImageWriter, QPdfWriter, QDataStream, write()); false
// when it could not make its content. A failed write of the device fails the file whatever the
// producer answers.
using Producer = std::function<bool(QIODevice &device)>;
// The name to try next for a new file; empty to give up.
using NextName = std::function<QString()>;

struct Result
{
    QString path; // the file written (for a new file, the name it took)
    int errorCode = 0; // the error number of the step that failed; 0 when none was given
    bool produced = true; // false: the producer failed, nothing was written
    QString error; // empty when the file was written whole; else what went wrong, for the user
    bool ok() const { return error.isEmpty(); }
};

// What an error number means to the user: "磁盘空间不足" (ENOSPC, EDQUOT), "文件超出大小限制",
// "没有写入权限", "文件系统为只读", ...; the system's text for the others.
QString describe(int errorCode);

// Replaces the file at path (a link there is replaced, not followed) or makes it, keeping the
// permissions of the file it replaces.
Result replace(const QString &path, const QByteArray &bytes);
Result replace(const QString &path, const Producer &produce);

// As replace, for the program's own files that a user may keep elsewhere behind a symbolic link
// (the preferences, a board's JSON): a link at path stays a link and the file it leads to is
// written whole instead (the temporary file beside that file, then the rename there), as editors
// do. A link into a folder that cannot be written fails with the reason; it is never replaced.
Result replaceThroughLinks(const QString &path, const QByteArray &bytes);
Result replaceThroughLinks(const QString &path, const Producer &produce);

// A new file in folder that never replaces one: the content is written first, then takes the
// first name from nextName that is free at that moment. The folder must exist.
Result create(const QString &folder, const NextName &nextName, const Producer &produce);

// New files of one folder written as one run, for a tool that makes many at once: each add()
// fills a temporary file there as create does (every write checked) and starts its writeback but
// leaves it unnamed, and finish() syncs each file (its own data only: what other programs left
// unwritten on the disk is not waited for), gives each the first name from its nextName that is
// free at that moment and syncs the folder once after the last. A name is taken only by a file
// that is on the disk whole, nothing is replaced, and a file that fails leaves nothing behind;
// what was added and not finished is removed when the batch goes. The folder must exist.
class Batch final
{
public:
    explicit Batch(const QString &folder);
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    // Fills a file of the batch: ok when it waits for its name (its path is empty until then);
    // else why it could not be written.
    Result add(const NextName &nextName, const Producer &produce);
    // The files added whole, in the order added: each named (its path), or why it could not be
    // synced or named. The batch is empty afterwards.
    QList<Result> finish();

    // The most files that wait at once, each holding its descriptor: half the descriptors the
    // process may open (at least 16, at most 4096). A longer run is named in rounds of this many,
    // the folder still synced once at finish().
    static size_t mostWaiting();

private:
    struct Pending
    {
        QByteArray path;
        int descriptor = -1;
        NextName nextName;
    };
    void settle();

    QString m_folder;
    std::vector<Pending> m_pending;
    QList<Result> m_placed;
    bool m_named = false;
};

// A producer that copies the file at sourcePath (a regular file) in chunks.
Producer copyOf(const QString &sourcePath);

// Why a file cannot be written in folder now: the error number of making a small file there,
// writing and syncing it (the file is removed again); 0 when it can.
int whyNotWritable(const QString &folder);

// Removes from folder (not its subfolders) the temporary files that killed writers left: files
// of exactly the temporary files' name pattern, regular, untouched for a minute and locked by no
// writer (every writer, in this process or another, holds a lock on its temporary file while it
// writes). Returns how many it removed. Reads the folder: not for the window's thread.
int removeLeftovers(const QString &folder);

} // namespace WholeFile
