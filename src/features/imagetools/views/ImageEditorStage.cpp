#include "features/imagetools/views/ImageEditorStage.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationCanvasView.h"
#include "features/imagetools/views/CropOverlay.h"

#include "core/ui/Painting.h"
#include "platform/BackgroundWork.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>
#include <functional>

namespace {

// Images with a side above this are scaled on a worker.
constexpr int kScaleOnWorkerAbove = 4096;

// Whether every pixel is opaque (false for formats this does not look into).
bool isOpaque(const QImage &image)
{
    if (image.isNull())
        return false;
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32
        && image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

// A part of the picture as shown at a size: the picture scaled to `size` (device pixels, before
// the turn) and cut to `area` of it.
struct StageCopyKey
{
    qint64 image = 0;
    QSize size;
    QRect area;
    bool operator==(const StageCopyKey &) const = default;
};

// The part `area` of image scaled to size, smoothly: only the source pixels under the area are
// read, and the result is area's size. Null when it cannot be made. Safe on any thread: image
// is only read.
QImage scaledPart(const QImage &image, const QSize &size, const QRect &area)
{
    if (image.isNull() || size.isEmpty() || area.isEmpty())
        return {};
    if (area == QRect(QPoint(), size))
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qreal sx = qreal(image.width()) / size.width();
    const qreal sy = qreal(image.height()) / size.height();
    // The source pixels under the area, taken whole; the copy covers the area within a pixel.
    const QRect source
        = QRect(QPoint(int(std::floor(area.left() * sx)), int(std::floor(area.top() * sy))),
            QPoint(int(std::ceil((area.right() + 1) * sx)) - 1,
                int(std::ceil((area.bottom() + 1) * sy)) - 1))
              .intersected(image.rect());
    if (source.isEmpty())
        return {};
    // The part is read in place, through an image over the source's own rows, not copied out.
    const int depth = image.depth();
    const QImage part = depth % 8 == 0
        ? QImage(image.constScanLine(source.top()) + qsizetype(source.left()) * (depth / 8),
            source.width(), source.height(), image.bytesPerLine(), image.format())
        : image.copy(source);
    if (part.isNull())
        return {};
    return part.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The scroll area's content: paints the turned and mirrored picture. It draws a smooth-scaled
// copy of the part in view (with some room around it), made at once for small pictures and on a
// worker for large ones, one at a time: a copy asked for while another is made replaces the
// request, and one made for a view that changed meanwhile is dropped. Where no copy fits what is
// shown (a new picture, another zoom, a scroll past the copy), the picture itself is drawn
// scaled, so the stage never shows another picture, nor nothing, while a copy is made.
class ImageEditorStageContent final : public QWidget
{
public:
    ImageEditorStageContent(EditorStudioState &state, QWidget *parent)
        : QWidget(parent)
        , m_state(state)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setDisplayed(const QRect &rect)
    {
        m_displayedRect = rect;
        requestScaled();
        update();
    }
    const QRect &displayed() const { return m_displayedRect; }
    std::function<void()> onResize;
    // The scaled copy changed (it arrived from the worker, or the image went).
    std::function<void()> onScaledChanged;
    const QImage &scaled() const { return m_scaled; }

    // The picture, its turn, the zoom or the part in view changed.
    void viewChanged()
    {
        const qint64 image = m_state.viewModel().currentEditorImage().cacheKey();
        if (!m_scaled.isNull() && m_scaledKey.image != image) {
            // Another picture: its copy is of no use any more.
            m_scaled = QImage();
            m_scaledKey = {};
            m_scaledOpaque = false;
            if (onScaledChanged)
                onScaledChanged();
        }
        requestScaled();
        update();
    }

    // Whether the picture covers the displayed rectangle with opaque pixels only.
    bool coversOpaquely() const
    {
        return m_scaledOpaque && copyFits() && m_scaledKey.area == QRect(QPoint(), wantedSize())
            && std::fmod(m_state.viewModel().rotationAngle(), 180.0) == 0;
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (onResize)
            onResize();
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (m_displayedRect.isEmpty())
            return;
        const ImageToolsViewModel &vm = m_state.viewModel();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QTransform shown = shownTransform();
        const QRectF local = localRect();
        // The shadow only around the picture: beneath it, it would be covered anyway.
        const QRectF turned = shown.mapRect(local);
        const Painting::Shadow shadow { QColor(0, 0, 0, 31), 8, QPointF(0, 3) };
        const QRectF reach = turned.marginsAdded(Painting::shadowMargins(shadow));
        // Drawn rectangle by rectangle of what is repainted, like the copy below.
        const QRegion ring = QRegion(reach.toAlignedRect()) - QRegion(turned.toRect());
        for (const QRect &piece : ring.intersected(event->region())) {
            painter.setClipRect(piece);
            Painting::paintShadow(painter, turned, 0, shadow);
        }
        painter.setClipping(false);
        const QImage &image = vm.currentEditorImage();
        if (image.isNull())
            return;
        const qreal ratio = devicePixelRatioF();
        const bool fits = copyFits();
        // What the copy covers, in the content's points (upright) or the turned picture's.
        const QRectF copyLocal = fits
            ? QRectF(local.left() + m_scaledKey.area.left() / ratio,
                local.top() + m_scaledKey.area.top() / ratio, m_scaledKey.area.width() / ratio,
                m_scaledKey.area.height() / ratio)
            : QRectF();
        const bool upright
            = std::fmod(vm.rotationAngle(), 360.0) == 0 && !vm.isFlippedH() && !vm.isFlippedV();
        const QRegion exposed = event->region().intersected(m_displayedRect);
        const bool whole = fits && m_scaledKey.area == QRect(QPoint(), m_scaledKey.size);
        // Upright, the copy lies on whole device pixels of the content.
        const QRect covered = fits && upright
            ? shown.mapRect(copyLocal).toAlignedRect().intersected(m_displayedRect)
            : QRect();
        // The picture itself, scaled as it is drawn, where the copy does not reach.
        const QRegion uncovered = whole ? QRegion() : exposed - QRegion(covered);
        if (!uncovered.isEmpty()) {
            painter.save();
            painter.setClipRegion(uncovered);
            painter.setTransform(shown);
            painter.drawImage(local, image);
            painter.restore();
        }
        if (!fits)
            return;
        if (upright) {
            // The copy as it is, rectangle by rectangle of what is repainted: clipped to one
            // rectangle it is a plain copy, clipped to a region of many strips (a crop drag's
            // step) it is drawn span by span at several times the cost.
            const QPointF topLeft = shown.map(copyLocal.topLeft());
            // On whole device pixels the copy is copied as it is: without smoothing, which
            // would send each piece through the painter's span path (tall strips in several
            // threads).
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            for (const QRect &piece : exposed.intersected(covered)) {
                painter.setClipRect(piece);
                painter.drawImage(topLeft, m_scaled);
            }
            return;
        }
        painter.setClipRegion(exposed);
        painter.setTransform(shown);
        painter.drawImage(copyLocal, m_scaled);
    }

private:
    // The displayed size before the turn.
    QSizeF unturnedSize() const
    {
        const QSizeF shown(m_displayedRect.size());
        return CropGeometry::shownSize(shown, m_state.viewModel().rotationAngle());
    }
    // The unturned picture's rectangle about the displayed rectangle's centre.
    QRectF localRect() const
    {
        const QSizeF unturned = unturnedSize();
        return QRectF(
            -unturned.width() / 2, -unturned.height() / 2, unturned.width(), unturned.height());
    }
    // From the unturned picture about the centre to the content's points: the turn, then the
    // mirror, about the displayed rectangle's centre.
    QTransform shownTransform() const
    {
        const ImageToolsViewModel &vm = m_state.viewModel();
        const QPointF centre = QRectF(m_displayedRect).center();
        return QTransform()
            .translate(centre.x(), centre.y())
            .scale(vm.isFlippedH() ? -1 : 1, vm.isFlippedV() ? -1 : 1)
            .rotate(vm.rotationAngle());
    }
    // The unturned picture's size in device pixels as shown now.
    QSize wantedSize() const
    {
        const qreal ratio = devicePixelRatioF();
        const QSizeF unturned = unturnedSize();
        return QSize(
            int(std::ceil(unturned.width() * ratio)), int(std::ceil(unturned.height() * ratio)));
    }
    // Whether the copy is of the picture at the size shown now.
    bool copyFits() const
    {
        return !m_scaled.isNull()
            && m_scaledKey.image == m_state.viewModel().currentEditorImage().cacheKey()
            && m_scaledKey.size == wantedSize();
    }
    // The part of the unturned picture in view, in its device pixels at size (with room of
    // `room` view sizes around it when asked).
    QRect areaInView(const QSize &size, qreal room) const
    {
        QRect view = visibleRegion().boundingRect();
        if (view.isEmpty())
            view = rect();
        if (room > 0) {
            const int dx = int(view.width() * room);
            const int dy = int(view.height() * room);
            view.adjust(-dx, -dy, dx, dy);
        }
        const qreal ratio = devicePixelRatioF();
        const QRectF local = localRect();
        const QRectF part = shownTransform().inverted().mapRect(QRectF(view)).intersected(local);
        const QRect pixels = QRectF((part.left() - local.left()) * ratio,
            (part.top() - local.top()) * ratio, part.width() * ratio, part.height() * ratio)
                                 .toAlignedRect();
        return pixels.intersected(QRect(QPoint(), size));
    }

    void requestScaled()
    {
        const QImage &image = m_state.viewModel().currentEditorImage();
        if (image.isNull() || m_displayedRect.isEmpty())
            return;
        const QSize size = wantedSize();
        const QRect inView = areaInView(size, 0);
        if (inView.isEmpty())
            return;
        if (copyFits() && m_scaledKey.area.contains(inView))
            return;
        // Half a view around what shows, so a short scroll still finds the copy.
        const StageCopyKey key { image.cacheKey(), size, areaInView(size, 0.5) };
        if (key == m_failedKey)
            return;
        if (m_pending && m_pendingKey.image == key.image && m_pendingKey.size == key.size
            && m_pendingKey.area.contains(inView))
            return;
        const qreal ratio = devicePixelRatioF();
        if (std::max(image.width(), image.height()) <= kScaleOnWorkerAbove) {
            QImage scaled = scaledPart(image, key.size, key.area);
            scaled.setDevicePixelRatio(ratio);
            take(key, scaled);
            return;
        }
        m_pendingKey = key;
        m_pending = true;
        if (m_scaling)
            return; // started once the one being made is over
        startScaling();
    }

    void startScaling()
    {
        const QImage image = m_state.viewModel().currentEditorImage();
        const StageCopyKey key = m_pendingKey;
        if (image.cacheKey() != key.image) {
            m_pending = false;
            return;
        }
        m_pending = false;
        m_scaling = true;
        const qreal ratio = devicePixelRatioF();
        m_work.run(
            this,
            [image, key, ratio] {
                QImage scaled = scaledPart(image, key.size, key.area);
                scaled.setDevicePixelRatio(ratio);
                return scaled;
            },
            [this, key](const QImage &scaled) {
                m_scaling = false;
                // A copy for a picture, size and part still shown is taken.
                if (key.image == m_state.viewModel().currentEditorImage().cacheKey()
                    && key.size == wantedSize())
                    take(key, scaled);
                if (m_pending)
                    startScaling();
                else
                    requestScaled();
            });
    }

    void take(const StageCopyKey &key, const QImage &scaled)
    {
        if (scaled.isNull()) {
            // Not asked again for this view: the picture itself is drawn instead.
            m_failedKey = key;
            return;
        }
        m_scaled = scaled;
        m_scaledKey = key;
        m_scaledOpaque = isOpaque(m_scaled);
        update();
        if (onScaledChanged)
            onScaledChanged();
    }

    EditorStudioState &m_state;
    QRect m_displayedRect;
    QImage m_scaled;
    bool m_scaledOpaque = false;
    StageCopyKey m_scaledKey; // what m_scaled shows
    StageCopyKey m_pendingKey; // the copy to make next, while m_pending
    StageCopyKey m_failedKey; // a copy that could not be made
    bool m_pending = false;
    bool m_scaling = false; // a copy is being made on the worker
    BackgroundWork m_work;
};

ImageEditorStage::ImageEditorStage(EditorStudioState &state, QWidget *parent)
    : QScrollArea(parent)
    , m_state(state)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    m_content = new ImageEditorStageContent(state, this);
    setWidget(m_content);
    m_content->setAutoFillBackground(false);
    m_canvas = new AnnotationCanvasView(state.viewModel(), m_content);
    m_overlay = new CropOverlay(state, m_content);
    m_handles = new CropHandleArea(state, m_content);
    m_content->onResize = [this] { relayout(); };
    m_content->onScaledChanged = [this] { m_overlay->beneathChanged(); };
    // What the overlay dims: the image as drawn here and the canvas over it.
    m_overlay->setBeneath([this]() -> QImage {
        const QRect shown = m_content->displayed();
        // At one device pixel per point (the copy's pixels then fall exactly where the dimming's
        // would; other ratios keep blending the dimming).
        const qreal ratio = m_content->devicePixelRatioF();
        if (shown.isEmpty() || !m_content->coversOpaquely() || ratio != 1)
            return {};
        QImage picture(shown.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        m_content->render(&picture, QPoint(), QRegion(shown), {});
        if (m_canvas->isVisible())
            m_canvas->render(
                &picture, m_canvas->pos() - shown.topLeft(), QRegion(), QWidget::DrawChildren);
        return picture;
    });

    ImageToolsViewModel &vm = state.viewModel();
    connect(&vm, &ImageToolsViewModel::editorImageChanged, this, [this] {
        relayout();
        m_content->viewChanged();
    });
    // A scroll shows another part of a zoomed picture.
    for (QScrollBar *bar : { horizontalScrollBar(), verticalScrollBar() })
        connect(bar, &QScrollBar::valueChanged, m_content, [this] { m_content->viewChanged(); });
    connect(&vm, &ImageToolsViewModel::changed, this, [this] { relayout(); });
    relayout();
}

QWidget *ImageEditorStage::content() const
{
    return m_content;
}

const QImage &ImageEditorStage::scaledImage() const
{
    return m_content->scaled();
}

CropGeometry::StageLayout ImageEditorStage::stageLayout() const
{
    const ImageToolsViewModel &vm = m_state.viewModel();
    return CropGeometry::stageLayout(QSizeF(viewport()->size()),
        CropGeometry::shownSize(
            vm.currentEditorImage().deviceIndependentSize(), vm.rotationAngle()),
        vm.zoomScale());
}

QRect ImageEditorStage::displayedRect() const
{
    return m_content->displayed();
}

void ImageEditorStage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void ImageEditorStage::relayout()
{
    const CropGeometry::StageLayout layout = stageLayout();
    const QSize minimum(
        int(std::ceil(layout.content.width())), int(std::ceil(layout.content.height())));
    if (m_content->minimumSize() != minimum)
        m_content->setMinimumSize(minimum);
    const QSize area = m_content->size().expandedTo(minimum);
    QRect displayed;
    if (!layout.isEmpty()) {
        const QSize size(int(layout.displayed.width()), int(layout.displayed.height()));
        displayed = QRect(
            QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    }
    if (displayed != m_content->displayed())
        m_content->setDisplayed(displayed);
    // The canvas takes the displayed size itself; it lies exactly on the image.
    m_canvas->setVisible(!displayed.isEmpty());
    const QSizeF imageSize = m_state.viewModel().currentEditorImage().deviceIndependentSize();
    if (m_canvas->imageSize() != imageSize)
        m_canvas->setImageSize(imageSize);
    // The canvas lies on the picture as shown and draws its annotations turned with it.
    const ImageToolsViewModel &vm = m_state.viewModel();
    m_canvas->setTurn(vm.rotationAngle(), vm.isFlippedH(), vm.isFlippedV());
    const QSizeF unturned = CropGeometry::shownSize(QSizeF(displayed.size()), vm.rotationAngle());
    if (m_canvas->displayedSize() != unturned)
        m_canvas->setDisplayedSize(unturned);
    if (m_canvas->pos() != displayed.topLeft())
        m_canvas->move(displayed.topLeft());
    const bool crop = m_state.viewModel().isCropModeActive() && !displayed.isEmpty();
    m_overlay->setVisible(crop);
    m_handles->setVisible(crop);
    if (crop) {
        m_overlay->setDisplayedRect(displayed);
        m_handles->setDisplayedRect(displayed);
        m_overlay->raise();
        m_handles->raise();
    }
    if (layout.displayed != m_displayed) {
        m_displayed = layout.displayed;
        emit displayedSizeChanged(m_displayed);
    }
}
