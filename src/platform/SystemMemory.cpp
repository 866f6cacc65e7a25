#include "platform/SystemMemory.h"

#include <QByteArray>
#include <QFile>

namespace SystemMemory {

std::optional<qint64> availableBytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read whole: /proc files report no size.
    const QByteArray text = file.readAll();
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kilobytes = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
        if (ok && kilobytes >= 0)
            return kilobytes * 1024;
    }
    return std::nullopt;
}

} // namespace SystemMemory
