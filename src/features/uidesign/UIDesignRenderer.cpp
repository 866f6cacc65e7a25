#include "features/uidesign/UIDesignRenderer.h"

#include "core/EnumText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/images/AlphaBlur.h"
#include "core/images/ImageDecoder.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace UIDesignRenderer {

namespace {

constexpr double kDashOn = 6;
constexpr double kDashOff = 4;
constexpr double kArrowHeadLength = 12;
constexpr double kArrowHeadHalfWidth = 6;
constexpr double kArrowShaftInset = 10;
constexpr int kLabelFontSize = 11;
constexpr double kLabelRise = 20;
constexpr double kLabelHeight = 18;
constexpr qint64 kImageCacheKilobytes = 512 * 1024;
// Corners drawn at most: a count stored by another writer must not stall a repaint.
constexpr std::int64_t kMostCorners = 4096;

const QColor kSelectionBlue = QColor::fromRgbF(0.05f, 0.6f, 1.0f, 1.0f);

// Picture cache

// Entries are found by the address of the data text: the entry keeps a reference to that text,
// so the address cannot be reused while it is cached and equal addresses mean equal data.
struct CachedPicture
{
    QString data;
    QImage image;
};

QMutex &cacheMutex()
{
    static QMutex mutex;
    return mutex;
}

QCache<const void *, CachedPicture> &pictureCache()
{
    static QCache<const void *, CachedPicture> cache(kImageCacheKilobytes);
    return cache;
}

std::atomic_int g_decodes { 0 };

QImage decode(const QString &base64)
{
    ++g_decodes;
    const QByteArray bytes
        = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors)
              .decoded;
    // Through the shared decoder: a photo past Qt's allocation limit is still drawn.
    return bytes.isEmpty() ? QImage() : ImageDecoder::decodeData(bytes);
}

// Painting helpers

QPen strokePen(const UIDesignElement &e, bool dashed, Qt::PenCapStyle cap)
{
    const double width = e.strokeWidth > 0 ? e.strokeWidth : 0;
    QPen pen(color(e.strokeColor, e.strokeOpacity), width, Qt::SolidLine, cap, Qt::MiterJoin);
    if (dashed) {
        // QPen counts dashes in pen widths; the design counts them in canvas units.
        const double unit = width > 0 ? width : 1;
        pen.setDashPattern({ kDashOn / unit, kDashOff / unit });
    }
    return pen;
}

void fillAndStroke(QPainter &p, const UIDesignElement &e, const QPainterPath &path, bool dashable)
{
    if (e.hasFill)
        p.fillPath(path, color(e.fillColor, e.fillOpacity));
    if (e.hasStroke && e.strokeWidth > 0) {
        p.strokePath(
            path, strokePen(e, dashable && e.strokeStyle == StrokeStyleType::dashed, Qt::FlatCap));
    }
}

QPainterPath roundedBox(const UIDesignElement &e)
{
    QPainterPath path;
    const double radius = std::max(0.0, e.cornerRadius);
    if (radius > 0)
        path.addRoundedRect(e.box(), radius, radius);
    else
        path.addRect(e.box());
    return path;
}

// Outlines

enum class Outline { roundedBox, ellipse, polygon, star };

struct OutlineKey
{
    Outline kind = Outline::roundedBox;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double shape = 0; // the corner radius or the star's inner radius ratio
    std::int64_t count = 0; // corners or points

    bool operator==(const OutlineKey &) const = default;
};

size_t qHash(const OutlineKey &key, size_t seed = 0)
{
    return qHashMulti(
        seed, int(key.kind), key.x, key.y, key.width, key.height, key.shape, key.count);
}

constexpr int kCachedOutlines = 8192;

