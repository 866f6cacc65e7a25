/*
 * Takes the first download location Qt reports, falling back to a path under home, and offers it
 * as a path or file URL.
 */
#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace UserFolders {

QString downloadsFolder()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DownloadLocation);
    if (!folders.isEmpty() && !folders.first().isEmpty())
        return folders.first();
    return QDir::home().filePath(QStringLiteral("Downloads"));
}

QUrl downloadsFolderURL()
{
    return QUrl::fromLocalFile(downloadsFolder());
}

} // namespace UserFolders
