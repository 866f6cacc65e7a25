#include "app/AppIcon.h"

#include <QCache>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The brand mark: a white K on a warm orange tile. It is an image of the product, not a theme
// colour, so it keeps its colours in every palette and appearance.
constexpr char kMarkSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#FF9F43"/><stop offset="1" stop-color="#E8590C"/></linearGradient></defs>
<rect width="64" height="64" rx="14" fill="url(#g)"/>
<g stroke="#FFFFFF" stroke-width="7.5" stroke-linecap="round" stroke-linejoin="round" fill="none">
<path d="M22 16 V48"/><path d="M43 16 L23.5 33"/><path d="M29 29 L44 48"/></g>
</svg>)svg";

// Pictures of the mark kept for the window's repaints (pixmaps: GUI thread only).
constexpr int kKeptPixmaps = 16;

QSvgRenderer &renderer()
{
    static QSvgRenderer svg(QByteArray::fromRawData(kMarkSvg, sizeof(kMarkSvg) - 1));
    return svg;
}

} // namespace

namespace AppIcon {

QImage render(int pixels)
{
    pixels = qMax(1, pixels);
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer().render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return result;
}

QPixmap pixmap(int size, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The mark looks the same in every appearance, so a size and a ratio name one picture. A
    // window asks for a handful of them; the bound only matters if the ratio changes very often.
    static QCache<std::pair<int, qreal>, QPixmap> kept(kKeptPixmaps);
    const std::pair key { size, ratio };
    if (const QPixmap *cached = kept.object(key))
        return *cached;
    QPixmap result = QPixmap::fromImage(render(qRound(size * ratio)));
    result.setDevicePixelRatio(ratio);
    kept.insert(key, new QPixmap(result));
    return result;
}

QIcon icon()
{
    QIcon result;
    for (int size : { 16, 22, 32, 44, 64, 128, 256 })
        result.addPixmap(pixmap(size));
    return result;
}

} // namespace AppIcon
