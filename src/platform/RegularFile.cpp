#include "platform/RegularFile.h"

#include "platform/SqliteOpenFiles.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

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

// Descriptors that could not be closed when their reader gave them back, because one of the
// process's SQLite connections had their file open (see Descriptor). Each is lent to one reader
// at a time; one that is not lent is closed once no connection has its file open.
// Never destroyed: readers may give descriptors back while the program exits.
struct Kept
{
    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;
    bool lent = false;
};

struct Keeper
{
    std::mutex mutex;
    std::vector<Kept> kept;
    std::uint64_t sweptAtClosings = 0; // SqliteOpenFiles::closings() at the last sweep
};

Keeper &keeper()
{
    static Keeper *const instance = new Keeper;
    return *instance;
}

// Closes the kept descriptors that are not lent and whose file no connection has open any more;
// only after a connection let a file go, so a reader's close costs the same whatever else the
// process has open.
void sweep(Keeper &held)
{
    const std::uint64_t closings = SqliteOpenFiles::closings();
    if (held.kept.empty() || closings == held.sweptAtClosings)
        return;
    held.sweptAtClosings = closings;
    for (std::size_t i = 0; i < held.kept.size();) {
        const Kept entry = held.kept[i];
        if (!entry.lent && !SqliteOpenFiles::isOpen(entry.device, entry.inode)) {
            ::close(entry.descriptor);
            held.kept.erase(held.kept.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// A kept descriptor of the file, now lent to the caller; -1 when none is free.
int lendKept(dev_t device, ino_t inode)
{
    Keeper &held = keeper();
    const std::lock_guard lock(held.mutex);
    for (Kept &entry : held.kept) {
        if (!entry.lent && entry.device == device && entry.inode == inode) {
            entry.lent = true;
            return entry.descriptor;
        }
    }
    return -1;
}

QString openErrorText(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return QStringLiteral("文件不存在");
    if (error == EACCES || error == EPERM)
        return QStringLiteral("没有读取权限");
    return QString::fromLocal8Bit(std::strerror(error));
}

// A QFile reading an opened descriptor, which it gives back when it goes.
class ReadFile final : public QFile
{
public:
    ReadFile(const QString &path, Descriptor descriptor)
        : QFile(path)
        , m_descriptor(std::move(descriptor))
    { }
    ~ReadFile() override { close(); }

    bool openDescriptor()
    {
        return QFile::open(m_descriptor.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    }

private:
    Descriptor m_descriptor;
};

// The stdio stream of stream(): a descriptor of its own, read at its own position (a
// duplicate shares the position of the descriptor it was made from), given back at fclose.
struct StreamState
{
    int descriptor = -1;
    off64_t position = 0;
};

ssize_t readStream(void *cookie, char *buffer, size_t size)
{
    auto *state = static_cast<StreamState *>(cookie);
    for (;;) {
        const ssize_t got = ::pread(state->descriptor, buffer, size, state->position);
        if (got >= 0) {
            state->position += got;
            return got;
        }
        if (errno != EINTR)
            return -1;
    }
}

int seekStream(void *cookie, off64_t *position, int whence)
{
    auto *state = static_cast<StreamState *>(cookie);
    off64_t from = 0;
    if (whence == SEEK_CUR) {
        from = state->position;
    } else if (whence == SEEK_END) {
        struct stat status
        {
        };
        if (::fstat(state->descriptor, &status) != 0)
            return -1;
        from = status.st_size;
    }
    if (from + *position < 0) {
        errno = EINVAL;
        return -1;
    }
    state->position = from + *position;
    *position = state->position;
    return 0;
}

int closeStream(void *cookie)
{
    auto *state = static_cast<StreamState *>(cookie);
    closeDescriptor(state->descriptor);
    delete state;
    return 0;
}

} // namespace

QString notRegularFileText()
{
    return QStringLiteral("不是普通文件");
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    if (this != &other) {
        reset();
        m_descriptor = other.take();
    }
    return *this;
}

void Descriptor::reset()
{
    closeDescriptor(take());
}

int Descriptor::take()
{
    return std::exchange(m_descriptor, -1);
}

void closeDescriptor(int descriptor)
{
    if (descriptor < 0)
        return;
    Keeper &held = keeper();
    const std::lock_guard lock(held.mutex);
    const auto lent = std::find_if(held.kept.begin(), held.kept.end(),
        [descriptor](const Kept &entry) { return entry.descriptor == descriptor; });
    if (lent != held.kept.end()) {
        lent->lent = false;
    } else {
        struct stat file
        {
        };
        if (::fstat(descriptor, &file) == 0 && S_ISREG(file.st_mode)
            && SqliteOpenFiles::isOpen(file.st_dev, file.st_ino))
            held.kept.push_back({ descriptor, file.st_dev, file.st_ino, false });
        else
            ::close(descriptor);
    }
    sweep(held);
}

OpenedDescriptor openDescriptor(const QString &path)
{
    OpenedDescriptor opened;
    const QByteArray name = encodeName(path);
    // Nothing but a regular file is opened at all (opening a device may do something); what the
    // path named is checked again on the descriptor, in case it changed meanwhile.
    struct stat named
    {
    };
    if (!path.isEmpty() && ::stat(name.constData(), &named) == 0) {
        if (!S_ISREG(named.st_mode)) {
            opened.error = notRegularFileText();
            return opened;
        }
        if (const int kept = lendKept(named.st_dev, named.st_ino); kept >= 0) {
            ::lseek(kept, 0, SEEK_SET);
            opened.descriptor = Descriptor(kept);
            opened.size = qint64(named.st_size);
            return opened;
        }
    }
    Descriptor descriptor(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!descriptor) {
        opened.systemError = path.isEmpty() ? ENOENT : errno;
        opened.error = openErrorText(opened.systemError);
        return opened;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        opened.error = notRegularFileText();
        return opened;
    }
    // Reads of a regular file do not wait on anyone: back to blocking for the readers.
    const int flags = ::fcntl(descriptor.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor.get(), F_SETFL, flags & ~O_NONBLOCK);
    opened.descriptor = std::move(descriptor);
    opened.size = qint64(status.st_size);
    return opened;
}

Opened open(const QString &path)
{
    Opened opened;
    OpenedDescriptor descriptor = openDescriptor(path);
    if (!descriptor.descriptor) {
        opened.error = descriptor.error;
        return opened;
    }
    auto file = std::make_unique<ReadFile>(path, std::move(descriptor.descriptor));
    if (!file->openDescriptor()) {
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
    // A kept descriptor of the file serves as well as a new one (the stream reads at its own
    // position): a file held elsewhere in the process then gains no descriptor per stream.
    struct stat status
    {
    };
    int copy = ::fstat(file.handle(), &status) == 0 ? lendKept(status.st_dev, status.st_ino) : -1;
    if (copy < 0)
        copy = ::fcntl(file.handle(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    auto *state = new StreamState { copy, 0 };
    const cookie_io_functions_t functions { readStream, nullptr, seekStream, closeStream };
    std::FILE *stream = ::fopencookie(state, "rb", functions);
    if (!stream) {
        closeDescriptor(copy);
        delete state;
    }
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
