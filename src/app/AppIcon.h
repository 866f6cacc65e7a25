#pragma once

#include <QIcon>
#include <QPixmap>

// The application's icon: the bundled brand mark, rendered sharply for each size asked.
namespace AppIcon {

QIcon icon();
// The mark as a size x size point pixmap at the given device pixel ratio.
QPixmap pixmap(int size, qreal devicePixelRatio = 1.0);

} // namespace AppIcon
