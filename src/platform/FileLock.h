#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

// An advisory lock (flock) on a lock file, held for the object's life, for files that several
// processes read and write: each holder re-reads what it changes while it holds the lock. Waits
// for another holder until the deadline: a holder that never lets go (a stuck process) makes the
// lock fail then, logged, with isHeld() false. Re-entrant on one thread (an operation that calls
// another of the same file holds it once); two threads, like two processes, take turns. A lock file
// that cannot be opened for writing (read-only, or a folder in its place) is locked through a
// read-only descriptor, which flock allows. No lock at all (no lock file can be made or opened) is
// logged and not waited for: isHeld() is false, and the holder must not write what the lock guards.
class FileLock final
{
public:
    FileLock(const QString &lockFile, QDeadlineTimer deadline);
    ~FileLock();

    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isHeld() const { return m_held; }

private:
    QByteArray m_path;
    bool m_held = false;
};
