#pragma once

#include "platform/Date.h"

#include <QString>

// One pinned file of the quick view: a tab with its name, path, category and colour.
struct QuickFileSource
{
    QString id; // upper-case UUID text when made by the program
    QString name;
    QString filePath; // may begin with "~"
    QString category; // free label: "数据库", "日志", "配置", ...
    QString colorHex; // six hex digits, no "#"
    qint64 sortOrder = 0; // position in the tab bar, 1, 2, 3 ... after a reorder
    Date createdAt;
    Date updatedAt;

    bool operator==(const QuickFileSource &) const = default;

    // filePath with "~" expanded.
    QString expandedPath() const;
    // The size of the file the path names (a link is measured by its target), asked of the file
    // system at every call: formatSize of its size, or "未知大小".
    QString formattedFileSize() const;
    // "512 B" below 1024 bytes, "1.5 KB" below 1 MiB, "25.94 MB" from there on, gibibytes too.
    static QString formatSize(qint64 bytes);
};
