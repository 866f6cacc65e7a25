#include "features/mindmap/MindMapPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

const QString kPlaceholderTitle = QStringLiteral("分支主题");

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

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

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
    const double c = std::max(0.48 * (to.x() - from.x()), 22.0);
    QPainterPath path(from);
    path.cubicTo(QPointF(from.x() + c, from.y()), QPointF(to.x() - c, to.y()), to);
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
    return QRectF(QPointF(frame.right() - size.width() + kBadgeShift,
                      frame.center().y() - size.height() / 2),
        size);
}

void paintConnectors(QPainter &painter, const QList<MindMapConnectionLine> &lines, QPointF shift)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const MindMapConnectionLine &line : lines) {
        painter.setPen(QPen(line.color, line.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(connectorPath(line.fromPoint - shift, line.toPoint - shift));
    }
    painter.restore();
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
    const QRectF inner = frame.adjusted(bubble.insetX, bubble.insetY, -bubble.insetX, -bubble.insetY);
    const bool notes = showsNotes(node);
    const double markWidth = notes ? kRowSpacing + kNotesMarkSize : 0;
    const QString title = node.title.isEmpty() ? kPlaceholderTitle : node.title;
    const double available = std::max(0.0, inner.width() - markWidth);
    QString shown = title;
    double titleWidth = metrics.size(0, title).width();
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
        painter.drawText(QRectF(plus.right() + kBadgeSpacing, badge.top(),
                             badge.right() - kBadgeInsetX - plus.right() - kBadgeSpacing + 1,
                             badge.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(node.childrenCount));
    }
    painter.restore();
}

void paintPicture(QPainter &painter, const MindMapLayoutResult &layout, MindMapThemeType theme)
{
    const QPointF shift = layout.bounds.topLeft();
    painter.fillRect(QRectF(QPointF(0, 0), layout.bounds.size()),
        MindMapTheme::canvasBackgroundColor(theme));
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
    const QSizeF size = layout.bounds.size();
    return DiagramPicture { size,
        [layout = std::move(layout), theme](QPainter &painter) {
            paintPicture(painter, layout, theme);
        } };
}

} // namespace MindMapPainter
