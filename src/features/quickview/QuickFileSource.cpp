/*
 * Resolves the stored path and words file sizes, asking the file system afresh each time.
 */
#include "features/quickview/QuickFileSource.h"

#include "platform/TildePath.h"

#include <sys/stat.h>

QString QuickFileSource::expandedPath() const
{
    return TildePath::expand(filePath);
}

QString QuickFileSource::formattedFileSize() const
{
    struct stat status
    {
    };
    if (::stat(expandedPath().toLocal8Bit().constData(), &status) != 0)
        return QStringLiteral("未知大小");
    return formatSize(qint64(status.st_size));
}

QString QuickFileSource::formatSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    // The shift gives whole mebibytes: 1536 has none and reads "1.5 KB", 1572864 has one and reads
    // "1.50 MB".
    if ((bytes >> 20) == 0)
        return QString::asprintf("%.1f KB", double(bytes) / 1024.0);
    return QString::asprintf("%.2f MB", double(bytes) / 1048576.0);
}
