#pragma once

#include <QColor>
#include <QRect>

class QImage;
class QWidget;

namespace TestSupport {

// Where a picture is painted over its background: the bounding box, in the picture's logical
// coordinates, of the pixels inside area (logical too) that differ from background by more than
// a faint edge does. An empty rectangle where nothing is.
QRect inkBounds(const QImage &picture, const QRect &area, const QColor &background);
// The same over a grab of widget.
QRect inkBounds(QWidget *widget, const QRect &area, const QColor &background);
// How many pixels of area differ from background that way.
int inkedPixels(const QImage &picture, const QRect &area, const QColor &background);

} // namespace TestSupport
