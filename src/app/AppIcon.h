#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The application's icon: the bundled brand mark, rendered sharply for each size asked.
namespace AppIcon {

QIcon icon();
// The mark as a size x size point pixmap at the given device pixel ratio, drawn from its SVG once
// for each size and ratio and kept (GUI thread only).
QPixmap pixmap(int size, qreal devicePixelRatio = 1.0);
// The mark drawn afresh from its SVG, pixels x pixels.
QImage render(int pixels);

} // namespace AppIcon
