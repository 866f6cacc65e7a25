/*
 * Reads a ZIP archive through a descriptor opened once and turns it into a folder that appears
 * under its final name only when complete. unpack gives libzip the callback readArchiveFile with
 * an ArchiveFile as its state, lists the entries whose names pass isSafeEntryName, and hands that
 * list to writeEntries, which inflates them into a fresh partial folder beside the target. Names
 * are judged first as text and later, once the parent folder exists, by the path the file system
 * resolves. A failure while writing removes the partial folder; success renames it. The helpers
 * call libzip() without a check of their own, so LibZip::functions() must have succeeded before.
 */
#include "core/archive/SafeUnpack.h"

#include "platform/LibZip.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Size of one read from an entry. It bounds the memory used whatever the entry's size, and the
// work done between two looks at the stop token.
constexpr qint64 kChunkBytes = 256 * 1024;

// The library, loaded on the first archive (unpack checks it before anything below runs).
const LibZip::Functions &libzip()
{
    return *LibZip::functions();
}

// The archive's bytes for libzip, read at offsets from the descriptor opened once.
struct ArchiveFile
{
    // Borrowed from the opened file in unpack; nothing in the callback closes it.
    int descriptor = -1;
    // Taken when the file was opened. Reads and seeks are held to it, even if the file grows
    // meanwhile.
    qint64 size = 0;
    // The read position lives here because pread leaves the descriptor's own offset alone.
    qint64 position = 0;
    // The errno of a failed read, or 0 when a request itself was invalid; ZIP_SOURCE_ERROR reports
    // it.
    int systemError = 0;
};

// Answers libzip's requests for the archive's bytes. A result of -1 makes libzip ask for the
// reason with ZIP_SOURCE_ERROR, so a failing branch that has a reason to give leaves it in
// systemError first.
zip_int64_t readArchiveFile(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    ArchiveFile &file = *static_cast<ArchiveFile *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        file.position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Never past the end: with size 1000, position 900 and length 4096, 100 bytes are wanted,
        // and at position 1000 none, which means end of file. Capping the unsigned length at 1 <<
        // 30 first keeps its conversion to qint64 from turning negative.
        const qint64 wanted = std::min<qint64>(
            qint64(std::min<zip_uint64_t>(length, 1 << 30)), file.size - file.position);
        qint64 filled = 0;
        // pread may deliver less than asked, so the loop goes on until the piece is full. If the
        // file was shortened meanwhile, pread gives 0 and the shorter count is returned.
        while (filled < wanted) {
            const ssize_t got = ::pread(file.descriptor, static_cast<char *>(data) + filled,
                size_t(wanted - filled), off_t(file.position + filled));
            // A signal interrupted the call before it read anything; it is simply repeated.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                file.systemError = errno;
                return -1;
            }
            if (got == 0)
                break;
            filled += got;
        }
        file.position += filled;
        return filled;
    }
    // Nothing to release: the descriptor and the state both belong to unpack.
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t))
            return -1;
        auto *status = static_cast<zip_stat_t *>(data);
        status->size = zip_uint64_t(file.size);
        status->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        if (length < 2 * sizeof(int))
            return -1;
        int *codes = static_cast<int *>(data);
        codes[0] = file.systemError ? ZIP_ER_READ : ZIP_ER_INVAL;
        codes[1] = file.systemError;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SEEK: {
        if (length < sizeof(zip_source_args_seek_t))
            return -1;
        const auto *seek = static_cast<const zip_source_args_seek_t *>(data);
        // Any whence other than SEEK_SET and SEEK_CUR counts from the end: size 1000 with offset
        // -22 gives 978.
        const qint64 from = seek->whence == SEEK_SET ? 0
            : seek->whence == SEEK_CUR               ? file.position
                                                     : file.size;
        const qint64 to = from + qint64(seek->offset);
        // Standing exactly at the end is allowed; the next read then returns 0. The error is
        // cleared so that an errno from an earlier read isn't reported for this bad seek.
        if (to < 0 || to > file.size) {
            file.systemError = 0;
            return -1;
        }
        file.position = to;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return file.position;
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_SEEKABLE;
    default:
        file.systemError = 0;
        return -1;
    }
}

