// The render of an edited image: regions, annotations, crop, turn and mirror, in Qt's y-down
// coordinates (an image point (x, y) is the pixel (sx·x, sy·y)).
#include "features/imagetools/ImageProcessingService.h"

#include "core/diagrams/DiagramShadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace {

// The scale from image points to canvas pixels. An 800 × 600 image of ratio 2 measures 400 × 300
// points, so sx = sy = s = 2. The axes differ only when a side is shorter than one point, which
// renderEditedImage counts as 1: 1 × 100 pixels at ratio 2 give sx = 1, sy = 2 and s = 1.5.
struct Mapping
{
    qreal sx;
    qreal sy;
    qreal s; // (sx + sy) / 2: line widths, fonts, paddings, radii

    QPointF point(QPointF p) const { return { sx * p.x(), sy * p.y() }; }
    QRectF rect(const QRectF &r) const
    {
        return { sx * r.x(), sy * r.y(), sx * r.width(), sy * r.height() };
    }
};

// The rectangle between the element's two points, sides at least 1 (image points).
QRectF normalizedRect(const AnnotationElement &e)
{
    // A drag may run in any direction: from (50, 40) to (10, 60) it gives the corner (10, 40) and
    // the size 40 × 20.
    return { std::min(e.startPoint.x(), e.endPoint.x()), std::min(e.startPoint.y(), e.endPoint.y()),
        std::max(std::abs(e.endPoint.x() - e.startPoint.x()), 1.0),
        std::max(std::abs(e.endPoint.y() - e.startPoint.y()), 1.0) };
}

