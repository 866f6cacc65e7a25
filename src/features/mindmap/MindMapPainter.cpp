/*
 * Draws a laid-out mind map in its export look and cuts connector curves to a visible area.
 * exportPicture lays the document out once and returns a closure that owns the layout; when
 * called, it runs paintPicture, which fills the background, strokes the connectors and draws the
 * nodes over them. Drawing for a view goes instead through paintConnectorsWithin and
 * connectorPieceWithin to connectorPathWithin, whose curve must match connectorPath. The functions
 * that change pen, brush or font restore the painter before they return.
 */
#include "features/mindmap/MindMapPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString kMindMapPainterPlaceholderTitle = QStringLiteral("分支主题");

struct BubbleLook
{
    double radius;
    double insetX;
    double insetY;
    double shadowOpacity;
    double shadowBlur;
};

const BubbleLook kRootLook { 12, 20, 10, 0.12, 5 };
const BubbleLook kBranchLook { 8, 14, 6, 0.05, 2 };
const BubbleLook kLeafLook { 6, 10, 6, 0.05, 2 };

// The depth alone decides, not whether the node has children: a parent at depth 2 still gets
// kLeafLook.
const BubbleLook &look(int depth)
{
    return depth <= 0 ? kRootLook : depth == 1 ? kBranchLook : kLeafLook;
}

constexpr double kNotesMarkSize = 10;
constexpr double kRowSpacing = 5;
constexpr double kBadgePlusSize = 8;
constexpr double kBadgeSpacing = 2;
constexpr double kBadgeInsetX = 6;
constexpr double kBadgeInsetY = 3;
constexpr double kBadgeShift = 30;

QFont badgeFont()
{
    return Fonts::font(9, QFont::Bold);
}

bool showsNotes(const MindMapLayoutNode &node)
{
    return node.notes && !node.notes->isEmpty();
}

} // namespace

