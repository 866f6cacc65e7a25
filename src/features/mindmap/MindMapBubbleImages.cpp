#include "features/mindmap/MindMapBubbleImages.h"

#include "features/mindmap/MindMapPainter.h"

#include "core/Theme.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// How far a resting bubble's drawing reaches beyond its frame: its shadow (the root's is the
// widest), a little more below where the shadow falls.
constexpr double kShadowReach = 12;
constexpr double kShadowDrop = 2;
// The images kept: dropped all at once past either bound (a zoom makes new ones every frame).
constexpr qsizetype kMaxImages = 400;
constexpr qsizetype kMaxBytes = 48 * 1024 * 1024;

// Everything a resting bubble's pixels depend on.
struct Look
{
    QString title;
    bool hasNotes = false;
    int depth = 0; // 0, 1, or 2 for any deeper node
    bool isCollapsed = false;
    int childrenCount = 0;
    QSizeF size;
    QRgb branchColor = 0;
    double scaleX = 1; // device pixels per point
    double scaleY = 1;
    double fractionX = 0; // where the image's first pixel starts within a device pixel
    double fractionY = 0;
    double pixelRatio = 1;
    size_t palette = 0; // the theme's colours and the title font

    bool operator==(const Look &) const = default;
};

size_t qHash(const Look &look, size_t seed = 0)
{
    return qHashMulti(seed, look.title, look.hasNotes, look.depth, look.isCollapsed,
        look.childrenCount, look.size.width(), look.size.height(), look.branchColor, look.scaleX,
        look.scaleY, look.fractionX, look.fractionY, look.pixelRatio, look.palette);
}

struct Kept
{
    QHash<Look, QImage> images;
    qsizetype bytes = 0;
};

thread_local Kept t_kept;

size_t paletteOf(int depth)
{
    return qHashMulti(0, Theme::textPrimary().rgba(), Theme::accent().rgba(),
        Theme::cardBackground().rgba(), Theme::strongBorder().rgba(),
        mindMapTitleFont(depth).key());
}

} // namespace

namespace MindMapBubbleImages {

bool paint(QPainter &painter, const MindMapLayoutNode &node)
{
    const QPaintDevice *device = painter.device();
    const QTransform world = painter.worldTransform();
    if (!device || world.type() > QTransform::TxScale || !(world.m11() > 0) || !(world.m22() > 0)
        || painter.opacity() != 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const double ratio = device->devicePixelRatioF();

    // The part of the plane the bubble covers, its expand badge included, in device pixels,
    // from a whole pixel.
    QRectF area = node.frame.adjusted(
        -kShadowReach, -kShadowReach, kShadowReach, kShadowReach + kShadowDrop);
    const MindMapPainter::ActionCluster cluster
        = MindMapPainter::actionCluster(node, MindMapPainter::ScreenNodeState());
    if (!cluster.bounds.isEmpty())
        area |= cluster.bounds.adjusted(-kShadowReach, -kShadowReach, kShadowReach, kShadowReach);
    const QTransform toDevice = world * QTransform::fromScale(ratio, ratio);
    const QRectF pixels = toDevice.mapRect(area);
    const double left = std::floor(pixels.left());
    const double top = std::floor(pixels.top());
    const QSize size(int(std::ceil(pixels.right() - left)), int(std::ceil(pixels.bottom() - top)));
    if (size.isEmpty())
        return true;

    const int depth = std::clamp(node.depth, 0, 2);
    Look look { node.title, node.notes && !node.notes->isEmpty(), depth, node.isCollapsed,
        node.isCollapsed ? node.childrenCount : 0, node.frame.size(), node.branchColor.rgba(),
        toDevice.m11(), toDevice.m22(), pixels.left() - left, pixels.top() - top, ratio,
        paletteOf(depth) };
    Kept &kept = t_kept;
    auto found = kept.images.constFind(look);
    if (found == kept.images.constEnd()) {
        // Drawn as the canvas would draw it, in logical points at the device's ratio, moved so
        // that the image's first pixel is the device pixel (left, top).
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        image.setDevicePixelRatio(ratio);
        {
            QPainter imagePainter(&image);
            imagePainter.setTransform(
                world * QTransform::fromTranslate(-left / ratio, -top / ratio));
            MindMapPainter::paintScreenNode(imagePainter, node, MindMapPainter::ScreenNodeState(),
                MindMapPainter::BubbleParts::withoutText);
        }
        if (kept.images.size() >= kMaxImages || kept.bytes + image.sizeInBytes() > kMaxBytes) {
            kept.images.clear();
            kept.bytes = 0;
        }
        kept.bytes += image.sizeInBytes();
        found = kept.images.insert(std::move(look), std::move(image));
    }
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(QPointF(left / ratio, top / ratio), *found);
    painter.restore();
    MindMapPainter::paintScreenNode(
        painter, node, MindMapPainter::ScreenNodeState(), MindMapPainter::BubbleParts::textOnly);
    return true;
}

void release()
{
    t_kept = Kept();
}

} // namespace MindMapBubbleImages