QColor withAlpha(QColor color, qreal alpha)
{
    // Replaces the colour's own alpha, it does not multiply it.
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QPainterPath roundedRect(const QRectF &r, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPen strokePen(const QColor &color, qreal width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// The outline of boxes and ellipses; Qt counts dash lengths in pen widths.
QPen borderPen(const AnnotationElement &e, qreal lw)
{
    // The pattern is worked out in pixels, then divided by lw, which drawAnnotation keeps at 1 or
    // more. With lw = 2 a dash is 5 px and its gap 3 px, passed as 2.5 and 1.5. Round caps add
    // half a pen width at both ends of a dash, so 1 px of that gap stays open. The lower limits
    // keep thin lines legible: lw = 1 gives 4 on, 3 off.
    QPen pen = strokePen(e.strokeColor, lw);
    if (e.borderLineStyle == BorderLineStyle::dashed)
        pen.setDashPattern({ std::max(2.5 * lw, 4.0) / lw, std::max(1.5 * lw, 3.0) / lw });
    else if (e.borderLineStyle == BorderLineStyle::dotted)
        pen.setDashPattern({ std::max(0.8 * lw, 1.0) / lw, std::max(1.5 * lw, 3.0) / lw });
    return pen;
}

QPainterPath polyline(const QList<QPointF> &points, const Mapping &m)
{
    // Needs at least one point, as first() may not be called on an empty list; the callers ask for
    // two.
    QPainterPath path(m.point(points.first()));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(m.point(points.at(i)));
    return path;
}

void drawArrow(QPainter &p, const AnnotationElement &e, const Mapping &m, qreal lw)
{
    const QPointF start = m.point(e.startPoint);
    const QPointF end = m.point(e.endPoint);
    // Measured in canvas pixels, after the mapping: too short a line has no clear direction for
    // its head.
    if (QLineF(start, end).length() <= 5)
        return;
    p.setPen(strokePen(e.strokeColor, lw));
    p.drawLine(start, end);
    // The head grows with the line but not below 14 px: lw = 2 gives 14, lw = 5 gives 19.
    const qreal head = std::max(3.8 * lw, 14.0);
    const qreal a = std::atan2(end.y() - start.y(), end.x() - start.x());
    const qreal spread = qDegreesToRadians(30.0);
    // The tip lies on the end point and both back corners lie head away from it, 30° to either
    // side of the shaft, which makes the triangle equilateral. The angle comes from the same
    // y-down coordinates it is used in, so no sign needs turning.
    QPainterPath triangle(end);
    triangle.lineTo(end - head * QPointF(std::cos(a - spread), std::sin(a - spread)));
    triangle.lineTo(end - head * QPointF(std::cos(a + spread), std::sin(a + spread)));
    triangle.closeSubpath();
    p.fillPath(triangle, e.strokeColor);
}

void drawShape(QPainter &p, const AnnotationElement &e, const Mapping &m, qreal lw)
{
    const QRectF r = m.rect(normalizedRect(e));
    QPainterPath path;
    if (e.tool == EditorToolType::circle) {
        path.addEllipse(r);
    } else {
        // Half the shorter side is the most a corner can take: a 100 × 40 box with a radius of 30
        // gets 20 and ends in half circles.
        const qreal radius
            = std::min(m.s * e.borderCornerRadius, std::min(r.width(), r.height()) / 2);
        path = roundedRect(r, radius);
    }
    // The fill goes first, because the border is centred on the same path and its inner half must
    // lie over the fill.
    if (e.fillOpacity > 0.005)
        p.fillPath(path, withAlpha(e.fillColor, e.fillOpacity));
    if (e.hasBorder) {
        p.save();
        p.setPen(borderPen(e, lw));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.restore();
    }
}

void drawText(QPainter &p, const AnnotationElement &e, const Mapping &m)
{
    if (e.text.isEmpty())
        return;
    const qreal s = m.s;
    const QFont font = annotationFont(e.fontFamily, e.fontWeight, std::max(s * e.fontSize, 8.0));
    const QPointF topLeft = m.point(e.startPoint);
    // A text starts at its start point and grows with its content, without wrapping; a text box,
    // below, wraps at the width between its two points.
    if (e.tool == EditorToolType::text) {
        const QSizeF measured = measuredTextSize(e.text, font, 8000, 10000);
        const qreal px = 8 * s;
        const qreal py = 4 * s;
        const qreal th = std::ceil(measured.height());
        // Worked out even when no plate is drawn, since the text is placed from the plate's lower
        // edge. With s = 1 and a text 17 high the plate is 25 high and the text begins 25 - 4 - 17
        // = 4 below its top.
        const qreal bh = std::max(14 * s, th + 2 * py);
        if (e.textBackgroundOpacity > 0.01) {
            const qreal bw = std::max(20 * s, std::ceil(measured.width()) + 2 * px);
            p.fillPath(roundedRect(QRectF(topLeft, QSizeF(bw, bh)), 4 * s),
                withAlpha(e.textBackgroundColor, e.textBackgroundOpacity));
        }
        p.setFont(font);
        p.setPen(e.strokeColor);
        // The text sits py above the plate's lower edge, as it does on the canvas.
        p.drawText(
            QRectF(topLeft.x() + px, topLeft.y() + bh - py - th, std::ceil(measured.width()), th),
            Qt::AlignLeft | Qt::AlignTop, e.text);
        return;
    }
    // The upper left corner of the drag, whichever way it ran.
    const QRectF area = normalizedRect(e);
    const QPointF corner = m.point(area.topLeft());
    // A box narrower than 30 points is widened to 30. At a scale of 1 that leaves 30 - 2 · 8 = 14
    // px for the text.
    const qreal bw = m.sx * std::max(std::abs(e.endPoint.x() - e.startPoint.x()), 30.0);
    const qreal px = 8 * s;
    const qreal py = 6 * s;
    const qreal tw = std::max(bw - 2 * px, 10.0);
    // Measured at the very width it is drawn with below, so that the lines break in the same
    // places and th holds them all.
    const qreal th = std::ceil(measuredTextSize(e.text, font, tw, 100000).height());
    if (e.textBackgroundOpacity > 0.01) {
        // The plate grows with its text: at a scale of 1, a box 60 high with 80 px of wrapped text
        // gets a plate of 92.
        const qreal bh = std::max(
            m.sy * std::max(std::abs(e.endPoint.y() - e.startPoint.y()), 20.0), th + 2 * py);
        p.fillPath(roundedRect(QRectF(corner, QSizeF(bw, bh)), 4 * s),
            withAlpha(e.textBackgroundColor, e.textBackgroundOpacity));
    }
    p.setFont(font);
    p.setPen(e.strokeColor);
    p.drawText(QRectF(corner.x() + px, corner.y() + py, tw, th),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, e.text);
}

void drawStepBadge(QPainter &p, const AnnotationElement &e, const Mapping &m, qreal lw)
{
    const qreal s = m.s;
    // A thick stroke enlarges the badge: with s = 2, lw = 4 gives a radius of 24 and lw = 8 gives
    // 36. The number's font follows the radius.
    const qreal r = std::max(12 * s, 4.5 * lw);
    const QPointF centre = m.point(e.startPoint);
    QPainterPath circle;
    circle.addEllipse(centre, r, r);
    // The shadow falls 2·s down the picture.
    DiagramShadow::paint(p, circle, QColor(0, 0, 0, 89), 3 * s, QPointF(0, 2 * s));
    // Painted after the shadow, which would otherwise darken the badge itself.
    p.fillPath(circle, e.strokeColor);
    p.setPen(strokePen(Qt::white, std::max(2 * s, 1.5)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(circle);
    const QString number = QString::number(e.stepNumber);
    const QFont font
        = annotationFont(AnnotationFontFamily::system, AnnotationFontWeight::heavy, 1.1 * r);
    const QSizeF size = measuredTextSize(number, font, 8000, 10000);
    p.setFont(font);
    p.setPen(Qt::white);
    // Centred by the measured size of the number, so one digit and two both sit in the middle.
    p.drawText(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size),
        Qt::AlignLeft | Qt::AlignTop, number);
}

void drawAnnotation(QPainter &p, const AnnotationElement &e, const Mapping &m)
{
    // At least one pixel wide, which borderPen also relies on when it divides by the width.
    const qreal lw = std::max(m.s * e.strokeWidth, 1.0);
    // Paired with the restore at the end, so that the highlighter's blending and opacity do not
    // reach the next annotation.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setBrush(Qt::NoBrush);
    switch (e.tool) {
    case EditorToolType::arrow:
        drawArrow(p, e, m, lw);
        break;
    case EditorToolType::rectangle:
    case EditorToolType::circle:
        drawShape(p, e, m, lw);
        break;
    case EditorToolType::pencil:
        // A single point makes no line and draws nothing.
        if (e.points.size() >= 2) {
            p.setPen(strokePen(e.strokeColor, lw));
            p.drawPath(polyline(e.points, m));
        }
        break;
    case EditorToolType::highlighter:
        if (e.points.size() >= 2) {
            // Multiplying only darkens, so black writing under the marker stays black, while white
            // under pure yellow becomes (255, 255, 153) at this opacity. The stroke is one path,
            // so it does not tint twice where it crosses itself.
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.setOpacity(0.4);
            p.setPen(strokePen(e.strokeColor, std::max(12 * m.s, 3 * lw)));
            p.drawPath(polyline(e.points, m));
        }
        break;
    case EditorToolType::text:
    case EditorToolType::textBox:
        drawText(p, e, m);
        break;
    case EditorToolType::stepBadge:
        drawStepBadge(p, e, m, lw);
        break;
    // Nothing to draw here: the regions are already on the canvas from drawRegions, and selecting
    // and cropping leave no mark. They are listed without a default so that a compiler checking
    // enum switches can point out a new tool.
    case EditorToolType::select:
    case EditorToolType::crop:
    case EditorToolType::mosaic:
    case EditorToolType::blur:
    case EditorToolType::censorBar:
        break;
    }
    p.restore();
}

// Mosaic, blur and censor regions, beneath every other annotation.
void drawRegions(QPainter &p, const QImage &pixels, const QList<AnnotationElement> &annotations,
    const Mapping &m)
{
    // The copies are made from the unpainted pixels, not from the canvas, so overlapping regions
    // do not filter one another; the later one simply covers the earlier. A filter runs over the
    // whole image, hence only when a region of its kind exists, and once.
    const ImageProcessingService &service = ImageProcessingService::shared();
    QImage mosaic;
    QImage blurred;
    for (const AnnotationElement &e : annotations) {
        // One copy per kind, with the intensity of the first region of that kind.
        if (e.tool == EditorToolType::mosaic && mosaic.isNull())
            mosaic = service.makeFilteredImage(pixels, m.s * e.intensity, EditorToolType::mosaic);
        if (e.tool == EditorToolType::blur && blurred.isNull())
            blurred = service.makeFilteredImage(pixels, m.s * e.intensity, EditorToolType::blur);
    }
    const QRectF whole(0, 0, pixels.width(), pixels.height());
    for (const AnnotationElement &e : annotations) {
        const QRectF area = normalizedRect(e);
        if (e.tool == EditorToolType::mosaic || e.tool == EditorToolType::blur) {
            const QImage &copy = e.tool == EditorToolType::mosaic ? mosaic : blurred;
            // In image points. A click without a drag comes out of normalizedRect as 1 × 1 and is
            // passed over here.
            if (copy.isNull() || area.width() <= 2 || area.height() <= 2)
                continue;
            p.save();
            // The full-size copy is drawn at its own place and only the clip differs, so mosaic
            // blocks line up across neighbouring regions.
            p.setClipRect(m.rect(area));
            p.drawImage(whole, copy);
            p.restore();
        } else if (e.tool == EditorToolType::censorBar) {
            const QRectF r = m.rect(area);
            const qreal radius
                = std::min(m.s * e.borderCornerRadius, std::min(r.width(), r.height()) / 2);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(roundedRect(r, radius > 0.5 ? radius : 0), e.strokeColor);
            p.restore();
        }
    }
}

// Whether the image holds more than 8 bits a channel (a 16-bit PNG or TIFF): it is painted and
// written at 16 bits, so that what no annotation touches keeps its every bit.
bool isDeep(const QImage &image)
{
    // A format not listed is painted at 8 bits, so a new deep one has to be added here.
    // Floating-point images count as deep too, but are painted as 16-bit integers.
    switch (image.format()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Pixel must be as wide as a pixel of the four images: quint64 for the 64-bit formats, QRgb for
// the 32-bit ones. The images must share one size. painted and before are compared premultiplied,
// original and result are straight. Where an annotation left the very same value, the source pixel
// is taken as well, which is the same colour.
template<typename Pixel>
void keepUntouched(
    const QImage &painted, const QImage &before, const QImage &original, QImage &result)
{
    for (int y = 0; y < result.height(); ++y) {
        const auto *drawn = reinterpret_cast<const Pixel *>(painted.constScanLine(y));
        const auto *unchanged = reinterpret_cast<const Pixel *>(before.constScanLine(y));
        const auto *kept = reinterpret_cast<const Pixel *>(original.constScanLine(y));
        auto *out = reinterpret_cast<Pixel *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (drawn[x] == unchanged[x])
                out[x] = kept[x];
        }
    }
}

// The painted canvas with every pixel no annotation touched taken from the source as it was:
// premultiplying a translucent pixel and back would move it by a level (133 to 132). Drawn
// pixels come out of the premultiplied canvas; the result is straight ARGB32, or straight
// 16-bit RGBA (opaque: RGBX) for a deep source.
QImage keepingUntouchedPixels(const QImage &painted, const QImage &before, const QImage &source)
{
    const bool deep = isDeep(source);
    // Opaque pixels premultiply without loss.
    if (!source.hasAlphaChannel())
        return deep ? painted.convertToFormat(QImage::Format_RGBX64) : painted;
    // One format for both, as keepUntouched copies whole pixels from one to the other.
    const QImage::Format straight = deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    QImage result = painted.convertToFormat(straight);
    const QImage original = source.convertToFormat(straight);
    // A conversion that ran out of memory gives a null image; the painted canvas is then used as
    // it is.
    if (result.isNull() || original.size() != result.size())
        return painted;
    if (deep)
        keepUntouched<quint64>(painted, before, original, result);
    else
        keepUntouched<QRgb>(painted, before, original, result);
    return result;
}

// The crop in pixels of the whole bitmap; null when the cut gives nothing.
QRect cropPixels(const QRectF &crop, QSize pixels, qreal kx, qreal ky)
{
    qreal x = crop.x() * kx;
    qreal y = crop.y() * ky;
    // A start beyond the right or lower edge is pulled back to the last pixel: in an image 400
    // wide, x = 500 becomes 399 and leaves a width of 1.
    x = std::max(std::min(x, qreal(pixels.width() - 1)), 0.0);
    y = std::max(std::min(y, qreal(pixels.height() - 1)), 0.0);
    const qreal w = std::min(crop.width() * kx, pixels.width() - x);
    const qreal h = std::min(crop.height() * ky, pixels.height() - y);
    // Rounds outwards, so that a partly covered pixel is kept: 20.6 to 220.6 becomes 20 to 221,
    // 201 pixels. The intersection keeps the result within the bitmap.
    return QRectF(x, y, w, h).toAlignedRect().intersected(QRect(QPoint(), pixels));
}

} // namespace

// The order of the steps matters: annotations and crop are both given in points of the whole,
// unturned image, so the crop comes after the painting and the turn last. The caller's image is
// not changed.
QImage ImageProcessingService::renderEditedImage(const QImage &image,
    const std::optional<QRectF> &cropRect, qreal rotationAngle, bool flipH, bool flipV,
    const QList<AnnotationElement> &annotations) const
{
    if (image.isNull())
        return {};
    const QSizeF points = image.deviceIndependentSize();
    const QSize pixelSize = image.size();
    if (!fitsOutputBounds(QSizeF(pixelSize)))
        return {};
    QImage pixels = image.convertToFormat(
        isDeep(image) ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    // With a ratio of 2 the painter would scale by 2 again, on top of the mapping.
    pixels.setDevicePixelRatio(1);
    const Mapping m { pixelSize.width() / std::max(points.width(), 1.0),
        pixelSize.height() / std::max(points.height(), 1.0), 0 };
    const Mapping mapping { m.sx, m.sy, (m.sx + m.sy) / 2 };

    // A deep copy, because pixels must stay as it is: the filters read it, and
    // keepingUntouchedPixels compares the canvas with it.
    QImage canvas = pixels.copy();
    if (canvas.isNull())
        return {};
    {
        // The block ends the painter before the canvas is read and replaced below.
        QPainter painter(&canvas);
        // Regions go first whatever their place in the list, so they never hide an arrow or a
        // text; the others follow in list order.
        drawRegions(painter, pixels, annotations, mapping);
        for (const AnnotationElement &e : annotations)
            drawAnnotation(painter, e, mapping);
    }
    // Before the crop and the turn, while the three images still match pixel for pixel.
    canvas = keepingUntouchedPixels(canvas, pixels, image);
    // A crop of one point or less a side counts as none, and the whole image is kept.
    if (cropRect && cropRect->width() > 1 && cropRect->height() > 1) {
        const QRect cut = cropPixels(*cropRect, pixelSize, mapping.sx, mapping.sy);
        if (!cut.isEmpty())
            canvas = canvas.copy(cut);
    }
    QImage turned = applyRotationAndFlip(canvas, rotationAngle, flipH, flipV);
    // An angle that is not finite, or a lack of memory, gives the picture unturned rather than
    // none.
    if (turned.isNull())
        turned = canvas;
    turned.setDevicePixelRatio(1);
    return turned;
}

QImage ImageProcessingService::applyRotationAndFlip(
    const QImage &image, qreal angle, bool flipH, bool flipV) const
{
    if (angle == 0 && !flipH && !flipV)
        return image;
    if (!std::isfinite(angle) || image.isNull())
        return {};
    // Quarter turns are exact pixel moves.
    if (std::fmod(angle, 90.0) == 0) {
        // Turned first, then mirrored along the axes of the result, the same order as in the
        // painted branch below. The test also takes in negative and larger angles, such as -90° or
        // 450°.
        QImage turned = angle == 0 ? image : image.transformed(QTransform().rotate(angle));
        return turned.mirrored(flipH, flipV);
    }
    const bool swaps = qint64(std::trunc(std::abs(angle))) % 180 != 0;
    const QSize size = swaps ? image.size().transposed() : image.size();
    QImage canvas(size,
        isDeep(image) ? QImage::Format_RGBA64_Premultiplied : QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    // A new QImage holds undefined pixels, and a slanted picture leaves corners it does not cover.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter applies these to a point in reverse: turned about the origin, then mirrored,
    // then moved to the middle of the canvas. Swapping the scale and the rotation would change the
    // direction of the turn when one flip is set.
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.scale(flipH ? -1 : 1, flipV ? -1 : 1);
    painter.rotate(angle);
    // Centred on the origin, the pivot of the turn. The target is given in pixels, so the image's
    // own ratio does not shrink it.
    painter.drawImage(
        QRectF(-image.width() / 2.0, -image.height() / 2.0, image.width(), image.height()), image);
    return canvas;
}
