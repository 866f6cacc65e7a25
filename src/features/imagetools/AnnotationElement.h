#pragma once

#include "features/imagetools/AnnotationVocabulary.h"

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

// The resize handles of an annotation: an arrow's two ends, the corners and the edge midpoints
// (the top edge has the smaller y).
enum class AnnotationHandle {
    startPoint,
    endPoint,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    top,
    bottom,
    left,
    right
};
// Its case name (as the probe takes it).
EnumTextTable<AnnotationHandle> enumTextTable(AnnotationHandle);

// One annotation of the image editor. Points, sizes and font sizes are in units of the edited
// image (origin top left, y down); the canvas shows the image at a displayed size, and view
// points are image points times displayed ÷ max(image, 1) per axis. Every operation is pure.
struct AnnotationElement
{
    QUuid id = QUuid::createUuid();
    EditorToolType tool = EditorToolType::rectangle;
    QPointF startPoint;
    QPointF endPoint;
    QList<QPointF> points; // pencil and highlighter strokes
    QColor strokeColor;
    qreal strokeWidth = 3;
    bool hasBorder = true;
    QColor fillColor = defaultFillColor();
    double fillOpacity = 0;
    BorderLineStyle borderLineStyle = BorderLineStyle::solid;
    qreal borderCornerRadius = 0;
    QString text;
    qreal fontSize = 16;
    int stepNumber = 1;
    AnnotationFontFamily fontFamily = AnnotationFontFamily::system;
    AnnotationFontWeight fontWeight = AnnotationFontWeight::bold;
    QColor textBackgroundColor = defaultTextBackgroundColor();
    double textBackgroundOpacity = 0.65;
    qreal intensity = 12;

    static QColor defaultFillColor(); // 1976D2
    static QColor defaultTextBackgroundColor(); // black

    // The element's rectangle in image coordinates.
    QRectF boundingRect() const;
    // Its rectangle in view coordinates on an image shown at displayedSize.
    QRectF displayRect(QSizeF displayedSize, QSizeF imageSize) const;
    // Whether a view point lies on the element, with a tolerance in view points.
    bool hitTest(QPointF viewPoint, QSizeF displayedSize, QSizeF imageSize, qreal tolerance) const;
    // The resize handle within tolerance + 6 view points of a view point; corners before edges.
    std::optional<AnnotationHandle> handle(
        QPointF viewPoint, QSizeF displayedSize, QSizeF imageSize, qreal tolerance) const;
    // A copy moved by (dx, dy) image units.
    AnnotationElement offsetBy(qreal dx, qreal dy) const;
    // A copy with the handle dragged to a point in image units; never flipped, never below its
    // minimum size.
    AnnotationElement resized(AnnotationHandle handle, QPointF point) const;

    bool operator==(const AnnotationElement &other) const;
};

// The size of text as the annotations measure it: laid out from the top-left corner of a box
// of the given width and height, wrapping at its width.
QSizeF measuredTextSize(const QString &text, const QFont &font, qreal width, qreal height);
