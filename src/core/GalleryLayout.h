#pragma once

#include <QRectF>

#include <utility>

// The adaptive grid of the image gallery: as many columns of at least the thumbnail size as the
// width allows, each widened up to 12 points more, 14 points apart, 16 points of padding. Pure
// geometry, so only the rows on screen need cards.
namespace GalleryLayout {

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

// The action bar under the pointer on a card: round buttons of 24 points, 6 apart, with 8 and 5
// points of padding while that fits the square with 4 points to spare on each side; on a smaller
// square the spacing and padding tighten and the buttons (and their icons) shrink until every
// button is whole inside the square.
struct ActionBar
{
    qreal button = 24;
    qreal icon = 11;
    qreal spacing = 6;
    qreal horizontalPadding = 8;
    qreal verticalPadding = 5;
    qreal width = 0;
    qreal height = 0;
};
ActionBar actionBar(int buttons, qreal cardSize);

} // namespace GalleryLayout
