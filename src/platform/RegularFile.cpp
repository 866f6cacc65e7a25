#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

namespace {

constexpr char16_t kFirstKeptByte = 0xDC80; // U+DC80 + 0x80 .. U+DCFF + 0xFF

bool isKeptByte(char16_t unit)
{
    return unit >= kFirstKeptByte && unit <= 0xDCFF;
}

// The length of the valid UTF-8 sequence that starts at bytes[at], or 0 when none does
// (overlong forms, encoded surrogates and values past U+10FFFF are not valid).
int validSequenceLength(const QByteArray &bytes, qsizetype at, char32_t &value)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        value = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool hasKeptBytes(const QString &text)
{
    for (const QChar unit : text) {
        if (isKeptByte(unit.unicode()))
            return true;
    }
    return false;
}

} // namespace

QString notRegularFileText()
{
    return QStringLiteral("不是普通文件");
}

Opened open(const QString &path)
{
    Opened opened;
    const int descriptor = ::open(encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            opened.error = QStringLiteral("文件不存在");
        else if (error == EACCES || error == EPERM)
            opened.error = QStringLiteral("没有读取权限");
        else
            opened.error = QString::fromLocal8Bit(std::strerror(error));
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

Status status(const QString &path)
{
    Status found;
    struct stat entry
    {
    };
    if (path.isEmpty() || ::stat(encodeName(path).constData(), &entry) != 0)
        return found;
    found.exists = true;
    found.isRegularFile = S_ISREG(entry.st_mode);
    found.isDirectory = S_ISDIR(entry.st_mode);
    found.size = found.isRegularFile ? qint64(entry.st_size) : 0;
    found.modified = QDateTime::fromMSecsSinceEpoch(
        qint64(entry.st_mtim.tv_sec) * 1000 + entry.st_mtim.tv_nsec / 1'000'000);
    return found;
}

qint64 sizeOf(const QString &path)
{
    return status(path).size;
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

QByteArray encodeName(const QString &path)
{
    if (!hasKeptBytes(path))
        return QFile::encodeName(path);
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    const auto append = [&bytes](char32_t value) {
        if (value < 0x80) {
            bytes.append(char(value));
        } else if (value < 0x800) {
            bytes.append(char(0xC0 | (value >> 6)));
            bytes.append(char(0x80 | (value & 0x3F)));
        } else if (value < 0x10000) {
            bytes.append(char(0xE0 | (value >> 12)));
            bytes.append(char(0x80 | ((value >> 6) & 0x3F)));
            bytes.append(char(0x80 | (value & 0x3F)));
        } else {
            bytes.append(char(0xF0 | (value >> 18)));
            bytes.append(char(0x80 | ((value >> 12) & 0x3F)));
            bytes.append(char(0x80 | ((value >> 6) & 0x3F)));
            bytes.append(char(0x80 | (value & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        if (isKeptByte(unit)) {
            bytes.append(char(unit - 0xDC00));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < path.size()
            && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            append(QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            append(QChar::ReplacementCharacter); // as Qt writes one
        } else {
            append(unit);
        }
    }
    return bytes;
}

QString decodeName(const QByteArray &nativePath)
{
    QString text;
    text.reserve(nativePath.size());
    for (qsizetype i = 0; i < nativePath.size();) {
        char32_t value = 0;
        const int length = validSequenceLength(nativePath, i, value);
        if (length == 0) {
            text.append(QChar(char16_t(0xDC00 + static_cast<unsigned char>(nativePath[i]))));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(value)) {
            text.append(QChar(QChar::highSurrogate(value)));
            text.append(QChar(QChar::lowSurrogate(value)));
        } else {
            text.append(QChar(char16_t(value)));
        }
        i += length;
    }
    return text;
}

QString localPath(const QUrl &url)
{
    if (!url.isLocalFile())
        return url.toLocalFile();
    const QString path = url.toLocalFile();
    if (!path.contains(QChar::ReplacementCharacter))
        return path;
    // The URL's own bytes: a replacement character may stand for bytes that are no UTF-8.
    const QByteArray bytes
        = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return decodeName(bytes);
}

QUrl fileUrl(const QString &path)
{
    if (!hasKeptBytes(path))
        return QUrl::fromLocalFile(path);
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().filePath(path);
    return QUrl::fromEncoded("file://" + encodeName(absolute).toPercentEncoding("/"));
}

QString displayText(const QString &path)
{
    if (!hasKeptBytes(path))
        return path;
    QString shown = path;
    for (QChar &unit : shown) {
        if (isKeptByte(unit.unicode()))
            unit = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace RegularFile
