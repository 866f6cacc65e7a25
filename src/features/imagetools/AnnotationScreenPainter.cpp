/*
 * Draws the annotation layer in view points: the filtered image copies, then the annotations, the
 * one being drawn, and the selection overlay. Paint runs the whole sequence; drawAnnotation
 * reduces an element to a Frame and hands it to the drawing function of its tool. Positions are
 * scaled per axis, while line widths, radii, padding and fonts use the smaller of the two scales
 * and mostly have a lower limit that keeps them visible on a strongly reduced image. The edited
 * image itself is not drawn here, and the painter's origin has to be at its top-left corner.
 */
#include "features/imagetools/AnnotationScreenPainter.h"

#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"

#include <QLineF>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

// Overlay and placeholder constants of the screen (view points).
constexpr qreal kOutlineWidth = 1.5;
// Dash and gap are in view points; they are divided by the pen width where the pen is made.
constexpr qreal kOutlineDash = 4;
constexpr qreal kOutlineGap = 3;
// Smallest side of the selection outline, so that a thin or tiny element still gets a visible
// frame.
constexpr qreal kOutlineMinimum = 8;
constexpr qreal kHandleDiameter = 9;
constexpr qreal kHandleRing = 2;
// An arrow of this length or shorter is not drawn, as it would be nothing but head.
constexpr qreal kArrowMinimum = 4;

// An element's geometry in view points. The start and end keep the direction of the drag, which
// the arrow needs; rect is the same pair put in order, for shapes that may have been dragged in
// any direction.
struct Frame
{
    QPointF start;
    QPointF end;
    qreal s;
    QRectF rect;
    qreal lineWidth;
};

Frame frameOf(const AnnotationElement &e, qreal sx, qreal sy)
{
    Frame f;
    f.start = { e.startPoint.x() * sx, e.startPoint.y() * sy };
    f.end = { e.endPoint.x() * sx, e.endPoint.y() * sy };
    f.s = std::min(sx, sy);
    // Normalised so that a drag up or to the left also gives a rectangle with positive sides. Each
    // side is at least 1, so a flat drag does not collapse into an empty rectangle.
    f.rect = QRectF(std::min(f.start.x(), f.end.x()), std::min(f.start.y(), f.end.y()),
        std::max(std::abs(f.end.x() - f.start.x()), 1.0),
        std::max(std::abs(f.end.y() - f.start.y()), 1.0));
    // A stroke of 3 on an image shown at 0.4 would be 1.2 wide and is drawn at 1.5. Highlighter,
    // arrow head and step badge derive their sizes from this limited value.
    f.lineWidth = std::max(e.strokeWidth * f.s, 1.5);
    return f;
}

// Qt counts dash lengths in pen widths.
QPen dashedPen(const QColor &color, qreal width, Qt::PenCapStyle cap, qreal on, qreal off)
{
    QPen pen(color, width, Qt::SolidLine, cap, Qt::MiterJoin);
    // With a width of 1.5, 4 view points on and 4 off become 2.67 and 2.67. The width has to be
    // above zero; the smallest one passed in is 1.2.
    pen.setDashPattern({ on / width, off / width });
    return pen;
}

QPainterPath roundedPath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

// Needs at least one point, since first() has no answer for an empty list; drawStroke returns
// before this for fewer than two.
QPainterPath polyline(const QList<QPointF> &points, qreal sx, qreal sy)
{
    QPainterPath path(QPointF(points.first().x() * sx, points.first().y() * sy));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i).x() * sx, points.at(i).y() * sy);
    return path;
}