// The outline of a shape, kept per shape and box on the calling thread: a repaint neither builds
// it nor converts it for the paint engine again.
QPainterPath outline(Outline kind, const UIDesignElement &e)
{
    thread_local QCache<OutlineKey, QPainterPath> cache(kCachedOutlines);
    OutlineKey key { kind, e.x, e.y, e.width, e.height, 0, 0 };
    if (kind == Outline::roundedBox)
        key.shape = e.cornerRadius;
    if (kind == Outline::star)
        key.shape = e.innerRadiusRatio;
    if (kind == Outline::polygon || kind == Outline::star)
        key.count = e.pointCount;
    if (const QPainterPath *hit = cache.object(key))
        return *hit;
    QPainterPath path;
    switch (kind) {
    case Outline::roundedBox:
        path = roundedBox(e);
        break;
    case Outline::ellipse:
        path.addEllipse(e.box());
        break;
    case Outline::polygon:
        path = polygonPath(e.box(), e.pointCount);
        break;
    case Outline::star:
        path = starPath(e.box(), e.innerRadiusRatio, e.pointCount);
        break;
    }
    cache.insert(key, new QPainterPath(path));
    return path;
}

// An element's font weight by name; any other name is the regular weight.
constexpr EnumTextRow<QFont::Weight> kWeightNames[] = {
    { QFont::Bold, u"Bold" },
    { QFont::DemiBold, u"Semibold" },
    { QFont::Medium, u"Medium" },
};

QFont::Weight weightNamed(const QString &name)
{
    return EnumText::valueOr(kWeightNames, name, QFont::Normal);
}

// Text in the application font at a size that may have a fraction: laid out at the whole pixel
// size and scaled by what is left, so the size is exact on every device.
void drawScaledText(QPainter &p, const QRectF &box, const QString &text, double size,
    QFont::Weight weight, Qt::Alignment alignment, const QColor &colour, bool wrap)
{
    if (!(size > 0) || box.width() <= 0 || box.height() <= 0)
        return;
    const int pixels = std::max(1, int(std::lround(size)));
    const double scale = size / pixels;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.translate(box.topLeft());
    p.scale(scale, scale);
    p.setPen(colour);
    drawText(p, QRectF(0, 0, box.width() / scale, box.height() / scale), text, pixels, weight,
        alignment | Qt::AlignTop, wrap);
    p.restore();
}

Qt::Alignment alignmentOf(TextAlignmentType alignment)
{
    switch (alignment) {
    case TextAlignmentType::center:
        return Qt::AlignHCenter;
    case TextAlignmentType::right:
        return Qt::AlignRight;
    case TextAlignmentType::left:
        break;
    }
    return Qt::AlignLeft;
}

void paintFrameLabel(QPainter &p, const UIDesignElement &e, const Options &options)
{
    QColor colour = kSelectionBlue;
    if (!options.isSelected) {
        const bool dark = options.canvasBackgroundHex
            && *options.canvasBackgroundHex == QLatin1String("#1E1E1E");
        colour = colorFromHex(dark ? QStringLiteral("#94A3B8") : QStringLiteral("#786E64"));
    }
    drawScaledText(p, QRectF(e.x, e.y - kLabelRise, e.width, kLabelHeight), e.name, kLabelFontSize,
        options.isSelected ? QFont::Bold : QFont::DemiBold, Qt::AlignLeft, colour, false);
}

void paintImage(QPainter &p, const UIDesignElement &e, Mode mode)
{
    const QPainterPath clip = outline(Outline::roundedBox, e);
    const QImage image = e.imageData ? decodedImage(*e.imageData) : QImage();
    if (image.isNull()) {
        const float grey = mode == Mode::canvas ? 0.5f : 2.0f / 3.0f;
        p.fillPath(clip, QColor::fromRgbF(grey, grey, grey));
        return;
    }
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    p.drawImage(e.box(), image);
    p.restore();
}

