#pragma once

#include <QDateTime>
#include <QString>

// The size and date of a file entry as the file lists and preview headers write them.
namespace FileEntryText {

// "--" for a folder; else in 1024-based units: "842 B", "12.3 KB", "209.7 MB", "3.46 GB"
// (a full stop, no grouping; the thresholds are the whole byte counts).
QString sizeText(qint64 bytes, bool isFolder = false);

// "今天 HH:mm" for a moment of now's calendar day, "昨天 HH:mm" for the day before, else
// "yyyy-MM-dd HH:mm" (also for any later day), in local time.
QString dateText(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTime());

// A file name on one line, as lists and rows draw it: each line break the name holds (a name may
// hold any byte but "/") shown as "↵", so no part of it falls below the line.
QString oneLineName(const QString &name);

// The sum of a listing: "%.1f KB" below 1 MiB (also for nothing), "%.2f GB" from 1 GiB, else
// "%.1f MB".
QString totalSizeText(qint64 bytes);

} // namespace FileEntryText