void drawArrow(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    if (QLineF(f.start, f.end).length() <= kArrowMinimum)
        return;
    p.setPen(QPen(e.strokeColor, f.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.drawLine(f.start, f.end);
    const qreal length = std::max(3.5 * f.lineWidth, 12.0);
    const qreal a = std::atan2(f.end.y() - f.start.y(), f.end.x() - f.start.x());
    const qreal spread = M_PI / 6;
    QPainterPath head(f.end);
    // Both back corners lie at the head's length from the tip, 30 degrees to either side of the
    // shaft. For an arrow pointing right with length 12 they are about 10.4 to the left of the tip
    // and 6 above and below it.
    head.lineTo(f.end - length * QPointF(std::cos(a - spread), std::sin(a - spread)));
    head.lineTo(f.end - length * QPointF(std::cos(a + spread), std::sin(a + spread)));
    head.closeSubpath();
    p.fillPath(head, e.strokeColor);
}

void drawShape(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    QPainterPath path;
    // The radius is capped at half the shorter side, which makes a capsule of any larger value: a
    // radius of 100 on an 80 by 30 rectangle becomes 15.
    if (e.tool == EditorToolType::circle)
        path.addEllipse(f.rect);
    else
        path = roundedPath(f.rect,
            std::min(e.borderCornerRadius * f.s, std::min(f.rect.width(), f.rect.height()) / 2));
    // The fill comes before the border, whose inner half lies over it. It also comes before the
    // hasBorder test, so a shape without a border keeps its fill.
    if (e.fillOpacity > 0.005)
        p.fillPath(path, withOpacity(e.fillColor, e.fillOpacity));
    if (!e.hasBorder)
        return;
    const qreal w = f.lineWidth;
    QPen pen(e.strokeColor, w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Dashes scale with the line but have minimum lengths, so they stay apart on thin lines. Round
    // caps lengthen each dot by half the width at both ends: at a width of 4 the pattern is 3.2 on
    // and 6 off, which shows as 7.2 on and 2 off.
    if (e.borderLineStyle == BorderLineStyle::dashed)
        pen = dashedPen(
            e.strokeColor, w, Qt::FlatCap, std::max(2.5 * w, 4.0), std::max(1.5 * w, 3.0));
    else if (e.borderLineStyle == BorderLineStyle::dotted)
        pen = dashedPen(
            e.strokeColor, w, Qt::RoundCap, std::max(0.8 * w, 1.0), std::max(1.5 * w, 3.0));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawStroke(QPainter &p, const AnnotationElement &e, const Frame &f, qreal sx, qreal sy)
{
    // A single point has no line to draw, so a mere click with the pencil shows nothing.
    if (e.points.size() < 2)
        return;
    const bool highlighter = e.tool == EditorToolType::highlighter;
    const QColor color = highlighter ? withOpacity(e.strokeColor, 0.4) : e.strokeColor;
    const qreal width = highlighter ? std::max(3.5 * f.lineWidth, 10.0) : f.lineWidth;
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The stroke is painted as one path in one call, so a translucent highlighter does not darken
    // where it crosses itself, as separate segments would.
    p.drawPath(polyline(e.points, sx, sy));
}

// Below 8 the font stops shrinking, so text on a strongly reduced image is larger than its true
// proportion: 16 at a scale of 0.4 would be 6.4 and is drawn at 8.
QFont textFont(const AnnotationElement &e, qreal s)
{
    return annotationFont(e.fontFamily, e.fontWeight, std::max(e.fontSize * s, 8.0));
}

void drawText(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    if (e.text.isEmpty())
        return;
    const qreal s = f.s;
    const QFont font = textFont(e, s);
    // The width of 8000 practically leaves line breaks to the text itself. The drawing rectangle
    // below has to keep the same size, or the text could wrap differently from what the plate was
    // measured for.
    const QSizeF measured = measuredTextSize(e.text, font, 8000, 10000);
    const qreal px = std::max(8 * s, 4.0);
    const qreal py = std::max(4 * s, 2.0);
    if (e.textBackgroundOpacity > 0.01) {
        // The plate starts at the start point and is sized by the text plus padding on both sides;
        // the element's end point plays no part.
        const QRectF plate(f.start,
            QSizeF(std::max(std::ceil(measured.width()) + 2 * px, 20.0),
                std::max(std::ceil(measured.height()) + 2 * py, 14.0)));
        const qreal radius = std::max(4 * s, 2.5);
        p.fillPath(roundedPath(plate, radius),
            withOpacity(e.textBackgroundColor, e.textBackgroundOpacity));
    }
    p.setFont(font);
    p.setPen(e.strokeColor);
    p.drawText(QRectF(f.start + QPointF(px, py), QSizeF(8000, 10000)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, e.text);
}

void drawTextBox(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    const qreal s = f.s;
    // A text box has larger minimum sides than the frame's rectangle, so its size is worked out
    // again here; only the top-left corner comes from the frame.
    const qreal bw = std::max(std::abs(f.end.x() - f.start.x()), 30.0);
    const qreal bh = std::max(std::abs(f.end.y() - f.start.y()), 20.0);
    const qreal radius = std::max(4 * s, 2.5);
    const QPointF origin = f.rect.topLeft();
    // An empty box would be invisible, so a dashed outline and a faint plate stand in for it. A
    // plate opacity of 0.65 gives 0.26 here, and even a fully transparent plate gets 0.12.
    if (e.text.isEmpty()) {
        const QPainterPath box = roundedPath(QRectF(origin, QSizeF(bw, bh)), radius);
        p.setPen(dashedPen(withOpacity(e.strokeColor, 0.85), 1.5, Qt::FlatCap, 4, 4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(box);
        p.fillPath(
            box, withOpacity(e.textBackgroundColor, std::max(e.textBackgroundOpacity * 0.4, 0.12)));
        return;
    }
    const QFont font = textFont(e, s);
    const qreal px = std::max(8 * s, 4.0);
    const qreal py = std::max(6 * s, 3.0);
    // Unlike plain text, this wraps at the box's inner width. Measuring and drawing share that
    // width, so the height found here fits the lines as drawn.
    const qreal tw = std::max(bw - 2 * px, 10.0);
    const qreal th = std::ceil(measuredTextSize(e.text, font, tw, 100000).height());
    // The plate grows downwards when the text is taller than the box: at scale 1, a 40 high box
    // with 60 of text gets 60 + 2 * 6 = 72.
    if (e.textBackgroundOpacity > 0.01)
        p.fillPath(roundedPath(QRectF(origin, QSizeF(bw, std::max(bh, th + 2 * py))), radius),
            withOpacity(e.textBackgroundColor, e.textBackgroundOpacity));
    p.setFont(font);
    p.setPen(e.strokeColor);
    p.drawText(QRectF(origin + QPointF(px, py), QSizeF(tw, th)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, e.text);
}

void drawStepBadge(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    // A line width of 3 gives a radius of 12 and, through the factor 1.1, a font size of 13.2. The
    // badge is centred on the start point.
    const qreal radius = std::max(4 * f.lineWidth, 11.0);
    QPainterPath disc;
    disc.addEllipse(f.start, radius, radius);
    p.fillPath(disc, e.strokeColor);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(disc);
    QFont font
        = annotationFont(AnnotationFontFamily::system, AnnotationFontWeight::heavy, 1.1 * radius);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text rectangle is twice as wide as the disc, which leaves room for numbers of several
    // digits while keeping them centred on it.
    p.drawText(QRectF(f.start - QPointF(radius * 2, radius * 2), QSizeF(radius * 4, radius * 4)),
        Qt::AlignCenter, QString::number(e.stepNumber));
}

// The bar is filled with the stroke colour, the one the censor popover sets; fill colour and fill
// opacity are not used. A scaled radius of 0.5 or less is drawn as a square corner.
void drawCensorBar(QPainter &p, const AnnotationElement &e, const Frame &f)
{
    const qreal radius = std::max(e.borderCornerRadius * f.s, 0.0);
    p.fillPath(roundedPath(f.rect, radius > 0.5 ? radius : 0), e.strokeColor);
}

void drawFilterArea(QPainter &p, const AnnotationElement &e, const Frame &f, bool hasCopy)
{
    // With a filtered copy, the effect has already been painted under this area and a tint would
    // cover it. Without one, grey stands in for mosaic and white for blur; the dashed frame is
    // drawn in both cases.
    if (!hasCopy)
        p.fillRect(f.rect,
            e.tool == EditorToolType::mosaic ? withOpacity(QColor(Qt::gray), 0.55)
                                             : withOpacity(QColor(Qt::white), 0.65));
    p.setPen(dashedPen(
        withOpacity(colorFromHex(QStringLiteral("1976D2")), 0.85), 1.2, Qt::FlatCap, 4, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f.rect);
}

void drawHandle(QPainter &p, QPointF centre)
{
    const qreal r = kHandleDiameter / 2;
    const QRectF disc(centre - QPointF(r, r), QSizeF(kHandleDiameter, kHandleDiameter));
    // The shadow goes first so that the white disc covers its middle. The ring is centred on the
    // disc's edge, which brings the handle to 9 + 2 = 11 across.
    DiagramShadow::paintRoundedCached(p, disc, r, QColor(0, 0, 0, 77), 2, QPointF(0, 1));
    p.setPen(QPen(Theme::accent(), kHandleRing));
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
}

} // namespace

QPainterPath FilterMaskShape::path() const
{
    QPainterPath mask;
    auto add = [&](const AnnotationElement &e) {
        if (e.tool != targetTool)
            return;
        const qreal x = std::min(scaleX * e.startPoint.x(), scaleX * e.endPoint.x());
        const qreal y = std::min(scaleY * e.startPoint.y(), scaleY * e.endPoint.y());
        const qreal w = std::abs(scaleX * (e.endPoint.x() - e.startPoint.x()));
        const qreal h = std::abs(scaleY * (e.endPoint.y() - e.startPoint.y()));
        // Areas of 1 view point or less in either direction are left out, so a drag that has
        // barely begun reveals nothing of the filtered copy.
        if (w > 1 && h > 1)
            mask.addRect(x, y, w, h);
    };
    for (const AnnotationElement &e : annotations)
        add(e);
    // The area still being dragged counts as well, so its effect shows before the annotation is
    // finished.
    if (currentPreview)
        add(*currentPreview);
    return mask;
}

namespace AnnotationScreenPainter {

// The two flags tell whether a filtered copy exists, and so whether a mosaic or blur area needs
// its placeholder tint. Painter state is saved and restored around the drawing, so pens, fonts and
// hints do not reach the next element.
void drawAnnotation(QPainter &painter, const AnnotationElement &e, qreal scaleX, qreal scaleY,
    bool hasMosaicCopy, bool hasBlurCopy)
{
    if (e.tool == EditorToolType::select || e.tool == EditorToolType::crop)
        return;
    const Frame f = frameOf(e, scaleX, scaleY);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    switch (e.tool) {
    case EditorToolType::arrow:
        drawArrow(painter, e, f);
        break;
    case EditorToolType::rectangle:
    case EditorToolType::circle:
        drawShape(painter, e, f);
        break;
    case EditorToolType::pencil:
    case EditorToolType::highlighter:
        drawStroke(painter, e, f, scaleX, scaleY);
        break;
    case EditorToolType::text:
        drawText(painter, e, f);
        break;
    case EditorToolType::textBox:
        drawTextBox(painter, e, f);
        break;
    case EditorToolType::stepBadge:
        drawStepBadge(painter, e, f);
        break;
    case EditorToolType::censorBar:
        drawCensorBar(painter, e, f);
        break;
    case EditorToolType::mosaic:
        drawFilterArea(painter, e, f, hasMosaicCopy);
        break;
    case EditorToolType::blur:
        drawFilterArea(painter, e, f, hasBlurCopy);
        break;
    // Already turned away at the top; listed so that the switch names these tools without a
    // default, which would hide a newly added tool from compiler warnings.
    case EditorToolType::select:
    case EditorToolType::crop:
        break;
    }
    painter.restore();
}

// The copy is stretched over the whole displayed image and clipped to the mask, so each masked
// spot shows the matching part of the image whatever the copy's resolution. Setting the clip
// replaces the current one until restore brings it back.
void drawFilterLayer(
    QPainter &painter, const QImage &copy, QSizeF displayedSize, const QPainterPath &mask)
{
    if (copy.isNull() || mask.isEmpty())
        return;
    painter.save();
    painter.setClipPath(mask);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), displayedSize), copy);
    painter.restore();
}

// An arrow is marked by the handles at its two ends alone. A step badge is the reverse: it gets an
// outline but no handles.
bool hasOutline(EditorToolType tool)
{
    return tool != EditorToolType::arrow;
}

QList<QPointF> handlePoints(
    const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize)
{
    // The lower bound of 1 avoids dividing by zero for an image without a size. An 800 wide image
    // shown at 400 gives 0.5.
    const qreal sx = displayedSize.width() / std::max(imageSize.width(), 1.0);
    const qreal sy = displayedSize.height() / std::max(imageSize.height(), 1.0);
    const QRectF r = element.displayRect(displayedSize, imageSize);
    switch (element.tool) {
    case EditorToolType::arrow:
        // Taken from the element's own points, since a bounding rectangle does not tell which
        // diagonal the arrow follows.
        return { QPointF(element.startPoint.x() * sx, element.startPoint.y() * sy),
            QPointF(element.endPoint.x() * sx, element.endPoint.y() * sy) };
    case EditorToolType::pencil:
    case EditorToolType::highlighter:
        return { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight() };
    case EditorToolType::rectangle:
    case EditorToolType::circle:
    case EditorToolType::text:
    case EditorToolType::textBox:
    case EditorToolType::mosaic:
    case EditorToolType::blur:
    case EditorToolType::censorBar:
        return { r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(),
            QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()),
            QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()) };
    case EditorToolType::stepBadge:
    case EditorToolType::select:
    case EditorToolType::crop:
        break;
    }
    return {};
}

void drawSelectionOverlay(
    QPainter &painter, const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasOutline(element.tool)) {
        const QRectF r = element.displayRect(displayedSize, imageSize);
        // The outline grows around the element's centre: a 100 by 2 element gets a 100 by 8
        // outline, reaching 3 further above and below. The handles stay on the element's own
        // rectangle.
        const QSizeF size(
            std::max(r.width(), kOutlineMinimum), std::max(r.height(), kOutlineMinimum));
        const QRectF outline(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
        QPen pen(Theme::accent(), kOutlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({ kOutlineDash / kOutlineWidth, kOutlineGap / kOutlineWidth });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);
    }
    // Drawn after the outline so that the discs lie on top of its dashes.
    for (const QPointF &point : handlePoints(element, displayedSize, imageSize))
        drawHandle(painter, point);
    painter.restore();
}

// The order decides what covers what: filtered copies lie under the annotations, so arrows and
// text stay sharp over a mosaic, and the selection comes last so that no annotation hides its
// handles.
void paint(QPainter &painter, const AnnotationCanvasPicture &picture)
{
    const qreal sx = picture.displayedSize.width() / std::max(picture.imageSize.width(), 1.0);
    const qreal sy = picture.displayedSize.height() / std::max(picture.imageSize.height(), 1.0);
    // One test decides both whether the layer is painted and whether drawAnnotation leaves out the
    // tint, so an area gets the effect or its placeholder and not both.
    const bool hasMosaic = !picture.mosaicBaseImage.isNull();
    const bool hasBlur = !picture.blurBaseImage.isNull();
    if (hasMosaic)
        drawFilterLayer(painter, picture.mosaicBaseImage, picture.displayedSize,
            FilterMaskShape { picture.annotations, picture.preview, EditorToolType::mosaic, sx, sy }
                .path());
    if (hasBlur)
        drawFilterLayer(painter, picture.blurBaseImage, picture.displayedSize,
            FilterMaskShape { picture.annotations, picture.preview, EditorToolType::blur, sx, sy }
                .path());
    for (const AnnotationElement &element : picture.annotations)
        drawAnnotation(painter, element, sx, sy, hasMosaic, hasBlur);
    if (picture.preview)
        drawAnnotation(painter, *picture.preview, sx, sy, hasMosaic, hasBlur);
    if (picture.selected)
        drawSelectionOverlay(painter, *picture.selected, picture.displayedSize, picture.imageSize);
}

} // namespace AnnotationScreenPainter
