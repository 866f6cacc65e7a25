#pragma once

#include <QRectF>

#include <utility>

// The grid of the downloads browser: adaptive columns of 110 to 116 points, 14 apart, as many as
// fit between the 16-point insets (centred when they reach their widest), rows 14 apart, each
// card 122 by 132 points centred in its column. Pure geometry, so only the rows near the
// viewport need cards.
namespace DownloadGridLayout {

constexpr qreal kInset = 16;
constexpr qreal kSpacing = 14;
constexpr qreal kMinColumn = 110;
constexpr qreal kMaxColumn = 116;
constexpr qreal kCardWidth = 122;
constexpr qreal kCardHeight = 132;

struct Grid
{
    int count = 0;
    int columns = 1;
    int rows = 0;
    qreal columnWidth = kMinColumn;
    qreal left = kInset; // x of the first column
    qreal contentHeight = 0;
};

Grid grid(qreal viewportWidth, int count);
QRectF cardRect(const Grid &grid, int index);
// The cards whose rows meet the band [top, bottom): [first, last) indexes.
std::pair<int, int> visibleRange(const Grid &grid, qreal top, qreal bottom);

} // namespace DownloadGridLayout
