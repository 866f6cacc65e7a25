#include "features/mindmap/MindMapCanvasScene.h"

#include "features/mindmap/MindMapBubbleImages.h"
#include "features/mindmap/MindMapConnectorRaster.h"

#include "core/ShortcutText.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// How far a bubble's drawing reaches beyond its frame: the ring and its glow, the shadow, and
// the action cluster at the right.
constexpr double kReachLeft = 12;
constexpr double kReachRight = 90;
constexpr double kReachY = 14;

// The background's tile: one 2-point dot at the top left of a 24-point square, at the pixel
// ratio of the device, kept for the next frame of the same colour.
QImage dotTile(const QColor &color, qreal pixelRatio)
{
    static QImage tile;
    static QRgb tileColor = 0;
    if (tile.isNull() || tileColor != color.rgba() || tile.devicePixelRatio() != pixelRatio) {
        const int side = int(std::lround(MindMapViewport::dotPitch * pixelRatio));
        tile = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        tile.setDevicePixelRatio(pixelRatio);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(0, 0, MindMapViewport::dotSize, MindMapViewport::dotSize));
        tileColor = color.rgba();
    }
    return tile;
}

// What lies under the bubbles: the theme's background, the dots fixed to the widget, and the
// connectors in the plane.
struct Backdrop
{
    QRectF canvas;
    QColor background;
    QColor dots;
    const QList<MindMapConnectionLine> *lines = nullptr; // none without a map
    QTransform transform; // plane → canvas
    QRectF area; // the connectors' part to stroke, in the plane; empty: all of them
    QRectF painted; // the part of the canvas painted
    QRectF shown; // the part of the area that is painted: pieces elsewhere are left out
};

void paintBackground(QPainter &painter, const Backdrop &backdrop, const QImage &tile)
{
    painter.fillRect(backdrop.canvas, backdrop.background);
    // The dots stay with the widget: they neither pan nor zoom. One tile of the pitch holds a
    // dot at its top left; the canvas is filled with it.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(backdrop.canvas, QBrush(tile));
}

void paintLines(QPainter &painter, const Backdrop &backdrop)
{
    if (!backdrop.lines)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(backdrop.transform, true);
    if (backdrop.area.isEmpty())
        MindMapPainter::paintConnectors(painter, *backdrop.lines, QPointF(0, 0));
    else
        MindMapPainter::paintConnectorsWithin(
            painter, *backdrop.lines, backdrop.area, backdrop.shown);
    painter.restore();
}

void paintBackdropDirectly(QPainter &painter, const Backdrop &backdrop, qreal pixelRatio)
{
    painter.save();
    paintBackground(painter, backdrop, dotTile(backdrop.dots, pixelRatio));
    paintLines(painter, backdrop);
    painter.restore();
}

// The images a frame keeps for the next (GUI thread only): the background with its dots, for
// the same size, ratio and colours, and the frame's backdrop.
struct KeptImages
{
    QImage background;
    QRgb backgroundColor = 0;
    QRgb dotColor = 0;
    QImage layer;
    // Where the layer differs from the background: the connectors stroked into it last.
    bool isLayerClean = false;
    MindMapConnectorRaster::ChangedRows changed;
};

KeptImages &keptImages()
{
    static KeptImages kept;
    return kept;
}

void keepBackground(KeptImages &kept, const Backdrop &backdrop, QSize pixels, qreal pixelRatio)
{
    QImage &image = kept.background;
    if (image.size() != pixels || image.devicePixelRatio() != pixelRatio
        || kept.backgroundColor != backdrop.background.rgba()
        || kept.dotColor != backdrop.dots.rgba()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pixelRatio);
        QPainter painter(&image);
        painter.setClipRect(backdrop.canvas);
        paintBackground(painter, backdrop, dotTile(backdrop.dots, pixelRatio));
        kept.backgroundColor = backdrop.background.rgba();
        kept.dotColor = backdrop.dots.rgba();
        kept.isLayerClean = false;
    }
}

