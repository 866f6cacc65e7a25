/*
 * Turns drags on the crop overlay into a new frame, and that frame into a crop of the image. A
 * press goes through handleAt, which searches the boxes of overlayPieces; the handle found and the
 * drag's translation then go to resizedRect. Nothing is stored here: a drag is computed from the
 * frame it started with and the total translation, so callers must keep that start frame until the
 * drag ends. Frames stay in units of the shown picture until cropRectInPoints takes them back
 * through mirror and turn. stageLayout supplies the displayed size that the drag and overlay
 * functions work with.
 */
#include "features/imagetools/CropGeometry.h"

#include "core/EnumText.h"

#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// One row per case, in the order of the enumeration. A new handle needs a row here, a case in both
// switches of resizedRect and a piece in overlayPieces.
constexpr EnumTextRow<DragCropHandle> kCropHandles[] = {
    { DragCropHandle::none, u"none" },
    { DragCropHandle::inside, u"inside" },
    { DragCropHandle::topLeading, u"topLeading" },
    { DragCropHandle::topTrailing, u"topTrailing" },
    { DragCropHandle::bottomLeading, u"bottomLeading" },
    { DragCropHandle::bottomTrailing, u"bottomTrailing" },
    { DragCropHandle::top, u"top" },
    { DragCropHandle::bottom, u"bottom" },
    { DragCropHandle::leading, u"leading" },
    { DragCropHandle::trailing, u"trailing" },
};

// Divides by at least 1 on both axes, so a picture not yet laid out (size 0) gives a finite step.
// 50 points on a 500-point width are 0.1.
QPointF unitTranslation(QPointF translation, QSizeF displaySize)
{
    return QPointF(translation.x() / std::max(displaySize.width(), 1.0),
        translation.y() / std::max(displaySize.height(), 1.0));
}

} // namespace

// The parameter only selects the overload by its type; its value is not read.
EnumTextTable<DragCropHandle> enumTextTable(DragCropHandle)
{
    return kCropHandles;
}

