#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

QString notRegularFileText()
{
    return QStringLiteral("不是普通文件");
}

Opened open(const QString &path)
{
    Opened opened;
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        opened.error = errno == ENOENT || errno == ENOTDIR
            ? QStringLiteral("文件不存在")
            : QString::fromLocal8Bit(std::strerror(errno));
        return opened;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        opened.error = notRegularFileText();
        return opened;
    }
    // Reads of a regular file do not wait on anyone: back to blocking for the readers.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        opened.error = file->errorString();
        return opened;
    }
    opened.file = std::move(file);
    return opened;
}

QString check(const QString &path)
{
    return open(path).error;
}

std::FILE *stream(const QFile &file)
{
    const int copy = ::dup(file.handle());
    if (copy < 0)
        return nullptr;
    std::FILE *stream = ::fdopen(copy, "rb");
    if (!stream)
        ::close(copy);
    return stream;
}

} // namespace RegularFile
