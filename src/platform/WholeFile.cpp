#include "platform/WholeFile.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

// Writes are gathered up to this size before they reach the file: an encoder's many small
// writes cost few system calls, and each one's result is still seen.
constexpr qint64 kChunk = 1 << 20;
constexpr int kNameAttempts = 100;
constexpr int kFreeNameAttempts = 1000;
// The letters of a temporary file's name between its prefix and suffix.
constexpr int kTemporaryNameLetters = 6;
// A temporary file untouched for this long, and locked by no writer, was left by a killed one.
constexpr int kLeftoverAgeSeconds = 60;
// Links followed to the file they lead to, at most (the kernel's own bound).
constexpr int kLinkHops = 40;

// The file being written, as a device for the producers: unbuffered for Qt, gathering writes of
// its own and writing them with pwrite at the device's position (so that a writer that seeks
// back, as some encoders do, lands right). The first failed write is kept and fails every later
// one.
class TemporaryFileDevice final : public QIODevice
{
public:
    explicit TemporaryFileDevice(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~TemporaryFileDevice() override { QIODevice::close(); }

    bool isSequential() const override { return false; }
    qint64 size() const override
    {
        return std::max(m_end, m_bufferStart + qint64(m_buffer.size()));
    }
    // Writes what is gathered; false (with errorCode) when any write failed.
    bool finish() { return writeGathered() && m_error == 0; }
    int errorCode() const { return m_error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_error != 0)
            return -1;
        const qint64 at = pos();
        if (!m_buffer.isEmpty() && at != m_bufferStart + m_buffer.size() && !writeGathered())
            return -1;
        if (m_buffer.isEmpty()) {
            m_bufferStart = at;
            if (length >= kChunk)
                return writeAt(data, length, at) ? length : -1;
        }
        m_buffer.append(data, length);
        if (m_buffer.size() >= kChunk && !writeGathered())
            return -1;
        return length;
    }

private:
    bool writeGathered()
    {
        if (m_buffer.isEmpty())
            return m_error == 0;
        const bool written = writeAt(m_buffer.constData(), m_buffer.size(), m_bufferStart);
        m_buffer.clear();
        return written;
    }
    bool writeAt(const char *data, qint64 length, qint64 offset)
    {
        while (length > 0) {
            const ssize_t written = ::pwrite(m_descriptor, data, size_t(length), off_t(offset));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written < 0 ? errno : EIO;
                return false;
            }
            data += written;
            length -= written;
            offset += written;
            m_end = std::max(m_end, offset);
        }
        return true;
    }

    int m_descriptor = -1;
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
    qint64 m_end = 0;
    int m_error = 0;
};

// A path's bytes, also those of a name that is no UTF-8 (RegularFile::decodeName).
QByteArray encoded(const QString &path)
{
    return RegularFile::encodeName(path);
}

Result failed(int errorCode, const QString &path = QString())
{
    Result result;
    result.path = path;
    result.errorCode = errorCode;
    result.error = describe(errorCode);
    return result;
}

// A temporary file of folder, made anew (never one already there) and open for writing.
struct Temporary
{
    QByteArray path;
    int descriptor = -1;
    int errorCode = 0;
};

// The first write of this process into a folder also sweeps what killed writers left there:
// output folders the user chose are swept where the next output is made. Only off the window's
// thread, where a folder's listing may take its time.
void sweepOnce(const QString &folder)
{
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->thread() == QThread::currentThread())
        return;
    static QMutex mutex;
    static QSet<QString> swept;
    {
        const QMutexLocker locked(&mutex);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    removeLeftovers(folder);
}

Temporary makeTemporary(const QString &folder)
{
    sweepOnce(folder);
    static constexpr char kLetters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    Temporary temporary;
    const QByteArray stem = encoded(folder) + '/' + kTemporaryPrefix;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        QByteArray name = stem;
        for (int i = 0; i < kTemporaryNameLetters; ++i)
            name.append(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))]);
        name.append(kTemporarySuffix);
        // 0666 less the umask: the permissions of a file made anew.
        const int descriptor
            = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0) {
            // Held while the file is written, so that a sweep of leftovers (of this process or
            // another) never takes a file being written. A lock of the open file, not of the
            // process: no other descriptor's closing drops it.
            ::flock(descriptor, LOCK_EX | LOCK_NB);
            temporary.path = name;
            temporary.descriptor = descriptor;
            return temporary;
        }
        if (errno != EEXIST) {
            temporary.errorCode = errno;
            return temporary;
        }
    }
    temporary.errorCode = EEXIST;
    return temporary;
}

enum class SyncScope { everything, data };

