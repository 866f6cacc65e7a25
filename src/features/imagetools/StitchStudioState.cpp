/*
 * Turns pointer, list and settings input for image stitching into drag state, scales and writes to
 * the view model. Items, options, selection and the shared hover live in the view model; drags,
 * drop targets and zoom live here and are announced through changed(). A method that writes only
 * to the view model emits no changed() itself. Canvas input runs press, move, release, with one
 * geometry mapping layout rectangles to displayed ones for both drawing and hit tests. Settings
 * copy the options, change one field, write the whole struct back and then rebuild, except that a
 * moving slider leaves the rebuild to its release.
 */
#include "features/imagetools/StitchStudioState.h"

#include "features/imagetools/ImageToolsViewModel.h"

#include <QLineF>
#include <QRegularExpression>

#include <cmath>
#include <utility>

// For an area of 848 × 648, an image of 1600 × 1200 and a canvas 3200 wide, fit is min(800 / 1600,
// 600 / 1200, 1) = 0.5. At zoom 1.5 the image shows at 1200 × 900, and sx is 1200 / 3200 = 0.375.
StitchCanvasGeometry StitchCanvasGeometry::compute(
    QSizeF area, QSizeF image, QSizeF canvas, qreal zoom)
{
    StitchCanvasGeometry geometry;
    // The room left after the 48 margin is held at 100 or more, so a tiny area still gives a
    // positive fit. The image side is held at 1 or more to keep an empty image from dividing by
    // zero.
    geometry.fit = std::min({ std::max(area.width() - 48, 100.0) / std::max(image.width(), 1.0),
        std::max(area.height() - 48, 100.0) / std::max(image.height(), 1.0), 1.0 });
    geometry.displayed
        = QSizeF(image.width() * geometry.fit * zoom, image.height() * geometry.fit * zoom);
    // The scales are taken from the displayed size, so they already contain fit and zoom. A canvas
    // of 0 × 0 divides by 1 instead of 0.
    geometry.sx = geometry.displayed.width() / std::max(canvas.width(), 1.0);
    geometry.sy = geometry.displayed.height() / std::max(canvas.height(), 1.0);
    return geometry;
}

QRectF StitchCanvasGeometry::mapped(const QRectF &rect) const
{
    return QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
}

// Growing around the centre keeps a sliver in place: a rectangle at x 10 and 0.4 wide has its
// centre at 10.2, so its frame runs from 9.7 to 10.7.
QRectF StitchCanvasGeometry::overlayFrame(const QRectF &mapped)
{
    const QSizeF size(std::max(mapped.width(), 1.0), std::max(mapped.height(), 1.0));
    return QRectF(mapped.center().x() - size.width() / 2, mapped.center().y() - size.height() / 2,
        size.width(), size.height());
}

// The order of the tests is the priority. Selection and hover count only while nothing is dragged,
// so during a drag only the drop target and the dragged image are filled.
StitchOverlayLook::Fill StitchOverlayLook::fill() const
{
    if (dropTarget)
        return Fill::dropTarget;
    if (dragged)
        return Fill::dragged;
    if (selected && noDrag)
        return Fill::selected;
    if (hovered && noDrag)
        return Fill::hovered;
    return Fill::none;
}

// Same priority as fill(), but a dragged image gets no outline: it is selected when its drag
// starts, yet noDrag is false by then.
StitchOverlayLook::Outline StitchOverlayLook::outline() const
{
    if (dropTarget)
        return Outline::dropTarget;
    if (selected && noDrag)
        return Outline::selected;
    if (hovered && noDrag)
        return Outline::hovered;
    return Outline::none;
}

// The view model is kept by reference and not owned, so it must outlive this object.
StitchStudioState::StitchStudioState(ImageToolsViewModel &viewModel, QObject *parent)
    : QObject(parent)
    , m_vm(viewModel)
{ }

// Sets a page value and emits changed() only when it differs, so repeated pointer events stay
// silent. T is deduced from both arguments, which must therefore have the same type; that is why
// callers wrap an id or index in std::optional.
template<typename T> void StitchStudioState::assign(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    emit changed();
}

