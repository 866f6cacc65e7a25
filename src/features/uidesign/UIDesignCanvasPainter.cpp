/*
 * Paints the design canvas from a Scene, a set of values gathered from the view model and the
 * controller, and tells which part of the view such a scene's changing marks cover. Painting goes
 * from the bottom up: background and grid, elements, then overlays under the pan and zoom
 * transform, and last the marquee, rulers and angle readout in view points. changingRegion repeats
 * the sizes and offsets used by the paint helpers, so a change to an overlay must be made in both
 * places. The grid cell cache is the one state kept between calls, and a mutex guards it.
 */
#include "features/uidesign/UIDesignCanvasPainter.h"

#include "core/Theme.h"
#include "features/uidesign/UIDesignCanvasMarks.h"
#include "features/uidesign/UIDesignRenderer.h"
#include "features/uidesign/UIDesignViewModel.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace UIDesignCanvasPainter {

namespace {

namespace Geometry = UIDesignCanvasGeometry;
namespace Marks = UIDesignCanvasMarks;

QColor rgba(double r, double g, double b, double a)
{
    return QColor::fromRgbF(float(r), float(g), float(b), float(a));
}

const QColor kSelectionBlue = rgba(0.05, 0.6, 1.0, 1.0);
const QColor kPreviewBlue = rgba(0.05, 0.6, 1.0, 0.7);
const QColor kMarqueeFill = rgba(0.05, 0.6, 1.0, 0.12);
const QColor kMarqueeOutline = rgba(0.05, 0.6, 1.0, 0.85);
const QColor kReadoutBlue = rgba(0.05, 0.6, 1.0, 0.95);
const QColor kGuidePink = rgba(1.0, 0.2, 0.6, 0.9);
const QColor kMeasureColour = rgba(0.95, 0.15, 0.45, 0.95);

// Text at a size that may have a fraction (and may be tiny in canvas units at high zooms): laid
// out at a comfortable whole size and scaled to the one asked for.
void drawText(QPainter &p, const QRectF &rect, const QString &text, double size,
    QFont::Weight weight, const QColor &colour, Qt::Alignment alignment, bool monospaced = false)
{
    // The negated test refuses a NaN size as well as zero, either of which would spoil the
    // division by scale below.
    if (!(size > 0) || rect.width() <= 0 || rect.height() <= 0)
        return;
    constexpr int kLayoutPixels = 40;
    const double scale = size / kLayoutPixels;
    p.save();
    p.translate(rect.topLeft());
    p.scale(scale, scale);
    p.setPen(colour);
    // The rectangle is divided by the scale the painter now has, so it covers the same area as
    // before. Size 8.5 gives a scale of 0.2125, and a width of 50 is laid out as about 235.
    UIDesignRenderer::drawText(p, QRectF(0, 0, rect.width() / scale, rect.height() / scale), text,
        kLayoutPixels, weight, alignment, false, monospaced);
    p.restore();
}

QPen pen(const QColor &colour, double width)
{
    QPen result(colour, width);
    // Qt's default square cap would lengthen a line by half the pen width at both ends; a flat cap
    // stops at the given points, which ticks and measurement lines rely on.
    result.setCapStyle(Qt::FlatCap);
    return result;
}

// Grid

// One cell of the dot grid, a dot in its middle, n × n device pixels; cached for the last
// spacing and colours, since every repaint at one zoom uses the same. With an opaque background
// the cell is the dot already laid over that background (the same blend the fill would do), and
// a row of such cells, so the grid and the background are one opaque fill copying long runs of
// pixels, with no blending per pixel.
QImage gridTile(int side, double dotDiameter, const QColor &colour, const QColor &background)
{
    // The lock covers both the lookup and the redraw, so image, key and size change together. The
    // QImage is returned by value and shares its pixels until written, so a caller's tile is
    // unaffected when the cache is replaced.
    static QMutex mutex;
    static QImage cached;
    static int cachedSide = 0;
    static double cachedDiameter = 0;
    static QRgb cachedColour = 0;
    static QRgb cachedBackground = 0;
    const QMutexLocker locker(&mutex);
    // The caller passes a side of at least 1, so the initial 0 never matches and the first call
    // always draws.
    if (cachedSide == side && cachedDiameter == dotDiameter && cachedColour == colour.rgba()
        && cachedBackground == background.rgba())
        return cached;
    QImage tile(side, side, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), dotDiameter / 2, dotDiameter / 2);
    p.end();
    if (background.alpha() == 255) {
        QImage opaque(side, side, QImage::Format_ARGB32_Premultiplied);
        opaque.fill(background);
        QPainter over(&opaque);
        over.drawImage(0, 0, tile);
        over.end();
        // Many cells side by side: the fill copies long runs of the row instead of a few pixels
        // at a time.
        constexpr int kWideRow = 512;
        // Rounds up to whole cells, so the row repeats without a seam: a side of 20 gives 26
        // cells, 520 pixels. A side above 512 gives one cell.
        const int cells = std::max(1, (kWideRow + side - 1) / side);
        QImage wide(side * cells, side, QImage::Format_RGB32);
        // Source and target share one 32-bit format, so the pixels can be copied as plain QRgb
        // values below.
        const QImage cell = opaque.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < side; ++y) {
            auto *row = reinterpret_cast<QRgb *>(wide.scanLine(y));
            const auto *source = reinterpret_cast<const QRgb *>(cell.constScanLine(y));
            for (int x = 0; x < side * cells; ++x)
                row[x] = source[x % side];
        }
        tile = wide;
    }
    cached = tile;
    cachedSide = side;
    cachedDiameter = dotDiameter;
    cachedColour = colour.rgba();
    cachedBackground = background.rgba();
    return cached;
}