// The backdrop is made in an image: the background, then the connectors stroked into its
// pixels (MindMapConnectorRaster: far cheaper than the painter's stroke of the same curves),
// then copied to the device pixel for pixel, only within the part being painted. On the GUI
// thread the images are kept for the next frame, and the layer is put back to the background
// only where the last connectors went. Painted directly when the painter is transformed or
// translucent, the background is not opaque, or the canvas covers part of a pixel.
void paintBackdrop(QPainter &painter, const Backdrop &backdrop)
{
    const QPaintDevice *device = painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    const QSizeF exact = backdrop.canvas.size() * ratio;
    const QSize pixels = exact.toSize();
    const bool plain = device && painter.worldTransform().isIdentity() && painter.opacity() == 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && backdrop.background.alpha() == 255 && !pixels.isEmpty()
        && std::abs(exact.width() - pixels.width()) < 1e-6
        && std::abs(exact.height() - pixels.height()) < 1e-6
        && (!backdrop.lines || !backdrop.area.isEmpty());
    if (!plain) {
        paintBackdropDirectly(painter, backdrop, ratio);
        return;
    }
    const bool onGuiThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    KeptImages local;
    KeptImages &kept = onGuiThread ? keptImages() : local;
    keepBackground(kept, backdrop, pixels, ratio);
    QImage &layer = kept.layer;
    if (layer.size() != pixels) {
        layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        kept.isLayerClean = false;
    }
    layer.setDevicePixelRatio(ratio);
    // The rows of the part painted, in whole pixels.
    const QRect rows = QRectF(backdrop.painted.topLeft() * ratio, backdrop.painted.size() * ratio)
                           .toAlignedRect()
                           .intersected(layer.rect());
    if (rows.isEmpty())
        return;
    // The layer back to the background: all of it when it is new, else only where the last
    // frame's connectors went.
    if (!kept.isLayerClean) {
        std::memcpy(layer.bits(), kept.background.constBits(), std::size_t(layer.sizeInBytes()));
        kept.changed.reset(layer.height());
        kept.isLayerClean = true;
    } else {
        for (int y = 0; y < layer.height(); ++y) {
            int &first = kept.changed.first[std::size_t(y)];
            int &last = kept.changed.last[std::size_t(y)];
            if (first > last)
                continue;
            std::memcpy(reinterpret_cast<QRgb *>(layer.scanLine(y)) + first,
                reinterpret_cast<const QRgb *>(kept.background.constScanLine(y)) + first,
                std::size_t(last - first + 1) * sizeof(QRgb));
            first = INT_MAX;
            last = -1;
        }
    }
    if (backdrop.lines) {
        QTransform toPixels = backdrop.transform;
        toPixels *= QTransform::fromScale(ratio, ratio);
        MindMapConnectorRaster::strokeConnectors(
            layer, *backdrop.lines, toPixels, backdrop.area, backdrop.shown, rows, &kept.changed);
    }
    painter.drawImage(QPointF(0, 0), layer);
}

} // namespace

MindMapCanvasScene::MindMapCanvasScene(const MindMapCanvasInput &input)
    : m_input(input)
    , m_plane(MindMapViewport::plane(input.canvasSize))
{
    if (m_input.root)
        m_layout = MindMapLayoutEngine::layout(
            *m_input.root, m_input.theme, m_plane.originX, m_plane.centerY);
    m_transform = MindMapViewport::transform(
        m_plane.baseOrigin, m_input.scale, m_input.offset, m_input.drag);
}

MindMapCanvasScene::MindMapCanvasScene(const MindMapCanvasInput &input, MindMapLayoutResult layout)
    : m_input(input)
    , m_plane(MindMapViewport::plane(input.canvasSize))
    , m_layout(std::move(layout))
{
    m_transform = MindMapViewport::transform(
        m_plane.baseOrigin, m_input.scale, m_input.offset, m_input.drag);
}

const MindMapLayoutNode *MindMapCanvasScene::node(const QString &id) const
{
    for (const MindMapLayoutNode &node : m_layout.nodes) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}

const MindMapLayoutNode *MindMapCanvasScene::actionBarNode() const
{
    if (!m_input.selectedNodeId || m_input.editingNodeId)
        return nullptr;
    return node(*m_input.selectedNodeId);
}

namespace {

// Room kept between the action bar and the canvas's edges.
constexpr double kBarMargin = 8;

MindMapPainter::ActionBar moved(MindMapPainter::ActionBar bar, QPointF by)
{
    bar.bounds.translate(by);
    for (auto &button : bar.buttons)
        button.second.translate(by);
    for (QRectF &divider : bar.dividers)
        divider.translate(by);
    return bar;
}

// The shift that brings the rectangle into the area (to its top left where it is the larger).
QPointF into(const QRectF &rect, const QRectF &area)
{
    QPointF shift;
    if (rect.right() > area.right())
        shift.rx() = area.right() - rect.right();
    if (rect.left() + shift.x() < area.left())
        shift.rx() = area.left() - rect.left();
    if (rect.bottom() > area.bottom())
        shift.ry() = area.bottom() - rect.bottom();
    if (rect.top() + shift.y() < area.top())
        shift.ry() = area.top() - rect.top();
    return shift;
}

} // namespace

