/*
 * Computes the geometry of annotation elements: their bounds, what a pointer hits, which handle it
 * catches, and the results of moving and resizing. Elements are stored in image points, so
 * boundingRect, offsetBy and resized work there, while displayRect and handle answer in view
 * points and hitTest converts the pointer back to image points first. Text has no stored size; its
 * extent is measured from the font each time, which makes the font size the value that resizing
 * changes. Moving and resizing return altered copies that keep the id, leaving the element itself
 * untouched. Tool types without a case of their own are treated as the rectangle between their
 * start and end points.
 */
#include "features/imagetools/AnnotationElement.h"

#include "core/EnumText.h"
#include "core/Theme.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

constexpr EnumTextRow<AnnotationHandle> kHandles[] = {
    { AnnotationHandle::startPoint, u"startPoint" },
    { AnnotationHandle::endPoint, u"endPoint" },
    { AnnotationHandle::topLeft, u"topLeft" },
    { AnnotationHandle::topRight, u"topRight" },
    { AnnotationHandle::bottomLeft, u"bottomLeft" },
    { AnnotationHandle::bottomRight, u"bottomRight" },
    { AnnotationHandle::top, u"top" },
    { AnnotationHandle::bottom, u"bottom" },
    { AnnotationHandle::left, u"left" },
    { AnnotationHandle::right, u"right" },
};

// Image-to-view factors per axis. Positions use sx and sy; lengths without a direction, such as
// font sizes, padding and the hit tolerance, use the smaller factor s().
struct Scale
{
    qreal sx;
    qreal sy;
    qreal s() const { return std::min(sx, sy); }
};

// An image side below 1 counts as 1, which keeps an empty image from dividing by zero. An image
// 1600 wide shown 800 wide gives sx = 0.5.
Scale scaleOf(QSizeF displayed, QSizeF image)
{
    return { displayed.width() / std::max(image.width(), 1.0),
        displayed.height() / std::max(image.height(), 1.0) };
}

// The rectangle between the two points with sides of at least 1.
QRectF pointsRect(QPointF a, QPointF b)
{
    const qreal w = std::abs(b.x() - a.x());
    const qreal h = std::abs(b.y() - a.y());
    return { std::min(a.x(), b.x()), std::min(a.y(), b.y()), w <= 1 ? 1 : w, h <= 1 ? 1 : h };
}

// Four stroke widths, but at least 14: a width of 3 gives 14, a width of 5 gives 20. Bounds and
// hit test share it, so they must keep using the same radius.
qreal badgeRadius(qreal strokeWidth)
{
    return std::max(4 * strokeWidth, 14.0);
}

// Projects p onto the line and clamps the position t to the segment, so points beyond an end are
// measured to that end. With a = (0,0), b = (10,0) and p = (13,4), t goes from 1.3 to 1 and the
// distance is 5.
qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal lengthSquared = d.x() * d.x() + d.y() * d.y();
    // Both ends coincide, so there is no direction to project on and the division below would be
    // by zero.
    if (lengthSquared == 0)
        return QLineF(p, a).length();
    const qreal t
        = std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / lengthSquared, 0.0, 1.0);
    return QLineF(p, a + d * t).length();
}

// The platform rectangle rule: minimum edges inside, maximum edges outside.
bool containsPoint(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

qreal roundHalfAway(qreal v)
{
    return std::round(v);
}

// A corner handle names two sides, one here and one in namesTop or namesBottom, while an edge
// handle names one. startPoint and endPoint name none, so dragEdges leaves the edges as they were
// for them.
bool namesLeft(AnnotationHandle h)
{
    return h == AnnotationHandle::topLeft || h == AnnotationHandle::bottomLeft
        || h == AnnotationHandle::left;
}
bool namesRight(AnnotationHandle h)
{
    return h == AnnotationHandle::topRight || h == AnnotationHandle::bottomRight
        || h == AnnotationHandle::right;
}
bool namesTop(AnnotationHandle h)
{
    return h == AnnotationHandle::topLeft || h == AnnotationHandle::topRight
        || h == AnnotationHandle::top;
}
bool namesBottom(AnnotationHandle h)
{
    return h == AnnotationHandle::bottomLeft || h == AnnotationHandle::bottomRight
        || h == AnnotationHandle::bottom;
}

struct Edges
{
    qreal minX, maxX, minY, maxY;
};

// Moves the sides the handle names to the point, each keeping `gap` from the opposite side.
Edges dragEdges(Edges e, AnnotationHandle h, QPointF p, qreal gap)
{
    // A side dragged past its opposite stops short of it instead of flipping: with edges 0 and 100
    // and a gap of 4, dragging the left side to 120 leaves it at 96. Limits are read from e, the
    // edges before the drag.
    Edges r = e;
    if (namesLeft(h))
        r.minX = std::min(e.maxX - gap, p.x());
    if (namesRight(h))
        r.maxX = std::max(e.minX + gap, p.x());
    if (namesTop(h))
        r.minY = std::min(e.maxY - gap, p.y());
    if (namesBottom(h))
        r.maxY = std::max(e.minY + gap, p.y());
    return r;
}

// The size is a parameter because callers pass a limited or display-scaled size rather than the
// stored fontSize.
QFont elementFont(const AnnotationElement &e, qreal size)
{
    return annotationFont(e.fontFamily, e.fontWeight, size);
}

} // namespace