// The background with the dot grid over it.
void paintBackground(QPainter &p, const QSizeF &size, const Scene &scene)
{
    const QRectF area(QPointF(0, 0), size);
    const QColor background = colorFromHex(scene.backgroundHex);
    const double spacing = scene.gridSize * scene.zoom;
    // Below 6 view points between dots the grid is left out: a grid of 10 at zoom 0.5 would be 5
    // apart. A NaN spacing takes this way too.
    if (!scene.showGrid || !(spacing >= Marks::smallestGridSpacing) || !std::isfinite(spacing)) {
        p.fillRect(area, background);
        return;
    }
    const double ratio = std::max(1.0, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    // Tiles of a whole number of device pixels; a fractional spacing is reached by scaling.
    const int side = std::max(1, int(std::lround(spacing * ratio)));
    const bool scaled = side != int(spacing * ratio);
    // A scaled cell is sampled between pixels, which must happen before the blend: it is laid
    // over the background as it is.
    const bool opaqueCell = background.alpha() == 255 && !scaled;
    // An opaque cell already holds the background, so a fill beneath it would be wasted work.
    // Otherwise the tile is see-through around its dot and needs this fill.
    if (!opaqueCell)
        p.fillRect(area, background);
    // The dot is 1.6 view points across, given in device pixels: 3.2 at a ratio of 2. A
    // transparent background makes gridTile return a single cell that keeps its alpha.
    const QImage tile = gridTile(side, 1.6 * ratio, Marks::gridColor(scene.backgroundHex),
        opaqueCell ? background : QColor(Qt::transparent));
    // The dot sits in the middle of its cell, so the cell starts half a spacing earlier for dots
    // to fall on pan plus whole spacings. With pan 50 and spacing 20 the origin is 0 and the dots
    // are at 10, 30, 50.
    const double originX = std::fmod(scene.pan.x(), spacing) - spacing / 2;
    const double originY = std::fmod(scene.pan.y(), spacing) - spacing / 2;
    QBrush brush(tile);
    // Maps the cell's device pixels back to view points: at a ratio of 2 a side of 40 covers a
    // spacing of 20, a scale of 0.5.
    brush.setTransform(
        QTransform::fromTranslate(originX, originY).scale(spacing / side, spacing / side));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    p.fillRect(area, brush);
    p.restore();
}

// Overlays in canvas units

// The positions in increasing order, each once.
QList<double> distinct(QList<double> positions)
{
    // std::unique drops only neighbours that are equal, so the list has to be sorted first.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

// A guide matched by several elements is stroked once: strokes on top of each other would turn
// its colour opaque and, with many aligned elements, cost most of a drag step.
void paintGuides(QPainter &p, const Scene &scene)
{
    if (scene.verticalGuides.isEmpty() && scene.horizontalGuides.isEmpty())
        return;
    // The painter is scaled by the zoom, so 1 ÷ zoom comes out as one view point. paint passes a
    // copy of the scene whose zoom is at least 0.01, which keeps this division sound.
    p.setPen(pen(kGuidePink, 1 / scene.zoom));
    // Guides have a fixed length of 10000 canvas units around the origin, the span changingRegion
    // assumes.
    for (double x : distinct(scene.verticalGuides))
        p.drawLine(QPointF(x, -5000), QPointF(x, 5000));
    for (double y : distinct(scene.horizontalGuides))
        p.drawLine(QPointF(-5000, y), QPointF(5000, y));
}

void paintMeasurements(QPainter &p, const UIDesignElement &s, const UIDesignElement &t, double zoom)
{
    p.setPen(pen(kMeasureColour, 1 / zoom));
    p.setBrush(Qt::NoBrush);
    p.drawRect(t.box());
    for (const Marks::SpacingLine &line : Marks::spacingLines(s.box(), t.box())) {
        // Set again for each line because the label's box of the previous pass left the painter
        // without a pen.
        p.setPen(pen(kMeasureColour, 1 / zoom));
        p.drawLine(line.from, line.to);
        const QPointF middle = (line.from + line.to) / 2;
        const QRectF pill(middle.x() - 17 / zoom, middle.y() - 8 / zoom, 34 / zoom, 16 / zoom);
        p.setPen(Qt::NoPen);
        p.setBrush(kMeasureColour);
        p.drawRoundedRect(pill, 3 / zoom, 3 / zoom);
        p.setBrush(Qt::NoBrush);
        drawText(p, pill.translated(0, 1.5 / zoom), Marks::wholeNumber(line.gap),
            std::max(10 / zoom, 8.0), QFont::Bold, Qt::white, Qt::AlignCenter);
    }
}

void paintSelection(QPainter &p, const Scene &scene)
{
    const double zoom = scene.zoom;
    const double side = 8 / zoom;
    // Needs a document; paint calls this only when there is one. Marks follow the order of the
    // elements, so those of a later element lie over an earlier one's.
    for (const UIDesignElement &e : scene.document->elements) {
        if (!scene.selection.contains(e.id))
            continue;
        p.save();
        // Turns the painter about the element's centre, so box, label, handles and knob can all be
        // drawn in the unrotated frame. A rotation that is not finite is treated as none, the same
        // test selectionArea makes.
        if (e.rotation != 0 && std::isfinite(e.rotation)) {
            const QPointF c = Geometry::centre(e);
            p.translate(c);
            p.rotate(e.rotation);
            p.translate(-c);
        }
        const QRectF box = e.box();
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(kSelectionBlue, 1.5 / zoom));
        p.drawRect(box);
        if (e.type == UIElementType::group) {
            // The label stands 18 view points above the box and gets at least 100 canvas units of
            // width, so a narrow group still has room for its name. selectionArea reserves the
            // same rectangle.
            drawText(p,
                QRectF(box.x(), box.y() - 18 / zoom, std::max(box.width(), 100.0), 16 / zoom),
                QStringLiteral("编组: ") + e.name, std::max(10.5 / zoom, 9.0), QFont::Bold,
                kSelectionBlue, Qt::AlignLeft | Qt::AlignVCenter);
        }
        p.setBrush(Qt::white);
        p.setPen(pen(kSelectionBlue, 1.5 / zoom));
        for (HandlePosition handle : Geometry::allHandlePositions()) {
            const QPointF point = Geometry::handlePoint(box, handle);
            p.drawRect(QRectF(point.x() - side / 2, point.y() - side / 2, side, side));
        }
        const QPointF top(box.x() + box.width() / 2, box.y());
        // The distance has to agree with Geometry::knobCentre, or the drawn knob and the spot that
        // starts a rotation drift apart.
        const QPointF knob(top.x(), top.y() - 24 / zoom);
        p.setPen(pen(kSelectionBlue, 1 / zoom));
        p.drawLine(top, knob);
        p.setPen(pen(kSelectionBlue, 1.5 / zoom));
        p.drawEllipse(knob, side / 2, side / 2);
        p.restore();
    }
}

void paintCreationPreview(QPainter &p, const CanvasDragMode::Creating &creating)
{
    const QRectF box = Geometry::previewBox(creating.startCanvasPt, creating.currentCanvasPt);
    p.setBrush(Qt::NoBrush);
    // This width is not divided by the zoom, so the outline grows with it: 3 view points at zoom
    // 2. changingRegion widens its area by the zoom for that reason.
    p.setPen(pen(kPreviewBlue, 1.5));
    switch (creating.type) {
    case UIElementType::ellipse:
        p.drawEllipse(box);
        break;
    case UIElementType::line:
    case UIElementType::arrow:
        // Uses the two drag points rather than the box, which has lost the direction of the drag
        // and is never smaller than 2 × 2.
        p.drawLine(creating.startCanvasPt, creating.currentCanvasPt);
        break;
    case UIElementType::polygon:
        p.drawPath(UIDesignRenderer::polygonPath(box, 3));
        break;
    case UIElementType::star:
        p.drawPath(UIDesignRenderer::starPath(box, 0.4, 5));
        break;
    default:
        p.drawRect(box);
        break;
    }
}

// Overlays in view points

void paintRulers(QPainter &p, const QSizeF &size, const Scene &scene)
{
    const Marks::RulerPalette palette = Marks::rulerPalette(scene.backgroundHex);
    const double band = Marks::rulerThickness;
    p.save();
    p.fillRect(QRectF(0, 0, size.width(), band), palette.background);
    p.fillRect(QRectF(0, 0, band, size.height()), palette.background);
    p.fillRect(QRectF(0, band - 1, size.width(), 1), palette.separator);
    p.fillRect(QRectF(band - 1, 0, 1, size.height()), palette.separator);
    const QPen majorPen = pen(palette.majorTick, 1);
    const QPen minorPen = pen(palette.minorTick, 0.8);
    for (const Marks::RulerTick &tick :
        Marks::rulerTicks(scene.zoom, scene.pan.x(), size.width())) {
        if (tick.major) {
            p.setPen(majorPen);
            // Both kinds of tick end at 17, where the separator line begins; major ones start
            // higher up, at 11.5 instead of 14.5.
            p.drawLine(QPointF(tick.position, 11.5), QPointF(tick.position, 17));
            drawText(p, QRectF(tick.position + 2, 1.5, 50, 11), Marks::wholeNumber(tick.value), 8.5,
                QFont::Normal, palette.label, Qt::AlignLeft | Qt::AlignTop, true);
        } else {
            p.setPen(minorPen);
            p.drawLine(QPointF(tick.position, 14.5), QPointF(tick.position, 17));
        }
    }
    for (const Marks::RulerTick &tick :
        Marks::rulerTicks(scene.zoom, scene.pan.y(), size.height())) {
        if (tick.major) {
            p.setPen(majorPen);
            p.drawLine(QPointF(11.5, tick.position), QPointF(17, tick.position));
            drawText(p, QRectF(1.5, tick.position + 1.5, 15, 10), Marks::wholeNumber(tick.value),
                8.5, QFont::Normal, palette.label, Qt::AlignLeft | Qt::AlignTop, true);
        } else {
            p.setPen(minorPen);
            p.drawLine(QPointF(14.5, tick.position), QPointF(17, tick.position));
        }
    }
    // The corner is filled after the ticks: one at 18 with a pen of width 1 reaches back to 17.5,
    // and this covers the part that enters the square. The separators are then drawn again on top.
    p.fillRect(QRectF(0, 0, band, band), palette.background);
    p.fillRect(QRectF(0, band - 1, band, 1), palette.separator);
    p.fillRect(QRectF(band - 1, 0, 1, band), palette.separator);
    QColor label = palette.label;
    label.setAlphaF(label.alphaF() * 0.7f);
    drawText(p, QRectF(3.5, 4.5, 14, 10), QStringLiteral("px"), 7.5, QFont::Bold, label,
        Qt::AlignLeft | Qt::AlignTop);
    p.restore();
}

void paintRotationReadout(QPainter &p, const Scene &scene, const UIDesignElement &e, double angle)
{
    // Rulers and readout are drawn after the canvas transform is undone, so the centre is
    // converted by hand and the box keeps its 60 × 24 size at any zoom.
    const QPointF c = Geometry::centre(e) * scene.zoom + scene.pan;
    const QRectF pill(c.x() - 30, c.y() - 45, 60, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(kReadoutBlue);
    p.drawRoundedRect(pill, 6, 6);
    drawText(p, QRectF(pill.x(), pill.y() + 4, 60, 18), angleText(angle), 11, QFont::Bold,
        Qt::white, Qt::AlignHCenter | Qt::AlignTop);
}

// Gives a copy of the element, or nothing when there is no document, when the selection does not
// hold exactly one id, or when that id is not in the document.
std::optional<UIDesignElement> singleSelected(const Scene &scene)
{
    if (!scene.document || scene.selection.size() != 1)
        return std::nullopt;
    if (const UIDesignElement *e = scene.document->element(*scene.selection.cbegin()))
        return *e;
    return std::nullopt;
}

// What a repaint must cover

bool isFinite(const QRectF &r)
{
    // The limits keep later conversion to integer rectangles in range: x and width both below 1e9
    // put the right edge below 2e9, which still fits an int.
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height()) && std::abs(r.x()) < 1e9 && std::abs(r.y()) < 1e9
        && r.width() < 1e9 && r.height() < 1e9;
}

QRectF toView(const QRectF &canvas, QPointF pan, double zoom)
{
    // With zoom 2 and pan (5, 5), a box at (10, 20) sized 30 × 40 becomes one at (25, 45) sized 60
    // × 80.
    return QRectF(canvas.topLeft() * zoom + pan, canvas.size() * zoom);
}

// Antialiased edges reach into the next pixel.
constexpr double kEdge = 2;

// Where an element may paint on the view, its shadow included.
QRectF viewArea(
    const UIDesignElement &e, const UIDesignRenderer::Options &options, QPointF pan, double zoom)
{
    // Added after the conversion to view points, so this margin does not grow with the zoom.
    const double reach = UIDesignRenderer::shadowReach(e) + kEdge;
    return toView(UIDesignRenderer::paintedBounds(e, options), pan, zoom)
        .adjusted(-reach, -reach, reach, reach);
}

// Where the selection box of an element paints: handles, knob and group label, turned with it.
QRectF selectionArea(const UIDesignElement &e, QPointF pan, double zoom)
{
    const QRectF box = e.box();
    // Half the handle's side of 8 plus the full width of its pen, 5.5 view points in all. The same
    // margin is enough for the knob, whose radius is also 4.
    const double handle = 4 / zoom + 1.5 / zoom;
    QRectF area = box.adjusted(-handle, -handle, handle, handle);
    area = area.united(QRectF(
        box.center().x() - handle, box.y() - 24 / zoom - handle, 2 * handle, 24 / zoom + handle));
    if (e.type == UIElementType::group)
        area = area.united(
            QRectF(box.x(), box.y() - 18 / zoom, std::max(box.width(), 100.0), 16 / zoom));
    // Comes after knob and label have been joined in, since paintSelection turns them with the
    // box. mapRect gives the upright rectangle around the turned area.
    if (e.rotation != 0 && std::isfinite(e.rotation)) {
        const QPointF c = Geometry::centre(e);
        area = QTransform::fromTranslate(c.x(), c.y())
                   .rotate(e.rotation)
                   .translate(-c.x(), -c.y())
                   .mapRect(area);
    }
    return toView(area, pan, zoom).adjusted(-kEdge, -kEdge, kEdge, kEdge);
}

} // namespace

