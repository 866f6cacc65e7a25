#include "core/diagrams/DiagramShadow.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace DiagramShadow {

namespace {

// Three box blurs approximate a Gaussian of standard deviation sigma.
std::array<int, 3> boxSizes(qreal sigma)
{
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m
        = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::round(m));
    std::array<int, 3> sizes {};
    for (int i = 0; i < 3; ++i)
        sizes[std::size_t(i)] = i < lowerCount ? lower : upper;
    return sizes;
}

void boxBlurLine(const uchar *in, uchar *out, int length, int stride, int radius)
{
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = 0; i <= radius && i < length; ++i)
        sum += in[i * stride];
    for (int i = 0; i < length; ++i) {
        out[i * stride] = uchar((sum + window / 2) / window);
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < length)
            sum += in[add * stride];
        if (remove >= 0)
            sum -= in[remove * stride];
    }
}

void blur(QImage &alpha, qreal sigma)
{
    const int width = alpha.width();
    const int height = alpha.height();
    const int stride = int(alpha.bytesPerLine());
    std::vector<uchar> scratch(std::size_t(stride) * std::size_t(height));
    uchar *bits = alpha.bits();
    for (int box : boxSizes(sigma)) {
        const int radius = (box - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxBlurLine(bits + y * stride, scratch.data() + y * stride, width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxBlurLine(scratch.data() + x, bits + x, height, stride, radius);
    }
}

} // namespace

namespace {

qreal reachOf(qreal blurRadius)
{
    return blurRadius > 0 ? std::ceil(blurRadius * 1.5) + 1 : 0;
}

qreal scaleOf(const QPainter &painter)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    return dpr * std::max(1.0, std::sqrt(std::abs(painter.worldTransform().determinant())));
}

// The blurred, tinted shadow of shape covering area, at scale pixels per point.
QImage shadowImage(
    const QPainterPath &shape, const QRectF &area, const QColor &color, qreal blurRadius, qreal scale)
{
    const int width = std::max(1, int(std::ceil(area.width() * scale)));
    const int height = std::max(1, int(std::ceil(area.height() * scale)));

    QImage alpha(width, height, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-area.topLeft());
        p.fillPath(shape, Qt::black);
    }
    if (blurRadius > 0)
        blur(alpha, blurRadius * scale / 2.0);

    QImage tinted(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb rgb = color.rgba();
    for (int y = 0; y < height; ++y) {
        const uchar *source = alpha.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(rgb) * source[x] / 255;
            line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
        }
    }
    return tinted;
}

} // namespace

void paint(QPainter &painter, const QPainterPath &shape, const QColor &color, qreal blurRadius,
    QPointF offset)
{
    if (!color.isValid() || color.alpha() == 0 || shape.isEmpty())
        return;
    const qreal reach = reachOf(blurRadius);
    const QRectF area = shape.boundingRect().adjusted(-reach, -reach, reach, reach);
    painter.drawImage(area.translated(offset),
        shadowImage(shape, area, color, blurRadius, scaleOf(painter)));
}

void paintRoundedCached(QPainter &painter, const QRectF &rect, qreal radius, const QColor &color,
    qreal blurRadius, QPointF offset)
{
    if (!color.isValid() || color.alpha() == 0 || rect.isEmpty())
        return;
    const qreal scale = scaleOf(painter);
    const qreal reach = reachOf(blurRadius);
    const QRectF area(-reach, -reach, rect.width() + 2 * reach, rect.height() + 2 * reach);
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(radius)
                            .arg(blurRadius)
                            .arg(color.rgba())
                            .arg(scale);
    static QHash<QString, QImage> cache;
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        if (cache.size() > 512)
            cache.clear();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), rect.size()), radius, radius);
        found = cache.insert(key, shadowImage(shape, area, color, blurRadius, scale));
    }
    painter.drawImage(area.translated(rect.topLeft() + offset), *found);
}

} // namespace DiagramShadow
