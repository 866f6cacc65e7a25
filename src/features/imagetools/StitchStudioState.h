#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>

class ImageToolsViewModel;

// Where the stitched preview lies in the preview area: the fit (never above 1, so a small
// image is not enlarged at zoom 1), the displayed size at the zoom, and the scale from the
// stitched canvas's units to the displayed image.
struct StitchCanvasGeometry
{
    qreal fit = 1;
    QSizeF displayed;
    qreal sx = 0;
    qreal sy = 0;

    // area: the visible preview area; image: the preview image's size in points; canvas: the
    // layout's canvas size.
    static StitchCanvasGeometry compute(QSizeF area, QSizeF image, QSizeF canvas, qreal zoom);
    // A layout rectangle on screen, from the displayed image's top-left corner.
    QRectF mapped(const QRectF &rect) const;
    // The overlay of a mapped rectangle: at least 1 by 1, centred on it.
    static QRectF overlayFrame(const QRectF &mapped);
};

// How one canvas overlay looks, from the shared hover and selection and the canvas drag.
struct StitchOverlayLook
{
    enum class Fill { none, hovered, selected, dragged, dropTarget };
    enum class Outline { none, hovered, selected, dropTarget };

    bool hovered = false;
    bool selected = false;
    bool dragged = false;
    bool dropTarget = false;
    bool noDrag = true;

    Fill fill() const;
    Outline outline() const;
    bool showsLabel() const { return (hovered || selected || dropTarget) && !dragged; }
    bool labelOnAccent() const { return dropTarget || selected; }
    bool showsDropBadge() const { return dropTarget; }
    bool operator==(const StitchOverlayLook &) const = default;
};

// The row looks of the image list at index i.
struct StitchRowLook
{
    bool hovered = false;
    bool selected = false;
    bool dragged = false;
    bool dropTarget = false;
    bool indicatorAbove = false;
    bool indicatorBelow = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
};

// The stitching studio's page values and rules, without widgets: the zoom, the canvas hover,
// click and drag-to-swap, the list's drag and drop with its indicator, the up and down moves, and
// the settings' writes, each followed by a rebuild of the preview where the studio asks for one.
// The page owns one and drops it when the tab is left; the views and the probe drive the same
// code. Every change of a page value announces changed().
class StitchStudioState final : public QObject
{
    Q_OBJECT

public:
    // A press that moves this far becomes a drag.
    static constexpr qreal dragDistance = 4;
    // Over a row, a drop below this many points from the body's top goes after the row.
    static constexpr qreal insertAfterBelow = 18;
    static constexpr qreal minZoom = 0.2;
    static constexpr qreal maxZoom = 3.0;
    static constexpr qreal zoomStep = 0.15;
    // The largest custom canvas side the stitch draws.
    static constexpr int maxCustomSide = 32767;

    explicit StitchStudioState(ImageToolsViewModel &viewModel, QObject *parent = nullptr);

    ImageToolsViewModel &viewModel() const { return m_vm; }

    // The page's values.
    bool isTargetedForDrop() const { return m_isTargetedForDrop; }
    void setTargetedForDrop(bool targeted);
    qreal previewZoomScale() const { return m_previewZoomScale; }
    const std::optional<QUuid> &canvasDraggingItemId() const { return m_canvasDraggingItemId; }
    QPointF canvasDragGlobalPoint() const { return m_canvasDragGlobalPoint; }
    const std::optional<QUuid> &canvasDropTargetItemId() const { return m_canvasDropTargetItemId; }
    const std::optional<QUuid> &canvasHoveredItemId() const { return m_canvasHoveredItemId; }
    const std::optional<QUuid> &listDraggingItemId() const { return m_listDraggingItemId; }
    const std::optional<int> &listDropTargetIndex() const { return m_listDropTargetIndex; }
    bool listDropInsertAfter() const { return m_listDropInsertAfter; }

    // Zoom: out and in by 0.15 within 0.2 … 3, "适中" back to 1; the text is the truncated percent.
    static qreal zoomedOut(qreal zoom);
    static qreal zoomedIn(qreal zoom);
    static QString zoomText(qreal zoom);
    void zoomOut();
    void zoomIn();
    void resetZoom();

    // Header texts: "N 张素材", the preview's "W × H px" (empty without one), whether the smart
    // collage tag is shown.
    QString countBadgeText() const;
    QString previewSizeText() const;
    bool showsSmartTag() const;

