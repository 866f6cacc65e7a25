#include "features/extension/ExtensionArchive.h"

#include "platform/LibZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

// The library, loaded on the first archive (extract checks it before anything below runs).
const LibZip::Functions &libzip()
{
    return *LibZip::functions();
}

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { libzip().discard(archive); }
};
struct EntryCloser
{
    void operator()(zip_file_t *entry) const { libzip().fclose(entry); }
};

ExtensionError unpackError(int code, const QString &detail)
{
    return { code, QStringLiteral("解压失败: ") + detail };
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(libzip().errorStrerror(error));
}

struct Entry
{
    zip_uint64_t index = 0;
    QString name;
    bool isFolder = false;
    bool isLink = false;
    bool isExecutable = false;
};

} // namespace

namespace ExtensionArchive {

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

std::optional<ExtensionError> extract(const QString &archivePath, const QString &targetFolder)
{
    if (!LibZip::functions())
        return unpackError(1, QStringLiteral("无法加载 libzip"));
    int openError = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        libzip().open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &openError));
    if (!archive) {
        zip_error_t error;
        libzip().errorInitWithCode(&error, openError);
        const QString text = zipErrorText(&error);
        libzip().errorFini(&error);
        return unpackError(openError, text);
    }

    // Every name is checked before the first file is written.
    std::vector<Entry> entries;
    const zip_int64_t count = libzip().numEntries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        Entry entry;
        entry.index = static_cast<zip_uint64_t>(i);
        const char *rawName = libzip().name(archive.get(), entry.index, ZIP_FL_ENC_GUESS);
        entry.name = rawName ? QString::fromUtf8(rawName) : QString();
        if (!isSafeEntryName(entry.name))
            return unpackError(1, QStringLiteral("扩展包中的路径不安全: ") + entry.name);
        entry.isFolder = entry.name.endsWith(QLatin1Char('/'));
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (libzip().externalAttributes(archive.get(), entry.index, 0, &system, &attributes)
                == 0
            && system == ZIP_OPSYS_UNIX) {
            const mode_t mode = attributes >> 16;
            entry.isLink = S_ISLNK(mode);
            entry.isExecutable = (mode & 0111) != 0;
        }
        entries.push_back(entry);
    }

    const QDir target(targetFolder);
    const QString root = QDir::cleanPath(target.absolutePath()) + QLatin1Char('/');
    for (const Entry &entry : entries) {
        const QString path = QDir::cleanPath(target.absoluteFilePath(entry.name));
        if (!(path + QLatin1Char('/')).startsWith(root))
            return unpackError(1, QStringLiteral("扩展包中的路径不安全: ") + entry.name);
        if (entry.isFolder) {
            if (!QDir().mkpath(path))
                return unpackError(1, QStringLiteral("无法创建文件夹 ") + path);
            continue;
        }
        if (entry.isLink)
            continue;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return unpackError(
                1, QStringLiteral("无法创建文件夹 ") + QFileInfo(path).absolutePath());

        std::unique_ptr<zip_file_t, EntryCloser> source(
            libzip().fopenIndex(archive.get(), entry.index, 0));
        if (!source)
            return unpackError(libzip().errorCodeZip(libzip().error(archive.get())),
                zipErrorText(libzip().error(archive.get())));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return unpackError(
                static_cast<int>(file.error()), path + QStringLiteral(": ") + file.errorString());
        QByteArray chunk(kChunkBytes, Qt::Uninitialized);
        for (;;) {
            const zip_int64_t got
                = libzip().fread(source.get(), chunk.data(), static_cast<zip_uint64_t>(chunk.size()));
            if (got < 0)
                return unpackError(libzip().errorCodeZip(libzip().fileError(source.get())),
                    entry.name + QStringLiteral(": ")
                        + zipErrorText(libzip().fileError(source.get())));
            if (got == 0)
                break;
            if (file.write(chunk.constData(), got) != got)
                return unpackError(static_cast<int>(file.error()),
                    path + QStringLiteral(": ") + file.errorString());
        }
        file.close();
        QFile::Permissions permissions
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        if (entry.isExecutable)
            permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        file.setPermissions(permissions);
    }
    return std::nullopt;
}

} // namespace ExtensionArchive
