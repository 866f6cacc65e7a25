#include "core/text/BoundedFileRead.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace BoundedFileRead {

namespace {

constexpr qsizetype kChunk = 1 << 20;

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
    RegularFile::OpenedDescriptor opened = RegularFile::openDescriptor(path);
    if (!opened.descriptor) {
        const int error = opened.systemError;
        if (error == ENOENT || error == ENOTDIR)
            return failed(Status::missing);
        if (error != 0)
            return failed(Status::openFailed, error, RegularFile::sizeOf(path));
        return failed(Status::notReadable);
    }
    const int file = opened.descriptor.get();
    const qint64 size = opened.size;
    Result result;
    result.fileSize = size;
    result.isRegularFile = true;

    const qint64 wanted = limit + 1;
    QByteArray &bytes = result.bytes;
    bytes.reserve(qsizetype(std::min<qint64>(wanted, std::max<qint64>(size, 0) + 1)));
    qint64 filled = 0;
    while (filled < wanted) {
        const qint64 room = std::min<qint64>(wanted - filled, kChunk);
        if (bytes.size() < filled + room)
            bytes.resize(qsizetype(filled + room));
        // At the offset, not the descriptor's position: a kept descriptor is shared in time.
        const ssize_t count = ::pread(file, bytes.data() + filled, size_t(room), off_t(filled));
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
