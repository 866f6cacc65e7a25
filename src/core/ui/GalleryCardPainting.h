#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The painted controls the image galleries' cards share (the memos' and the downloads'): the
// selection checkbox on its round ground and the hover action bar with its round buttons.
namespace GalleryCardPainting {

// The checkbox in control: a white ground under the accent check mark when selected, else a dark
// translucent ground under a white ring; the symbol symbolSize points wide.
void paintSelectionControl(
    QPainter &painter, const QRectF &control, qreal symbolSize, bool selected);

// The bar's capsule: black at 75 % with its soft shadow.
void paintActionBar(QPainter &painter, const QRectF &bar);
// One round button of the bar: a faint white disc with the symbol (icon points) in colour.
void paintActionButton(QPainter &painter, const QRectF &button, const QString &symbol, qreal icon,
    const QColor &color = Qt::white);

} // namespace GalleryCardPainting
