/*
 * Renders a widget with grab(), either into a PNG under the build folder or to read one pixel's
 * colour.
 */
#include "support/Screenshots.h"

#include "support/Paths.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = buildPath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QColor pixel(QWidget *widget, QPoint point)
{
    // The image is in device pixels: at ratio 2, point (10, 5) is read at (20, 10).
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

} // namespace TestSupport
