#include "features/imagetools/views/CropOverlay.h"

#include "features/imagetools/EditorStudioState.h"
#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

constexpr qreal kMargin = CropOverlay::kMargin;
const QColor kDim(0, 0, 0, 140);
const QColor kGrid(255, 255, 255, 102);

// The handles' looks: a bar along an edge's middle and a square on a corner.
enum class HandleLook { acrossBar, downBar, corner };

void paintHandle(QPainter &painter, QPointF centre, HandleLook look)
{
    if (look == HandleLook::corner) {
        const QRectF square(centre - QPointF(6.5, 6.5), QSizeF(13, 13));
        Painting::paintRoundedRect(painter, square, 3, QColor(Qt::white), Theme::accent(), 1.5,
            Painting::Shadow { QColor(0, 0, 0, 89), 3, QPointF(0, 1) });
        return;
    }
    const QSizeF size = look == HandleLook::acrossBar ? QSizeF(24, 5) : QSizeF(5, 24);
    const QRectF bar(centre - QPointF(size.width() / 2, size.height() / 2), size);
    Painting::paintRoundedRect(painter, bar, 2.5, QColor(Qt::white), Theme::accent(), 1,
        Painting::Shadow { QColor(0, 0, 0, 77), 2, QPointF(0, 1) });
}

// How far a handle with its shadow reaches from its centre, with a device pixel to spare.
constexpr int kHandleReach = 18;

// The pieces of a filled rectangle (its edges rounded to whole device pixels, as a fill without
// antialiasing covers them) that lie in a region, in points, for a whole device pixel ratio.
QList<QRectF> devicePieces(const QRegion &region, const QRectF &rect, int ratio)
{
    const QRect pixels(QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
        QPoint(qRound(rect.right() * ratio) - 1, qRound(rect.bottom() * ratio) - 1));
    QRegion devicePixels;
    for (const QRect &r : region)
        devicePixels += QRect(r.topLeft() * ratio, r.size() * ratio);
    QList<QRectF> pieces;
    for (const QRect &piece : devicePixels.intersected(pixels)) {
        pieces.append(QRectF(QPointF(piece.left(), piece.top()) / ratio,
            QPointF(piece.right() + 1, piece.bottom() + 1) / ratio));
    }
    return pieces;
}

} // namespace

CropOverlay::CropOverlay(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&state, &EditorStudioState::cropFrameChanged, this, [this] { frameChanged(); });
    connect(&state, &EditorStudioState::changed, this, [this] {
        if (m_state.activeCropHandle() == DragCropHandle::none)
            beneathChanged(); // the drag is over
    });
    // Anything of the image, its turn or its annotations may change what lies beneath.
    connect(&state.viewModel(), &ImageToolsViewModel::changed, this, [this] { beneathChanged(); });
    Painting::onThemeChange(this, [this] {
        beneathChanged();
        m_handleImages.clear();
        update();
    });
}

void CropOverlay::beneathChanged()
{
    m_dimmed = QImage();
    m_gridFill = QImage();
}

void CropOverlay::setDisplayedRect(const QRect &rect)
{
    if (m_displaySize != QSizeF(rect.size())) {
        m_painted = false;
        beneathChanged();
    }
    m_displaySize = rect.size();
    setGeometry(rect.adjusted(
        -CropOverlay::kMargin, -CropOverlay::kMargin, CropOverlay::kMargin, CropOverlay::kMargin));
    if (!m_painted)
        update();
}

void CropOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_painted = false; // hidden meanwhile: paint all of it again
    update();
}

// What a frame paints beyond the dimming: its border, its thirds and its handles, in
// overlay coordinates.
QRegion CropOverlay::framePieces(const QRectF &frame) const
{
    const auto box = [](const QRectF &r) { return QRegion(r.toAlignedRect()); };
    const QRectF f = frame.translated(kMargin, kMargin);
    QRegion region;
    // The border (1.5 wide inside the edge) and the thirds.
    region += box(QRectF(f.left() - 1, f.top() - 1, f.width() + 2, 4));
    region += box(QRectF(f.left() - 1, f.bottom() - 3, f.width() + 2, 4));
    region += box(QRectF(f.left() - 1, f.top() - 1, 4, f.height() + 2));
    region += box(QRectF(f.right() - 3, f.top() - 1, 4, f.height() + 2));
    for (int i = 1; i <= 2; ++i) {
        region += box(QRectF(f.left() + f.width() * i / 3 - 1.5, f.top(), 3, f.height()));
        region += box(QRectF(f.left(), f.top() + f.height() * i / 3 - 1.5, f.width(), 3));
    }
    // The handles with their shadows.
    for (const QPointF &p : { f.topLeft(), f.topRight(), f.bottomLeft(), f.bottomRight(),
             QPointF(f.center().x(), f.top()), QPointF(f.center().x(), f.bottom()),
             QPointF(f.left(), f.center().y()), QPointF(f.right(), f.center().y()) })
        region += box(QRectF(p.x() - 16, p.y() - 16, 32, 32));
    return region;
}