// Syncs and closes descriptor; data only for a new file, whose times need not reach the disk
// before its contents. The first error, or 0.
int syncAndClose(int descriptor, SyncScope scope = SyncScope::everything)
{
    int error = 0;
    const int synced = scope == SyncScope::data ? ::fdatasync(descriptor) : ::fsync(descriptor);
    if (synced != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (::close(descriptor) != 0 && error == 0 && errno != EINTR)
        error = errno;
    return error;
}

// The folder's entry of a renamed file reaches the disk too.
void syncFolder(const QByteArray &folder)
{
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
}

bool runProducer(const Producer &produce, QIODevice &device)
{
    try {
        return produce(device);
    } catch (const std::exception &) {
        return false;
    }
}

// Fills the temporary file through the producer, not syncing it; the result's error names what
// failed. The file stays open; permissions, when given, are set.
Result produceInto(Temporary &temporary, const Producer &produce, const struct stat *replaced)
{
    Result result;
    int error = 0;
    {
        TemporaryFileDevice device(temporary.descriptor);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const bool produced = runProducer(produce, device);
        if (!device.finish())
            error = device.errorCode();
        else if (!produced)
            result.produced = false;
    }
    if (replaced && error == 0 && ::fchmod(temporary.descriptor, replaced->st_mode & 07777) != 0)
        error = errno;
    if (error != 0)
        return failed(error);
    if (!result.produced)
        result.error = QStringLiteral("无法生成文件内容");
    return result;
}

// Fills the temporary file and syncs it; the file is closed afterwards.
Result fill(Temporary &temporary, const Producer &produce, const struct stat *replaced)
{
    const Result result = produceInto(temporary, produce, replaced);
    const int closing = syncAndClose(temporary.descriptor);
    temporary.descriptor = -1;
    if (result.errorCode == 0 && closing != 0)
        return failed(closing);
    return result;
}

// Gives the written file a name that is free now, never replacing a file; the error number of
// the failure (EEXIST: the name is taken).
int placeWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without that rename: a hard link never replaces a file either.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return errno;
    // Neither (FAT): the name is held by an empty file of ours for the moment of the rename.
    const int holder = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (holder < 0)
        return errno;
    ::close(holder);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    return 0;
}

// Gives the written temporary file the first name of nextName that is free at that moment in
// folder (the folder not synced): the written result with its path, or the failure (the temporary
// file removed).
Result placeUnderFreeName(const QByteArray &temporaryPath, Result written, const QString &folder,
    const NextName &nextName)
{
    for (int attempt = 0; attempt < kFreeNameAttempts; ++attempt) {
        const QString fileName = nextName();
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
            break;
        const QString target = folder + QLatin1Char('/') + fileName;
        const int error = placeWithoutReplacing(temporaryPath, encoded(target));
        if (error == 0) {
            written.path = target;
            return written;
        }
        if (error != EEXIST) {
            ::unlink(temporaryPath.constData());
            return failed(error, target);
        }
    }
    ::unlink(temporaryPath.constData());
    return failed(EEXIST);
}