struct ArchiveCloser
{
    // Discarding rather than closing, as the archive is only read and there is nothing to write
    // back. It also frees the source the archive owns.
    void operator()(zip_t *archive) const { libzip().discard(archive); }
};
struct EntryCloser
{
    void operator()(zip_file_t *entry) const { libzip().fclose(entry); }
};

SafeUnpack::Failure failure(int code, const QString &detail)
{
    return { code, QStringLiteral("解压失败: ") + detail };
}

QString unsafeText(const QString &name)
{
    return QStringLiteral("扩展包中的路径不安全: ") + name;
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(libzip().errorStrerror(error));
}

struct Entry
{
    // The position in the archive, not in the list of entries: entries left out make the two
    // differ.
    zip_uint64_t index = 0;
    QString name;
    bool isFolder = false;
    bool isLink = false;
    bool isExecutable = false;
};

// Expects an existing folder and entries whose names passed isSafeEntryName. Returns nothing on
// success; after a failure the files written so far stay, and the caller removes the folder.
std::optional<SafeUnpack::Failure> writeEntries(zip_t *archive, const std::vector<Entry> &entries,
    const QString &folder, const SafeUnpack::Options &options, QStringList *skipped)
{
    const QDir target(folder);
    const QString root = QDir::cleanPath(target.absolutePath());
    // The same folder with links resolved. Where /tmp is a link to /private/tmp, a resolved parent
    // begins with /private/tmp and would never match root, so each check compares with its own
    // form.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // A returned failure ends the unpack; an empty result tells the loop to pass over the entry.
    const auto refuse = [&](const Entry &entry) -> std::optional<SafeUnpack::Failure> {
        if (options.unsafeEntries == SafeUnpack::UnsafeEntries::failArchive)
            return failure(1, unsafeText(entry.name));
        Log::warning(options.logComponent, QStringLiteral("跳过不安全的条目: ") + entry.name);
        if (skipped)
            skipped->append(entry.name);
        return std::nullopt;
    };

    // Summed over all entries, so many small files meet the limit just as one large file does.
    qint64 written = 0;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    const auto stopped = [&options] { return options.stop.stop_requested(); };
    for (const Entry &entry : entries) {
        if (stopped())
            return failure(SafeUnpack::cancelledCode, QStringLiteral("已取消"));
        const QString path = QDir::cleanPath(target.absoluteFilePath(entry.name));
        // The slash matters: without it "/t/book-old" would count as inside "/t/book". A name such
        // as "./" cleans to the root itself and is refused here.
        if (!path.startsWith(root + QLatin1Char('/'))) {
            if (auto refused = refuse(entry))
                return refused;
            continue;
        }
        // A folder entry is its own parent, so the same creation and link check serve it and
        // nothing remains to be written.
        const QString parent = entry.isFolder ? path : QFileInfo(path).absolutePath();
        // Files may be listed without their folders. The folder must exist before the next check,
        // since canonicalFilePath is empty for a missing path.
        if (!QDir().mkpath(parent))
            return failure(1, QStringLiteral("无法创建文件夹 ") + parent);
        // The folder as the file system resolves it: a link made by anything else cannot lead out.
        const QString canonicalParent = QFileInfo(parent).canonicalFilePath();
        if (canonicalParent != canonicalRoot
            && !canonicalParent.startsWith(canonicalRoot + QLatin1Char('/'))) {
            if (auto refused = refuse(entry))
                return refused;
            continue;
        }
        if (entry.isFolder)
            continue;
        // Opening a link would write to what it points at, and a folder may already hold the name,
        // as when "a/b" comes before a file "a".
        if (QFileInfo(path).isSymLink() || QFileInfo(path).isDir()) {
            if (auto refused = refuse(entry))
                return refused;
            continue;
        }

        std::unique_ptr<zip_file_t, EntryCloser> source(
            libzip().fopenIndex(archive, entry.index, 0));
        if (!source)
            return failure(libzip().errorCodeZip(libzip().error(archive)),
                zipErrorText(libzip().error(archive)));
        // A name listed twice ends with the later entry's content, because the file is truncated.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return failure(
                static_cast<int>(file.error()), path + QStringLiteral(": ") + file.errorString());
        for (;;) {
            const zip_int64_t got = libzip().fread(
                source.get(), chunk.data(), static_cast<zip_uint64_t>(chunk.size()));
            if (got < 0)
                return failure(libzip().errorCodeZip(libzip().fileError(source.get())),
                    entry.name + QStringLiteral(": ")
                        + zipErrorText(libzip().fileError(source.get())));
            if (got == 0)
                break;
            if (stopped())
                return failure(SafeUnpack::cancelledCode, QStringLiteral("已取消"));
            written += got;
            // Tested before the write, so no more than maxBytes reach the file system; exactly
            // maxBytes still passes.
            if (written > options.limits.maxBytes)
                return failure(
                    1, QStringLiteral("解压后的内容超过 %1 字节").arg(options.limits.maxBytes));
            if (file.write(chunk.constData(), got) != got)
                return failure(static_cast<int>(file.error()),
                    path + QStringLiteral(": ") + file.errorString());
        }
        // The last piece sits in Qt's buffer until here: a full disk shows only now.
        if (!file.flush())
            return failure(
                static_cast<int>(file.error()), path + QStringLiteral(": ") + file.errorString());
        file.close();
        // Only executability comes from the archive: a stored mode of 0700 becomes 0755, 0600
        // becomes 0644, and set-user-ID bits are dropped.
        QFile::Permissions permissions
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (entry.isExecutable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.setPermissions(permissions);
    }
    return std::nullopt;
}

} // namespace