void CropOverlay::frameChanged()
{
    // Only what changed is repainted: the dimming where the hole moved, and the old and the new
    // frame's lines and handles (a drag step repaints thin strips, not the whole image).
    const QRectF image(QPointF(0, 0), m_displaySize);
    const QRectF hole
        = CropGeometry::drawnFrame(m_state.unitCropRect(), m_displaySize).intersected(image);
    const QRectF frame = CropGeometry::drawnFrame(m_state.shownUnitCropRect(), m_displaySize);
    if (!m_painted) {
        update();
        return;
    }
    // A drag holds the picture beneath still (the handle area has the mouse): it is dimmed
    // once when the drag starts and let go when it ends.
    if (m_state.activeCropHandle() == DragCropHandle::none) {
        beneathChanged();
    } else if (m_dimmed.isNull() && m_beneath) {
        m_dimmed = m_beneath();
        if (!m_dimmed.isNull()) {
            QPainter painter(&m_dimmed);
            painter.fillRect(QRectF(QPointF(0, 0), m_displaySize), kDim);
            // The thirds' colour, to copy from in the same way.
            m_gridFill = QImage(m_dimmed.size(), QImage::Format_ARGB32_Premultiplied);
            m_gridFill.setDevicePixelRatio(m_dimmed.devicePixelRatio());
            m_gridFill.fill(kGrid);
        }
    }
    const QRegion oldHole(m_paintedHole.translated(kMargin, kMargin).toAlignedRect());
    const QRegion newHole(hole.translated(kMargin, kMargin).toAlignedRect());
    QRegion region = oldHole.xored(newHole);
    // The hole's edges fall on partly covered pixels: both edges are repainted whole.
    for (const QRectF &h : { m_paintedHole, hole }) {
        const QRectF r = h.translated(kMargin, kMargin);
        region += QRect(QPoint(int(r.left()) - 1, int(r.top()) - 1), QSize(3, int(r.height()) + 3));
        region
            += QRect(QPoint(int(r.right()) - 1, int(r.top()) - 1), QSize(3, int(r.height()) + 3));
        region += QRect(QPoint(int(r.left()) - 1, int(r.top()) - 1), QSize(int(r.width()) + 3, 3));
        region
            += QRect(QPoint(int(r.left()) - 1, int(r.bottom()) - 1), QSize(int(r.width()) + 3, 3));
    }
    region += framePieces(m_paintedFrame);
    region += framePieces(frame);
    update(region);
}

// The dimming is the image with the hole cut out (even-odd), filled as the four bands around the
// hole: the same pixels, without a path to rasterise. A filled band covers the pixels whose
// centres it holds (its edges rounded to whole pixels).
void CropOverlay::paintDimming(QPainter &painter, const QRegion &dirty, const QRectF &hole)
{
    const QRectF image(QPointF(0, 0), m_displaySize);
    QList<QRectF> bands;
    if (hole.isEmpty())
        bands = { image };
    else
        bands = { QRectF(0, 0, image.width(), hole.top()),
            QRectF(0, hole.bottom(), image.width(), image.height() - hole.bottom()),
            QRectF(0, hole.top(), hole.left(), hole.height()),
            QRectF(hole.right(), hole.top(), image.width() - hole.right(), hole.height()) };
    if (m_dimmed.isNull()) {
        for (const QRectF &band : bands)
            painter.fillRect(band, kDim);
        return;
    }
    // While dragging: the dimmed copy, drawn rectangle by rectangle of what is repainted (a
    // drawing clipped to one rectangle is a plain copy; blending the dimming into a region of
    // many strips costs several times drawing the whole image).
    const QRegion shown = dirty.translated(-CropOverlay::kMargin, -CropOverlay::kMargin);
    for (const QRectF &band : bands) {
        for (const QRectF &piece : devicePieces(shown, band, qRound(m_dimmed.devicePixelRatio()))) {
            painter.setClipRect(piece);
            painter.drawImage(QPointF(0, 0), m_dimmed);
        }
    }
    painter.setClipping(false);
}

void CropOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.translate(kMargin, kMargin);
    const QRectF image(QPointF(0, 0), m_displaySize);
    // The hole takes its new place at once; the frame and the handles follow the animation.
    const QRectF hole
        = CropGeometry::drawnFrame(m_state.unitCropRect(), m_displaySize).intersected(image);
    paintDimming(painter, event->region(), hole);

    const QRectF f = CropGeometry::drawnFrame(m_state.shownUnitCropRect(), m_displaySize);
    m_painted = true;
    m_paintedHole = hole;
    m_paintedFrame = f;
    for (int i = 1; i <= 2; ++i) {
        const QRectF across(f.left() + f.width() * i / 3 - 0.5, f.top(), 1, f.height());
        const QRectF down(f.left(), f.top() + f.height() * i / 3 - 0.5, f.width(), 1);
        if (m_gridFill.isNull()) {
            painter.fillRect(across, kGrid);
            painter.fillRect(down, kGrid);
            continue;
        }
        // While dragging, the thirds are copied piece by piece like the dimming.
        const QRegion shown
            = event->region().translated(-CropOverlay::kMargin, -CropOverlay::kMargin);
        for (const QRectF &line : { across, down }) {
            for (const QRectF &piece :
                devicePieces(shown, line, qRound(m_gridFill.devicePixelRatio()))) {
                painter.setClipRect(piece);
                painter.drawImage(QPointF(0, 0), m_gridFill);
            }
        }
        painter.setClipping(false);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(Qt::white), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f.adjusted(0.75, 0.75, -0.75, -0.75));
    const QPointF centres[]
        = { QPointF(f.center().x(), f.top()), QPointF(f.center().x(), f.bottom()),
              QPointF(f.left(), f.center().y()), QPointF(f.right(), f.center().y()), f.topLeft(),
              f.topRight(), f.bottomLeft(), f.bottomRight() };
    const HandleLook looks[]
        = { HandleLook::acrossBar, HandleLook::acrossBar, HandleLook::downBar, HandleLook::downBar,
              HandleLook::corner, HandleLook::corner, HandleLook::corner, HandleLook::corner };
    const QRect dirty = event->region().boundingRect();
    for (int i = 0; i < 8; ++i) {
        const QRect reach(QPoint(int(std::floor(centres[i].x())) + int(kMargin) - kHandleReach,
                              int(std::floor(centres[i].y())) + int(kMargin) - kHandleReach),
            QSize(2 * kHandleReach + 1, 2 * kHandleReach + 1));
        if (reach.intersects(dirty))
            paintHandleImage(painter, centres[i], int(looks[i]));
    }
}

// A handle with its shadow is drawn once into an image, at its centre's place within a device
// pixel, and copied from there: the same pixels as drawing its shadow, fill and border anew
// (within rounding of the blend), for a copy of a small image.
void CropOverlay::paintHandleImage(QPainter &painter, QPointF centre, int look)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QPointF device = centre * ratio;
    const QPoint whole(int(std::floor(device.x())), int(std::floor(device.y())));
    const QPointF within = device - QPointF(whole);
    const HandleKey key { look, within.x(), within.y(), ratio };
    const int reach = int(std::ceil(kHandleReach * ratio));
    auto found = m_handleImages.constFind(key);
    if (found == m_handleImages.constEnd()) {
        if (m_handleImages.size() >= 128)
            m_handleImages.clear();
        QImage image(2 * reach, 2 * reach, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintHandle(p, (QPointF(reach, reach) + within) / ratio, HandleLook(look));
        p.end();
        found = m_handleImages.insert(key, image);
    }
    // At whole device pixels, where a copy is a plain blit.
    painter.drawImage(QPointF(whole - QPoint(reach, reach)) / ratio, *found);
}

CropHandleArea::CropHandleArea(EditorStudioState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    // While a drag runs the area holds the mouse, so its mask waits for the drag's end: a new
    // mask repaints everything outside it.
    connect(&state, &EditorStudioState::cropFrameChanged, this, [this] {
        if (m_pressed == DragCropHandle::none)
            updateMask();
    });
}

void CropHandleArea::setDisplayedRect(const QRect &rect)
{
    m_displaySize = rect.size();
    setGeometry(rect.adjusted(
        -CropOverlay::kMargin, -CropOverlay::kMargin, CropOverlay::kMargin, CropOverlay::kMargin));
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
        m_state.handleCropResize(translation, m_pressed, m_displaySize, m_state.shownImageSize());
}

void CropHandleArea::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragging)
        m_state.endCropDrag();
    m_pressed = DragCropHandle::none;
    m_dragging = false;
    updateMask();
}
