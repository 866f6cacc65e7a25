#include "platform/Trash.h"

#include "platform/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Trash {

namespace {

constexpr const char *kInfoSuffix = ".trashinfo";

QString systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case EROFS:
        return QStringLiteral("文件系统只读");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EXDEV:
        return QStringLiteral("回收站不在同一文件系统上");
    case ENOENT:
        return QStringLiteral("文件不存在");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Makes each missing folder of path (0700); fails when a part of it is there but no folder.
std::optional<QString> makeFolders(const QByteArray &path)
{
    QByteArray sofar;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty())
            continue;
        sofar += '/' + part;
        struct stat status
        {
        };
        if (::stat(sofar.constData(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return QStringLiteral("%1 不是文件夹").arg(QFile::decodeName(sofar));
            continue;
        }
        if (::mkdir(sofar.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("无法创建 %1: %2")
                .arg(QFile::decodeName(sofar), systemReason(errno));
    }
    return std::nullopt;
}

// Makes folder (0700) when it is missing; why it cannot be a folder of the user's trash: it must
// be a real folder (no link) of the user's own, and with onlyTheUser, one nobody else may enter.
std::optional<QString> ownFolder(const QByteArray &folder, bool onlyTheUser)
{
    const QString name = QFile::decodeName(folder);
    if (::mkdir(folder.constData(), 0700) == 0)
        ::chmod(folder.constData(), 0700); // whatever the umask took away
    else if (errno != EEXIST)
        return QStringLiteral("无法创建 %1: %2").arg(name, systemReason(errno));
    struct stat status
    {
    };
    if (::lstat(folder.constData(), &status) != 0)
        return QStringLiteral("无法读取 %1: %2").arg(name, systemReason(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("%1 是链接").arg(name);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 不是文件夹").arg(name);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 不属于当前用户").arg(name);
    if (onlyTheUser && (status.st_mode & 0777) != 0700)
        return QStringLiteral("%1 的权限不是 0700").arg(name);
    return std::nullopt;
}

// The folder of path's file system that holds the trash of its top: the first folder upwards
// whose device differs from its parent's.
QByteArray topOfFileSystem(const QByteArray &folder, dev_t device)
{
    QByteArray top = folder;
    while (top.size() > 1) {
        const qsizetype slash = top.lastIndexOf('/');
        const QByteArray parent = slash <= 0 ? QByteArray("/") : top.left(slash);
        struct stat status
        {
        };
        if (::stat(parent.constData(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

QByteArray absoluteNative(const QByteArray &path)
{
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// Drops "." and "x/.." parts and doubled slashes, by the bytes (no link resolved).
QByteArray cleaned(const QByteArray &path)
{
    QList<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return '/' + parts.join('/');
}

QByteArray trashInfo(const QByteArray &originalPath)
{
    return "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + '\n';
}

// The name of a trashed entry in files/: its own name, with " N" before the extension from the
// second try on, shortened where its .trashinfo record's name would pass the file system's
// longest name (the record keeps the whole original path). The cut never splits a UTF-8
// character; a name that is no UTF-8 is cut by its bytes.
QByteArray trashedName(const QByteArray &baseName, int number, qsizetype longest)
{
    const QByteArray suffix = number > 1 ? ' ' + QByteArray::number(number) : QByteArray();
    qsizetype dot = baseName.lastIndexOf('.');
    // An extension that leaves no room for the name is cut with it.
    if (dot > 0 && longest - suffix.size() - (baseName.size() - dot) < 1)
        dot = -1;
    const QByteArray stem = dot > 0 ? baseName.left(dot) : baseName;
    const QByteArray extension = dot > 0 ? baseName.mid(dot) : QByteArray();
    const qsizetype room = longest - suffix.size() - extension.size();
    if (stem.size() <= room)
        return stem + suffix + extension;
    // Back to the first byte of a character: at most three continuation bytes end a UTF-8 one.
    qsizetype cut = room;
    for (int step = 0; step < 3 && cut > 1 && (uchar(stem.at(cut)) & 0xC0) == 0x80; ++step)
        --cut;
    if ((uchar(stem.at(cut)) & 0xC0) == 0x80)
        cut = room;
    return stem.left(cut) + suffix + extension;
}

// The longest name a folder's file system takes, less the record's suffix.
qsizetype longestTrashedName(const QByteArray &infoFolder)
{
    const long longest = ::pathconf(infoFolder.constData(), _PC_NAME_MAX);
    return (longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX))
        - qsizetype(std::strlen(kInfoSuffix));
}

// Reserves a name in info/ (created exclusively, so that two trashings never pick the same one)
// and writes its record; the name without ".trashinfo", or the reason.
std::optional<QString> reserveName(const QByteArray &trash, const QByteArray &baseName,
    const QByteArray &originalPath, QByteArray &name)
{
    const qsizetype longest = longestTrashedName(trash + "/info");
    for (int number = 1; number < 10000; ++number) {
        const QByteArray candidate = trashedName(baseName, number, longest);
        struct stat status
        {
        };
        if (::lstat((trash + "/files/" + candidate).constData(), &status) == 0)
            continue;
        const QByteArray infoPath = trash + "/info/" + candidate + kInfoSuffix;
        const int descriptor
            = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            return systemReason(errno);
        }
        const QByteArray record = trashInfo(originalPath);
        const bool written = ::write(descriptor, record.constData(), size_t(record.size()))
            == ssize_t(record.size());
        const int error = errno;
        ::close(descriptor);
        if (!written) {
            ::unlink(infoPath.constData());
            return systemReason(error);
        }
        name = candidate;
        return std::nullopt;
    }
    return QStringLiteral("回收站中同名文件过多");
}

std::optional<QString> moveInto(
    const QByteArray &trash, const QByteArray &path, const struct stat &entry)
{
    for (const char *part : { "/files", "/info" }) {
        if (const std::optional<QString> failure = ownFolder(trash + part, false))
            return failure;
    }
    QByteArray name;
    const QByteArray baseName = path.mid(path.lastIndexOf('/') + 1);
    if (const std::optional<QString> failure = reserveName(trash, baseName, path, name))
        return failure;
    const QByteArray target = trash + "/files/" + name;
    const QByteArray infoPath = trash + "/info/" + name + kInfoSuffix;
    if (::rename(path.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(infoPath.constData());
        return systemReason(error);
    }
    // The entry must be the one that was at path, now in the trash, and path free.
    struct stat moved
    {
    };
    struct stat left
    {
    };
    if (::lstat(target.constData(), &moved) != 0 || moved.st_ino != entry.st_ino
        || moved.st_dev != entry.st_dev || ::lstat(path.constData(), &left) == 0) {
        return QStringLiteral("文件未到达回收站");
    }
    return std::nullopt;
}

} // namespace

QString homeTrashFolder()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

std::optional<QString> topTrashFolder(const QByteArray &top, QByteArray &trash)
{
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    // The administrator's shared trash: a sticky folder, no link, with a folder per user.
    const QByteArray shared = base + "/.Trash";
    struct stat status
    {
    };
    if (::lstat(shared.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) {
            const QByteArray own = shared + '/' + uid;
            if (!ownFolder(own, false)) {
                trash = own;
                return std::nullopt;
            }
        } else {
            Log::warning(QStringLiteral("回收站"),
                QStringLiteral("%1 不是带粘滞位的文件夹，未使用").arg(QFile::decodeName(shared)));
        }
    }
    // Else the user's own at the top.
    const QByteArray own = base + "/.Trash-" + uid;
    if (const std::optional<QString> failure = ownFolder(own, true))
        return failure;
    trash = own;
    return std::nullopt;
}

std::optional<QString> moveToTrash(const QString &path)
{
    return moveToTrash(QFile::encodeName(path));
}

std::optional<QString> moveToTrash(const QByteArray &nativePath)
{
    if (nativePath.isEmpty())
        return QStringLiteral("文件不存在");
    const QByteArray path = cleaned(absoluteNative(nativePath));
    struct stat entry
    {
    };
    if (::lstat(path.constData(), &entry) != 0)
        return systemReason(errno);
    if (path == "/")
        return systemReason(EPERM);

    const QByteArray homeTrash = QFile::encodeName(homeTrashFolder());
    const QByteArray folder = path.left(std::max<qsizetype>(path.lastIndexOf('/'), 1));
    // The home trash's device: of the trash when it is there, else of the nearest folder above.
    QByteArray probe = homeTrash;
    struct stat trashStatus
    {
    };
    while (::stat(probe.constData(), &trashStatus) != 0 && probe.size() > 1)
        probe = probe.left(std::max<qsizetype>(probe.lastIndexOf('/'), 1));
    if (trashStatus.st_dev == entry.st_dev) {
        if (const std::optional<QString> failure = makeFolders(homeTrash))
            return failure;
        return moveInto(homeTrash, path, entry);
    }

    // Another file system: its own trash at its top, as the file managers look for it there.
    QByteArray topTrash;
    if (const std::optional<QString> failure
        = topTrashFolder(topOfFileSystem(folder, entry.st_dev), topTrash))
        return failure;
    return moveInto(topTrash, path, entry);
}

} // namespace Trash