// Everything of the element but its shadow.
void paintBody(QPainter &p, const UIDesignElement &e, const Options &options)
{
    const QRectF box = e.box();
    const double midY = box.center().y();
    switch (e.type) {
    case UIElementType::group:
        return;
    case UIElementType::frame:
        fillAndStroke(p, e, outline(Outline::roundedBox, e), true);
        if (options.mode == Mode::canvas)
            paintFrameLabel(p, e, options);
        return;
    case UIElementType::rectangle:
        fillAndStroke(p, e, outline(Outline::roundedBox, e), true);
        return;
    case UIElementType::ellipse:
        fillAndStroke(p, e, outline(Outline::ellipse, e), true);
        return;
    case UIElementType::line: {
        const Qt::PenCapStyle cap = e.lineCap == LineCapType::round ? Qt::RoundCap : Qt::SquareCap;
        p.setPen(strokePen(e, e.strokeStyle == StrokeStyleType::dashed, cap));
        p.drawLine(QPointF(box.left(), midY), QPointF(box.right(), midY));
        return;
    }
    case UIElementType::arrow: {
        const QColor colour = color(e.strokeColor, e.strokeOpacity);
        p.setPen(strokePen(e, false, Qt::FlatCap));
        p.drawLine(QPointF(box.left(), midY), QPointF(box.right() - kArrowShaftInset, midY));
        QPainterPath head;
        head.moveTo(box.right(), midY);
        head.lineTo(box.right() - kArrowHeadLength, midY - kArrowHeadHalfWidth);
        head.lineTo(box.right() - kArrowHeadLength, midY + kArrowHeadHalfWidth);
        head.closeSubpath();
        p.fillPath(head, colour);
        return;
    }
    case UIElementType::polygon:
        fillAndStroke(p, e, outline(Outline::polygon, e), false);
        return;
    case UIElementType::star:
        fillAndStroke(p, e, outline(Outline::star, e), false);
        return;
    case UIElementType::text:
        drawScaledText(p, box, e.text, e.fontSize, weightNamed(e.fontWeight),
            alignmentOf(e.textAlign), color(e.fillColor, e.fillOpacity), true);
        return;
    case UIElementType::image:
        paintImage(p, e, options.mode);
        return;
    }
}

// What the element may cover, in its own unrotated coordinates.
QRectF bodyBounds(const UIDesignElement &e, const Options &options)
{
    const double pad = std::max(0.0, e.strokeWidth) / 2 + kArrowHeadHalfWidth + 1;
    QRectF bounds = e.box().adjusted(-pad, -pad, pad, pad);
    if (e.type == UIElementType::frame && options.mode == Mode::canvas)
        bounds = bounds.united(QRectF(e.x, e.y - kLabelRise, e.width, kLabelHeight));
    return bounds;
}

// What a shadow layer is made of: the element and how it is painted, the device transform within
// a pixel, and the layer's rectangle in that frame.
struct ShadowInput
{
    UIDesignElement element;
    Options options;
    QTransform place;
    QRect rect;
    QPainter::RenderHints hints;
    double opacity = 1;

    bool operator==(const ShadowInput &other) const
    {
        return element == other.element && options.mode == other.options.mode
            && options.isSelected == other.options.isSelected
            && options.canvasBackgroundHex == other.options.canvasBackgroundHex
            && place == other.place && rect == other.rect && hints == other.hints
            && opacity == other.opacity;
    }
};

QImage makeShadowLayer(const ShadowInput &input)
{
    const UIDesignElement &e = input.element;
    QImage layer(input.rect.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(input.hints);
        lp.setTransform(input.place * QTransform::fromTranslate(-input.rect.x(), -input.rect.y()));
        lp.setOpacity(input.opacity);
        paintBody(lp, e, input.options);
    }
    const int width = layer.width();
    const int height = layer.height();
    std::vector<uchar> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        uchar *out = alpha.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = uchar(qAlpha(line[x]));
    }
    const double blurRadius = std::isfinite(e.shadowBlur) ? std::max(0.0, e.shadowBlur) : 0;
    AlphaBlur::blur(alpha, width, height, AlphaBlur::sigmaFor(blurRadius));
    const QRgb colour = color(e.shadowColor, e.shadowOpacity).rgba();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(layer.scanLine(y));
        const uchar *source = alpha.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const int a = qAlpha(colour) * source[x] / 255;
            line[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), a));
        }
    }
    return layer;
}

struct CachedShadow
{
    ShadowInput input;
    QImage layer;
};

constexpr qint64 kShadowCacheKilobytes = 64 * 1024;

