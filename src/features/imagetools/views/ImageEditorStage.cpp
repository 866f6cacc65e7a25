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

} // namespace

// The scroll area's content: paints the turned and mirrored image from its scaled copy.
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

    void imageChanged()
    {
        m_scaledKey = {};
        m_scaled = QImage();
        m_scaledOpaque = false;
        m_scaledSize = QSize();
        requestScaled();
        update();
        if (onScaledChanged)
            onScaledChanged();
    }

    // Whether the picture covers the displayed rectangle with opaque pixels only.
    bool coversOpaquely() const
    {
        return m_scaledOpaque && std::fmod(m_state.viewModel().rotationAngle(), 180.0) == 0;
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
        const QRectF target(m_displayedRect);
        const QTransform shown = QTransform()
                                     .translate(target.center().x(), target.center().y())
                                     .scale(vm.isFlippedH() ? -1 : 1, vm.isFlippedV() ? -1 : 1)
                                     .rotate(vm.rotationAngle());
        // The displayed rectangle holds the turned picture: the unturned one has its sides
        // swapped by a quarter turn.
        const QSizeF unturned = unturnedSize();
        const QRectF local(
            -unturned.width() / 2, -unturned.height() / 2, unturned.width(), unturned.height());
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
        if (m_scaled.isNull())
            return;
        const bool upright
            = std::fmod(vm.rotationAngle(), 360.0) == 0 && !vm.isFlippedH() && !vm.isFlippedV();
        if (upright && m_scaledSize == m_displayedRect.size()) {
            // The copy as it is, rectangle by rectangle of what is repainted: clipped to one
            // rectangle it is a plain copy, clipped to a region of many strips (a crop drag's
            // step) it is drawn span by span at several times the cost.
            for (const QRect &piece : event->region().intersected(m_displayedRect)) {
                painter.setClipRect(piece);
                painter.drawImage(m_displayedRect.topLeft(), m_scaled);
            }
            return;
        }
        painter.setTransform(shown);
        painter.drawImage(local, m_scaled);
    }

private:
    // The displayed size before the turn.
    QSizeF unturnedSize() const
    {
        const QSizeF shown(m_displayedRect.size());
        return CropGeometry::shownSize(shown, m_state.viewModel().rotationAngle());
    }

    // The key of the wanted copy: the image and the displayed size in device pixels.
    struct Key
    {
        qint64 image = 0;
        QSize size;
        bool operator==(const Key &) const = default;
    };

    void requestScaled()
    {
        const QImage &image = m_state.viewModel().currentEditorImage();
        if (image.isNull() || m_displayedRect.isEmpty())
            return;
        const qreal ratio = devicePixelRatioF();
        const QSizeF unturned = unturnedSize();
        const Key key { image.cacheKey(),
            QSize(int(std::ceil(unturned.width() * ratio)),
                int(std::ceil(unturned.height() * ratio))) };
        if (key == m_scaledKey || key == m_pendingKey)
            return;
        const auto scale = [image, size = key.size, ratio] {
            QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled.setDevicePixelRatio(ratio);
            return scaled;
        };
        if (std::max(image.width(), image.height()) <= kScaleOnWorkerAbove) {
            m_scaled = scale();
            m_scaledOpaque = isOpaque(m_scaled);
            m_scaledKey = key;
            m_scaledSize = m_displayedRect.size();
            if (onScaledChanged)
                onScaledChanged();
            return;
        }
        // Until the copy arrives, the previous one is drawn stretched.
        m_pendingKey = key;
        m_work.run(this, scale, [this, key](const QImage &scaled) {
            if (key != m_pendingKey)
                return;
            m_pendingKey = {};
            m_scaled = scaled;
            m_scaledOpaque = isOpaque(m_scaled);
            m_scaledKey = key;
            m_scaledSize = m_displayedRect.size();
            update();
            if (onScaledChanged)
                onScaledChanged();
        });
    }

    EditorStudioState &m_state;
    QRect m_displayedRect;
    QImage m_scaled;
    bool m_scaledOpaque = false;
    QSize m_scaledSize; // the displayed size it was made for
    Key m_scaledKey;
    Key m_pendingKey;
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
        m_content->imageChanged();
        relayout();
    });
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