    // The canvas in an area of this size (its geometry from the published preview and layout).
    StitchCanvasGeometry canvasGeometry(QSizeF area) const;
    // Whether the overlays exist: a preview image and a layout whose canvas width is above 0.
    bool hasOverlays() const;
    StitchOverlayLook overlayLook(const QUuid &id) const;
    // The image whose mapped rectangle holds point (left and top edges inside, right and bottom
    // outside), in stitch order, skipping skip.
    std::optional<QUuid> hitTest(const StitchCanvasGeometry &geometry, QPointF point,
        const std::optional<QUuid> &skip = std::nullopt) const;
    // The overlay that takes the pointer at point: the last in stitch order whose frame holds it.
    std::optional<QUuid> overlayAt(const StitchCanvasGeometry &geometry, QPointF point) const;

    // Canvas input. Hover: entering and leaving an overlay. A press on an overlay, then moves and
    // a release: a release within the drag distance is a click (the selection toggles); a move
    // of at least the distance starts a drag, every move after it updates the drop target, and
    // the release swaps onto the target.
    void canvasEnter(const QUuid &id);
    void canvasLeave(const QUuid &id);
    void canvasPress(const QUuid &id, QPointF point);
    void canvasMove(const StitchCanvasGeometry &geometry, QPointF point);
    void canvasRelease();
    bool isCanvasPressed() const { return m_pressedItemId.has_value(); }
    // The drag's steps, as the gesture reports them.
    void canvasDragChanged(const StitchCanvasGeometry &geometry, const QUuid &id, QPointF point);
    void canvasDragEnded();
    // A click on the preview's background.
    void backgroundClicked();

    // The image list.
    StitchRowLook rowLook(int index) const;
    void rowEnter(const QUuid &id);
    void rowLeave(const QUuid &id);
    void rowClicked(const QUuid &id);
    void moveUp(int index);
    void moveDown(int index);
    // Drag and drop between rows: the drag starts on a row; a row is entered, updated at a height
    // y in its body (returns whether a move is proposed), exited and dropped on (returns whether
    // the drop was taken). The drag ends wherever it ends (the drag state is cleared).
    void listDragStart(const QUuid &id);
    void listDropEntered(int targetIndex);
    bool listDropUpdated(int targetIndex, qreal y);
    void listDropExited(int targetIndex);
    bool listPerformDrop(int targetIndex);
    void listDragEnded();

    // How long the rows take to slide after the last reorder (a drop on a row 250 ms, a swap on
    // the canvas 300 ms; 0: at once). Taking it resets it.
    int takeReorderAnimation();

    // The settings: each writes its field and rebuilds the preview as the panel says.
    void chooseDirection(StitchLayoutDirection direction);
    void chooseGridColumns(int columns);
    void choosePreset(SmartCollagePreset preset);
    void chooseFitMode(StitchFitMode mode);
    void chooseBackground(const QString &hex);
    void setShadowEnabled(bool enabled);
    void setTransparentBackground(bool transparent);
    enum class Slider { spacing, padding, cornerRadius };
    // While the slider moves (no rebuild), and once when it is let go.
    void slideTo(Slider slider, qreal value);
    void sliderReleased();
    // A typed custom side: a whole number is stored (at most maxCustomSide) and rebuilds when it
    // changed; other text leaves it. Returns the text the field shows afterwards. Return in the
    // field rebuilds once more.
    enum class CustomSide { width, height };
    QString commitCustomSide(CustomSide side, const QString &text);
    void customSideReturn();
    void clearAll();

    // The background swatches: hex and name, in order.
    struct Swatch
    {
        const char *hex;
        const char *name;
    };
    static const QList<Swatch> &backgroundPresets();
    // The slider rows: label, range, step.
    struct SliderRow
    {
        Slider slider;
        const char *label;
        qreal maximum;
        qreal step;
    };
    static const QList<SliderRow> &sliderRows();
    qreal sliderValue(Slider slider) const;

signals:
    void changed();

private:
    void regenerate();
    void writeOptions(const StitchOptions &options);
    template<typename T> void assign(T &member, const T &value);

    ImageToolsViewModel &m_vm;
    bool m_isTargetedForDrop = false;
    qreal m_previewZoomScale = 1.0;
    std::optional<QUuid> m_canvasDraggingItemId;
    QPointF m_canvasDragGlobalPoint;
    std::optional<QUuid> m_canvasDropTargetItemId;
    std::optional<QUuid> m_canvasHoveredItemId;
    std::optional<QUuid> m_listDraggingItemId;
    std::optional<int> m_listDropTargetIndex;
    bool m_listDropInsertAfter = false;

    int m_reorderAnimationMs = 0;
    // The press of the canvas gesture: the overlay and where it began.
    std::optional<QUuid> m_pressedItemId;
    QPointF m_pressPoint;
};