// The file that path names, following symbolic links (a relative one from its link's folder):
// the path itself when it is no link, the path a dangling link leads to; nothing for a loop.
std::optional<QByteArray> linkedFile(QByteArray path)
{
    for (int hop = 0; hop < kLinkHops; ++hop) {
        struct stat status
        {
        };
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return path;
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return std::nullopt;
}

// Writes the file at target (the path shown to the user is path) whole: a temporary file beside
// it, then the rename onto it.
Result replaceAt(const QByteArray &target, const QString &path, const Producer &produce)
{
    Temporary temporary = makeTemporary(RegularFile::decodeName(folderOf(target)));
    if (temporary.descriptor < 0)
        return failed(temporary.errorCode, path);
    struct stat existing
    {
    };
    const bool replacing = ::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    Result result = fill(temporary, produce, replacing ? &existing : nullptr);
    result.path = path;
    if (!result.ok()) {
        ::unlink(temporary.path.constData());
        return result;
    }
    if (::rename(temporary.path.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.path.constData());
        return failed(error, path);
    }
    syncFolder(folderOf(target));
    return result;
}

// Whether name is one of the temporary files' names: the prefix, six letters, the suffix.
bool isTemporaryName(const char *name)
{
    const size_t prefix = sizeof kTemporaryPrefix - 1;
    const size_t suffix = sizeof kTemporarySuffix - 1;
    if (std::strlen(name) != prefix + kTemporaryNameLetters + suffix
        || std::strncmp(name, kTemporaryPrefix, prefix) != 0
        || std::strcmp(name + prefix + kTemporaryNameLetters, kTemporarySuffix) != 0)
        return false;
    return std::all_of(name + prefix, name + prefix + kTemporaryNameLetters,
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

QString describe(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EFBIG:
        return QStringLiteral("文件超出大小限制");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("文件系统为只读");
    case EIO:
        return QStringLiteral("读写磁盘出错");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径不是文件夹");
    case EISDIR:
        return QStringLiteral("同名的文件夹已存在");
    case EEXIST:
        return QStringLiteral("没有可用的文件名");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case ELOOP:
        return QStringLiteral("符号链接层数过多");
    case 0:
        return QStringLiteral("写入失败");
    default:
        return QString::fromLocal8Bit(std::strerror(errorCode));
    }
}

Result replace(const QString &path, const QByteArray &bytes)
{
    return replace(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

Result replace(const QString &path, const Producer &produce)
{
    return replaceAt(encoded(QFileInfo(path).absoluteFilePath()), path, produce);
}

Result replaceThroughLinks(const QString &path, const QByteArray &bytes)
{
    return replaceThroughLinks(
        path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

Result replaceThroughLinks(const QString &path, const Producer &produce)
{
    const std::optional<QByteArray> target
        = linkedFile(encoded(QFileInfo(path).absoluteFilePath()));
    if (!target)
        return failed(ELOOP, path);
    return replaceAt(*target, path, produce);
}

Producer copyOf(const QString &sourcePath)
{
    return [sourcePath](QIODevice &device) {
        // Given back, never closed, beside a file another part of the process holds (a copy of
        // the program's own database must not take its connection's locks away).
        const RegularFile::OpenedDescriptor source = RegularFile::openDescriptor(sourcePath);
        if (!source.descriptor)
            return false;
        bool copied = true;
        QByteArray chunk(int(kChunk), Qt::Uninitialized);
        off_t offset = 0;
        while (copied) {
            const ssize_t got
                = ::pread(source.descriptor.get(), chunk.data(), size_t(chunk.size()), offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                copied = got == 0;
                break;
            }
            offset += off_t(got);
            copied = device.write(chunk.constData(), got) == got;
        }
        return copied;
    };
}

Batch::Batch(const QString &folder)
    : m_folder(folder)
{ }

Batch::~Batch()
{
    for (Pending &pending : m_pending) {
        ::close(pending.descriptor);
        ::unlink(pending.path.constData());
    }
}

Result Batch::add(const NextName &nextName, const Producer &produce)
{
    Temporary temporary = makeTemporary(m_folder);
    if (temporary.descriptor < 0)
        return failed(temporary.errorCode);
    Result written = produceInto(temporary, produce, nullptr);
    if (!written.ok()) {
        ::close(temporary.descriptor);
        ::unlink(temporary.path.constData());
        return written;
    }
    // Its writeback starts now, while the run makes its next files: the sync at finish() then
    // mostly finds it done.
    ::sync_file_range(temporary.descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    m_pending.push_back(Pending { temporary.path, temporary.descriptor, nextName });
    // Each waiting file holds its descriptor (and its lock): a run of more files than this takes
    // its names in rounds.
    if (m_pending.size() >= mostWaiting())
        settle();
    return written;
}

size_t Batch::mostWaiting()
{
    rlimit descriptors {};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0)
        return 16;
    return std::clamp<size_t>(size_t(descriptors.rlim_cur / 2), 16, 4096);
}

void Batch::settle()
{
    // Each file is synced by itself: the run waits for its own files only, never for what other
    // programs left unwritten on the same disk (a sync of the whole file system would).
    for (Pending &pending : m_pending) {
        const int failure = syncAndClose(pending.descriptor, SyncScope::data);
        if (failure != 0) {
            ::unlink(pending.path.constData());
            m_placed.append(failed(failure));
            continue;
        }
        Result placed = placeUnderFreeName(pending.path, Result(), m_folder, pending.nextName);
        m_named = m_named || placed.ok();
        m_placed.append(std::move(placed));
    }
    m_pending.clear();
}

QList<Result> Batch::finish()
{
    settle();
    if (m_named)
        syncFolder(encoded(m_folder));
    m_named = false;
    return std::exchange(m_placed, {});
}

// A run of one: the file synced by itself, then named, then the folder synced.
Result create(const QString &folder, const NextName &nextName, const Producer &produce)
{
    Batch batch(folder);
    if (Result written = batch.add(nextName, produce); !written.ok())
        return written;
    return batch.finish().constFirst();
}

int whyNotWritable(const QString &folder)
{
    Temporary temporary = makeTemporary(folder);
    if (temporary.descriptor < 0)
        return temporary.errorCode;
    // A block's worth: a file system that is full refuses it even where an empty file still fits.
    static constexpr qint64 kProbeBytes = 4096;
    const Result written = fill(
        temporary,
        [](QIODevice &device) {
            return device.write(QByteArray(kProbeBytes, '\0')) == kProbeBytes;
        },
        nullptr);
    ::unlink(temporary.path.constData());
    return written.ok() ? 0 : (written.errorCode != 0 ? written.errorCode : EIO);
}

int removeLeftovers(const QString &folder)
{
    const int folderDescriptor
        = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0)
        return 0;
    DIR *listing = ::fdopendir(folderDescriptor);
    if (!listing) {
        ::close(folderDescriptor);
        return 0;
    }
    const time_t before = ::time(nullptr) - kLeftoverAgeSeconds;
    int removed = 0;
    while (const dirent *entry = ::readdir(listing)) {
        if (!isTemporaryName(entry->d_name))
            continue;
        const int file = ::openat(
            folderDescriptor, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat status
        {
        };
        // A writer's lock means it is still being written, however long that takes.
        if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_mtime < before
            && ::flock(file, LOCK_EX | LOCK_NB) == 0
            && ::unlinkat(folderDescriptor, entry->d_name, 0) == 0)
            ++removed;
        ::close(file);
    }
    ::closedir(listing);
    return removed;
}

} // namespace WholeFile
