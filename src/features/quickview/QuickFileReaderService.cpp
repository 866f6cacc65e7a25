#include "features/quickview/QuickFileReaderService.h"

#include "core/text/TextEncodingDetector.h"
#include "platform/FileManager.h"
#include "platform/TildePath.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QuickFileReaderService {

namespace {

constexpr qsizetype kChunk = 1 << 20;

QuickFileReadResult failure(const QString &message, qint64 totalSize = 0)
{
    QuickFileReadResult result;
    result.error = message;
    result.totalSizeBytes = totalSize;
    return result;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

bool exists(const QString &path)
{
    struct stat status {};
    return ::stat(path.toLocal8Bit().constData(), &status) == 0;
}

} // namespace

qint64 countLines(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return 0;
    const qint64 lineFeeds = std::count(bytes.begin(), bytes.end(), '\n');
    return lineFeeds + (bytes.back() != '\n' ? 1 : 0);
}

QuickFileReadResult readFile(
    const QString &path, qint64 limit, const std::optional<TextEncoding> &encoding)
{
    const QByteArray nativePath = path.toLocal8Bit();
    limit = std::max<qint64>(limit, 0);
    struct stat pathStatus {};
    if (path.isEmpty() || ::stat(nativePath.constData(), &pathStatus) != 0)
        return failure(QStringLiteral("指定文件不存在或路径无效"));

    // One descriptor for everything: the size and type come from it, so a file swapped meanwhile
    // cannot be measured as one thing and read as another. O_NONBLOCK keeps a FIFO from holding
    // the open; it is refused below.
    const FileDescriptor file(::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failure(QStringLiteral("指定文件不存在或路径无效"));
        return failure(QStringLiteral("读取文件失败: ") + systemError(error),
            S_ISREG(pathStatus.st_mode) ? qint64(pathStatus.st_size) : 0);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return failure(QStringLiteral("无法获取文件属性"));
    const qint64 totalSize = qint64(status.st_size);
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return failure(QStringLiteral("读取文件失败: 不能读取管道或套接字"), totalSize);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);

    // At most limit + 1 bytes: the one more tells whether the file goes on.
    const qint64 wanted = limit + 1;
    QByteArray bytes;
    if (S_ISREG(status.st_mode))
        bytes.reserve(qsizetype(std::min<qint64>(wanted, std::max<qint64>(totalSize, 0) + 1)));
    qint64 filled = 0;
    for (;;) {
        if (filled >= wanted)
            break;
        const qint64 room = std::min<qint64>(wanted - filled, kChunk);
        if (bytes.size() < filled + room)
            bytes.resize(qsizetype(filled + room));
        const ssize_t read = ::read(file.get(), bytes.data() + filled, size_t(room));
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return failure(QStringLiteral("读取文件失败: ") + systemError(errno), totalSize);
        }
        if (read == 0)
            break;
        filled += read;
    }
    bytes.truncate(qsizetype(filled));

    const bool isTruncated = filled > limit;
    if (isTruncated) {
        bytes.truncate(qsizetype(limit));
        const qsizetype lastLineFeed = bytes.lastIndexOf('\n');
        if (lastLineFeed >= 0)
            bytes.truncate(lastLineFeed);
    }

    QuickFileReadResult result;
    result.isTruncated = isTruncated;
    result.totalSizeBytes = totalSize;
    result.lineCount = countLines(bytes);
    if (encoding && encoding->isValid()) {
        // A chosen encoding always decodes: what it cannot read shows as U+FFFD. The read
        // already ended at a line break: no second cut here.
        const auto marked = TextEncodingDetector::detectBOM(bytes);
        TextEncodingDetector::ReplacedText text = TextEncodingDetector::decodeWithReplacement(
            marked ? marked->rest : QByteArrayView(bytes), *encoding);
        result.content = std::move(text.text);
        result.replacements = text.replacements;
        result.textStart = marked ? bytes.size() - marked->rest.size() : 0;
        result.encoding = *encoding;
        result.encodingName = TextEncodingDetector::displayName(*encoding);
        return result;
    }
    TextEncodingDetector::DetectionResult detected = TextEncodingDetector::detect(bytes, path, false);
    result.content = std::move(detected.text);
    result.replacements = detected.replacements;
    if (detected.hasBOM) {
        if (const auto marked = TextEncodingDetector::detectBOM(bytes))
            result.textStart = bytes.size() - marked->rest.size();
    }
    result.encoding = detected.encoding;
    result.encodingName = detected.encodingName;
    return result;
}

void revealInFileManager(const QString &path, std::function<void()> failed)
{
    const QString expanded = TildePath::expand(path);
    const QString folder = QFileInfo(expanded).absolutePath();
    if (exists(expanded)) {
        FileManager::revealItem(expanded, folder, std::move(failed));
        return;
    }
    if (exists(folder) && !FileManager::openFolder(folder) && failed)
        failed();
}

void openContainingFolder(const QString &path)
{
    const QString folder = QFileInfo(TildePath::expand(path)).absolutePath();
    if (exists(folder))
        FileManager::openFolder(folder);
}

} // namespace QuickFileReaderService