void StitchStudioState::setTargetedForDrop(bool targeted)
{
    assign(m_isTargetedForDrop, targeted);
}

// Zoom

qreal StitchStudioState::zoomedOut(qreal zoom)
{
    // Clamps at the limit instead of refusing the step: 0.3 goes to 0.2, not 0.15.
    return std::max(zoom - zoomStep, minZoom);
}

qreal StitchStudioState::zoomedIn(qreal zoom)
{
    return std::min(zoom + zoomStep, maxZoom);
}

QString StitchStudioState::zoomText(qreal zoom)
{
    // Truncated, not rounded: 0.859 reads 85%.
    return QString::number(qint64(std::trunc(zoom * 100))) + QLatin1Char('%');
}

void StitchStudioState::zoomOut()
{
    assign(m_previewZoomScale, zoomedOut(m_previewZoomScale));
}

void StitchStudioState::zoomIn()
{
    assign(m_previewZoomScale, zoomedIn(m_previewZoomScale));
}

void StitchStudioState::resetZoom()
{
    assign(m_previewZoomScale, 1.0);
}

// Header

QString StitchStudioState::countBadgeText() const
{
    return QStringLiteral("%1 张素材").arg(m_vm.stitchItems().size());
}

QString StitchStudioState::previewSizeText() const
{
    const QImage &image = m_vm.stitchedPreviewImage();
    if (image.isNull())
        return QString();
    // The pixel size divided by the image's device pixel ratio: 2000 pixels at ratio 2 read as
    // 1000.
    const QSizeF size = image.deviceIndependentSize();
    return QStringLiteral("%1 × %2 px")
        .arg(qint64(std::trunc(size.width())))
        .arg(qint64(std::trunc(size.height())));
}

bool StitchStudioState::showsSmartTag() const
{
    return !m_vm.stitchedPreviewImage().isNull()
        && m_vm.stitchOptions().direction == StitchLayoutDirection::smartCollage;
}

// Canvas

StitchCanvasGeometry StitchStudioState::canvasGeometry(QSizeF area) const
{
    // With no layout the canvas counts as 0 × 0, which compute() accepts, so a geometry is
    // returned even before there is a preview.
    const QSizeF image = m_vm.stitchedPreviewImage().deviceIndependentSize();
    const QSizeF canvas
        = m_vm.stitchLayoutInfo() ? m_vm.stitchLayoutInfo()->canvasSize : QSizeF(0, 0);
    return StitchCanvasGeometry::compute(area, image, canvas, m_previewZoomScale);
}

bool StitchStudioState::hasOverlays() const
{
    // The layout is tested before it is dereferenced; overlayAt() relies on this check for its own
    // dereference.
    return !m_vm.stitchedPreviewImage().isNull() && m_vm.stitchLayoutInfo()
        && m_vm.stitchLayoutInfo()->canvasSize.width() > 0;
}

// An image counts as hovered when either the canvas or the shared hover names it, so pointing at
// its list row lights its overlay too.
StitchOverlayLook StitchStudioState::overlayLook(const QUuid &id) const
{
    StitchOverlayLook look;
    look.hovered = m_canvasHoveredItemId == id || m_vm.hoveredStitchItemId() == id;
    look.selected = m_vm.selectedStitchItemId() == id;
    look.dragged = m_canvasDraggingItemId == id;
    look.dropTarget = m_canvasDropTargetItemId == id && m_canvasDraggingItemId != id;
    look.noDrag = !m_canvasDraggingItemId;
    return look;
}

