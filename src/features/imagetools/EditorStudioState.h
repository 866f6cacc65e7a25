#pragma once

#include "features/imagetools/AnnotationVocabulary.h"
#include "features/imagetools/CropGeometry.h"
#include "features/imagetools/ImageToolRecords.h"

#include "core/PublishedChanges.h"
#include "platform/BackgroundWork.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class ImageToolsViewModel;
class QVariantAnimation;

// The view state of the editor studio, alive while its page is on screen: the crop frame in unit
// coordinates with its drag bookkeeping, the open flags of the toolbar's two popovers and the
// drop highlight; and the page's operations on them and on the view model (tool choice, crop
// mode, ratios, turns, apply and cancel, zoom steps, the controls' style changes). A new page
// starts from the defaults; the view model keeps the image and its edits.
class EditorStudioState final : public QObject
{
    Q_OBJECT

public:
    explicit EditorStudioState(ImageToolsViewModel &viewModel, QObject *parent = nullptr);
    ~EditorStudioState() override;

    ImageToolsViewModel &viewModel() const { return m_viewModel; }

    // The frame: its value, and what the overlay draws while a ratio's re-placing animates
    // (the value at once, the drawn frame over kRatioAnimationMs).
    QRectF unitCropRect() const { return m_unitCropRect; }
    QRectF shownUnitCropRect() const { return m_shownUnitCropRect; }
    void setUnitCropRect(const QRectF &rect);
    QRectF dragStartUnitRect() const { return m_dragStartUnitRect; }
    DragCropHandle activeCropHandle() const { return m_activeCropHandle; }
    static constexpr int kRatioAnimationMs = 300;

    bool isShowingToolbarBorderPopover() const { return m_borderPopover; }
    bool isShowingToolbarFontPopover() const { return m_fontPopover; }
    void setShowingToolbarBorderPopover(bool showing);
    void setShowingToolbarFontPopover(bool showing);
    bool isTargetedForDrop() const { return m_targetedForDrop; }
    void setTargetedForDrop(bool targeted);

    // Crop drags: every change of a drag of the inside or of a handle, and its end.
    void handleCropMove(QPointF translation, QSizeF displaySize);
    void handleCropResize(
        QPointF translation, DragCropHandle handle, QSizeF displaySize, QSizeF imageSize);
    void endCropDrag();

    // The toolbar.
    void selectTool(EditorToolType tool);
    void toggleCropMode();
    void applyCropRatio(CropAspectRatio ratio, QSizeF imageSize);
    void choosePaletteColor(const QColor &color);

    // The image's size in points as the stage shows it, turned.
    QSizeF shownImageSize() const;

    // The crop panel.
    void chooseCropRatio(CropAspectRatio ratio);
    void turnLeft();
    void turnRight();
    void toggleMirror();
    // Renders the image with the frame's crop off the main thread and makes it the new image;
    // done(applied) runs once it is over (not at all without an image).
    void applyCrop(std::function<void(bool applied)> done = {});
    void cancelCrop();
    // The crop of the last apply, in image points.
    QRectF lastAppliedCrop() const { return m_lastAppliedCrop; }

    // The bottom bar.
    void zoomIn();
    void zoomOut();
    void zoomReset();
    void changeImage();

    // The popovers and the menu: each sets the style for new annotations, then the selected
    // annotation where the control's rule says so.
    void changeFontSize(qreal viewPoints);
    void chooseFontFamily(AnnotationFontFamily family);
    void chooseFontWeight(AnnotationFontWeight weight);
    void changeTextBackgroundOpacity(double opacity);
    void changeTextBackgroundColor(const QColor &color);
    void resetTextBackground();

signals:
    // Any of the fields above changed (the frame too, also each step of its animation).
    void changed();
    void cropFrameChanged();
    void popoversChanged();

private:
    enum Aspect : unsigned {
        CropFrame = 1 << 0,
        Popovers = 1 << 1,
        Drop = 1 << 2, // changed() alone
        CropDrag = 1 << 3, // the drag's end: changed() alone
    };

    void animateFrameTo(const QRectF &rect);

    PublishedChanges m_changes { this,
        {
            { CropFrame, &EditorStudioState::cropFrameChanged },
            { Popovers, &EditorStudioState::popoversChanged },
        } };
    ImageToolsViewModel &m_viewModel;
    QRectF m_unitCropRect = CropGeometry::defaultUnitRect();
    QRectF m_shownUnitCropRect = CropGeometry::defaultUnitRect();
    QRectF m_dragStartUnitRect = CropGeometry::defaultUnitRect();
    DragCropHandle m_activeCropHandle = DragCropHandle::none;
    bool m_borderPopover = false;
    bool m_fontPopover = false;
    bool m_targetedForDrop = false;
    QRectF m_lastAppliedCrop;
    QPointer<QVariantAnimation> m_animation;
    BackgroundWork m_work;
};
