/*
 * Keeps the crop frame and the page flags of the image editor, and turns page actions into view
 * model calls. The frame has two copies: the value that crops are computed from, and the shown one
 * that follows it during an animation. Direct changes and drags go through setUnitCropRect, ratio
 * fits through animateFrameTo, and both stop a running animation first. An apply copies its
 * inputs, renders them on a worker and takes the picture over if the image is still the same. Flag
 * and frame changes are published by aspect through m_changes.
 */
#include "features/imagetools/EditorStudioState.h"

#include "features/imagetools/EditorReadouts.h"
#include "features/imagetools/ImageProcessingService.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "platform/Log.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The inputs of an apply's render, copied so that it can run on a worker.
struct CropRender
{
    // QImage shares its pixels until one side writes, so this copy is cheap and still keeps the
    // worker's picture apart from later edits.
    QImage image;
    QRectF crop;
    double angle = 0;
    bool flipH = false;
    bool flipV = false;
    QList<AnnotationElement> annotations;
};

} // namespace

// The view model is held by reference and used by nearly every method, so it has to outlive this
// object.
EditorStudioState::EditorStudioState(ImageToolsViewModel &viewModel, QObject *parent)
    : QObject(parent)
    , m_viewModel(viewModel)
{ }

EditorStudioState::~EditorStudioState() = default;

void EditorStudioState::setUnitCropRect(const QRectF &rect)
{
    // A running animation would write the shown frame again at its next step and undo this change.
    // Stopping it early does not emit finished, so that handler does not run here.
    if (m_animation)
        m_animation->stop();
    m_unitCropRect = rect;
    m_shownUnitCropRect = rect;
    m_changes.publish(CropFrame);
}

void EditorStudioState::animateFrameTo(const QRectF &rect)
{
    if (m_animation)
        m_animation->stop();
    // Starts from the drawn frame, not from the value, so that a second ratio chosen in
    // mid-animation carries on from where the frame stands without a jump.
    const QRectF from = m_shownUnitCropRect;
    // The value takes the target before the first step, so an apply during the animation already
    // crops to the final frame.
    m_unitCropRect = rect;
    // With no distance to cover no animation is made, but the value may still have changed, so the
    // change is published.
    if (from == rect) {
        m_changes.publish(CropFrame);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    m_animation = animation;
    animation->setDuration(kRatioAnimationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(rect);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownUnitCropRect = value.toRectF();
        m_changes.publish(CropFrame);
    });
    // Ends on the exact target, so that value and shown frame are equal again whatever the last
    // interpolated step gave.
    connect(animation, &QVariantAnimation::finished, this, [this] {
        m_shownUnitCropRect = m_unitCropRect;
        m_changes.publish(CropFrame);
    });
    // The animation deletes itself once stopped; m_animation is a QPointer and becomes null then,
    // which keeps the checks before stop() valid.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    m_changes.publish(CropFrame);
}

void EditorStudioState::setShowingToolbarBorderPopover(bool showing)
{
    // An unchanged flag returns before publishing, so listeners are not woken for nothing; the
    // other two flag setters do the same.
    if (m_borderPopover == showing)
        return;
    m_borderPopover = showing;
    m_changes.publish(Popovers);
}

void EditorStudioState::setShowingToolbarFontPopover(bool showing)
{
    if (m_fontPopover == showing)
        return;
    m_fontPopover = showing;
    m_changes.publish(Popovers);
}

void EditorStudioState::setTargetedForDrop(bool targeted)
{
    if (m_targetedForDrop == targeted)
        return;
    m_changes.set(m_targetedForDrop, targeted, Drop);
}

void EditorStudioState::handleCropMove(QPointF translation, QSizeF displaySize)
{
    // The first event of a drag records the frame it starts from. Later events apply their
    // translation to that record, because it counts from the drag's start: offsets of 10 and then
    // 20 must give 20, not 30.
    if (m_activeCropHandle == DragCropHandle::none) {
        m_activeCropHandle = DragCropHandle::inside;
        m_dragStartUnitRect = m_unitCropRect;
    }
    setUnitCropRect(CropGeometry::movedRect(m_dragStartUnitRect, translation, displaySize));
}