Scene sceneOf(const UIDesignViewModel &vm, const UIDesignCanvasController *controller)
{
    Scene scene;
    scene.document = vm.selectedDocument();
    scene.selection = vm.selectedElementIds();
    scene.zoom = vm.zoom();
    scene.pan = vm.panOffset();
    scene.showGrid = vm.showGrid();
    scene.gridSize = vm.gridSize();
    scene.showRulers = vm.showRulers();
    scene.backgroundHex = vm.canvasBackgroundHex();
    // Without a controller the drag mode, guides, hover target and angle keep Scene's own
    // defaults.
    if (controller) {
        scene.dragMode = controller->dragMode();
        scene.verticalGuides = controller->verticalGuides();
        scene.horizontalGuides = controller->horizontalGuides();
        scene.altHoverTarget = controller->altHoverTarget();
        scene.rotationIndicatorAngle = controller->rotationIndicatorAngle();
    }
    return scene;
}

// exposed is in view points and only decides which elements are skipped; background and overlays
// are painted regardless. An empty region means no skipping, so all visible elements are drawn.
void paint(QPainter &p, const QSizeF &size, const Scene &scene, const QRegion &exposed)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p, size, scene);

    // The lower limit keeps a zoom of 0 from reaching the overlays, which divide their widths by
    // it.
    const double zoom = std::max(scene.zoom, 0.01);
    const std::optional<UIDesignElement> selected = singleSelected(scene);
    p.save();
    p.translate(scene.pan);
    p.scale(zoom, zoom);
    if (scene.document) {
        const UIDesignRenderer::Options base { UIDesignRenderer::Mode::canvas, false,
            scene.backgroundHex };
        // Two passes put all frames beneath all other elements, whatever their place in the list.
        // Within a pass the list order decides, later ones on top.
        for (const bool frames : { true, false }) {
            for (const UIDesignElement &e : scene.document->elements) {
                if (!e.isVisible || (e.type == UIElementType::frame) != frames)
                    continue;
                UIDesignRenderer::Options options = base;
                // Set before viewArea, since the painted bounds are asked for with the same
                // options the element is then painted with.
                options.isSelected = scene.selection.contains(e.id);
                if (!exposed.isEmpty()) {
                    const QRectF area = viewArea(e, options, scene.pan, zoom);
                    // An area too large or not finite cannot be compared as integers, so the
                    // element is painted rather than skipped.
                    if (isFinite(area) && !exposed.intersects(area.toAlignedRect()))
                        continue;
                }
                UIDesignRenderer::paint(p, e, options);
            }
        }
        Scene zoomed = scene;
        zoomed.zoom = zoom;
        paintGuides(p, zoomed);
        if (scene.altHoverTarget && selected)
            paintMeasurements(p, *selected, *scene.altHoverTarget, zoom);
        paintSelection(p, zoomed);
    }
    // Stands outside the document check, so a creation drag shows its outline even without a
    // document, but still inside the canvas transform.
    if (const auto *creating = std::get_if<CanvasDragMode::Creating>(&scene.dragMode))
        paintCreationPreview(p, *creating);
    // Back to view points. The marquee converts its own corners, so its outline stays one point
    // wide at every zoom.
    p.restore();

    if (const auto *marquee = std::get_if<CanvasDragMode::Marquee>(&scene.dragMode)) {
        const QPointF a = marquee->startPoint * zoom + scene.pan;
        const QPointF b = marquee->currentPoint * zoom + scene.pan;
        // Puts the corners in order for a drag up or to the left: from (50, 50) to (20, 10) the
        // area starts at (20, 10) and is 30 × 40.
        const QRectF area = QRectF(a, b).normalized();
        p.fillRect(area, kMarqueeFill);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(kMarqueeOutline, 1));
        p.drawRect(area);
    }
    if (scene.showRulers)
        paintRulers(p, size, scene);
    if (scene.rotationIndicatorAngle && selected)
        paintRotationReadout(p, scene, *selected, *scene.rotationIndicatorAngle);
    p.restore();
}

