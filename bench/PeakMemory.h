#pragma once

// The benchmark process's own memory, for the peak a measured step reaches: start the peak over
// (startPeak) before the step, read VmHWM after it (peakAboveKb). Freed heap is handed back to
// the system first, so what an earlier step freed does not count against the next.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <malloc.h>

namespace PeakMemory {

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Returns freed heap to the system and starts the peak over at what is resident now; the
// resident size then in KiB, or -1 when the peak cannot be started over.
inline qint64 startPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return statusKb("VmRSS:");
}

// KiB the peak rose above the resident size startPeak returned.
inline qint64 peakAboveKb(qint64 start)
{
    return statusKb("VmHWM:") - start;
}

} // namespace PeakMemory
