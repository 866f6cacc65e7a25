/*
 * Computes the grid's measures once per viewport width and count, then derives card rectangles and
 * the visible index range from that result.
 */
#include "features/downloads/DownloadGridLayout.h"

#include <algorithm>
#include <cmath>

namespace DownloadGridLayout {

Grid grid(qreal viewportWidth, int count)
{
    Grid g;
    g.count = std::max(0, count);
    const qreal available = std::max(kMinColumn, viewportWidth - 2 * kInset);
    // The extra spacing makes up for the last column having no gap after it. A 1000 wide viewport
    // leaves 968, so 982 / 124 gives 7 columns; their 126.3 is capped at 116, 896 is used, and
    // left becomes 16 + 36 = 52.
    g.columns = std::max(1, int(std::floor((available + kSpacing) / (kMinColumn + kSpacing))));
    g.columnWidth = std::min(
        kMaxColumn, std::max(kMinColumn, (available - kSpacing * (g.columns - 1)) / g.columns));
    const qreal used = g.columns * g.columnWidth + (g.columns - 1) * kSpacing;
    g.left = kInset + std::max<qreal>(0, (available - used) / 2);
    g.rows = (g.count + g.columns - 1) / g.columns;
    g.contentHeight
        = g.rows == 0 ? 2 * kInset : 2 * kInset + g.rows * kCardHeight + (g.rows - 1) * kSpacing;
    return g;
}

QRectF cardRect(const Grid &g, int index)
{
    const int row = index / g.columns;
    const int column = index % g.columns;
    // The last term is negative, as a card is wider than its column; the overhang eats into the
    // spacing.
    const qreal x = g.left + column * (g.columnWidth + kSpacing) + (g.columnWidth - kCardWidth) / 2;
    const qreal y = kInset + row * (kCardHeight + kSpacing);
    return QRectF(x, y, kCardWidth, kCardHeight);
}

std::pair<int, int> visibleRange(const Grid &g, qreal top, qreal bottom)
{
    if (g.count == 0 || bottom <= top)
        return { 0, 0 };
    const qreal pitch = kCardHeight + kSpacing;
    const int firstRow = std::max(0, int(std::floor((top - kInset) / pitch)));
    // Exclusive, and one row beyond the band: bottom 400 gives ceil(384 / 146) + 1 = 4.
    const int lastRow = std::min(g.rows, int(std::ceil((bottom - kInset) / pitch)) + 1);
    const int first = std::min(g.count, firstRow * g.columns);
    const int last = std::min(g.count, std::max(first, lastRow * g.columns));
    return { first, last };
}

} // namespace DownloadGridLayout
