#include "features/previews/epub/EpubBookScheme.h"

#include "core/archive/SafeUnpack.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace EpubBookScheme {

QUrl urlFor(const QString &bookFolder, const QString &filePath)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setHost(QFileInfo(bookFolder).fileName());
    url.setPath(QLatin1Char('/') + QDir(bookFolder).relativeFilePath(filePath));
    return url;
}

std::optional<ServedFile> resolve(const QUrl &url, const QString &cacheFolder)
{
    if (url.scheme() != QLatin1String(kScheme))
        return std::nullopt;
    const QString host = url.host();
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const QString folder = QDir(cacheFolder).filePath(host);
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + url.path(QUrl::FullyDecoded));
    if (!QFileInfo(path).isFile() || !SafeUnpack::isInsideFolder(path, folder))
        return std::nullopt;
    QString mimeType;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xhtml") || suffix == QLatin1String("xht"))
        mimeType = QStringLiteral("application/xhtml+xml");
    else
        mimeType = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    return ServedFile { QFileInfo(path).canonicalFilePath(), mimeType };
}

} // namespace EpubBookScheme
