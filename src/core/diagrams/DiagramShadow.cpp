/*
 * Draws a drop shadow in three steps: the outline is filled into an alpha mask, the mask is
 * blurred, and the result is tinted with the shadow colour. Both entry points work out the area
 * and the pixel scale and share the same image builder. One builds the image on every call, while
 * the other looks it up in a per-thread table keyed by everything that affects its pixels.
 */
#include "core/diagrams/DiagramShadow.h"

#include "core/images/AlphaBlur.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace DiagramShadow {

namespace {

qreal scaleOf(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The root of the determinant is the mean linear scale: doubling both axes gives a determinant
    // of 4 and a factor of 2, so a device ratio of 2 yields 4 pixels per point. Rotation leaves it
    // at 1. Zooming out never lowers the result below the device ratio.
    return dpr * std::max(1.0, std::sqrt(std::abs(painter.worldTransform().determinant())));
}

// The blurred, tinted shadow of shape covering area, at scale pixels per point.
QImage shadowImage(const QPainterPath &shape, const QRectF &area, const QColor &color,
    qreal blurRadius, qreal scale)
{
    const int width = std::max(1, int(std::ceil(area.width() * scale)));
    const int height = std::max(1, int(std::ceil(area.height() * scale)));

    QImage alpha(width, height, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // Called after scale(), so the shift is in points: a point p lands on pixel (p - topLeft)
        // * scale, and the area's corner on pixel 0, 0.
        p.translate(-area.topLeft());
        p.fillPath(shape, Qt::black);
    }
    // The radius is in points and the mask in pixels, hence the factor. Rows of a QImage are
    // padded, so the blur needs bytesPerLine as well as the width.
    AlphaBlur::blur(
        alpha.bits(), width, height, alpha.bytesPerLine(), AlphaBlur::sigmaFor(blurRadius * scale));

    QImage tinted(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgba();
    for (int y = 0; y < height; ++y) {
        const uchar *source = alpha.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Coverage multiplies the colour's own opacity: alpha 128 with coverage 128 gives 128
            // * 128 / 255 = 64. The image format requires the colour channels to be premultiplied
            // by that alpha.
            const int a = qAlpha(rgb) * source[x] / 255;
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
        }
    }
    return tinted;
}

// Everything a rounded rectangle's shadow image depends on.
struct RoundedKey
{
    qreal width = 0;
    qreal height = 0;
    qreal radius = 0;
    qreal blurRadius = 0;
    qreal scale = 1;
    QRgb color = 0;

    // Fields are compared exactly, so the slightest change of zoom or size is a new entry. A new
    // input to shadowImage must also become a field here and join qHash, or shapes would share the
    // wrong image.
    bool operator==(const RoundedKey &) const = default;
};

size_t qHash(const RoundedKey &key, size_t seed = 0)
{
    return qHashMulti(
        seed, key.width, key.height, key.radius, key.blurRadius, key.scale, key.color);
}

// The shadow images a thread keeps, dropped all at once past this many.
constexpr qsizetype kKeptShadows = 512;

} // namespace

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal blurRadius,
    QPointF offset)
{
    if (!color.isValid() || color.alpha() == 0 || shape.isEmpty())
        return;
    const qreal reach = AlphaBlur::reach(blurRadius);
    // Widened by the blur's reach on each side, so that the soft edge is not cut off.
    const QRectF area = shape.boundingRect().adjusted(-reach, -reach, reach, reach);
    painter.drawImage(
        area.translated(offset), shadowImage(shape, area, color, blurRadius, scaleOf(painter)));
}

void paintRoundedCached(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color,
    qreal blurRadius, QPointF offset)
{
    if (!color.isValid() || color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal scale = scaleOf(painter);
    const qreal reach = AlphaBlur::reach(blurRadius);
    // Laid out around a rectangle at the origin, so the image does not depend on the position: 100
    // x 40 with a reach of 10 gives -10, -10, 120 x 60.
    const QRectF area(-reach, -reach, rect.width() + 2 * reach, rect.height() + 2 * reach);
    // Kept per thread: the canvases paint on the GUI thread, and their scenes may be painted on
    // any other (the same frame rendered off screen), so no two threads share the images.
    thread_local QHash<RoundedKey, QImage> cache;
    RoundedKey key { rect.width(), rect.height(), radius, blurRadius, scale, color.rgba() };
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        // Clearing invalidates found, which is assigned again by the insert below.
        if (cache.size() >= kKeptShadows)
            cache.clear();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
        found = cache.insert(key, shadowImage(shape, area, color, blurRadius, scale));
    }
    // Position and offset enter only here, which is why neither belongs to the key.
    painter.drawImage(area.translated(rect.topLeft() + offset), *found);
}

} // namespace DiagramShadow
