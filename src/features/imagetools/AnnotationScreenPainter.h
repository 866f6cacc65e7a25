#pragma once

#include "features/imagetools/AnnotationElement.h"

#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>

#include <optional>

class QPainter;

// The mask through which a pre-filtered copy of the image shows: the union of the rectangles (in
// view points) of the annotations of one kind and of the element being drawn, when it is of that
// kind; rectangles of 1 point or less on a side are left out.
struct FilterMaskShape
{
    QList<AnnotationElement> annotations;
    std::optional<AnnotationElement> currentPreview;
    EditorToolType targetTool = EditorToolType::mosaic;
    qreal scaleX = 1;
    qreal scaleY = 1;

    QPainterPath path() const;
};

// What the annotation canvas shows beneath its toolbar and text editor, in view points: the
// mosaic and blur copies stretched to the displayed size and masked, every annotation in list
// order, the element being drawn, and the selection outline with its handles.
struct AnnotationCanvasPicture
{
    QSizeF imageSize;
    QSizeF displayedSize;
    QList<AnnotationElement> annotations;
    std::optional<AnnotationElement> preview;
    std::optional<AnnotationElement> selected; // with its outline and handles
    QImage mosaicBaseImage;
    QImage blurBaseImage;
};

// The on-screen drawing of annotations, with its own constants (the exported image is drawn by
// the rendering service with others). Colours of the overlay are read from the theme when drawn.
namespace AnnotationScreenPainter {

// One element, image points scaled by (scaleX, scaleY); a mosaic or blur area whose copy is
// missing gets a veil.
void drawAnnotation(QPainter &painter, const AnnotationElement &element, qreal scaleX, qreal scaleY,
    bool hasMosaicCopy, bool hasBlurCopy);

// A filtered copy stretched over the displayed size, shown only inside the mask.
void drawFilterLayer(
    QPainter &painter, const QImage &copy, QSizeF displayedSize, const QPainterPath &mask);

// The dashed outline and the handles of the selected element.
void drawSelectionOverlay(
    QPainter &painter, const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize);
// The view points of the handles drawn for an element (arrow: its two ends).
QList<QPointF> handlePoints(
    const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize);
bool hasOutline(EditorToolType tool);

// Every layer of the picture, back to front.
void paint(QPainter &painter, const AnnotationCanvasPicture &picture);

} // namespace AnnotationScreenPainter
