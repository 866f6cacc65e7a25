/*
 * Turns a viewport width and a card size into positions by arithmetic alone, keeping no state
 * between calls. The Grid that grid() fills is the input of cardRect and visibleRange, and its
 * column count is at least 1 because cardRect divides by it. actionBar stands apart and sizes a
 * card's row of buttons.
 */
#include "core/GalleryLayout.h"

#include <algorithm>
#include <cmath>

namespace GalleryLayout {

Grid grid(qreal viewportWidth, qreal thumbnailSize, qreal cardHeight, int count)
{
    Grid grid;
    grid.count = std::max(count, 0);
    grid.cardWidth = thumbnailSize;
    grid.cardHeight = cardHeight;
    const qreal available = std::max<qreal>(viewportWidth - 2 * kPadding, 0);
    // n columns need only n - 1 gaps, so one gap is added to the width before dividing. With width
    // 800 and size 160, 782 / 174 gives 4 columns, whose share of 181.5 is then capped at 172.
    grid.columns = std::max(
        1, int(std::floor((available + kColumnSpacing) / (thumbnailSize + kColumnSpacing))));
    const qreal shared = (available - (grid.columns - 1) * kColumnSpacing) / grid.columns;
    grid.columnWidth = std::clamp(shared, thumbnailSize, thumbnailSize + kExtraColumnWidth);
    const qreal used = grid.columns * grid.columnWidth + (grid.columns - 1) * kColumnSpacing;
    grid.left = kPadding + std::max<qreal>((available - used) / 2, 0);
    // Rounds up in integers: 10 items in 4 columns make 13 / 4 = 3 rows.
    grid.rows = (grid.count + grid.columns - 1) / grid.columns;
    grid.contentHeight = grid.rows == 0
        ? 2 * kPadding
        : 2 * kPadding + grid.rows * cardHeight + (grid.rows - 1) * kRowSpacing;
    return grid;
}

QRectF cardRect(const Grid &grid, int index)
{
    const int row = index / grid.columns;
    const int column = index % grid.columns;
    const qreal x = grid.left + column * (grid.columnWidth + kColumnSpacing)
        + (grid.columnWidth - grid.cardWidth) / 2;
    const qreal y = kPadding + row * (grid.cardHeight + kRowSpacing);
    return QRectF(x, y, grid.cardWidth, grid.cardHeight);
}

std::pair<int, int> visibleRange(const Grid &grid, qreal top, qreal bottom)
{
    if (grid.count == 0 || bottom <= top)
        return { 0, 0 };
    const qreal pitch = grid.cardHeight + kRowSpacing;
    // The gap below a row counts as part of it, so a band inside a gap still yields the row above.
    const int firstRow = std::max(0, int(std::floor((top - kPadding) / pitch)));
    const int lastRow = std::min(grid.rows - 1, int(std::floor((bottom - kPadding) / pitch)));
    if (lastRow < firstRow)
        return { 0, 0 };
    const int first = std::min(grid.count, firstRow * grid.columns);
    const int last = std::min(grid.count, (lastRow + 1) * grid.columns);
    return { first, last };
}

ActionBar actionBar(int buttons, qreal cardSize)
{
    ActionBar bar;
    const int count = std::max(buttons, 1);
    const auto widthOf = [count](const ActionBar &b) {
        return count * b.button + (count - 1) * b.spacing + 2 * b.horizontalPadding;
    };
    const qreal available = cardSize - 8;
    if (widthOf(bar) > available) {
        bar.spacing = 3;
        bar.horizontalPadding = 4;
        bar.verticalPadding = 4;
        // Five buttons on a square of 120: 112 - 8 - 12 leaves 92, so each button is 18 and the
        // bar 110 wide.
        const qreal room = available - 2 * bar.horizontalPadding - (count - 1) * bar.spacing;
        bar.button = std::clamp(std::floor(room / count), 8.0, 24.0);
        bar.icon = std::round(bar.button * 11 / 24 * 2) / 2;
    }
    bar.width = widthOf(bar);
    bar.height = bar.button + 2 * bar.verticalPadding;
    return bar;
}

} // namespace GalleryLayout