namespace SafeUnpack {

// Backslashes count as separators too, so "a\..\b" is refused, while "a..b" passes because only a
// whole ".." component matters.
bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    const QStringList parts
        = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

// Both paths must exist, as a missing one resolves to an empty text and gives false. The folder
// itself isn't inside itself.
bool isInsideFolder(const QString &path, const QString &folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    return !canonicalFolder.isEmpty() && !canonicalPath.isEmpty()
        && canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

// Cleaning drops a trailing slash: "/data/book/" gives "/data/book.partial-", a sibling of the
// target rather than something within it.
QString partialFolderPrefix(const QString &targetFolder)
{
    return QDir::cleanPath(QDir(targetFolder).absolutePath()) + QStringLiteral(".partial-");
}

namespace {

// Unpacks a run stopped half-way left (a killed process); one still running is younger.
constexpr qint64 kLeftoverAgeSeconds = 60 * 60;

void removeLeftoverPartials(const QString &target)
{
    // Also "<target>.partial", the one folder that earlier versions used for every unpack.
    const QFileInfo targetInfo(target);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kLeftoverAgeSeconds);
    // Hidden is needed for targets whose name begins with a dot, since their partial folders do as
    // well.
    for (const QFileInfo &folder :
        QDir(targetInfo.absolutePath())
            .entryInfoList({ targetInfo.fileName() + QStringLiteral(".partial*") },
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        if (folder.lastModified() < before)
            QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

// A folder holding only dot files counts as non-empty.
bool isNonEmptyFolder(const QString &path)
{
    return QFileInfo(path).isDir()
        && !QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// The opened file and its ArchiveFile are declared before the archive and so outlive it: libzip
// may still call readArchiveFile while the archive is being discarded.
std::optional<Failure> unpack(const QString &archivePath, const QString &targetFolder,
    const Options &options, QStringList *skipped)
{
    if (!LibZip::functions())
        return failure(1, QStringLiteral("无法加载 libzip"));
    // libzip reads the file checked here, never the path: a FIFO named like an archive (or put in
    // its place) cannot hold the unpack.
    RegularFile::OpenedDescriptor file = RegularFile::openDescriptor(archivePath);
    if (!file.descriptor)
        return failure(1, file.error);
    // Read through the descriptor, which libzip never closes: it goes back through RegularFile.
    ArchiveFile source { file.descriptor.get(), file.size };
    zip_error_t sourceError;
    libzip().errorInit(&sourceError);
    zip_source_t *reader = libzip().sourceFunctionCreate(readArchiveFile, &source, &sourceError);
    libzip().errorFini(&sourceError);
    if (!reader)
        return failure(ENOMEM, QString::fromLocal8Bit(std::strerror(ENOMEM)));
    zip_error_t openError;
    libzip().errorInit(&openError);
    // On success the archive owns the source.
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        libzip().openFromSource(reader, ZIP_RDONLY, &openError));
    if (!archive) {
        // After a failed open the source is still owned here. The code and text must be read
        // before errorFini releases the error.
        libzip().sourceFree(reader);
        const int code = libzip().errorCodeZip(&openError);
        const QString text = zipErrorText(&openError);
        libzip().errorFini(&openError);
        return failure(code, text);
    }
    libzip().errorFini(&openError);

    const zip_int64_t count = libzip().numEntries(archive.get(), 0);
    // Counts everything listed, including folders, links and entries that will be skipped.
    if (count > options.limits.maxEntries)
        return failure(1, QStringLiteral("压缩包的条目超过 %1 个").arg(options.limits.maxEntries));

    // Every name is checked before the first file is written.
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        entry.index = static_cast<zip_uint64_t>(i);
        // libzip hands the name over as UTF-8 whatever encoding it guessed. A name it can't give
        // becomes empty, which isSafeEntryName refuses.
        const char *rawName = libzip().name(archive.get(), entry.index, ZIP_FL_ENC_GUESS);
        entry.name = rawName ? QString::fromUtf8(rawName) : QString();
        entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (libzip().externalAttributes(archive.get(), entry.index, 0, &system, &attributes) == 0
            && system == ZIP_OPSYS_UNIX) {
            // Unix archivers keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0120777, a
            // link, and 0x81ED0000 gives 0100755, an executable file. For other systems both flags
            // stay false.
            const mode_t mode = attributes >> 16;
            entry.isLink = S_ISLNK(mode);
            entry.isExecutable = (mode & 0111) != 0;
        }
        if (!isSafeEntryName(entry.name)) {
            if (options.unsafeEntries == UnsafeEntries::failArchive)
                return failure(1, unsafeText(entry.name));
            Log::warning(options.logComponent, QStringLiteral("跳过不安全的条目: ") + entry.name);
            if (skipped)
                skipped->append(entry.name);
            continue;
        }
        if (entry.isLink)
            continue; // links are never made
        entries.push_back(entry);
    }

    const QString target = QDir::cleanPath(QDir(targetFolder).absolutePath());
    removeLeftoverPartials(target);
    // A folder of this unpack's own: two unpacks of one archive at once never write into the
    // same files.
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        return failure(1, QStringLiteral("无法创建文件夹 ") + parent);
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    QByteArray pattern = QFile::encodeName(partialFolderPrefix(target)) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return failure(1, QStringLiteral("无法创建文件夹 ") + QFile::decodeName(pattern));
    const QString partial = QFile::decodeName(pattern);
    if (auto failed = writeEntries(archive.get(), entries, partial, options, skipped)) {
        QDir(partial).removeRecursively();
        return failed;
    }
    // An empty folder in the target's place (a caller's staging folder) gives way to the result.
    if (QFileInfo(target).isDir())
        QDir().rmdir(target);
    // rmdir leaves a folder with content alone, so a filled target survives and makes this rename
    // fail. Both names share one parent, so the finished folder is moved without copying its
    // files.
    if (!QDir().rename(partial, target)) {
        QDir(partial).removeRecursively();
        // Another unpack of the same archive finished first: its folder is as good as this one.
        if (isNonEmptyFolder(target))
            return std::nullopt;
        return failure(1, QStringLiteral("无法移动文件夹到 ") + target);
    }
    return std::nullopt;
}

} // namespace SafeUnpack