// Finds the drop target of a canvas drag. It tests the bare mapped rectangles and returns the
// first match, while overlayAt() searches from the end and uses the enlarged frames, so the two
// can differ where rectangles overlap.
std::optional<QUuid> StitchStudioState::hitTest(
    const StitchCanvasGeometry &geometry, QPointF point, const std::optional<QUuid> &skip) const
{
    if (!m_vm.stitchLayoutInfo())
        return std::nullopt;
    const auto &rects = m_vm.stitchLayoutInfo()->itemRects;
    for (const StitchImageItem &item : m_vm.stitchItems()) {
        // An empty skip equals no id, so nothing is skipped then.
        if (item.id == skip)
            continue;
        // An item without a rectangle in the current layout is passed over, as it has no place on
        // the canvas.
        const auto found = rects.constFind(item.id);
        if (found == rects.constEnd())
            continue;
        const QRectF r = geometry.mapped(*found);
        if (point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top()
            && point.y() < r.bottom())
            return item.id;
    }
    return std::nullopt;
}

std::optional<QUuid> StitchStudioState::overlayAt(
    const StitchCanvasGeometry &geometry, QPointF point) const
{
    if (!hasOverlays())
        return std::nullopt;
    const auto &rects = m_vm.stitchLayoutInfo()->itemRects;
    const QList<StitchImageItem> &items = m_vm.stitchItems();
    // Backwards, so that the last item in stitch order wins where frames overlap. QRectF::contains
    // also accepts points on the edges, unlike the half-open test in hitTest().
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const auto found = rects.constFind(items.at(i).id);
        if (found == rects.constEnd())
            continue;
        if (StitchCanvasGeometry::overlayFrame(geometry.mapped(*found)).contains(point))
            return items.at(i).id;
    }
    return std::nullopt;
}

void StitchStudioState::canvasEnter(const QUuid &id)
{
    // During a drag the hover stays as canvasDragChanged() cleared it, whatever overlays the
    // pointer crosses.
    if (m_canvasDraggingItemId)
        return;
    assign(m_canvasHoveredItemId, std::optional(id));
    if (m_vm.hoveredStitchItemId() != id)
        m_vm.setHoveredStitchItemId(id);
}

// Each hover is cleared only if it still names this image. If the next overlay is entered before
// this one is left, the new hover survives.
void StitchStudioState::canvasLeave(const QUuid &id)
{
    if (m_canvasHoveredItemId == id)
        assign(m_canvasHoveredItemId, std::optional<QUuid>());
    if (m_vm.hoveredStitchItemId() == id)
        m_vm.setHoveredStitchItemId(std::nullopt);
}

// Only remembers the press. Whether it becomes a click or a drag is settled by canvasMove() and
// canvasRelease(), so nothing is selected or announced yet.
void StitchStudioState::canvasPress(const QUuid &id, QPointF point)
{
    m_pressedItemId = id;
    m_pressPoint = point;
}

void StitchStudioState::canvasMove(const StitchCanvasGeometry &geometry, QPointF point)
{
    if (!m_pressedItemId)
        return;
    // The distance counts only until the drag starts. From a press at (0, 0), a move to (3, 2) is
    // about 3.6 long and ignored, and (3, 3) at about 4.2 starts the drag; coming back closer
    // afterwards does not cancel it.
    if (!m_canvasDraggingItemId && QLineF(m_pressPoint, point).length() < dragDistance)
        return;
    canvasDragChanged(geometry, *m_pressedItemId, point);
}

void StitchStudioState::canvasRelease()
{
    if (!m_pressedItemId)
        return;
    // The id is copied because the press is cleared before either branch runs.
    const QUuid id = *m_pressedItemId;
    m_pressedItemId.reset();
    if (m_canvasDraggingItemId) {
        canvasDragEnded();
        return;
    }
    // A click on the selected image clears the selection; a click on another one moves it there.
    m_vm.setSelectedStitchItemId(
        m_vm.selectedStitchItemId() == id ? std::nullopt : std::optional(id));
}

void StitchStudioState::canvasDragChanged(
    const StitchCanvasGeometry &geometry, const QUuid &id, QPointF point)
{
    // Runs once per drag, on its first step: the image becomes the selected one and its hover
    // goes. The members are set directly, not through assign(), so that the one changed() at the
    // end covers the whole step.
    if (!m_canvasDraggingItemId) {
        m_canvasDraggingItemId = id;
        m_canvasHoveredItemId.reset();
        m_vm.setSelectedStitchItemId(id);
    }
    m_canvasDragGlobalPoint = point;
    // The dragged image is skipped because the pointer usually starts over its own rectangle. Over
    // no other image the target becomes empty, and a release there swaps nothing.
    m_canvasDropTargetItemId = hitTest(geometry, point, id);
    emit changed();
}