void EditorStudioState::handleCropResize(
    QPointF translation, DragCropHandle handle, QSizeF displaySize, QSizeF imageSize)
{
    // Same bookkeeping as for a move: the start frame is taken once, and each event resizes from
    // it rather than from the last result.
    if (m_activeCropHandle == DragCropHandle::none) {
        m_activeCropHandle = handle;
        m_dragStartUnitRect = m_unitCropRect;
    }
    setUnitCropRect(CropGeometry::resizedRect(handle, ratio(m_viewModel.cropRatio()), translation,
        m_dragStartUnitRect, displaySize, imageSize));
}

void EditorStudioState::endCropDrag()
{
    // The handle going back to none is what makes the next event record a new start frame. Without
    // this call a new drag would continue from the old one's start.
    m_changes.set(m_activeCropHandle, DragCropHandle::none, CropDrag);
}

void EditorStudioState::selectTool(EditorToolType tool)
{
    m_viewModel.setActiveTool(tool);
    m_viewModel.setIsCropModeActive(false);
    // A censor bar picked while the colour is still the default red switches to black; a colour
    // chosen otherwise is kept.
    if (tool == EditorToolType::censorBar
        && EditorReadouts::sameColor(m_viewModel.selectedColor(), EditorReadouts::defaultRed()))
        m_viewModel.assignSelectedColor(QColor(0, 0, 0));
}

void EditorStudioState::toggleCropMode()
{
    const bool on = !m_viewModel.isCropModeActive();
    m_viewModel.setIsCropModeActive(on);
    // Entering crop mode fits the frame to the ratio already chosen. Leaving it, or having no
    // image to measure, keeps the frame as it is.
    if (on && !m_viewModel.currentEditorImage().isNull())
        applyCropRatio(m_viewModel.cropRatio(), shownImageSize());
}

void EditorStudioState::applyCropRatio(CropAspectRatio ratio, QSizeF imageSize)
{
    // A ratio for which no rectangle comes back leaves the frame where it is.
    if (const std::optional<QRectF> rect = CropGeometry::ratioFitRect(ratio, imageSize))
        animateFrameTo(*rect);
}

void EditorStudioState::choosePaletteColor(const QColor &color)
{
    m_viewModel.assignSelectedColor(color);
    m_viewModel.setSelectedColor(color);
}

void EditorStudioState::chooseCropRatio(CropAspectRatio ratio)
{
    m_viewModel.setCropRatio(ratio);
    if (!m_viewModel.currentEditorImage().isNull())
        applyCropRatio(ratio, shownImageSize());
}

QSizeF EditorStudioState::shownImageSize() const
{
    // Measures in points, so an 800 × 600 image with a device pixel ratio of 2 counts as 400 × 300
    // before the turn.
    return CropGeometry::shownSize(
        m_viewModel.currentEditorImage().deviceIndependentSize(), m_viewModel.rotationAngle());
}

void EditorStudioState::turnLeft()
{
    // Adding 360 keeps the dividend from going negative at 0, since fmod keeps the sign: 0 becomes
    // 270, and 90 becomes 360 and then 0.
    m_viewModel.setRotationAngle(std::fmod(m_viewModel.rotationAngle() - 90 + 360, 360.0));
}

void EditorStudioState::turnRight()
{
    m_viewModel.setRotationAngle(std::fmod(m_viewModel.rotationAngle() + 90, 360.0));
}

void EditorStudioState::toggleMirror()
{
    m_viewModel.setIsFlippedH(!m_viewModel.isFlippedH());
}