EnumTextTable<AnnotationHandle> enumTextTable(AnnotationHandle)
{
    return kHandles;
}

// Wraps at words within the width; the callers pass a very large height so that it does not
// restrict the layout.
QSizeF measuredTextSize(const QString &text, const QFont &font, qreal width, qreal height)
{
    const QFontMetricsF metrics(font);
    const QRectF box(0, 0, width, height);
    const QRectF used
        = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return used.size();
}

QColor AnnotationElement::defaultFillColor()
{
    return colorFromHex(QStringLiteral("1976D2"));
}

QColor AnnotationElement::defaultTextBackgroundColor()
{
    return colorFromHex(QStringLiteral("000000"));
}

QRectF AnnotationElement::boundingRect() const
{
    switch (tool) {
    // The text wraps inside the box less 8 on each side, and the height grows to fit it plus 6
    // above and below. A box dragged 20 high whose text measures 40.2 becomes 41 + 12 = 53 high.
    case EditorToolType::textBox: {
        const qreal x = std::min(startPoint.x(), endPoint.x());
        const qreal y = std::min(startPoint.y(), endPoint.y());
        const qreal w = std::max(std::abs(endPoint.x() - startPoint.x()), 30.0);
        const QSizeF measured = measuredTextSize(
            text, elementFont(*this, std::max(fontSize, 6.0)), std::max(w - 16, 10.0), 100000);
        const qreal h = std::max(
            { std::abs(endPoint.y() - startPoint.y()), 20.0, std::ceil(measured.height()) + 12 });
        return { x, y, w, h };
    }
    // startPoint is the centre of the badge; endPoint plays no part.
    case EditorToolType::stepBadge: {
        const qreal r = badgeRadius(strokeWidth);
        return { startPoint.x() - r, startPoint.y() - r, 2 * r, 2 * r };
    }
    case EditorToolType::pencil:
    case EditorToolType::highlighter:
        if (!points.isEmpty()) {
            qreal minX = points.first().x(), maxX = minX;
            qreal minY = points.first().y(), maxY = minY;
            for (const QPointF &p : points) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
            // The points run along the middle of the stroke, so the box is widened on every side
            // by the stroke width, at least 4. Without points, the start and end points decide.
            const qreal pad = std::max(strokeWidth, 4.0);
            qreal w = maxX - minX + 2 * pad;
            qreal h = maxY - minY + 2 * pad;
            if (w <= 8)
                w = 8;
            if (h <= 8)
                h = 8;
            return { minX - pad, minY - pad, w, h };
        }
        break;
    // Anchored at startPoint only. The layout width of 8000 means that text wraps only when a line
    // is extremely long; otherwise its own line breaks decide.
    case EditorToolType::text: {
        const QSizeF measured
            = measuredTextSize(text, elementFont(*this, std::max(fontSize, 6.0)), 8000, 10000);
        return { startPoint.x(), startPoint.y(), std::max(std::ceil(measured.width()) + 16, 24.0),
            std::max(std::ceil(measured.height()) + 8, 16.0) };
    }
    default:
        break;
    }
    return pointsRect(startPoint, endPoint);
}

