#include "features/imagetools/views/CropOverlay.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace {

constexpr qreal kMargin = CropOverlay::kMargin;

void paintEdgeBar(QPainter &painter, QPointF centre, bool horizontal)
{
    const QSizeF size = horizontal ? QSizeF(24, 5) : QSizeF(5, 24);
    const QRectF bar(centre - QPointF(size.width() / 2, size.height() / 2), size);
    Painting::paintRoundedRect(painter, bar, 2.5, QColor(Qt::white), Theme::accent(), 1,
        Painting::Shadow { QColor(0, 0, 0, 77), 2, QPointF(0, 1) });
}

void paintCorner(QPainter &painter, QPointF centre)
{
    const QRectF square(centre - QPointF(6.5, 6.5), QSizeF(13, 13));
    Painting::paintRoundedRect(painter, square, 3, QColor(Qt::white), Theme::accent(), 1.5,
        Painting::Shadow { QColor(0, 0, 0, 89), 3, QPointF(0, 1) });
}

} // namespace

CropOverlay::CropOverlay(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&state, &EditorStudioState::cropFrameChanged, this, [this] { update(); });
    Painting::repaintOnThemeChange(this);
}

void CropOverlay::setDisplayedRect(const QRect &rect)
{
    m_displaySize = rect.size();
    setGeometry(rect.adjusted(-CropOverlay::kMargin, -CropOverlay::kMargin, CropOverlay::kMargin,
        CropOverlay::kMargin));
    update();
}

void CropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.translate(kMargin, kMargin);
    const QRectF image(QPointF(0, 0), m_displaySize);
    // The hole takes its new place at once; the frame and the handles follow the animation.
    // The dimming is the image with the hole cut out (even-odd), filled as the four bands
    // around the hole: the same pixels, without a path to rasterise.
    const QRectF hole
        = CropGeometry::drawnFrame(m_state.unitCropRect(), m_displaySize).intersected(image);
    const QColor dim(0, 0, 0, 140);
    if (hole.isEmpty()) {
        painter.fillRect(image, dim);
    } else {
        painter.fillRect(QRectF(0, 0, image.width(), hole.top()), dim);
        painter.fillRect(QRectF(0, hole.bottom(), image.width(), image.height() - hole.bottom()), dim);
        painter.fillRect(QRectF(0, hole.top(), hole.left(), hole.height()), dim);
        painter.fillRect(QRectF(hole.right(), hole.top(), image.width() - hole.right(), hole.height()), dim);
    }

    const QRectF f = CropGeometry::drawnFrame(m_state.shownUnitCropRect(), m_displaySize);
    const QColor grid(255, 255, 255, 102);
    for (int i = 1; i <= 2; ++i) {
        painter.fillRect(QRectF(f.left() + f.width() * i / 3 - 0.5, f.top(), 1, f.height()), grid);
        painter.fillRect(QRectF(f.left(), f.top() + f.height() * i / 3 - 0.5, f.width(), 1), grid);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::white), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f.adjusted(0.75, 0.75, -0.75, -0.75));
    paintEdgeBar(painter, QPointF(f.center().x(), f.top()), true);
    paintEdgeBar(painter, QPointF(f.center().x(), f.bottom()), true);
    paintEdgeBar(painter, QPointF(f.left(), f.center().y()), false);
    paintEdgeBar(painter, QPointF(f.right(), f.center().y()), false);
    paintCorner(painter, f.topLeft());
    paintCorner(painter, f.topRight());
    paintCorner(painter, f.bottomLeft());
    paintCorner(painter, f.bottomRight());
}

CropHandleArea::CropHandleArea(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    connect(&state, &EditorStudioState::cropFrameChanged, this, [this] { updateMask(); });
}

void CropHandleArea::setDisplayedRect(const QRect &rect)
{
    m_displaySize = rect.size();
    setGeometry(rect.adjusted(-CropOverlay::kMargin, -CropOverlay::kMargin, CropOverlay::kMargin,
        CropOverlay::kMargin));
    updateMask();
}

DragCropHandle CropHandleArea::handleAt(QPointF point) const
{
    return CropGeometry::handleAt(
        m_state.shownUnitCropRect(), m_displaySize, point - QPointF(kMargin, kMargin));
}

void CropHandleArea::updateMask()
{
    QRegion region;
    for (const CropGeometry::OverlayPiece &piece :
        CropGeometry::overlayPieces(m_state.shownUnitCropRect(), m_displaySize)) {
        const QRectF box = piece.hitBox.translated(kMargin, kMargin);
        region += QRect(QPoint(int(std::floor(box.left())), int(std::floor(box.top()))),
            QPoint(int(std::ceil(box.right())) - 1, int(std::ceil(box.bottom())) - 1));
    }
    setMask(region);
}

void CropHandleArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = handleAt(event->position());
    if (m_pressed == DragCropHandle::none) {
        event->ignore();
        return;
    }
    m_pressPoint = event->position();
    m_dragging = false;
    event->accept();
}

void CropHandleArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed == DragCropHandle::none)
        return;
    const QPointF translation = event->position() - m_pressPoint;
    if (!m_dragging && std::hypot(translation.x(), translation.y()) < 1)
        return;
    m_dragging = true;
    if (m_pressed == DragCropHandle::inside)
        m_state.handleCropMove(translation, m_displaySize);
    else
        m_state.handleCropResize(translation, m_pressed, m_displaySize,
            m_state.viewModel().currentEditorImage().deviceIndependentSize());
}

void CropHandleArea::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragging)
        m_state.endCropDrag();
    m_pressed = DragCropHandle::none;
    m_dragging = false;
}
