#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The column widths of the browser's row grid: a default from the column's name, a width the
// user dragged, and the width of the whole content.
namespace DatabaseColumnWidths {

constexpr double indexColumnWidth = 50;
constexpr double minimumContentWidth = 500;

// By the lower-cased name: "id" 110; containing title or name 180; desc, content or sql 280;
// path or url 260; created, updated, date or time 160; status, priority or color 110; else 140.
double defaultColumnWidth(const QString &columnName);
// The row-number column and every column (dragged widths first), at least 500.
double tableContentWidth(const QStringList &columns, const QHash<QString, double> &dragged = {});

} // namespace DatabaseColumnWidths