QRectF AnnotationElement::displayRect(QSizeF displayedSize, QSizeF imageSize) const
{
    const Scale k = scaleOf(displayedSize, imageSize);
    const qreal s = k.s();
    if (tool == EditorToolType::text) {
        // Measured at the displayed font size instead of scaling boundingRect, because that size
        // has a floor of 8: a font of 20 at scale 0.25 would be 5 but is measured at 8.
        const QSizeF measured
            = measuredTextSize(text, elementFont(*this, std::max(s * fontSize, 8.0)), 8000, 10000);
        const qreal px = std::max(8 * s, 4.0);
        const qreal py = std::max(4 * s, 2.0);
        return { k.sx * startPoint.x(), k.sy * startPoint.y(),
            std::max(2 * px + std::ceil(measured.width()), 20.0),
            std::max(2 * py + std::ceil(measured.height()), 14.0) };
    }
    if (tool == EditorToolType::textBox) {
        const QPointF a(startPoint.x() * k.sx, startPoint.y() * k.sy);
        const QPointF b(endPoint.x() * k.sx, endPoint.y() * k.sy);
        const qreal w = std::max(std::abs(b.x() - a.x()), 30.0);
        qreal h = std::max(std::abs(b.y() - a.y()), 20.0);
        // An empty box keeps its dragged height; text can only make it taller.
        if (!text.isEmpty()) {
            const qreal px = std::max(8 * s, 4.0);
            const qreal py = std::max(6 * s, 3.0);
            const QSizeF measured
                = measuredTextSize(text, elementFont(*this, std::max(s * fontSize, 8.0)),
                    std::max(w - 2 * px, 10.0), 100000);
            h = std::max(h, 2 * py + std::ceil(measured.height()));
        }
        return { std::min(a.x(), b.x()), std::min(a.y(), b.y()), w, h };
    }
    const QRectF r = boundingRect();
    qreal w = k.sx * r.width();
    qreal h = k.sy * r.height();
    if (w <= 4)
        w = 4;
    if (h <= 4)
        h = 4;
    return { k.sx * r.x(), k.sy * r.y(), w, h };
}

// The tolerance is given in view points and grows in image points as the image shrinks: 8 at a
// scale of 0.5 becomes 16. The floors of 0.001 keep a displayed size of zero from dividing by
// zero.
bool AnnotationElement::hitTest(
    QPointF viewPoint, QSizeF displayedSize, QSizeF imageSize, qreal tolerance) const
{
    const Scale k = scaleOf(displayedSize, imageSize);
    const QPointF p(viewPoint.x() / std::max(k.sx, 0.001), viewPoint.y() / std::max(k.sy, 0.001));
    const qreal t = tolerance / std::max(k.s(), 0.001);
    switch (tool) {
    case EditorToolType::text:
    case EditorToolType::textBox:
        return containsPoint(boundingRect().adjusted(-t, -t, t, t), p);
    case EditorToolType::stepBadge:
        return QLineF(p, startPoint).length() <= t + badgeRadius(strokeWidth);
    case EditorToolType::pencil:
    case EditorToolType::highlighter: {
        // A single point forms no segment, so such a stroke is never hit.
        if (points.size() < 2)
            return false;
        // Wide strokes stay easy to catch whatever the zoom: with t = 8 and a stroke width of 12
        // the limit is 20 image points.
        const qreal limit = std::max(t, strokeWidth + 8);
        for (qsizetype i = 1; i < points.size(); ++i) {
            if (distanceToSegment(p, points.at(i - 1), points.at(i)) <= limit)
                return true;
        }
        return false;
    }
    case EditorToolType::arrow:
        return distanceToSegment(p, startPoint, endPoint) <= std::max(t, strokeWidth + 6);
    default:
        break;
    }
    // The whole interior counts as a hit, whether or not the shape is filled.
    return containsPoint(pointsRect(startPoint, endPoint).adjusted(-t, -t, t, t), p);
}