void StitchStudioState::canvasDragEnded()
{
    if (m_canvasDraggingItemId && m_canvasDropTargetItemId
        && *m_canvasDraggingItemId != *m_canvasDropTargetItemId) {
        // Set before the swap, so the duration is already in place if the view model's
        // notification leads to takeReorderAnimation().
        m_reorderAnimationMs = 300;
        m_vm.swapStitchItems(*m_canvasDraggingItemId, *m_canvasDropTargetItemId);
    }
    // Cleared whether or not a swap took place. The press goes too, so a later canvasRelease() is
    // not taken for a click.
    m_pressedItemId.reset();
    m_canvasDraggingItemId.reset();
    m_canvasDropTargetItemId.reset();
    m_canvasHoveredItemId.reset();
    if (m_vm.hoveredStitchItemId())
        m_vm.setHoveredStitchItemId(std::nullopt);
    emit changed();
}

void StitchStudioState::backgroundClicked()
{
    m_vm.setSelectedStitchItemId(std::nullopt);
}

// The image list

StitchRowLook StitchStudioState::rowLook(int index) const
{
    StitchRowLook look;
    const QList<StitchImageItem> &items = m_vm.stitchItems();
    // An index outside the list gives the default look, with nothing lit and both moves off.
    if (index < 0 || index >= items.size())
        return look;
    const QUuid &id = items.at(index).id;
    look.hovered = m_vm.hoveredStitchItemId() == id || m_canvasHoveredItemId == id;
    look.selected = m_vm.selectedStitchItemId() == id;
    look.dragged = m_listDraggingItemId == id;
    // The dragged row is never its own target. At most one indicator shows, on the side last
    // stored by listDropUpdated().
    look.dropTarget = m_listDropTargetIndex == index && m_listDraggingItemId != id;
    look.indicatorAbove = look.dropTarget && !m_listDropInsertAfter;
    look.indicatorBelow = look.dropTarget && m_listDropInsertAfter;
    look.canMoveUp = index >= 1;
    look.canMoveDown = index < items.size() - 1;
    return look;
}

void StitchStudioState::rowEnter(const QUuid &id)
{
    if (m_listDraggingItemId)
        return;
    m_vm.setHoveredStitchItemId(id);
}

void StitchStudioState::rowLeave(const QUuid &id)
{
    if (m_vm.hoveredStitchItemId() == id)
        m_vm.setHoveredStitchItemId(std::nullopt);
}

void StitchStudioState::rowClicked(const QUuid &id)
{
    m_vm.setSelectedStitchItemId(
        m_vm.selectedStitchItemId() == id ? std::nullopt : std::optional(id));
}

// Works on a copy of the list and writes it back before the rebuild, so the preview uses the new
// order. The first row and an index outside the list change nothing.
void StitchStudioState::moveUp(int index)
{
    QList<StitchImageItem> items = m_vm.stitchItems();
    if (index < 1 || index >= items.size())
        return;
    items.swapItemsAt(index, index - 1);
    m_vm.setStitchItems(items);
    regenerate();
}

void StitchStudioState::moveDown(int index)
{
    QList<StitchImageItem> items = m_vm.stitchItems();
    if (index < 0 || index >= items.size() - 1)
        return;
    items.swapItemsAt(index, index + 1);
    m_vm.setStitchItems(items);
    regenerate();
}

void StitchStudioState::listDragStart(const QUuid &id)
{
    assign(m_listDraggingItemId, std::optional(id));
}

void StitchStudioState::listDropEntered(int targetIndex)
{
    // Without a list drag, or over the dragged row itself, the current target is left as it is.
    const QList<StitchImageItem> &items = m_vm.stitchItems();
    if (!m_listDraggingItemId || targetIndex < 0 || targetIndex >= items.size()
        || items.at(targetIndex).id == *m_listDraggingItemId)
        return;
    assign(m_listDropTargetIndex, std::optional(targetIndex));
}