namespace CropGeometry {

QRectF defaultUnitRect()
{
    return QRectF(0.1, 0.1, 0.8, 0.8);
}

QRectF movedRect(const QRectF &start, QPointF translation, QSizeF displaySize)
{
    const QPointF d = unitTranslation(translation, displaySize);
    // The lower bound is applied last, so a frame wider than the image lands at 0. With x 0.1 and
    // width 0.8, a drag of 0.3 asks for 0.4 and stops at 0.2, against the right side.
    const qreal x = std::max(0.0, std::min(start.x() + d.x(), 1 - start.width()));
    const qreal y = std::max(0.0, std::min(start.y() + d.y(), 1 - start.height()));
    return QRectF(x, y, start.width(), start.height());
}

QRectF resizedRect(DragCropHandle handle, std::optional<double> ratio, QPointF translation,
    const QRectF &start, QSizeF displaySize, QSizeF imageSize)
{
    if (handle == DragCropHandle::none)
        return start;
    if (handle == DragCropHandle::inside)
        return movedRect(start, translation, displaySize);
    const QPointF d = unitTranslation(translation, displaySize);
    const qreal m = kMinimumExtent;
    const qreal l0 = start.left(), t0 = start.top();
    const qreal r0 = start.x() + start.width(), b0 = start.y() + start.height();
    qreal l = l0, t = t0, r = r0, b = b0;
    // The four moves start from the edges in start, not from a previous result, and stop at the
    // image side or kMinimumExtent short of the opposite edge. An edge that is not moved keeps its
    // starting value, which anchors the frame.
    const auto moveLeft = [&] { l = std::min(std::max(0.0, l0 + d.x()), r0 - m); };
    const auto moveRight = [&] { r = std::max(std::min(1.0, r0 + d.x()), l0 + m); };
    const auto moveTop = [&] { t = std::min(std::max(0.0, t0 + d.y()), b0 - m); };
    const auto moveBottom = [&] { b = std::max(std::min(1.0, b0 + d.y()), t0 + m); };

    // Without a ratio the axes are independent, so a corner is simply two edge moves.
    if (!ratio) {
        switch (handle) {
        case DragCropHandle::topLeading:
            moveLeft();
            moveTop();
            break;
        case DragCropHandle::topTrailing:
            moveRight();
            moveTop();
            break;
        case DragCropHandle::bottomLeading:
            moveLeft();
            moveBottom();
            break;
        case DragCropHandle::bottomTrailing:
            moveRight();
            moveBottom();
            break;
        case DragCropHandle::top:
            moveTop();
            break;
        case DragCropHandle::bottom:
            moveBottom();
            break;
        case DragCropHandle::leading:
            moveLeft();
            break;
        case DragCropHandle::trailing:
            moveRight();
            break;
        case DragCropHandle::none:
        case DragCropHandle::inside:
            break;
        }
        return QRectF(l, t, r - l, b - t);
    }

    // The floors for height and aspect keep k finite and above zero for an empty image with a
    // positive ratio.
    const qreal height = imageSize.height() < 1 ? 1.0 : imageSize.height();
    const qreal aspect = std::max(imageSize.width() / height, 0.01);
    // k is the ratio in unit coordinates, where width and height are fractions of different
    // lengths. A square crop (ratio 1) of a 2000 × 1000 image has k 0.5: a unit width of 0.4 goes
    // with a height of 0.8, 800 points both ways. imageSize must therefore have the same
    // orientation as the frame.
    const qreal k = *ratio / aspect;
    const qreal cx = (l0 + r0) / 2, cy = (t0 + b0) / 2;
    switch (handle) {
    case DragCropHandle::topLeading:
        moveLeft();
        // With a ratio, a corner follows the horizontal drag only; the height is derived from the
        // width and the opposite corner stays put. If the derived edge leaves the image, it is
        // pinned there and the width is recomputed from the height left. With r0 0.9, b0 0.5, k 1
        // and l dragged to 0.1, t would be -0.3, so t becomes 0 and l becomes 0.4.
        t = b0 - (r0 - l) / k;
        if (t < 0) {
            t = 0;
            l = std::max(0.0, r0 - b0 * k);
        }
        break;
    case DragCropHandle::topTrailing:
        moveRight();
        t = b0 - (r - l0) / k;
        if (t < 0) {
            t = 0;
            r = std::min(1.0, l0 + b0 * k);
        }
        break;
    case DragCropHandle::bottomLeading:
        moveLeft();
        b = t0 + (r0 - l) / k;
        if (b > 1) {
            b = 1;
            l = std::max(0.0, r0 - (1 - t0) * k);
        }
        break;
    case DragCropHandle::bottomTrailing:
        moveRight();
        b = t0 + (r - l0) / k;
        if (b > 1) {
            b = 1;
            r = std::min(1.0, l0 + (1 - t0) * k);
        }
        break;
    case DragCropHandle::top:
    case DragCropHandle::bottom: {
        handle == DragCropHandle::top ? moveTop() : moveBottom();
        // An edge drag sets the height, and the width follows evenly about the starting centre:
        // height 0.6 with k 0.5 gives width 0.3, from 0.35 to 0.65 around 0.5.
        const qreal w = (b - t) * k;
        l = std::max(0.0, cx - w / 2);
        r = std::min(1.0, cx + w / 2);
        break;
    }
    case DragCropHandle::leading:
    case DragCropHandle::trailing: {
        handle == DragCropHandle::leading ? moveLeft() : moveRight();
        const qreal h = (r - l) / k;
        t = std::max(0.0, cy - h / 2);
        b = std::min(1.0, cy + h / 2);
        break;
    }
    case DragCropHandle::none:
    case DragCropHandle::inside:
        break;
    }
    return QRectF(l, t, r - l, b - t);
}

std::optional<QRectF> ratioFitRect(CropAspectRatio aspect, QSizeF imageSize)
{
    const std::optional<double> target = ratio(aspect);
    if (!target || imageSize.width() <= 0 || imageSize.height() <= 0)
        return std::nullopt;
    // rel is the wanted ratio in unit coordinates, like k in resizedRect. For a square crop of a
    // 2000 × 1000 image it is 0.5, so h stays 0.85 and w becomes 0.425: 850 points a side.
    const double rel = *target / (imageSize.width() / imageSize.height());
    qreal w = 0.85, h = 0.85;
    if (rel > 1)
        h = std::min(0.85 / rel, 0.85);
    else
        w = std::min(rel * 0.85, 0.85);
    return QRectF((1 - w) / 2, (1 - h) / 2, w, h);
}

QSizeF shownSize(QSizeF imageSize, double angle)
{
    // A quarter turn either way (90, 270, -90...) swaps the sides.
    const bool swaps = std::fmod(std::abs(std::fmod(angle, 180.0)), 180.0) == 90;
    return swaps ? imageSize.transposed() : imageSize;
}

QRectF cropRectInPoints(const QRectF &unit, QSizeF imageSize, double angle, bool flipH, bool flipV)
{
    const qreal W = imageSize.width(), H = imageSize.height();
    const QSizeF onStage = shownSize(imageSize, angle);
    QRectF frame(onStage.width() * unit.x(), onStage.height() * unit.y(),
        onStage.width() * unit.width(), onStage.height() * unit.height());
    if (std::fmod(angle, 360.0) != 0 || flipH || flipV) {
        // What the stage shows at a point of the image (about its centre): the turn, then the
        // mirror. The frame's corners go back through both, from the centre of the shown
        // picture to the centre of the image.
        const QTransform shown = QTransform().scale(flipH ? -1 : 1, flipV ? -1 : 1).rotate(angle);
        const QPointF stageCentre(onStage.width() / 2, onStage.height() / 2);
        const QPolygonF corners = shown.inverted().map(QPolygonF(frame.translated(-stageCentre)));
        // The bounds are exact for quarter turns and an enclosing upright box for other angles. A
        // 200 × 100 image turned by 90 shows as 100 × 200; its top-left quarter (0, 0, 50, 100)
        // comes back as (0, 50, 100, 50), the bottom-left quarter of the image.
        frame = corners.boundingRect()
                    .translated(QPointF(W / 2, H / 2))
                    .intersected(QRectF(0, 0, W, H));
        if (frame.isEmpty())
            frame = QRectF(frame.topLeft(), QSizeF(0, 0));
    }
    qreal x = frame.x(), y = frame.y();
    // Written as a negated comparison so that NaN becomes 0 as well as negative values.
    if (!(x >= 0))
        x = 0;
    if (!(y >= 0))
        y = 0;
    qreal width = std::min(frame.width(), W - x);
    qreal height = std::min(frame.height(), H - y);
    // The minimum comes after the clamp to the image and wins over it: a width of 3 becomes 8.
    width = std::max(width, kMinimumCropSide);
    height = std::max(height, kMinimumCropSide);
    return QRectF(x, y, width, height);
}

StageLayout stageLayout(QSizeF container, QSizeF imageSize, qreal zoom)
{
    StageLayout layout;
    layout.content = container;
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return layout;
    // The floor of 100 keeps the fit positive when the container is smaller than the margin. A
    // 1200 × 600 image in 664 × 464 has 600 × 400 to fit, so fit is 0.5 and zoom 1 shows 600 ×
    // 300.
    const qreal aw = std::max(container.width() - kStageMargin, 100.0);
    const qreal ah = std::max(container.height() - kStageMargin, 100.0);
    const qreal fit = std::min(aw / imageSize.width(), ah / imageSize.height());
    layout.displayed = QSizeF(
        std::round(imageSize.width() * fit * zoom), std::round(imageSize.height() * fit * zoom));
    layout.content = QSizeF(std::max(layout.displayed.width() + kStageMargin, container.width()),
        std::max(layout.displayed.height() + kStageMargin, container.height()));
    return layout;
}

QRectF drawnFrame(const QRectF &unit, QSizeF displaySize)
{
    const qreal dw = displaySize.width(), dh = displaySize.height();
    // Only the drawn frame grows; the unit frame is untouched. A width of 0.05 on a 200-point
    // picture is 10 points and is drawn as 20.
    return QRectF(dw * unit.x(), dh * unit.y(), std::max(dw * unit.width(), kMinimumDrawnSide),
        std::max(dh * unit.height(), kMinimumDrawnSide));
}

QList<OverlayPiece> overlayPieces(const QRectF &unit, QSizeF displaySize)
{
    const QRectF f = drawnFrame(unit, displaySize);
    const auto box = [](QPointF centre, qreal w, qreal h) {
        return QRectF(centre.x() - w / 2, centre.y() - h / 2, w, h);
    };
    const qreal cx = f.center().x(), cy = f.center().y();
    // The order is the stacking order that handleAt relies on. Edge and corner boxes are centred
    // on the frame's outline, so half of their depth can be grabbed from outside it.
    return {
        { DragCropHandle::inside, f },
        { DragCropHandle::top, box(QPointF(cx, f.top()), 32, 20) },
        { DragCropHandle::bottom, box(QPointF(cx, f.bottom()), 32, 20) },
        { DragCropHandle::leading, box(QPointF(f.left(), cy), 20, 32) },
        { DragCropHandle::trailing, box(QPointF(f.right(), cy), 20, 32) },
        { DragCropHandle::topLeading, box(f.topLeft(), 28, 28) },
        { DragCropHandle::topTrailing, box(f.topRight(), 28, 28) },
        { DragCropHandle::bottomLeading, box(f.bottomLeft(), 28, 28) },
        { DragCropHandle::bottomTrailing, box(f.bottomRight(), 28, 28) },
    };
}

DragCropHandle handleAt(const QRectF &unit, QSizeF displaySize, QPointF point)
{
    const QList<OverlayPiece> pieces = overlayPieces(unit, displaySize);
    // Searches from the top down, because the boxes overlap: a press 5 points inside the top-left
    // corner of a 100-point frame lies in both the inside piece and the corner's box, and the
    // corner must win.
    for (auto it = pieces.crbegin(); it != pieces.crend(); ++it) {
        if (it->hitBox.contains(point))
            return it->handle;
    }
    return DragCropHandle::none;
}

} // namespace CropGeometry
