#include "core/ui/Painting.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "platform/Symbols.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Painting {

namespace {

constexpr int kShadowCacheEntries = 96;

bool isVisible(const QColor &color)
{
    return color.isValid() && color.alpha() > 0;
}

// Room for the whole visible blur on each side of the shape: three standard deviations.
qreal blurReach(const Shadow &shadow)
{
    return shadow.blurRadius > 0 ? std::ceil(shadow.blurRadius * 1.5) + 1 : 0;
}

// A Gaussian of standard deviation sigma approximated by three box blurs (the usual
// three-pass rule), applied to the alpha channel of a premultiplied image in place.
std::array<int, 3> boxSizesForGauss(qreal sigma)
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
        sizes[i] = i < lowerCount ? lower : upper;
    return sizes;
}

void boxBlurLine(const uchar *in, uchar *out, int length, int stride, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < length; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    int sum = 0;
    // Pixels outside the line count as transparent.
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

void blurAlpha(std::vector<uchar> &alpha, int width, int height, qreal sigma)
{
    if (sigma <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<uchar> scratch(alpha.size());
    for (int box : boxSizesForGauss(sigma)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxBlurLine(alpha.data() + y * width, scratch.data() + y * width, width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxBlurLine(scratch.data() + x, alpha.data() + x, height, width, radius);
    }
}

QPixmap shadowPixmap(const QSizeF &size, qreal radius, const Shadow &shadow, qreal dpr)
{
    static QCache<QString, QPixmap> cache(kShadowCacheEntries);
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius)
                            .arg(shadow.blurRadius)
                            .arg(shadow.color.rgba(), 0, 16)
                            .arg(dpr);
    if (QPixmap *cached = cache.object(key))
        return *cached;

    const qreal reach = blurReach(shadow);
    const QSizeF logical(size.width() + 2 * reach, size.height() + 2 * reach);
    const int width = std::max(1, int(std::ceil(logical.width() * dpr)));
    const int height = std::max(1, int(std::ceil(logical.height() * dpr)));

    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(QPointF(reach, reach), size), radius, radius);
    }
    std::vector<uchar> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(shape.constScanLine(y), width, alpha.data() + size_t(y) * width);
    // The blur radius reads like a design tool's: about two standard deviations.
    blurAlpha(alpha, width, height, shadow.blurRadius * dpr / 2.0);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb colour = shadow.color.rgba();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uchar *source = alpha.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(colour) * source[x] / 255;
            line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    cache.insert(key, new QPixmap(pixmap));
    return pixmap;
}

} // namespace

QMarginsF shadowMargins(const Shadow &shadow)
{
    if (!isVisible(shadow.color))
        return QMarginsF();
    const qreal reach = blurReach(shadow);
    return QMarginsF(std::max(0.0, reach - shadow.offset.x()),
        std::max(0.0, reach - shadow.offset.y()), std::max(0.0, reach + shadow.offset.x()),
        std::max(0.0, reach + shadow.offset.y()));
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    return color;
}

QFont font(qreal pixelSize, QFont::Weight weight)
{
    QFont result = Fonts::font(int(std::round(pixelSize)), weight);
    if (std::abs(pixelSize - std::round(pixelSize)) >= 0.01) {
        // QFont has no fractional pixel size: go through points at the screen's logical dpi.
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        result.setPointSizeF(pixelSize * 72.0 / dpi);
    }
    return result;
}