std::optional<AnnotationHandle> AnnotationElement::handle(
    QPointF viewPoint, QSizeF displayedSize, QSizeF imageSize, qreal tolerance) const
{
    // Handles are caught within a circle in view points, so their reach does not change with the
    // zoom; a tolerance of 8 reaches 14.
    const qreal reach = tolerance + 6;
    const auto caught = [&](QPointF at) { return QLineF(at, viewPoint).length() <= reach; };
    switch (tool) {
    case EditorToolType::select:
    case EditorToolType::crop:
    case EditorToolType::stepBadge:
        return std::nullopt;
    case EditorToolType::arrow: {
        const Scale k = scaleOf(displayedSize, imageSize);
        // The start is tested first and wins when a short arrow has both ends within reach.
        if (caught({ startPoint.x() * k.sx, startPoint.y() * k.sy }))
            return AnnotationHandle::startPoint;
        if (caught({ endPoint.x() * k.sx, endPoint.y() * k.sy }))
            return AnnotationHandle::endPoint;
        return std::nullopt;
    }
    default:
        break;
    }
    const QRectF r = displayRect(displayedSize, imageSize);
    const std::pair<AnnotationHandle, QPointF> corners[] = {
        { AnnotationHandle::topLeft, { r.left(), r.top() } },
        { AnnotationHandle::topRight, { r.right(), r.top() } },
        { AnnotationHandle::bottomLeft, { r.left(), r.bottom() } },
        { AnnotationHandle::bottomRight, { r.right(), r.bottom() } },
    };
    // Corners come before edge midpoints, so on a small element, where the circles overlap, the
    // corner wins.
    for (const auto &[name, at] : corners) {
        if (caught(at))
            return name;
    }
    // Freehand strokes offer corners only.
    if (tool == EditorToolType::pencil || tool == EditorToolType::highlighter)
        return std::nullopt;
    const std::pair<AnnotationHandle, QPointF> edges[] = {
        { AnnotationHandle::top, { r.center().x(), r.top() } },
        { AnnotationHandle::bottom, { r.center().x(), r.bottom() } },
        { AnnotationHandle::left, { r.left(), r.center().y() } },
        { AnnotationHandle::right, { r.right(), r.center().y() } },
    };
    for (const auto &[name, at] : edges) {
        if (caught(at))
            return name;
    }
    return std::nullopt;
}

// The freehand points must move along with both end points, since the bounds and hit test of a
// stroke are taken from them.
AnnotationElement AnnotationElement::offsetBy(qreal dx, qreal dy) const
{
    AnnotationElement moved = *this;
    const QPointF d(dx, dy);
    moved.startPoint += d;
    moved.endPoint += d;
    for (QPointF &p : moved.points)
        p += d;
    return moved;
}

