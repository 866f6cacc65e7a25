/*
 * Holds FileLock against real paths in temporary folders and probes from outside with flock. A
 * lock is taken when the object is constructed, is asked about through isHeld, and ends with the
 * object's scope, so the inner braces decide when the probe should find the path free again. The
 * cases cover paths that cannot be written, paths that yield no lock, and a holder that outlasts
 * the deadline.
 */
#include "platform/FileLock.h"

#include "support/HeldFileLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Whether another holder (a descriptor of its own, as another process has) could lock path now.
bool lockableByAnother(const QString &path)
{
    // flock belongs to the open file description, so this fresh open conflicts even with a lock
    // held by the same process. O_RDONLY works for both the read-only file and the folder.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return true;
    const bool locked = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    ::close(descriptor);
    return locked;
}

TEST(FileLock, ALockFileThatCannotBeWrittenIsStillLocked)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString readOnly = folder.filePath(QStringLiteral("project.json.lock"));
    {
        QFile file(readOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    const QString aFolder = folder.filePath(QStringLiteral("projects.json.lock"));
    ASSERT_TRUE(QDir().mkpath(aFolder));

    for (const QString &path : { readOnly, aFolder }) {
        {
            const FileLock lock(path, QDeadlineTimer(1000));
            EXPECT_TRUE(lock.isHeld()) << path.toStdString();
            EXPECT_FALSE(lockableByAnother(path)) << path.toStdString();
        }
        EXPECT_TRUE(lockableByAnother(path)) << path.toStdString();
    }
}

TEST(FileLock, NoLockIsSaidSo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A link in the lock file's place is never followed; a missing folder has no lock file.
    const QString link = folder.filePath(QStringLiteral("board.lock"));
    // Nothing creates "elsewhere", so the link dangles.
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), link));
    for (const QString &path : { link, folder.filePath(QStringLiteral("missing/board.lock")) }) {
        const FileLock lock(path, QDeadlineTimer(1000));
        EXPECT_FALSE(lock.isHeld()) << path.toStdString();
    }
}

TEST(FileLock, AHolderThatDoesNotLetGoMakesTheLockFailAtItsDeadline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("projects.json.lock"));
    TestSupport::HeldFileLock held(path);
    ASSERT_TRUE(held.isHolding());
    {
        // The test keeps this timer to see that the full 200 ms had run out once the constructor
        // returned.
        const QDeadlineTimer deadline(200);
        const FileLock lock(path, deadline);
        EXPECT_FALSE(lock.isHeld());
        EXPECT_TRUE(deadline.hasExpired()) << "it waited for the holder until the deadline";
    }
    held.release();
    const FileLock lock(path, QDeadlineTimer(0));
    EXPECT_TRUE(lock.isHeld()) << "a free lock is taken even with no time to wait";
    EXPECT_FALSE(lockableByAnother(path));
}

} // namespace