namespace {

// Relative luminance of an sRGB colour (WCAG).
qreal luminance(const QColor &color)
{
    const auto channel
        = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

} // namespace

QColor textColorOn(const QColor &fill)
{
    return luminance(fill) > 0.5 ? withOpacity(QColor(Qt::black), 0.85) : QColor(Qt::white);
}

QColor legibleOn(const QColor &preferred, const QColor &background)
{
    const qreal a = luminance(preferred);
    const qreal b = luminance(background);
    const qreal ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return ratio < 2.0 ? textColorOn(background) : preferred;
}

void onThemeChange(QObject *context, std::function<void()> fn)
{
    if (!context || !fn)
        return;
    ThemeManager &manager = ThemeManager::shared();
    QObject::connect(&manager, &ThemeManager::changed, context, fn);
    QObject::connect(&manager, &ThemeManager::appearanceChanged, context, std::move(fn));
}

void repaintOnThemeChange(QWidget *widget)
{
    if (widget)
        onThemeChange(widget, [widget] { widget->update(); });
}

void paintShadow(QPainter &painter, const QRectF &rect, qreal radius, const Shadow &shadow)
{
    if (!isVisible(shadow.color) || rect.isEmpty())
        return;
    if (shadow.blurRadius <= 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow.color);
        painter.drawRoundedRect(rect.translated(shadow.offset), radius, radius);
        painter.restore();
        return;
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = shadowPixmap(rect.size(), radius, shadow, dpr);
    const qreal reach = blurReach(shadow);
    painter.drawPixmap(rect.topLeft() + shadow.offset - QPointF(reach, reach), pixmap);
}

void paintRoundedRect(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
    const QColor &border, qreal borderWidth, const Shadow &shadow)
{
    if (rect.isEmpty())
        return;
    paintShadow(painter, rect, radius, shadow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (isVisible(fill)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
    if (isVisible(border) && borderWidth > 0) {
        const qreal inset = borderWidth / 2.0;
        const QRectF outline = rect.adjusted(inset, inset, -inset, -inset);
        const qreal outlineRadius = std::max(0.0, radius - inset);
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, outlineRadius, outlineRadius);
    }
    painter.restore();
}

void paintSymbol(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color,
    QFont::Weight weight)
{
    if (name.isEmpty() || rect.isEmpty())
        return;
    Symbols::paint(&painter, rect, name, color, weight);
}

QSizeF textSize(const QString &text, const QFont &font)
{
    const QFontMetricsF metrics(font);
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

QString elided(const QString &text, const QFont &font, qreal width, Qt::TextElideMode mode)
{
    return QFontMetricsF(font).elidedText(text, mode, width);
}

namespace {

// Lays text out in lines of at most maxWidth; returns the lines' bounding size.
QSizeF layoutWrapped(QTextLayout &layout, qreal maxWidth)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(layout.font()).leading();
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(1, maxWidth));
        if (height > 0)
            height += std::max<qreal>(0, leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(width, height);
}

} // namespace

QSizeF wrappedTextSize(const QString &text, const QFont &font, qreal maxWidth)
{
    QString display = text;
    display.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(display, font);
    return layoutWrapped(layout, maxWidth);
}

void paintWrappedText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, Qt::Alignment alignment)
{
    QString display = text;
    display.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(display, font);
    layoutWrapped(layout, rect.width());
    painter.save();
    painter.setPen(color);
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        qreal x = 0;
        if (alignment & Qt::AlignHCenter)
            x = (rect.width() - line.naturalTextWidth()) / 2.0;
        else if (alignment & Qt::AlignRight)
            x = rect.width() - line.naturalTextWidth();
        line.setPosition(QPointF(x, line.position().y()));
    }
    layout.draw(&painter, rect.topLeft());
    painter.restore();
}

Capsule textCapsule(const QString &text, const QFont &font, const QColor &color)
{
    Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.textColor = color;
    return capsule;
}

QSizeF capsuleSize(const Capsule &capsule)
{
    const QSizeF text = capsule.text.isEmpty() ? QSizeF(0, QFontMetricsF(capsule.font).height())
                                               : textSize(capsule.text, capsule.font);
    qreal width = text.width();
    qreal height = text.height();
    if (!capsule.symbol.isEmpty()) {
        width += capsule.symbolSize + (capsule.text.isEmpty() ? 0 : capsule.spacing);
        height = std::max(height, capsule.symbolSize);
    }
    return QSizeF(std::ceil(width + capsule.padding.left() + capsule.padding.right()),
        std::ceil(height + capsule.padding.top() + capsule.padding.bottom()));
}

QSizeF capsuleSize(const QString &text, const QFont &font, const QMarginsF &padding)
{
    Capsule capsule;
    capsule.text = text;
    capsule.font = font;
    capsule.padding = padding;
    return capsuleSize(capsule);
}

void paintCapsule(QPainter &painter, const QRectF &rect, const Capsule &capsule)
{
    const qreal radius = capsule.radius < 0 ? rect.height() / 2.0 : capsule.radius;
    paintRoundedRect(painter, rect, radius, capsule.fill, capsule.border, capsule.borderWidth);

    // Centre the content (symbol + spacing + text) in the rect.
    const qreal textWidth
        = capsule.text.isEmpty() ? 0 : textSize(capsule.text, capsule.font).width();
    const bool hasSymbol = !capsule.symbol.isEmpty();
    const qreal contentWidth = textWidth
        + (hasSymbol ? capsule.symbolSize + (capsule.text.isEmpty() ? 0 : capsule.spacing) : 0);
    qreal x = rect.left() + (rect.width() - contentWidth) / 2.0;
    if (hasSymbol) {
        const QRectF symbolRect(x, rect.center().y() - capsule.symbolSize / 2.0, capsule.symbolSize,
            capsule.symbolSize);
        paintSymbol(painter, symbolRect, capsule.symbol,
            capsule.symbolColor.isValid() ? capsule.symbolColor : capsule.textColor,
            capsule.symbolWeight);
        x += capsule.symbolSize + capsule.spacing;
    }
    if (!capsule.text.isEmpty()) {
        painter.save();
        painter.setFont(capsule.font);
        painter.setPen(capsule.textColor);
        const QRectF textRect(x, rect.top(), rect.right() - x + 1, rect.height());
        painter.drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, capsule.text);
        painter.restore();
    }
}

} // namespace Painting