// The point is the new absolute position of the handle in image points, not a distance. The result
// depends only on this element and the point, so calling it repeatedly on the element as it was at
// the press accumulates no rounding.
AnnotationElement AnnotationElement::resized(AnnotationHandle h, QPointF point) const
{
    AnnotationElement result = *this;
    const qreal x = point.x();
    const qreal y = point.y();
    switch (tool) {
    case EditorToolType::arrow:
        if (h == AnnotationHandle::startPoint)
            result.startPoint = point;
        else if (h == AnnotationHandle::endPoint)
            result.endPoint = point;
        return result;
    case EditorToolType::pencil:
    case EditorToolType::highlighter: {
        const QRectF b = boundingRect();
        if (b.width() <= 2 || b.height() <= 2)
            return result;
        const Edges old { b.left(), b.right(), b.top(), b.bottom() };
        // Maps each point linearly from the old padded box to the new one. With a box from 0 to
        // 100 whose right side is dragged to 150, kx is 1.5 and a point at x = 40 moves to 60. The
        // stroke width stays the same.
        const Edges now = dragEdges(old, h, point, 10);
        const qreal kx = (now.maxX - now.minX) / (old.maxX - old.minX);
        const qreal ky = (now.maxY - now.minY) / (old.maxY - old.minY);
        for (QPointF &p : result.points)
            p = { now.minX + (p.x() - old.minX) * kx, now.minY + (p.y() - old.minY) * ky };
        result.startPoint = { now.minX, now.minY };
        result.endPoint = { now.maxX, now.maxY };
        return result;
    }
    case EditorToolType::text: {
        const QRectF b = boundingRect();
        const qreal w = b.width();
        const qreal hh = b.height();
        if (w <= 2 || hh <= 2)
            return result;
        const qreal minX = b.left(), maxX = b.right(), minY = b.top(), maxY = b.bottom();
        qreal f = 1;
        QPointF corner(minX, minY);
        // For corners, the pointer's offset from the opposite corner is projected onto the box
        // diagonal and divided by the squared diagonal, so one factor covers both axes. For a box
        // of 100 by 50 with its bottom right corner dragged to (200, 100) from the top left, f =
        // (20000 + 5000) / 12500 = 2. The floor of 100 tames tiny boxes.
        const qreal d = std::max(w * w + hh * hh, 100.0);
        // Dragging beyond the opposite corner makes t negative; the lower limit keeps the factor
        // positive.
        const auto cornerFactor = [](qreal t) { return t >= 12 ? 12.0 : std::max(t, 0.08); };
        switch (h) {
        case AnnotationHandle::topLeft:
            f = cornerFactor((w * (maxX - x) + hh * (maxY - y)) / d);
            corner = { maxX - w * f, maxY - hh * f };
            break;
        case AnnotationHandle::topRight:
            f = cornerFactor((w * (x - minX) + hh * (maxY - y)) / d);
            corner = { minX, maxY - hh * f };
            break;
        case AnnotationHandle::bottomLeft:
            f = cornerFactor((w * (maxX - x) + hh * (y - minY)) / d);
            corner = { maxX - w * f, minY };
            break;
        case AnnotationHandle::bottomRight:
            f = cornerFactor((w * (x - minX) + hh * (y - minY)) / d);
            break;
        // An edge uses the ratio of its own axis alone, yet the font scales as a whole: a height
        // of 40 with the top dragged up by 20 gives 60 / 40 = 1.5.
        case AnnotationHandle::top: {
            const qreal t = std::max((maxY - y) / std::max(hh, 10.0), 0.1);
            corner = { minX, maxY - hh * t };
            f = std::min(t, 12.0);
            break;
        }
        case AnnotationHandle::left: {
            const qreal t = std::max((maxX - x) / std::max(w, 10.0), 0.1);
            corner = { maxX - w * t, minY };
            f = std::min(t, 12.0);
            break;
        }
        case AnnotationHandle::bottom:
            f = std::min(std::max((y - minY) / std::max(hh, 10.0), 0.1), 12.0);
            break;
        case AnnotationHandle::right:
            f = std::min(std::max((x - minX) / std::max(w, 10.0), 0.1), 12.0);
            break;
        case AnnotationHandle::startPoint:
        case AnnotationHandle::endPoint:
            return result;
        }
        // Font sizes stay whole numbers from 8 to 800: 20 scaled by 1.33 is 26.6 and becomes 27.
        result.fontSize = std::max(std::min(roundHalfAway(fontSize * f), 800.0), 8.0);
        // Both points collapse onto the top left corner, as the extent of text follows from its
        // font and not from endPoint.
        result.startPoint = corner;
        result.endPoint = corner;
        return result;
    }
    default:
        break;
    }
    // The element may have been drawn in any direction, so the sides are sorted first; afterwards
    // startPoint is the top left and endPoint the bottom right. A text box also comes here: its
    // font size stays and its text wraps anew to the new width.
    const Edges old { std::min(startPoint.x(), endPoint.x()),
        std::max(startPoint.x(), endPoint.x()), std::min(startPoint.y(), endPoint.y()),
        std::max(startPoint.y(), endPoint.y()) };
    const Edges now = dragEdges(old, h, point, 4);
    result.startPoint = { now.minX, now.minY };
    result.endPoint = { now.maxX, now.maxY };
    return result;
}

// Colours are compared by their 16-bit channels, because QColor's own comparison also tells apart
// equal colours held in different colour models. A new field has to be added here, or changes to
// it go unnoticed, also in the defaulted comparisons of the gesture states that hold an element.
bool AnnotationElement::operator==(const AnnotationElement &o) const
{
    return id == o.id && tool == o.tool && startPoint == o.startPoint && endPoint == o.endPoint
        && points == o.points && strokeColor.rgba64() == o.strokeColor.rgba64()
        && strokeWidth == o.strokeWidth && hasBorder == o.hasBorder
        && fillColor.rgba64() == o.fillColor.rgba64() && fillOpacity == o.fillOpacity
        && borderLineStyle == o.borderLineStyle && borderCornerRadius == o.borderCornerRadius
        && text == o.text && fontSize == o.fontSize && stepNumber == o.stepNumber
        && fontFamily == o.fontFamily && fontWeight == o.fontWeight
        && textBackgroundColor.rgba64() == o.textBackgroundColor.rgba64()
        && textBackgroundOpacity == o.textBackgroundOpacity && intensity == o.intensity;
}