// The blurred layer of a shadow. On the canvas the last layer of each element is kept, so a
// repaint blurs again only the shadows of elements that changed (exports paint once).
QImage shadowLayer(const ShadowInput &input)
{
    if (input.options.mode != Mode::canvas)
        return makeShadowLayer(input);
    thread_local QCache<QString, CachedShadow> cache(kShadowCacheKilobytes);
    if (const CachedShadow *hit = cache.object(input.element.id); hit && hit->input == input)
        return hit->layer;
    QImage layer = makeShadowLayer(input);
    cache.insert(input.element.id, new CachedShadow { input, layer },
        std::max<qint64>(1, layer.sizeInBytes() / 1024));
    return layer;
}

// The blurred silhouette of the body, painted in device pixels: the shadow does not follow the
// zoom, the export scale or the element's rotation.
void paintShadow(QPainter &p, const UIDesignElement &e, const Options &options)
{
    const QColor shadowColour = color(e.shadowColor, e.shadowOpacity);
    if (shadowColour.alpha() == 0 || !p.device())
        return;
    const double blurRadius = std::isfinite(e.shadowBlur) ? std::max(0.0, e.shadowBlur) : 0;
    const double reach = AlphaBlur::reach(blurRadius);
    const QPointF offset(
        std::isfinite(e.shadowX) ? e.shadowX : 0, std::isfinite(e.shadowY) ? e.shadowY : 0);
    // Device pixels of the painter's target: a widget painter's device transform also holds the
    // widget's place in its window, so the layer is drawn back through the same base transform
    // rather than with no transform at all.
    const QTransform toDevice = p.deviceTransform();
    const QTransform base = p.transform().inverted() * toDevice;
    QSizeF logicalSize(p.device()->width(), p.device()->height());
    const int type = p.device()->devType();
    if (type == QInternal::Image || type == QInternal::Pixmap)
        logicalSize /= std::max(1.0, p.device()->devicePixelRatioF());
    const QRectF device = base.mapRect(QRectF(QPointF(0, 0), logicalSize));
    // Only the part that can reach the device is drawn.
    const QRectF visible = device.adjusted(-reach - std::abs(offset.x()),
        -reach - std::abs(offset.y()), reach + std::abs(offset.x()), reach + std::abs(offset.y()));
    const QRect layerRect = toDevice.mapRect(bodyBounds(e, options))
                                .adjusted(-reach, -reach, reach, reach)
                                .intersected(visible)
                                .toAlignedRect();
    if (layerRect.isEmpty())
        return;
    // The layer is laid out from its place within a device pixel: moved by whole pixels (a pan, a
    // drag) it is the same picture.
    const double wholeX = std::floor(toDevice.dx());
    const double wholeY = std::floor(toDevice.dy());
    if (!std::isfinite(wholeX) || !std::isfinite(wholeY))
        return;
    const QTransform place(toDevice.m11(), toDevice.m12(), toDevice.m13(), toDevice.m21(),
        toDevice.m22(), toDevice.m23(), toDevice.dx() - wholeX, toDevice.dy() - wholeY,
        toDevice.m33());
    const QRect placed = layerRect.translated(-int(wholeX), -int(wholeY));
    const QImage layer
        = shadowLayer(ShadowInput { e, options, place, placed, p.renderHints(), p.opacity() });
    p.save();
    p.setTransform(base.inverted());
    p.setOpacity(1);
    p.drawImage(QPointF(layerRect.topLeft()) + offset, layer);
    p.restore();
}

// Laid-out text

struct TextKey
{
    QString text;
    int pixelSize = 0;
    int weight = 0;
    bool monospaced = false;
    int alignment = 0;
    bool wrap = false;
    double width = 0;
    double height = 0;

    bool operator==(const TextKey &) const = default;
};

size_t qHash(const TextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.pixelSize, key.weight, key.monospaced, key.alignment,
        key.wrap, key.width, key.height);
}

// Lines laid out the way QPainter::drawText lays out text in a rectangle: line breaks for "\n",
// tabs as spaces, the first line at the top, each further one a leading below the last on a
// whole pixel, no lines once the rectangle is full, each line placed by the alignment.
struct LaidOutText
{
    QTextLayout layout;
    QList<QPointF> origins; // of the lines, relative to the rectangle's top left
    bool overflows = false; // the lines reach outside the rectangle: they are clipped to it
};

