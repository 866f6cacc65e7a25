#pragma once

#include "features/imagetools/StitchStudioState.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class ActivitySpinner;

// The stitched preview in its scrolling area: the content of the preview's scroll area, at least
// the visible area plus 24 points on each side. It paints the backdrop with its checkerboard, the
// preview image at the fit and zoom, one overlay per placed image (hover, selection, drag source
// and drop target, with the numbered label) and the drag card; it points at, selects and swaps
// images through the studio state, and a click on its background clears the selection. Zooming
// and pointing only repaint: the stitch is never rebuilt here.
class ImageStitchCanvas final : public QWidget
{
    Q_OBJECT

public:
    ImageStitchCanvas(StitchStudioState &state, QWidget *parent);

    // The visible preview area (W, H); the canvas resizes itself to its content.
    void setArea(QSizeF area);
    QSizeF area() const { return m_area; }
    StitchCanvasGeometry geometry() const { return m_state.canvasGeometry(m_area); }
    // The displayed image's top-left corner in this widget.
    QPointF imageOrigin() const;
    // The content size for the area and the zoom.
    QSize contentSize() const;
    void relayout();
    bool showsProgress() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void paintBackdrop(QPainter &painter, const QRectF &image, const QRectF &exposed) const;
    void paintOverlay(QPainter &painter, const QRectF &frame, const StitchImageItem &item,
        int index, const StitchOverlayLook &look, qreal radius) const;
    void paintDragCard(QPainter &painter, QPointF centre) const;
    const QPixmap &scaledPreview(QSizeF displayed) const;
    QPixmap thumbnail(const StitchImageItem &item) const;

    StitchStudioState &m_state;
    QSizeF m_area;
    ActivitySpinner *m_spinner = nullptr;
    std::optional<QUuid> m_pointerItemId;
    bool m_backgroundPressed = false;
    // The preview drawn once at the displayed size, reused while only hover or selection change.
    mutable QPixmap m_scaled;
    mutable qint64 m_scaledKey = 0;
    mutable QSize m_scaledSize;
    mutable QHash<QUuid, QPixmap> m_thumbnails;
};
