#include "platform/FileLock.h"

#include "platform/Log.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct Held
{
    int descriptor = -1;
    int depth = 0;
};

// The locks this thread holds, by lock file.
QHash<QByteArray, Held> &heldHere()
{
    thread_local QHash<QByteArray, Held> held;
    return held;
}

} // namespace

FileLock::FileLock(const QString &lockFile, QDeadlineTimer deadline)
    : m_path(QFile::encodeName(lockFile))
{
    QHash<QByteArray, Held> &held = heldHere();
    if (const auto found = held.find(m_path); found != held.end()) {
        ++found->depth;
        m_held = true;
        return;
    }
    // Without O_NONBLOCK a pipe in the lock file's place would hold the open forever.
    int descriptor
        = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0 && (errno == EACCES || errno == EISDIR || errno == EROFS || errno == EPERM))
        descriptor = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) {
        Log::warning(QStringLiteral("FileLock"),
            QStringLiteral("无法打开锁文件 %1: %2")
                .arg(lockFile, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    // flock has no time limit of its own: it is tried without blocking, with pauses that grow
    // from 1 ms to 16 ms, so that a lock let go soon is taken soon.
    int pauseMs = 1;
    for (;;) {
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0)
            break;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || deadline.hasExpired()) {
            Log::warning(QStringLiteral("FileLock"),
                error == EWOULDBLOCK
                    ? QStringLiteral("等待 %1 的锁超时: 另一个程序一直持有它").arg(lockFile)
                    : QStringLiteral("无法锁定 %1: %2")
                          .arg(lockFile, QString::fromLocal8Bit(std::strerror(error))));
            ::close(descriptor);
            return;
        }
        const qint64 remaining = deadline.remainingTime();
        std::this_thread::sleep_for(std::chrono::milliseconds(
            remaining < 0 ? pauseMs : std::min<qint64>(pauseMs, std::max<qint64>(remaining, 1))));
        pauseMs = std::min(pauseMs * 2, 16);
    }
    held.insert(m_path, Held { descriptor, 1 });
    m_held = true;
}

FileLock::~FileLock()
{
    if (!m_held)
        return;
    QHash<QByteArray, Held> &held = heldHere();
    const auto found = held.find(m_path);
    if (found == held.end() || --found->depth > 0)
        return;
    ::close(found->descriptor); // releases the lock
    held.erase(found);
}