constexpr int kCachedTexts = 4096;

const LaidOutText *laidOut(const TextKey &key)
{
    thread_local QCache<TextKey, LaidOutText> cache(kCachedTexts);
    if (const LaidOutText *hit = cache.object(key))
        return hit;
    auto *made = new LaidOutText;
    QString text = key.text;
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\t')
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    const QFont &fontUsed = font(key.pixelSize, QFont::Weight(key.weight), key.monospaced);
    QTextOption option(Qt::AlignLeft); // each line is placed below
    option.setWrapMode(key.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    made->layout.setText(text);
    made->layout.setFont(fontUsed);
    made->layout.setTextOption(option);
    made->layout.setCacheEnabled(true);
    const QRectF rect(0, 0, key.width, key.height);
    const double lineWidth = key.wrap ? std::max(0.0, key.width) : double(0x01000000);
    const double leading = QFontMetricsF(fontUsed).leading();
    double height = -leading;
    double width = 0;
    made->layout.beginLayout();
    for (;;) {
        QTextLine line = made->layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= key.height)
            break;
    }
    made->layout.endLayout();
    const Qt::Alignment alignment(key.alignment);
    double top = 0;
    if (alignment & Qt::AlignBottom)
        top = key.height - height;
    else if (alignment & Qt::AlignVCenter)
        top = (key.height - height) / 2;
    double left = 0;
    if (alignment & Qt::AlignRight)
        left = key.width - width;
    else if (alignment & Qt::AlignHCenter)
        left = (key.width - width) / 2;
    made->overflows = !rect.contains(QRectF(left, top, width, height));
    for (int i = 0; i < made->layout.lineCount(); ++i) {
        const double advance = made->layout.lineAt(i).horizontalAdvance();
        double x = 0;
        if (alignment & Qt::AlignRight)
            x = key.width - advance;
        else if (alignment & Qt::AlignHCenter)
            x = (key.width - advance) / 2;
        made->origins.append(QPointF(x, top));
    }
    cache.insert(key, made);
    return made;
}

} // namespace

void drawText(QPainter &p, const QRectF &rect, const QString &text, int pixelSize,
    QFont::Weight weight, Qt::Alignment alignment, bool wrap, bool monospaced)
{
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    // Right-to-left text, and texts of several length variants, take Qt's own route.
    if (text.contains(QChar(0x9C)) || text.isRightToLeft() || alignment & Qt::AlignJustify) {
        p.save();
        p.setFont(font(pixelSize, weight, monospaced));
        QTextOption option(alignment);
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        p.drawText(rect, text, option);
        p.restore();
        return;
    }
    const LaidOutText *laid = laidOut(TextKey { text, pixelSize, int(weight), monospaced,
        int(alignment), wrap, rect.width(), rect.height() });
    if (laid->overflows) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < laid->origins.size(); ++i)
        laid->layout.lineAt(i).draw(&p, rect.topLeft() + laid->origins.at(i));
    if (laid->overflows)
        p.restore();
}

const QFont &font(int pixelSize, QFont::Weight weight, bool monospaced)
{
    // Fonts stay on the thread that made them: a font finds its face lazily, in place.
    thread_local QHash<quint64, QFont> fonts;
    const quint64 key
        = (quint64(quint32(pixelSize)) << 32) | (quint64(weight) << 1) | (monospaced ? 1 : 0);
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        found = fonts.insert(key,
            monospaced ? Fonts::monospaced(pixelSize, weight) : Fonts::font(pixelSize, weight));
    }
    return *found;
}

QColor color(const QString &hex, double opacity)
{
    // A design uses few colours, each on many elements: each is parsed once per thread.
    constexpr qsizetype kMostRemembered = 1024;
    thread_local QHash<QString, QColor> parsed;
    auto found = parsed.constFind(hex);
    if (found == parsed.cend()) {
        if (parsed.size() >= kMostRemembered)
            parsed.clear();
        found = parsed.insert(hex, colorFromHex(hex));
    }
    QColor result = *found;
    result.setAlphaF(float(std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0)));
    return result;
}