namespace MindMapPainter {

QPainterPath connectorPath(QPointF from, QPointF to)
{
    // Ends 100 apart give 48; ends 20 apart would give 9.6 and get 22, so the curve still leaves
    // and arrives level when the target is close or to the left.
    const double c = std::max(0.48 * (to.x() - from.x()), 22.0);
    QPainterPath path(from);
    path.cubicTo(QPointF(from.x() + c, from.y()), QPointF(to.x() - c, to.y()), to);
    return path;
}

QPainterPath connectorPathWithin(QPointF from, QPointF to, const QRectF &area)
{
    // Must stay the same formula as in connectorPath, or a piece would not lie on the whole curve.
    const double c = std::max(0.48 * (to.x() - from.x()), 22.0);
    const QPointF p1(from.x() + c, from.y());
    const QPointF p2(to.x() - c, to.y());
    // A cubic lies within the box of its four control points, so a box that misses the area rules
    // the curve out. The inner points can pass the ends: from x 0 to 20 they are at 22 and -2.
    // Their heights are those of the ends.
    const double left = std::min({ from.x(), p1.x(), p2.x(), to.x() });
    const double right = std::max({ from.x(), p1.x(), p2.x(), to.x() });
    const double top = std::min(from.y(), to.y());
    const double bottom = std::max(from.y(), to.y());
    if (right < area.left() || left > area.right() || bottom < area.top() || top > area.bottom())
        return {};
    // A level connector that gets this far returns here, so rise is not zero in the division
    // below.
    if (top >= area.top() && bottom <= area.bottom())
        return connectorPath(from, to);

    // y(t) = from.y + (to.y − from.y)·s(t) with s(t) = 3t² − 2t³, which rises from 0 to 1; its
    // inverse is t = ½ − sin(asin(1 − 2s) / 3).
    const double rise = to.y() - from.y();
    const auto parameterAt = [&](double y) {
        // The clamp maps a height past an end to that end and keeps asin in its domain. For a
        // curve from y 0 to 100 and an area from 50 to 200, the top gives s = 0.5 and t = 0.5, the
        // bottom s = 1 and t = 1.
        const double s = std::clamp((y - from.y()) / rise, 0.0, 1.0);
        return 0.5 - std::sin(std::asin(1 - 2 * s) / 3);
    };
    double t0 = parameterAt(area.top());
    double t1 = parameterAt(area.bottom());
    // On a connector that climbs the screen, the area's bottom comes first along the curve.
    if (t0 > t1)
        std::swap(t0, t1);
    if (!(t1 > t0))
        return {};

    // De Casteljau: the piece from t0 to t1.
    const auto lerp = [](QPointF a, QPointF b, double t) { return a + (b - a) * t; };
    QPointF a = from, b = p1, d = p2, e = to;
    // The end is cut first; what is left runs from 0 to 1 again, which is why t0 is divided by t1
    // below: 0.25 and 0.5 make 0.5. t1 is above t0 here, so the divisor is not zero.
    if (t1 < 1) { // keep [0, t1]
        const QPointF ab = lerp(a, b, t1), bd = lerp(b, d, t1), de = lerp(d, e, t1);
        const QPointF abd = lerp(ab, bd, t1), bde = lerp(bd, de, t1);
        b = ab;
        d = abd;
        e = lerp(abd, bde, t1);
    }
    if (t0 > 0) { // keep [t0 / t1, 1] of what is left
        const double t = t0 / t1;
        const QPointF ab = lerp(a, b, t), bd = lerp(b, d, t), de = lerp(d, e, t);
        const QPointF abd = lerp(ab, bd, t), bde = lerp(bd, de, t);
        a = lerp(abd, bde, t);
        b = bde;
        d = de;
    }
    QPainterPath path(a);
    path.cubicTo(b, d, e);
    return path;
}

QRectF collapsedBadgeRect(const MindMapLayoutNode &node, const QRectF &frame)
{
    if (!node.isCollapsed || node.childrenCount < 1)
        return {};
    const QFontMetricsF metrics(badgeFont());
    const QString count = QString::number(node.childrenCount);
    const double contentWidth = kBadgePlusSize + kBadgeSpacing + metrics.horizontalAdvance(count);
    const double contentHeight = std::max(kBadgePlusSize, metrics.height());
    const QSizeF size(contentWidth + 2 * kBadgeInsetX, contentHeight + 2 * kBadgeInsetY);
    // The right edge lies 30 past the frame whatever the width. A count 6 wide gives a capsule 28
    // wide, from 2 to 30 past the frame; one wider than 30 overlaps the bubble.
    return QRectF(
        QPointF(frame.right() - size.width() + kBadgeShift, frame.center().y() - size.height() / 2),
        size);
}

void paintConnectors(QPainter &painter, const QList<MindMapConnectionLine> &lines, QPointF shift)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // With a brush set, drawPath would also fill the area between each open curve and its chord.
    painter.setBrush(Qt::NoBrush);
    for (const MindMapConnectionLine &line : lines) {
        painter.setPen(
            QPen(line.color, line.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(connectorPath(line.fromPoint - shift, line.toPoint - shift));
    }
    painter.restore();
}

void paintConnectorsWithin(QPainter &painter, const QList<MindMapConnectionLine> &lines,
    const QRectF &area, const QRectF &shown)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const MindMapConnectionLine &line : lines) {
        const QPainterPath path = connectorPieceWithin(line, area, shown);
        if (path.isEmpty())
            continue;
        painter.setPen(
            QPen(line.color, line.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(path);
    }
    painter.restore();
}

QPainterPath connectorPieceWithin(
    const MindMapConnectionLine &line, const QRectF &area, const QRectF &shown)
{
    // The stroke reaches half its width beyond the curve, and its cap as far past an end.
    const double reach = line.lineWidth;
    // The area grows by the full line width, twice what the stroke reaches, so the round cap at a
    // cut end falls outside the area and does not show.
    QPainterPath path = connectorPathWithin(
        line.fromPoint, line.toPoint, area.adjusted(-reach, -reach, reach, reach));
    // The cut is by height only, so a piece may still miss shown to the side. Growing the
    // rectangle also matters for a level connector, as QRectF finds no intersection for one
    // without height.
    if (path.isEmpty()
        || (!shown.isEmpty()
            && !path.controlPointRect().adjusted(-reach, -reach, reach, reach).intersects(shown)))
        return {};
    return path;
}

void paintExportNode(QPainter &painter, const MindMapLayoutNode &node, const QRectF &frame)
{
    const BubbleLook &bubble = look(node.depth);
    QPainterPath shape;
    shape.addRoundedRect(frame, bubble.radius, bubble.radius);

    QColor fill;
    QColor outline;
    double outlineWidth = 0;
    QColor titleColor;
    QColor markColor;
    if (node.depth <= 0) {
        fill = node.branchColor;
        titleColor = Qt::white;
        markColor = withOpacity(Qt::white, 0.85);
    } else if (node.depth == 1) {
        fill = withOpacity(node.branchColor, 0.12);
        outline = withOpacity(node.branchColor, 0.65);
        outlineWidth = 1.5;
        titleColor = Theme::textPrimary();
        markColor = Theme::textTertiary();
    } else {
        fill = Qt::white;
        outline = Theme::strongBorder();
        outlineWidth = 1;
        titleColor = Theme::textPrimary();
        markColor = Theme::textTertiary();
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DiagramShadow::paint(painter, shape, withOpacity(Qt::black, bubble.shadowOpacity),
        bubble.shadowBlur, QPointF(0, 1));
    painter.fillPath(shape, fill);
    if (outlineWidth > 0) {
        painter.setPen(QPen(outline, outlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }

    // The row: the title on one line, then the notes mark, centred inside the insets.
    const QFont font = mindMapTitleFont(node.depth);
    const QFontMetricsF metrics(font);
    const QRectF inner
        = frame.adjusted(bubble.insetX, bubble.insetY, -bubble.insetX, -bubble.insetY);
    const bool notes = showsNotes(node);
    const double markWidth = notes ? kRowSpacing + kNotesMarkSize : 0;
    const QString title = node.title.isEmpty() ? kMindMapPainterPlaceholderTitle : node.title;
    const double available = std::max(0.0, inner.width() - markWidth);
    QString shown = title;
    double titleWidth = metrics.size(0, title).width();
    // Half a unit of tolerance keeps rounding from eliding a title that fits: 100.3 in 100 stays
    // whole. After eliding, the width is measured anew so that the row is centred on the text
    // drawn.
    if (titleWidth > available + 0.5) {
        shown = metrics.elidedText(title, Qt::ElideRight, available);
        titleWidth = metrics.horizontalAdvance(shown);
    }
    const double rowWidth = titleWidth + markWidth;
    const double left = inner.center().x() - rowWidth / 2;
    painter.setFont(font);
    painter.setPen(titleColor);
    painter.drawText(QRectF(left, frame.top(), titleWidth + 1, frame.height()),
        Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (notes) {
        const QRectF mark(left + titleWidth + kRowSpacing, frame.center().y() - kNotesMarkSize / 2,
            kNotesMarkSize, kNotesMarkSize);
        Symbols::paint(&painter, mark, QStringLiteral("note.text"), markColor);
    }

    // The collapsed badge, sticking out of the bubble on the right.
    const QRectF badge = collapsedBadgeRect(node, frame);
    if (!badge.isEmpty()) {
        const bool root = node.depth <= 0;
        const QColor badgeFill = withOpacity(node.branchColor, root ? 0.9 : 0.18);
        const QColor badgeOutline
            = root ? withOpacity(Qt::white, 0.5) : withOpacity(node.branchColor, 0.4);
        const QColor content = root ? QColor(Qt::white) : node.branchColor;
        const double radius = badge.height() / 2;
        painter.setPen(QPen(badgeOutline, 0.8));
        painter.setBrush(badgeFill);
        painter.drawRoundedRect(badge, radius, radius);
        const QRectF plus(badge.left() + kBadgeInsetX, badge.center().y() - kBadgePlusSize / 2,
            kBadgePlusSize, kBadgePlusSize);
        Symbols::paint(&painter, plus, QStringLiteral("plus"), content, QFont::Bold);
        painter.setFont(badgeFont());
        painter.setPen(content);
        // Follows the sums of collapsedBadgeRect: the width left after insets, plus sign and
        // spacing is the count's own, with one unit of slack.
        painter.drawText(
            QRectF(plus.right() + kBadgeSpacing, badge.top(),
                badge.right() - kBadgeInsetX - plus.right() - kBadgeSpacing + 1, badge.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(node.childrenCount));
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const MindMapLayoutResult &layout, MindMapThemeType theme)
{
    // With bounds starting at (80, 60), a node at (100, 100) is drawn at (20, 40).
    const QPointF shift = layout.bounds.topLeft();
    painter.fillRect(
        QRectF(QPointF(0, 0), layout.bounds.size()), MindMapTheme::canvasBackgroundColor(theme));
    paintConnectors(painter, layout.lines, shift);
    for (const MindMapLayoutNode &node : layout.nodes)
        paintExportNode(painter, node, node.frame.translated(-shift));
}

std::optional<DiagramPicture> exportPicture(const MindMapDocument &document, MindMapThemeType theme)
{
    MindMapLayoutResult layout
        = MindMapLayoutEngine::layout(document.rootNode, theme, exportOriginX, exportCenterY);
    if (layout.nodes.isEmpty() || !(layout.bounds.width() > 0) || !(layout.bounds.height() > 0))
        return std::nullopt;
    // Read before the layout is moved into the closure. The closure holds its own layout and no
    // reference to the document, so it can outlive the document and be called again.
    const QSizeF size = layout.bounds.size();
    return DiagramPicture { size, [layout = std::move(layout), theme](QPainter &painter) {
                               paintPicture(painter, layout, theme);
                           } };
}

} // namespace MindMapPainter
