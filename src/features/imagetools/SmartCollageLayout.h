#pragma once

#include <QList>
#include <QRectF>

// The smart collage's packing: cells for images of the given aspect ratios (width ÷ height) in
// a content rectangle, one per ratio in the same order, with `spacing` between cells. It tries
// the best binary partition of the images in list order and in ascending ratio, and for 3 to 8
// images two or three rows, and keeps the layout whose cells depart least from the ratios.
namespace SmartCollageLayout {

QList<QRectF> layout(const QList<qreal> &ratios, const QRectF &rect, qreal spacing);

// The same layout found by the plain exponential recursion, without remembering the best
// partition of each group: for checking the memoised search, small lists only.
QList<QRectF> layoutByPlainRecursion(const QList<qreal> &ratios, const QRectF &rect, qreal spacing);

// The sum over the cells of max(q / a, a / q) − 1, q the cell's ratio and a the image's.
qreal aspectDistortion(const QList<QRectF> &cells, const QList<qreal> &ratios);

} // namespace SmartCollageLayout
