#pragma once

#include <QString>

#include <csignal>

#include <sys/resource.h>

namespace TestSupport {

// Makes every INSERT, UPDATE or DELETE (the operation) on the table of the shared database fail,
// as a full disk or a locked file would, until allowWrites(table).
void failWrites(const char *table, const char *operation);
// The same for the rows of which the SQL condition holds ("old.id = 'C'", "NEW.id = '…'"): a
// write of many rows that fails part way.
void failWrites(const char *table, const char *operation, const QString &condition);

// Ends every failure failWrites set on the table.
void allowWrites(const char *table);

// While it lives, no file of this process grows past bytes: a write past the limit fails with
// EFBIG (SIGXFSZ ignored), as a write on a full disk fails. Works without root.
class FileSizeLimit final
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before {};
    void (*m_signal)(int) = SIG_DFL;
};

// A file system of bytes mounted on folder while it lives, seen by the calling thread alone (a
// mount namespace of its own, gone with the process): a write that fills it fails with ENOSPC.
// Not mounted where this machine does not allow it (no root); the caller then skips.
class SmallFileSystem final
{
public:
    SmallFileSystem(const QString &folder, qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// While it lives, the user's trash takes no file: the data folder is folder, in which a file stands
// where the trash folder would be. The data folder is given back as it goes.
class BlockedTrash final
{
public:
    explicit BlockedTrash(const QString &folder);
    ~BlockedTrash();
    BlockedTrash(const BlockedTrash &) = delete;
    BlockedTrash &operator=(const BlockedTrash &) = delete;
    bool isBlocked() const { return m_blocked; }

private:
    QByteArray m_dataHome;
    bool m_blocked = false;
};

// The names in folder, hidden ones too, sorted.
QStringList namesIn(const QString &folder);

} // namespace TestSupport
