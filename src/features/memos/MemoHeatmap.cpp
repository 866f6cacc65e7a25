#include "features/memos/MemoHeatmap.h"

#include <algorithm>

namespace MemoHeatmap {

QList<QList<DailyActivity>> chunked(const QList<DailyActivity> &days, int size)
{
    QList<QList<DailyActivity>> groups;
    if (size < 1)
        return groups;
    for (qsizetype start = 0; start < days.size(); start += size)
        groups.append(days.mid(start, size));
    return groups;
}

int groupSize(HeatmapLayoutMode mode, int columnsCount)
{
    return mode == HeatmapLayoutMode::weekly ? 7 : std::max(columnsCount, 1);
}

Geometry layout(
    int dayCount, HeatmapLayoutMode mode, int columnsCount, qreal squareSize, qreal spacing)
{
    Geometry geometry;
    if (dayCount <= 0)
        return geometry;
    const int size = groupSize(mode, columnsCount);
    const int groups = (dayCount + size - 1) / size;
    const int longest = std::min(dayCount, size);
    const auto span = [&](int cells) { return cells * squareSize + (cells - 1) * spacing; };
    geometry.cells.reserve(dayCount);
    if (mode == HeatmapLayoutMode::weekly) {
        geometry.size = QSizeF(span(groups), span(longest));
        for (int i = 0; i < dayCount; ++i) {
            const int column = i / size;
            const int inColumn = std::min(size, dayCount - column * size);
            const qreal top = (geometry.size.height() - span(inColumn)) / 2;
            geometry.cells.append(QRectF(column * (squareSize + spacing),
                top + (i % size) * (squareSize + spacing), squareSize, squareSize));
        }
    } else {
        geometry.size = QSizeF(span(longest), span(groups));
        for (int i = 0; i < dayCount; ++i)
            geometry.cells.append(QRectF((i % size) * (squareSize + spacing),
                (i / size) * (squareSize + spacing), squareSize, squareSize));
    }
    return geometry;
}

QString tooltip(const DailyActivity &day)
{
    return day.dateString + QStringLiteral(": ") + QString::number(day.count)
        + QStringLiteral(" 条笔记 (") + QString::number(day.wordCount) + QStringLiteral(" 字)");
}

} // namespace MemoHeatmap