std::optional<MindMapPainter::ActionBar> MindMapCanvasScene::actionBar() const
{
    const MindMapLayoutNode *selected = actionBarNode();
    if (!selected)
        return std::nullopt;
    const MindMapPainter::ActionBar above = MindMapPainter::actionBar(*selected);
    bool invertible = false;
    const QTransform toPlane = m_transform.inverted(&invertible);
    if (!invertible)
        return above;
    const QRectF canvas = m_input.overlayArea.isEmpty() ? QRectF(QPointF(0, 0), m_input.canvasSize)
                                                        : m_input.overlayArea;
    const double margin = kBarMargin / std::max(m_input.scale, 0.01);
    const QRectF area = toPlane.mapRect(canvas).adjusted(margin, margin, -margin, -margin);

    const QRectF node = selected->frame;
    if (!area.intersects(node))
        return above; // off the view: the bar goes with its node
    // Its place is above the node; only where that place leaves the canvas is it moved in, and
    // where moving it in would put it over its own node (a node at the canvas's top edge) it goes
    // under the node instead. Other bubbles it may cover are no reason to move it.
    const auto fitted = [&area](const QRectF &rect) {
        return area.width() >= rect.width() && area.height() >= rect.height() ? into(rect, area)
                                                                              : QPointF();
    };
    const QRectF bounds = above.bounds;
    const QPointF fit = fitted(bounds);
    if (fit.isNull() || !bounds.translated(fit).intersects(node))
        return moved(above, fit);
    const QPointF under(0, node.height() + 2 * (node.top() - bounds.center().y()));
    const QPointF underFit = fitted(bounds.translated(under));
    if (!bounds.translated(under + underFit).intersects(node))
        return moved(above, under + underFit);
    return moved(above, fit);
}

MindMapPainter::ScreenNodeState MindMapCanvasScene::stateOf(const MindMapLayoutNode &node) const
{
    MindMapPainter::ScreenNodeState state;
    state.isSelected = m_input.selectedNodeId == node.id;
    state.isEditing = m_input.editingNodeId == node.id;
    state.showsActions = (state.isSelected || m_input.hoveredNodeId == node.id) && !state.isEditing;
    state.isPlusHovered = m_input.isPlusHovered && m_input.hoveredNodeId == node.id;
    return state;
}

MindMapPainter::ScreenNodeState MindMapCanvasScene::paintedStateOf(
    const MindMapLayoutNode &node) const
{
    MindMapPainter::ScreenNodeState state = stateOf(node);
    if (state.isSelected || state.isEditing)
        return state;
    if (m_input.hoveredNodeId == node.id) {
        state.actionsOpacity = m_input.hoverOpacity;
        state.plusScale = m_input.plusScale;
    } else if (!node.id.isEmpty() && m_input.fadingNodeId == node.id && m_input.fadingOpacity > 0) {
        state.showsActions = true;
        state.actionsOpacity = m_input.fadingOpacity;
    }
    return state;
}

void MindMapCanvasScene::paint(QPainter &painter, const QRectF &exposed) const
{
    const QRectF canvas(QPointF(0, 0), m_input.canvasSize);
    const QRectF shown = exposed.isEmpty() ? canvas : exposed.intersected(canvas);
    if (shown.isEmpty())
        return;
    painter.save();
    painter.setClipRect(shown);

    bool invertible = false;
    const QTransform toPlane = m_transform.inverted(&invertible);
    // Two device pixels of antialiasing beyond the view.
    const double fringe = 2 / std::max(m_input.scale, 0.01);
    const QRectF visible = toPlane.mapRect(shown);
    Backdrop backdrop;
    backdrop.canvas = canvas;
    backdrop.background = MindMapTheme::canvasBackgroundColor(m_input.theme);
    backdrop.dots = MindMapTheme::canvasDotColor(m_input.theme);
    backdrop.painted = shown;
    if (m_input.root) {
        backdrop.lines = &m_layout.lines;
        backdrop.transform = m_transform;
        if (invertible) {
            // A connector is cut to the whole view even when part of the canvas is painted, so
            // that part shows the same pixels as a whole frame.
            backdrop.area = toPlane.mapRect(canvas).adjusted(-fringe, -fringe, fringe, fringe);
            backdrop.shown = visible.adjusted(-fringe, -fringe, fringe, fringe);
        }
    }
    paintBackdrop(painter, backdrop);

    painter.setRenderHint(QPainter::Antialiasing);
    if (m_input.root) {
        painter.setTransform(m_transform, true);
        for (const MindMapLayoutNode &node : m_layout.nodes) {
            const QRectF reach = node.frame.adjusted(-kReachLeft, -kReachY, kReachRight, kReachY);
            if (invertible && !reach.intersects(visible))
                continue;
            const MindMapPainter::ScreenNodeState state = paintedStateOf(node);
            const bool atRest = !state.isSelected && !state.isEditing && !state.showsActions
                && !state.isPlusHovered;
            if (!atRest || !MindMapBubbleImages::paint(painter, node))
                MindMapPainter::paintScreenNode(painter, node, state);
        }
        if (const std::optional<MindMapPainter::ActionBar> bar = actionBar())
            MindMapPainter::paintActionBar(painter, *bar, m_input.actionBarOpacity);
    }
    painter.restore();
}

