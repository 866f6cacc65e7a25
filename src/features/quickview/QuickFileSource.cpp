#include "features/quickview/QuickFileSource.h"

#include "core/ByteCountText.h"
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
    return byteCountText(bytes);
}
