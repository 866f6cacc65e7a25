#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include "core/EnumText.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

// The geometry of the editor's crop frame and stage, without widgets. The frame is kept in unit
// coordinates of the image as the stage shows it, turned (0...1 on both axes, origin top left,
// y down);
// it becomes image points only when a crop is applied.

// The part of the crop frame a drag holds: nothing, the inside (a move), a corner or an edge.
enum class DragCropHandle {
    none,
    inside,
    topLeading,
    topTrailing,
    bottomLeading,
    bottomTrailing,
    top,
    bottom,
    leading,
    trailing
};
// Its case name (as the probe takes it).
EnumTextTable<DragCropHandle> enumTextTable(DragCropHandle);

namespace CropGeometry {

// The frame a new editor page starts with.
QRectF defaultUnitRect();
// The smallest extent of a dragged edge, in units.
inline constexpr qreal kMinimumExtent = 0.05;
// The smallest side of an applied crop, in image points.
inline constexpr qreal kMinimumCropSide = 8;

// The frame moved by a translation in displayed points, kept inside the image at its size.
QRectF movedRect(const QRectF &start, QPointF translation, QSizeF displaySize);

// The frame after a drag of handle by translation (displayed points) from start; ratio is the
// width ÷ height of the crop in image proportions (none: free). inside moves, none keeps start.
QRectF resizedRect(DragCropHandle handle, std::optional<double> ratio, QPointF translation,
    const QRectF &start, QSizeF displaySize, QSizeF imageSize);

// The frame centred on the image at a crop aspect, its longer fitting side 85 % of the image;
// none for free or an empty image (the frame then stays as it is).
std::optional<QRectF> ratioFitRect(CropAspectRatio ratio, QSizeF imageSize);

// The size the stage shows an image of imageSize turned by angle degrees: its sides swapped by a
// quarter turn.
QSizeF shownSize(QSizeF imageSize, double angle);

// The crop in image points that a unit frame over the shown picture stands for while the stage
// shows the image turned by angle degrees (clockwise) and then mirrored: the frame's corners
// taken back through the mirror and the turn about the picture's centre, their bounds clipped to
// the image, then the origin kept at 0 or more, the size kept inside the image and at least
// kMinimumCropSide. Applied, the turned crop is what the frame showed.
QRectF cropRectInPoints(
    const QRectF &unit, QSizeF imageSize, double angle = 0, bool flipH = false, bool flipV = false);

// The stage: the displayed size of the image and the minimum size of the stage's content for
// a container size, the image's size and the zoom. An empty image shows nothing.
struct StageLayout
{
    QSizeF displayed; // whole points
    QSizeF content;
    bool isEmpty() const { return displayed.isEmpty(); }
};
inline constexpr qreal kStageMargin = 64;
StageLayout stageLayout(QSizeF container, QSizeF imageSize, qreal zoom);

// The crop overlay over a displayed image (dw × dh): the frame as drawn (never below 20 points a
// side, growing right and down) and the hit boxes of its pieces, bottom to top.
struct OverlayPiece
{
    DragCropHandle handle;
    QRectF hitBox;
};
inline constexpr qreal kMinimumDrawnSide = 20;
QRectF drawnFrame(const QRectF &unit, QSizeF displaySize);
// The frame (inside), then the top, bottom, leading and trailing edges, then the top-leading,
// top-trailing, bottom-leading and bottom-trailing corners.
QList<OverlayPiece> overlayPieces(const QRectF &unit, QSizeF displaySize);
// The piece a press at point takes (the topmost whose hit box holds it); none on the dimming.
DragCropHandle handleAt(const QRectF &unit, QSizeF displaySize, QPointF point);

} // namespace CropGeometry
