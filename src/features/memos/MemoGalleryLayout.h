#pragma once

#include <QRectF>

#include <utility>

// The adaptive grid of the image gallery: as many columns of at least the thumbnail size as the
// width allows, each widened up to 12 points more, 14 points apart, 16 points of padding. Pure
// geometry, so only the rows on screen need cards.
namespace MemoGalleryLayout {

constexpr qreal kPadding = 16;
constexpr qreal kColumnSpacing = 14;
constexpr qreal kRowSpacing = 14;
constexpr qreal kExtraColumnWidth = 12;

struct Grid
{
    int count = 0;
    int columns = 1;
    int rows = 0;
    qreal columnWidth = 0;
    qreal cardWidth = 0; // the card itself: the thumbnail size, centred in its column
    qreal cardHeight = 0;
    qreal left = 0; // x of the first column (the columns are centred)
    qreal contentHeight = 0;
};

Grid grid(qreal viewportWidth, qreal thumbnailSize, qreal cardHeight, int count);

// The card of item index (its own width, centred in its column).
QRectF cardRect(const Grid &grid, int index);

// The items whose rows meet the band [top, bottom) of the content: [first, last) indexes.
std::pair<int, int> visibleRange(const Grid &grid, qreal top, qreal bottom);

} // namespace MemoGalleryLayout
