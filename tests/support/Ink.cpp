#include "support/Ink.h"

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace TestSupport {

namespace {

constexpr int kFaint = 60; // summed channel difference of an anti-aliased fringe

// Calls visit with every logical point of area whose pixel differs from background.
void forEachInked(const QImage &picture, const QRect &area, const QColor &background,
    const std::function<void(QPoint)> &visit)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels = QRect(QPoint(int(area.left() * ratio), int(area.top() * ratio)),
        QPoint(int((area.right() + 1) * ratio) - 1, int((area.bottom() + 1) * ratio) - 1))
                             .intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int difference = std::abs(c.red() - background.red())
                + std::abs(c.green() - background.green()) + std::abs(c.blue() - background.blue());
            if (difference > kFaint)
                visit(QPoint(int(x / ratio), int(y / ratio)));
        }
    }
}

} // namespace

QRect inkBounds(const QImage &picture, const QRect &area, const QColor &background)
{
    QRect bounds;
    forEachInked(picture, area, background,
        [&bounds](QPoint point) { bounds = bounds.united(QRect(point, QSize(1, 1))); });
    return bounds;
}

QRect inkBounds(QWidget *widget, const QRect &area, const QColor &background)
{
    return inkBounds(widget->grab().toImage(), area, background);
}

int inkedPixels(const QImage &picture, const QRect &area, const QColor &background)
{
    int count = 0;
    forEachInked(picture, area, background, [&count](QPoint) { ++count; });
    return count;
}

} // namespace TestSupport
