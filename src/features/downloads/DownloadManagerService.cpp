#include "features/downloads/DownloadManagerService.h"

#include "core/images/ImageLoader.h"
#include "core/text/BoundedFileRead.h"
#include "platform/Preferences.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace DownloadManagerService {

namespace {

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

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
    if (!preferences.contains(QLatin1String(userDefaultsKey)))
        stored = preferences.string(QLatin1String(legacyUserDefaultsKey));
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
    QList<DownloadItem> items;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')) || hidden.contains(name))
            continue;
        DownloadItem item;
        item.name = name;
        item.id = QDir::cleanPath(root + QLatin1Char('/') + name);
        item.url = QUrl::fromLocalFile(item.id);
        // One stat, of the link's target for a link: a link to a folder is a folder, a dangling
        // one a file of no size.
        item.isDirectory = info.isDir();
        item.fileSize = item.isDirectory || !info.exists() ? 0 : std::max<qint64>(info.size(), 0);
        const QDateTime born = info.birthTime();
        item.creationDate = born.isValid() ? born : listedAt;
        const QDateTime modified = info.lastModified();
        item.modificationDate = modified.isValid() ? modified : listedAt;
        item.fileExtension = info.suffix();
        item.category = DownloadEnums::categoryForFile(item.fileExtension, item.isDirectory);
        items.append(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(), [](const DownloadItem &a, const DownloadItem &b) {
        return a.modificationDate > b.modificationDate;
    });
    return items;
}

std::optional<QString> moveToTrash(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink())
        return QStringLiteral("文件不存在");
    if (file.moveToTrash())
        return std::nullopt;
    const QString reason = file.errorString();
    return reason.isEmpty() ? QStringLiteral("未知错误") : reason;
}

void loadThumbnail(const QString &path, double maxPixelSize, QObject *context,
    std::function<void(const QImage &image)> callback)
{
    if (!std::isfinite(maxPixelSize) || maxPixelSize < 1
        || maxPixelSize > double(std::numeric_limits<int>::max())) {
        callback(QImage());
        return;
    }
    const int edge = int(maxPixelSize);
    if (!QFileInfo(path).isFile()) {
        // A FIFO or device named like a picture is never opened: no picture, on the next turn.
        QMetaObject::invokeMethod(
            context, [callback = std::move(callback)] { callback(QImage()); }, Qt::QueuedConnection);
        return;
    }
    ImageLoader::shared().request(path, QSize(edge, edge), context,
        [callback = std::move(callback)](const QImage &image) {
            QImage shown = image;
            if (!shown.isNull())
                shown.setDevicePixelRatio(2.0);
            callback(shown);
        });
}

} // namespace DownloadManagerService