// Covers one scene as it stands: marks an earlier scene drew elsewhere are not included. The
// result is clipped to the view and may be empty, which paint, given it as exposed, takes as no
// limit.
QRegion changingRegion(const Scene &scene, const QSizeF &size)
{
    const QRect view(QPoint(0, 0), size.toSize());
    const double zoom = std::max(scene.zoom, 0.01);
    QList<QRectF> areas;
    if (scene.document) {
        const UIDesignRenderer::Options base { UIDesignRenderer::Mode::canvas, false,
            scene.backgroundHex };
        const auto *moving = std::get_if<CanvasDragMode::Moving>(&scene.dragMode);
        for (const UIDesignElement &e : scene.document->elements) {
            const bool isSelected = scene.selection.contains(e.id);
            if (isSelected)
                areas.append(selectionArea(e, scene.pan, zoom));
            // initialFrames may name elements that move along without being selected, so both
            // cases count.
            if (isSelected || (moving && moving->initialFrames.contains(e.id))) {
                UIDesignRenderer::Options options = base;
                options.isSelected = isSelected;
                areas.append(viewArea(e, options, scene.pan, zoom));
            }
        }
        // The far ends of the guides in view points, matching the -5000 to 5000 drawn by
        // paintGuides. Each strip is 4 points across, around a line of 1.
        const double top = -5000 * zoom + scene.pan.y();
        const double left = -5000 * zoom + scene.pan.x();
        for (double x : distinct(scene.verticalGuides)) {
            const double at = x * zoom + scene.pan.x();
            areas.append(QRectF(at - kEdge, top, 2 * kEdge, 10000 * zoom));
        }
        for (double y : distinct(scene.horizontalGuides)) {
            const double at = y * zoom + scene.pan.y();
            areas.append(QRectF(left, at - kEdge, 10000 * zoom, 2 * kEdge));
        }
        const std::optional<UIDesignElement> selected = singleSelected(scene);
        if (scene.altHoverTarget && selected) {
            // The lines run between the two boxes; their labels stand 17 points out at most.
            const double pill = 20;
            areas.append(
                toView(selected->box().united(scene.altHoverTarget->box()), scene.pan, zoom)
                    .adjusted(-pill, -pill, pill, pill));
        }
        if (scene.rotationIndicatorAngle && selected) {
            const QPointF c = Geometry::centre(*selected) * scene.zoom + scene.pan;
            areas.append(
                QRectF(c.x() - 30, c.y() - 45, 60, 24).adjusted(-kEdge, -kEdge, kEdge, kEdge));
        }
    }
    if (const auto *creating = std::get_if<CanvasDragMode::Creating>(&scene.dragMode)) {
        // The drag's own rectangle is joined in because lines and arrows are drawn between the raw
        // points, not inside the preview box.
        const QRectF box
            = Geometry::previewBox(creating->startCanvasPt, creating->currentCanvasPt)
                  .united(QRectF(creating->startCanvasPt, creating->currentCanvasPt).normalized());
        const double outline = 3 * zoom + kEdge; // a 1.5 wide pen in canvas units, mitred
        areas.append(toView(box, scene.pan, zoom).adjusted(-outline, -outline, outline, outline));
    }
    if (const auto *marquee = std::get_if<CanvasDragMode::Marquee>(&scene.dragMode)) {
        const QRectF area = QRectF(
            marquee->startPoint * zoom + scene.pan, marquee->currentPoint * zoom + scene.pan)
                                .normalized();
        areas.append(area.adjusted(-kEdge, -kEdge, kEdge, kEdge));
    }
    // Many pieces are repainted as the one rectangle around them: a region of many rectangles
    // costs more to build and to clip to than the few pixels it spares.
    constexpr qsizetype kMostPieces = 48;
    QRegion region;
    QRect around;
    for (const QRectF &area : std::as_const(areas)) {
        // One area that cannot be turned into integers makes the whole view count as changed, so
        // nothing is missed.
        if (!isFinite(area))
            return QRegion(view);
        const QRect piece = area.toAlignedRect().intersected(view);
        if (piece.isEmpty())
            continue;
        // around starts as a null rectangle, and uniting with that gives back the other one, so
        // the first piece needs no special case.
        around = around.united(piece);
        if (areas.size() <= kMostPieces)
            region += piece;
    }
    // The count is taken before clipping: with 49 areas of which two are in view, the result is
    // still the one rectangle around those two.
    return areas.size() <= kMostPieces ? region : QRegion(around);
}

QImage render(const Scene &scene, const QSize &size, double devicePixelRatio)
{
    // The image has size × ratio pixels, 300 × 150 for 200 × 100 at 1.5. Setting the ratio before
    // the painter opens lets paint work in view points. A new QImage holds undefined pixels, hence
    // the fill.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(size), scene);
    painter.end();
    return image;
}

QString angleText(double degrees)
{
    // One decimal is always shown, so 45 reads "45.0°". Rounding can reach the full turn: 359.96
    // reads "360.0°".
    return QString::asprintf("%.1f", degrees) + QChar(0x00B0);
}

} // namespace UIDesignCanvasPainter