bool StitchStudioState::listDropUpdated(int targetIndex, qreal y)
{
    const QList<StitchImageItem> &items = m_vm.stitchItems();
    if (!m_listDraggingItemId || targetIndex < 0 || targetIndex >= items.size()
        || items.at(targetIndex).id == *m_listDraggingItemId)
        return false;
    // A height of exactly 18 still means before the row; 18.5 means after it.
    const bool after = y > insertAfterBelow;
    assign(m_listDropInsertAfter, after);
    assign(m_listDropTargetIndex, std::optional(targetIndex));
    return true;
}

// Clears the target only if it is still this row, so a late exit does not remove the indicator of
// a row entered in the meantime.
void StitchStudioState::listDropExited(int targetIndex)
{
    if (m_listDropTargetIndex == targetIndex)
        assign(m_listDropTargetIndex, std::optional<int>());
}

// A refused drop still ends the drag: both drag values are cleared and announced before false is
// returned.
bool StitchStudioState::listPerformDrop(int targetIndex)
{
    const QList<StitchImageItem> &items = m_vm.stitchItems();
    const std::optional<QUuid> dragged = m_listDraggingItemId;
    const bool valid = targetIndex >= 0 && targetIndex < items.size();
    if (!dragged || !valid || items.at(targetIndex).id == *dragged) {
        m_listDraggingItemId.reset();
        m_listDropTargetIndex.reset();
        emit changed();
        return false;
    }
    // The target id and side are copied before any signal goes out, since items refers to the view
    // model's own list and a listener may change what is read here.
    const QUuid target = items.at(targetIndex).id;
    const bool after = m_listDropInsertAfter;
    m_listDraggingItemId.reset();
    m_listDropTargetIndex.reset();
    emit changed();
    // Set after changed(), so a listener that takes the animation on that signal cannot use it up
    // before the rows move.
    m_reorderAnimationMs = 250;
    m_vm.moveStitchItem(*dragged, target, after);
    return true;
}

// After a drop the state is already clear, so this returns without a second changed().
void StitchStudioState::listDragEnded()
{
    if (!m_listDraggingItemId && !m_listDropTargetIndex)
        return;
    m_listDraggingItemId.reset();
    m_listDropTargetIndex.reset();
    emit changed();
}

int StitchStudioState::takeReorderAnimation()
{
    // Hands the duration out once: the first call after a drop gets 250, the next gets 0.
    return std::exchange(m_reorderAnimationMs, 0);
}

// Settings

void StitchStudioState::regenerate()
{
    m_vm.regenerateStitchPreview();
}

void StitchStudioState::writeOptions(const StitchOptions &options)
{
    m_vm.setStitchOptions(options);
}