void EditorStudioState::applyCrop(std::function<void(bool)> done)
{
    // This copy also serves as the identity check after the render: its cache key is compared with
    // that of the image current by then.
    const QImage image = m_viewModel.currentEditorImage();
    if (image.isNull())
        return;
    // The frame is relative to the picture as turned and mirrored on the stage, so angle and flips
    // are needed to find the rectangle in the image itself.
    const QRectF crop
        = CropGeometry::cropRectInPoints(m_unitCropRect, image.deviceIndependentSize(),
            m_viewModel.rotationAngle(), m_viewModel.isFlippedH(), m_viewModel.isFlippedV());
    m_viewModel.setCropRect(crop);
    m_lastAppliedCrop = crop;
    const CropRender input { image, crop, m_viewModel.rotationAngle(), m_viewModel.isFlippedH(),
        m_viewModel.isFlippedV(), m_viewModel.annotations() };
    // The worker reads nothing but the copied input; the view model is touched again in the second
    // callback, once the render is over.
    m_work.run(
        this,
        [input] {
            return ImageProcessingService::shared().renderEditedImage(
                input.image, input.crop, input.angle, input.flipH, input.flipV, input.annotations);
        },
        [this, image, done](const QImage &rendered) {
            // An image that changed meanwhile (another load, a paste) is not replaced.
            const bool current = m_viewModel.currentEditorImage().cacheKey() == image.cacheKey();
            // Two cases end here with done(false): the image was replaced meanwhile, which is
            // dropped quietly, or the render came back null, which is logged.
            if (!current || rendered.isNull()) {
                if (current)
                    Log::warning(QStringLiteral("ImageEditor"),
                        QStringLiteral("The crop could not be applied: the render of the %1 × %2 "
                                       "image gave no picture")
                            .arg(image.width())
                            .arg(image.height()));
                if (done)
                    done(false);
                return;
            }
            m_viewModel.takeCroppedEditorImage(rendered);
            // The old frame was relative to the picture before the crop, so the new one starts
            // with the default frame.
            setUnitCropRect(CropGeometry::defaultUnitRect());
            // Calling an empty std::function throws, hence the checks before the toast and before
            // done.
            if (m_viewModel.onShowToast)
                m_viewModel.onShowToast(QStringLiteral("裁切已成功应用"), ToastKind::success);
            // Runs last, so the caller already finds the new image and the reset frame.
            if (done)
                done(true);
        });
}

void EditorStudioState::cancelCrop()
{
    m_viewModel.setIsCropModeActive(false);
    m_viewModel.setCropRect(std::nullopt);
    setUnitCropRect(CropGeometry::defaultUnitRect());
}

void EditorStudioState::zoomIn()
{
    // Steps by 0.15 and stops at 3.0: from 2.95 the next step gives 3.0, not 3.1. Zooming out
    // stops at 0.25 in the same way.
    m_viewModel.setZoomScale(std::min(m_viewModel.zoomScale() + 0.15, 3.0));
}

void EditorStudioState::zoomOut()
{
    m_viewModel.setZoomScale(std::max(m_viewModel.zoomScale() - 0.15, 0.25));
}

void EditorStudioState::zoomReset()
{
    m_viewModel.setZoomScale(1.0);
}

void EditorStudioState::changeImage()
{
    m_viewModel.setCurrentEditorImage(QImage());
    m_viewModel.resetEditorState();
}

void EditorStudioState::changeFontSize(qreal viewPoints)
{
    // The style for new annotations keeps the size in view points. A selected text annotation gets
    // it divided by the display scale: 20 points at a scale of 0.5 are stored as 40.
    m_viewModel.assignFontSize(viewPoints);
    const std::optional<AnnotationElement> selected = m_viewModel.selectedAnnotation();
    // Without a selection, or with one that is not text, nothing beyond the style for new
    // annotations changes.
    if (selected && isTextTool(selected->tool))
        m_viewModel.setFontSize(viewPoints / EditorReadouts::displayScale(m_viewModel));
}

void EditorStudioState::chooseFontFamily(AnnotationFontFamily family)
{
    m_viewModel.assignFontFamily(family);
    m_viewModel.setFontFamily(family);
}

void EditorStudioState::chooseFontWeight(AnnotationFontWeight weight)
{
    m_viewModel.assignFontWeight(weight);
    m_viewModel.setFontWeight(weight);
}

void EditorStudioState::changeTextBackgroundOpacity(double opacity)
{
    m_viewModel.setTextBgOpacity(opacity);
    const std::optional<AnnotationElement> selected = m_viewModel.selectedAnnotation();
    if (selected && isTextTool(selected->tool))
        m_viewModel.setTextBackgroundOpacity(opacity);
}

void EditorStudioState::changeTextBackgroundColor(const QColor &color)
{
    m_viewModel.setTextBgColor(color);
    const std::optional<AnnotationElement> selected = m_viewModel.selectedAnnotation();
    if (selected && isTextTool(selected->tool))
        m_viewModel.setTextBackgroundColor(color);
}

void EditorStudioState::resetTextBackground()
{
    // Goes through the two change methods, so a selected text annotation is reset together with
    // the style for new ones.
    changeTextBackgroundColor(QColor(0, 0, 0));
    changeTextBackgroundOpacity(0.65);
}