QImage decodedImage(const QString &base64)
{
    if (base64.isEmpty())
        return {};
    const void *key = base64.constData();
    {
        QMutexLocker locker(&cacheMutex());
        if (const CachedPicture *cached = pictureCache().object(key)) {
            if (cached->data.constData() == key && cached->data.size() == base64.size())
                return cached->image;
        }
    }
    QImage image = decode(base64);
    // Unreadable data is remembered too, so it is not decoded again at every repaint.
    const qint64 cost = std::max<qint64>(1, image.sizeInBytes() / 1024);
    QMutexLocker locker(&cacheMutex());
    pictureCache().insert(key, new CachedPicture { base64, image }, cost);
    return image;
}

int decodeCount()
{
    return g_decodes.load();
}

void paint(QPainter &painter, const UIDesignElement &element, const Options &options)
{
    if (element.type == UIElementType::group)
        return; // a container only: its opacity, rotation and shadow affect nothing
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = element.box().center();
    if (element.rotation != 0 && std::isfinite(element.rotation)) {
        painter.translate(centre);
        painter.rotate(element.rotation);
        painter.translate(-centre);
    }
    const double opacity
        = std::isnan(element.opacity) ? 0.0 : std::clamp(element.opacity, 0.0, 1.0);
    painter.setOpacity(painter.opacity() * opacity);
    if (element.hasShadow)
        paintShadow(painter, element, options);
    paintBody(painter, element, options);
    painter.restore();
}

QRectF paintedBounds(const UIDesignElement &element, const Options &options)
{
    if (element.type == UIElementType::group)
        return {};
    // Mitred corners of a stroke reach up to twice its width beyond the outline.
    const double pad = 2 * std::max(0.0, element.strokeWidth) + kArrowHeadHalfWidth + 1;
    QRectF bounds = element.box().adjusted(-pad, -pad, pad, pad);
    if (element.type == UIElementType::frame && options.mode == Mode::canvas)
        bounds
            = bounds.united(QRectF(element.x, element.y - kLabelRise, element.width, kLabelHeight));
    if (element.rotation != 0 && std::isfinite(element.rotation)) {
        const QPointF centre = element.box().center();
        bounds = QTransform::fromTranslate(centre.x(), centre.y())
                     .rotate(element.rotation)
                     .translate(-centre.x(), -centre.y())
                     .mapRect(bounds);
    }
    return bounds;
}

double shadowReach(const UIDesignElement &element)
{
    if (!element.hasShadow || element.type == UIElementType::group
        || color(element.shadowColor, element.shadowOpacity).alpha() == 0)
        return 0;
    const double blurRadius
        = std::isfinite(element.shadowBlur) ? std::max(0.0, element.shadowBlur) : 0;
    const auto length = [](double value) { return std::isfinite(value) ? std::abs(value) : 0.0; };
    return AlphaBlur::reach(blurRadius) + length(element.shadowX) + length(element.shadowY) + 1;
}

QPainterPath polygonPath(const QRectF &box, std::int64_t pointCount)
{
    const std::int64_t n = std::clamp<std::int64_t>(pointCount, 3, kMostCorners);
    const QPointF c = box.center();
    const double r = std::min(box.width(), box.height()) / 2;
    QPainterPath path;
    for (std::int64_t k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * double(k) / double(n) - std::numbers::pi / 2;
        const QPointF corner(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (k == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

QPainterPath starPath(const QRectF &box, double innerRadiusRatio, std::int64_t pointCount)
{
    const std::int64_t n = std::clamp<std::int64_t>(pointCount, 3, kMostCorners);
    const double ratio
        = std::isnan(innerRadiusRatio) ? 0.1 : std::clamp(innerRadiusRatio, 0.1, 0.9);
    const QPointF c = box.center();
    const double outer = std::min(box.width(), box.height()) / 2;
    const double inner = ratio * outer;
    QPainterPath path;
    for (std::int64_t j = 0; j < 2 * n; ++j) {
        const double a = double(j) * std::numbers::pi / double(n) - std::numbers::pi / 2;
        const double radius = j % 2 == 0 ? outer : inner;
        const QPointF vertex(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (j == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

} // namespace UIDesignRenderer