// The options are written before the rebuild so that the preview is made from the new value. Like
// the other choose methods it does not compare first, so picking the current choice again rebuilds
// as well.
void StitchStudioState::chooseDirection(StitchLayoutDirection direction)
{
    StitchOptions options = m_vm.stitchOptions();
    options.direction = direction;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::chooseGridColumns(int columns)
{
    StitchOptions options = m_vm.stitchOptions();
    options.gridColumns = columns;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::choosePreset(SmartCollagePreset preset)
{
    StitchOptions options = m_vm.stitchOptions();
    options.smartPreset = preset;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::chooseFitMode(StitchFitMode mode)
{
    StitchOptions options = m_vm.stitchOptions();
    options.fitMode = mode;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::chooseBackground(const QString &hex)
{
    StitchOptions options = m_vm.stitchOptions();
    options.backgroundColorHex = hex;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::setShadowEnabled(bool enabled)
{
    StitchOptions options = m_vm.stitchOptions();
    // An unchanged switch stops here, with neither a write nor a rebuild.
    if (options.isShadowEnabled == enabled)
        return;
    options.isShadowEnabled = enabled;
    writeOptions(options);
    regenerate();
}

void StitchStudioState::setTransparentBackground(bool transparent)
{
    StitchOptions options = m_vm.stitchOptions();
    if (options.isTransparentBackground == transparent)
        return;
    options.isTransparentBackground = transparent;
    writeOptions(options);
    regenerate();
}

const QList<StitchStudioState::SliderRow> &StitchStudioState::sliderRows()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // maximum bounds the row only; slideTo() does not clamp to it.
    static const QList<SliderRow> rows {
        { Slider::spacing, "图片间距", 50, 2 },
        { Slider::padding, "画布外边距", 60, 4 },
        { Slider::cornerRadius, "图片圆角", 32, 2 },
    };
    return rows;
}

qreal StitchStudioState::sliderValue(Slider slider) const
{
    const StitchOptions &options = m_vm.stitchOptions();
    switch (slider) {
    case Slider::spacing:
        return options.spacing;
    case Slider::padding:
        return options.padding;
    case Slider::cornerRadius:
        return options.cornerRadius;
    }
    return 0;
}

// Stores the value without a rebuild, so the preview follows only at sliderReleased(). An event
// that repeats the current value writes nothing.
void StitchStudioState::slideTo(Slider slider, qreal value)
{
    StitchOptions options = m_vm.stitchOptions();
    switch (slider) {
    case Slider::spacing:
        options.spacing = value;
        break;
    case Slider::padding:
        options.padding = value;
        break;
    case Slider::cornerRadius:
        options.cornerRadius = value;
        break;
    }
    if (options != m_vm.stitchOptions())
        writeOptions(options);
}

void StitchStudioState::sliderReleased()
{
    regenerate();
}

// "0012" gives 12, "-5" gives -5, "40000" gives 32767, and "12a" leaves the side alone.
QString StitchStudioState::commitCustomSide(CustomSide side, const QString &text)
{
    StitchOptions options = m_vm.stitchOptions();
    // Refers into the local copy, so assigning to it prepares the struct for writeOptions() and
    // does not touch the view model.
    int &field = side == CustomSide::width ? options.customWidth : options.customHeight;
    // A whole number, with an optional minus; capped at the largest canvas side each way, so a
    // long row of digits is stored as that side.
    static const QRegularExpression wholeNumber(QStringLiteral("^(-?)0*(\\d*)$"));
    const QString typed = text.trimmed();
    const QRegularExpressionMatch match = wholeNumber.match(typed);
    // The pattern also matches an empty text and a lone minus, which are no numbers, so both are
    // excluded here. A "0" does pass: its digits group is empty and converts to 0.
    if (match.hasMatch() && typed != QLatin1String("-") && !typed.isEmpty()) {
        const QString digits = match.captured(2);
        // Leading zeros are already stripped, so more than nine digits means a value over the cap.
        // Stopping there keeps toLongLong() from overflowing, which would yield 0.
        const qlonglong magnitude = digits.size() > 9
            ? qlonglong(maxCustomSide)
            : std::min(digits.toLongLong(), qlonglong(maxCustomSide));
        const int value = int(match.captured(1).isEmpty() ? magnitude : -magnitude);
        if (field != value) {
            field = value;
            writeOptions(options);
            regenerate();
        }
    }
    // Read back from the view model, so after rejected text the field returns to the stored
    // number.
    return QString::number(side == CustomSide::width ? m_vm.stitchOptions().customWidth
                                                     : m_vm.stitchOptions().customHeight);
}

// Rebuilds even when commitCustomSide() found the side unchanged.
void StitchStudioState::customSideReturn()
{
    regenerate();
}

void StitchStudioState::clearAll()
{
    m_vm.clearStitchItems();
}

const QList<StitchStudioState::Swatch> &StitchStudioState::backgroundPresets()
{
    // The hex strings carry no leading #.
    static const QList<Swatch> swatches {
        { "FFFFFF", "纯白" },
        { "F7F3EB", "暖灰" },
        { "FCEFDF", "淡橙" },
        { "1F2328", "深黑" },
        { "E3F2FD", "淡蓝" },
        { "E8F5E9", "淡绿" },
    };
    return swatches;
}