void MindMapCanvasScene::releaseKeptImages()
{
    keptImages() = KeptImages();
    MindMapConnectorRaster::releaseWorkingMemory();
    MindMapBubbleImages::release();
}

MindMapCanvasHit MindMapCanvasScene::hitTest(QPointF canvasPoint) const
{
    if (!m_input.root)
        return {};
    bool invertible = false;
    const QPointF p = m_transform.inverted(&invertible).map(canvasPoint);
    if (!invertible)
        return {};

    if (const MindMapLayoutNode *selected = actionBarNode()) {
        const MindMapPainter::ActionBar bar = *actionBar();
        if (bar.bounds.contains(p)) {
            for (const auto &[button, rect] : bar.buttons) {
                if (!rect.contains(p))
                    continue;
                switch (button) {
                case MindMapPainter::ActionBarButton::child:
                    return { MindMapCanvasTarget::barChild, selected->id };
                case MindMapPainter::ActionBarButton::sibling:
                    return { MindMapCanvasTarget::barSibling, selected->id };
                case MindMapPainter::ActionBarButton::edit:
                    return { MindMapCanvasTarget::barEdit, selected->id };
                case MindMapPainter::ActionBarButton::remove:
                    return { MindMapCanvasTarget::barDelete, selected->id };
                }
            }
            return { MindMapCanvasTarget::bar, selected->id };
        }
    }

    // Later nodes are painted over earlier ones: test from the last.
    for (auto it = m_layout.nodes.crbegin(); it != m_layout.nodes.crend(); ++it) {
        const MindMapLayoutNode &node = *it;
        const MindMapPainter::ActionCluster cluster
            = MindMapPainter::actionCluster(node, stateOf(node));
        if (cluster.bounds.contains(p)) {
            if (cluster.addChild.contains(p))
                return { MindMapCanvasTarget::addChildButton, node.id };
            if (cluster.collapseControl.contains(p))
                return { cluster.isExpandBadge ? MindMapCanvasTarget::expandBadge
                                               : MindMapCanvasTarget::collapseButton,
                    node.id };
            return { MindMapCanvasTarget::cluster, node.id };
        }
        if (node.frame.contains(p)) {
            if (m_input.editingNodeId != node.id
                && MindMapPainter::notesButtonRect(node).adjusted(-3, -3, 3, 3).contains(p))
                return { MindMapCanvasTarget::notesButton, node.id };
            return { MindMapCanvasTarget::bubble, node.id };
        }
    }
    return {};
}

QString MindMapCanvasScene::toolTip(QPointF canvasPoint) const
{
    const MindMapCanvasHit hit = hitTest(canvasPoint);
    switch (hit.target) {
    case MindMapCanvasTarget::notesButton:
        return QStringLiteral("查看与编辑备注");
    case MindMapCanvasTarget::expandBadge:
        if (const MindMapLayoutNode *found = node(hit.nodeId))
            return QStringLiteral("展开全部 %1 个子节点").arg(found->childrenCount);
        return {};
    case MindMapCanvasTarget::collapseButton:
        return QStringLiteral("折叠子节点");
    case MindMapCanvasTarget::addChildButton:
        return QStringLiteral("在当前节点下添加子节点 (快捷键 ") + shortcutText(Qt::Key_Tab)
            + QLatin1Char(')');
    default:
        return {};
    }
}
