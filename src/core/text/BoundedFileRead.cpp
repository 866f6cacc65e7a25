#include "core/text/BoundedFileRead.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedFileRead {

namespace {

constexpr qsizetype kChunk = 1 << 20;

class FileDescriptor final
{
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

Result failed(Status status, int error = 0, qint64 size = 0)
{
    Result result;
    result.status = status;
    result.systemError = error;
    result.fileSize = size;
    return result;
}

} // namespace

QString systemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

Result read(const QString &path, qint64 limit)
{
    limit = std::max<qint64>(limit, 0);
    const QByteArray nativePath = RegularFile::encodeName(path);
    struct stat pathStatus
    {
    };
    if (path.isEmpty() || ::stat(nativePath.constData(), &pathStatus) != 0)
        return failed(Status::missing);
    const FileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failed(Status::missing);
        return failed(Status::openFailed, error,
            S_ISREG(pathStatus.st_mode) ? qint64(pathStatus.st_size) : 0);
    }
    struct stat status
    {
    };
    if (::fstat(file.get(), &status) != 0)
        return failed(Status::statFailed, errno);
    const qint64 size = qint64(status.st_size);
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return failed(Status::notReadable, 0, size);
    Result result;
    result.fileSize = size;
    result.isRegularFile = S_ISREG(status.st_mode);
    result.isDirectory = S_ISDIR(status.st_mode);
    if (result.isDirectory) {
        result.status = Status::readFailed;
        result.systemError = EISDIR;
        return result;
    }
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    const qint64 wanted = limit + 1;
    QByteArray &bytes = result.bytes;
    if (result.isRegularFile)
        bytes.reserve(qsizetype(std::min<qint64>(wanted, std::max<qint64>(size, 0) + 1)));
    qint64 filled = 0;
    while (filled < wanted) {
        const qint64 room = std::min<qint64>(wanted - filled, kChunk);
        if (bytes.size() < filled + room)
            bytes.resize(qsizetype(filled + room));
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(room));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return failed(Status::readFailed, errno, size);
        }
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(qsizetype(filled));
    result.isTruncated = filled > limit;
    if (result.isTruncated)
        bytes.truncate(qsizetype(limit));
    return result;
}

} // namespace BoundedFileRead
