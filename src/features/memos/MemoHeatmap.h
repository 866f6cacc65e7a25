#pragma once

#include "features/memos/MemoStatistics.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// How a heatmap arranges its days: columns of seven consecutive days (the statistics page), or
// rows of a fixed number of days (the sub-sidebar).
enum class HeatmapLayoutMode { weekly, dailyGrid };

// The placement of a heatmap's days: pure geometry, so the view only paints what it is given.
namespace MemoHeatmap {

// Consecutive groups of size days in order; the last may be shorter. No group for an empty
// list or a size below 1.
QList<QList<DailyActivity>> chunked(const QList<DailyActivity> &days, int size);

// Days per column (weekly: always 7) or per row (dailyGrid: columnsCount, at least 1).
int groupSize(HeatmapLayoutMode mode, int columnsCount);

struct Geometry
{
    QSizeF size; // the whole grid; empty for no days
    QList<QRectF> cells; // one per day, in the order of the list
};

// weekly: day i in column i / 7, row i % 7, a short last column centred vertically;
// dailyGrid: day i in row i / n, column i % n, rows aligned to the left.
Geometry layout(
    int dayCount, HeatmapLayoutMode mode, int columnsCount, qreal squareSize, qreal spacing);

// "2025-03-07: 3 条笔记 (120 字)".
QString tooltip(const DailyActivity &day);

} // namespace MemoHeatmap
