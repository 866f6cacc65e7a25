/*
 * Picks the root folder of the downloads browser, lists one folder as DownloadItem values and
 * requests thumbnails. Listing reads the folder's hidden names first, then goes through the
 * directory once with one stat per listed entry, and sorts at the end. Names are handled both as
 * native bytes, for system calls, and as QString, for display, because the two can differ. No
 * state is kept here between calls; the shared objects used are the preferences and the image
 * loader.
 */
#include "features/downloads/DownloadManagerService.h"

#include "core/images/ImageLoader.h"
#include "core/text/BoundedFileRead.h"
#include "platform/Preferences.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace DownloadManagerService {

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Works on the text of the path: "." and ".." parts and doubled slashes go, but links are not
// resolved. A relative path is taken from the process's working directory.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

QString systemDownloadsFolder()
{
    const QString downloads = UserFolders::downloadsFolder();
    if (isFolder(downloads))
        return cleanAbsolute(downloads);
    return cleanAbsolute(QDir::homePath());
}

QString currentDownloadsFolder()
{
    return currentDownloadsFolder(Preferences::shared());
}

QString currentDownloadsFolder(const Preferences &preferences)
{
    std::optional<QString> stored = preferences.string(QLatin1String(userDefaultsKey));
    // Asks whether the key exists, not whether its value is usable: a current key that names a
    // missing folder leads to the system folder, not to the legacy key.
    if (!preferences.contains(QLatin1String(userDefaultsKey)))
        stored = preferences.string(QLatin1String(legacyUserDefaultsKey));
    // The absolute test keeps a relative value from being resolved against whatever the working
    // directory happens to be.
    if (stored && !stored->isEmpty() && QDir::isAbsolutePath(*stored) && isFolder(*stored))
        return cleanAbsolute(*stored);
    return systemDownloadsFolder();
}

QStringList hiddenNames(const QString &folder)
{
    const BoundedFileRead::Result read
        = BoundedFileRead::read(QDir(folder).filePath(QStringLiteral(".hidden")), kHiddenListLimit);
    if (read.status != BoundedFileRead::Status::ok || !read.isRegularFile)
        return {};
    QStringList names;
    // Accepts both line endings: "a\r\n\nb\n" gives a and b, as the blank line and the empty piece
    // after the last line feed are dropped.
    for (const QByteArray &line : read.bytes.split('\n')) {
        const QString name = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<DownloadItem> listFolder(const QString &folder, const QDateTime &listedAt)
{
    const QString root = cleanAbsolute(folder);
    if (!isFolder(root))
        return {};
    const QStringList hiddenList = hiddenNames(root);
    const QSet<QString> hidden(hiddenList.begin(), hiddenList.end());
    const QByteArray nativeRoot = QFile::encodeName(root);
    // readdir rather than QDirIterator: Qt skips names that are no valid UTF-8.
    DIR *listing = ::opendir(nativeRoot.constData());
    if (!listing)
        return {};
    QList<DownloadItem> items;
    // readdir returns null at the end and also on an error; either way the entries read so far are
    // kept.
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray nativeName(entry->d_name);
        if (nativeName.startsWith('.'))
            continue;
        const QString name = QString::fromUtf8(nativeName);
        if (hidden.contains(name))
            continue;
        // A cleaned root ends with a slash only when it is "/" itself; the test avoids "//name"
        // there.
        const QByteArray nativePath
            = nativeRoot + (nativeRoot.endsWith('/') ? "" : "/") + nativeName;
        DownloadItem item;
        item.name = name;
        // Bytes that are not valid UTF-8 decode to U+FFFD, so encoding the name again gives
        // different bytes. This comparison detects that.
        if (name.toUtf8() == nativeName) {
            item.id = QDir::cleanPath(root + QLatin1Char('/') + name);
            item.url = QUrl::fromLocalFile(item.id);
        } else {
            // Shown with U+FFFD; its URL keeps the real bytes, and so does its id.
            item.url = QUrl::fromEncoded("file://" + nativePath.toPercentEncoding("/"));
            item.id = item.url.toString(QUrl::FullyEncoded);
        }
        // One stat, of the link's target for a link: a link to a folder is a folder, a dangling
        // one a file of no size.
        struct statx status
        {
        };
        // Flags of 0 make statx follow links. On failure found is false, and the type, size and
        // dates below take their fallbacks.
        const bool found = ::statx(AT_FDCWD, nativePath.constData(), 0,
                               STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &status)
            == 0;
        // The mask tells which fields were filled in, as a file system may not record a creation
        // time. Seconds and nanoseconds become milliseconds: 2 s and 500000000 ns give 2500.
        const auto date = [&listedAt](bool known, const struct statx_timestamp &stamp) {
            return known ? QDateTime::fromMSecsSinceEpoch(
                       qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000)
                         : listedAt;
        };
        item.isDirectory = found && S_ISDIR(status.stx_mode);
        item.fileSize = item.isDirectory || !found ? 0 : qint64(status.stx_size);
        item.creationDate = date(found && (status.stx_mask & STATX_BTIME), status.stx_btime);
        item.modificationDate = date(found && (status.stx_mask & STATX_MTIME), status.stx_mtime);
        // Takes what follows the last dot: "a.tar.gz" gives "gz", while "notes" and "notes." both
        // give an empty extension.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        item.fileExtension = dot < 0 ? QString() : name.mid(dot + 1);
        item.category = DownloadEnums::categoryForFile(item.fileExtension, item.isDirectory);
        items.append(std::move(item));
    }
    ::closedir(listing);
    std::stable_sort(items.begin(), items.end(), [](const DownloadItem &a, const DownloadItem &b) {
        return a.modificationDate > b.modificationDate;
    });
    return items;
}

void loadThumbnail(const QString &path, double maxPixelSize, QObject *context,
    std::function<void(const QImage &image)> callback)
{
    // Checked before the cast because converting a double outside int's range is undefined. This
    // callback runs inside the call itself, before loadThumbnail returns, so the caller must be
    // ready for it by then.
    if (!std::isfinite(maxPixelSize) || maxPixelSize < 1
        || maxPixelSize > double(std::numeric_limits<int>::max())) {
        callback(QImage());
        return;
    }
    const int edge = int(maxPixelSize);
    // Here the null image is queued to context's thread, and is dropped if context is destroyed
    // first.
    if (!RegularFile::status(path).isRegularFile) {
        // A FIFO or device named like a picture is never opened: no picture, on the next turn.
        QMetaObject::invokeMethod(
            context, [callback = std::move(callback)] { callback(QImage()); },
            Qt::QueuedConnection);
        return;
    }
    ImageLoader::shared().request(
        path, QSize(edge, edge), context, [callback = std::move(callback)](const QImage &image) {
            QImage shown = image;
            if (!shown.isNull())
                shown.setDevicePixelRatio(2.0);
            callback(shown);
        });
}

} // namespace DownloadManagerService
