/*
 * Draws the board's connectors with their label bubbles and tools, the line shown while a
 * connector is being drawn, and the dashed marquee rectangle. A connector's geometry is derived
 * data: setConnector() and setFrames() rebuild the path, the arrow heads and the wide band used
 * for hit testing, and painting only reads them. The selected, hovered and editing states decide
 * whether a bubble exists and how large it is, and hit testing, bounds and painting take its place
 * from the same bubbleRect(). Setters whose change can move an item's bounds call
 * prepareGeometryChange() before storing the new value, because the scene must still see the old
 * bounds at that moment.
 */
#include "features/whiteboard/views/WhiteboardConnectorItem.h"

#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace {

// These sizes are used in three places that must agree: bubbleContentSize() reserves the room,
// toolRect() places the tools from the right, and paint() places the text and dividers in what is
// left.
constexpr qreal kBubblePaddingX = 8;
constexpr qreal kBubblePaddingY = 4;
constexpr qreal kBubbleSpacing = 6;
constexpr qreal kToolSide = 14;
constexpr qreal kDividerHeight = 12;

// The bubble's own fill: white at 96 %, whatever the appearance.
const QColor kBubbleFill(255, 255, 255, 245);

QFont labelFont()
{
    return Painting::font(11, QFont::DemiBold);
}

QFont hintFont()
{
    return Painting::font(10, QFont::Medium);
}

} // namespace

WhiteboardConnectorItem::WhiteboardConnectorItem(const WhiteboardConnector &connector)
    : m_connector(connector)
{
    // The item takes no mouse presses itself; what lies under the pointer is asked through
    // hitAt().
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(kZValue);
}

void WhiteboardConnectorItem::setConnector(const WhiteboardConnector &connector)
{
    m_connector = connector;
    recompute();
}

void WhiteboardConnectorItem::setFrames(const QRectF &source, const QRectF &target)
{
    // The frames start out as null rectangles, so comparing them alone would skip a first call
    // that passes null frames. The empty path forces that first computation.
    if (source == m_source && target == m_target && !m_path.isEmpty())
        return;
    m_source = source;
    m_target = target;
    recompute();
}

void WhiteboardConnectorItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    prepareGeometryChange();
    m_selected = selected;
    // Either change of selection ends a running fade, so a fade after deselecting has to be set
    // after this call.
    m_selectionFade = 0;
    setZValue(selected ? kSelectedZValue : kZValue);
    update();
}

void WhiteboardConnectorItem::setSelectionFade(qreal amount)
{
    // A selected connector already has the full look, so its fade is held at 0 and paint() never
    // lays a second halo over the selected one.
    amount = m_selected ? 0 : std::clamp<qreal>(amount, 0, 1);
    if (amount == m_selectionFade)
        return;
    m_selectionFade = amount;
    update();
}

void WhiteboardConnectorItem::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    prepareGeometryChange();
    m_hovered = hovered;
    update();
}

void WhiteboardConnectorItem::setEditingLabel(bool editing)
{
    if (editing == m_editing)
        return;
    prepareGeometryChange();
    m_editing = editing;
    update();
}

void WhiteboardConnectorItem::recompute()
{
    prepareGeometryChange();
    // The order matters: the path comes from the new geometry, and the band is a stroke of the new
    // path. The band turns a thin line into an area that contains() can test.
    m_geometry = WhiteboardConnectorGeometry::geometry(m_connector, m_source, m_target);
    m_path = WhiteboardConnectorGeometry::painterPath(m_geometry.path);
    QPainterPathStroker stroker;
    stroker.setWidth(WhiteboardConnectorGeometry::kHitBandWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    m_band = stroker.createStroke(m_path);
    update();
}

QString WhiteboardConnectorItem::shownLabel() const
{
    return m_connector.label.trimmed();
}

// A quiet connector has no bubble at all. A label of nothing but spaces counts as empty because
// shownLabel() trims it.
bool WhiteboardConnectorItem::isQuiet() const
{
    return shownLabel().isEmpty() && !m_selected && !m_hovered;
}

// The text is measured with the same fonts paint() uses, so a font changed in one place must
// change in the other. When selected, the tools add 5 × 6 + 2 × 1 + 3 × 14 = 74 to the width, and
// the height is at least that of a tool.
QSizeF WhiteboardConnectorItem::bubbleContentSize() const
{
    qreal width = 0;
    qreal height = 0;
    const QString label = shownLabel();
    if (!label.isEmpty()) {
        const QSizeF size = Painting::textSize(label, labelFont());
        width = size.width();
        height = size.height();
    } else if (m_selected || m_hovered) {
        const QSizeF size = Painting::textSize(QStringLiteral("+ 标签"), hintFont());
        width = size.width();
        height = size.height();
    }
    if (m_selected) {
        // divider, style, arrow, divider, delete
        width += 5 * kBubbleSpacing + 2 * 1 + 3 * kToolSide;
        height = std::max(height, kToolSide);
    }
    return { width, height };
}

QRectF WhiteboardConnectorItem::bubbleRect() const
{
    if (m_editing || isQuiet())
        return {};
    const QSizeF content = bubbleContentSize();
    const QSizeF size(
        content.width() + 2 * kBubblePaddingX, content.height() + 2 * kBubblePaddingY);
    // The bubble is centred on the label position, so it grows to both sides when the tools
    // appear. A text 40 wide gives a bubble of 40 + 16 = 56, and of 130 once selected.
    return { m_geometry.labelPosition - QPointF(size.width() / 2, size.height() / 2), size };
}

QRectF WhiteboardConnectorItem::toolRect(Part tool) const
{
    if (!m_selected || m_editing)
        return {};
    const QRectF bubble = bubbleRect();
    // Tools sit at the right end: divider, style, arrow, divider, delete.
    const qreal right = bubble.right() - kBubblePaddingX;
    const qreal cy = bubble.center().y();
    // The argument is the distance from the content's right edge to the tool's right edge. Delete
    // sits at 0, arrow at 14 + 6 + 1 + 6 = 27, leaving room for a divider, and style at 28 + 18 +
    // 1 = 47, only a spacing of 6 away from arrow.
    auto at = [&](int fromRight) {
        const qreal x = right - kToolSide - fromRight;
        return QRectF(x, cy - kToolSide / 2, kToolSide, kToolSide);
    };
    switch (tool) {
    case Part::deleteButton:
        return at(0);
    case Part::arrowButton:
        return at(int(kToolSide + 2 * kBubbleSpacing + 1));
    case Part::styleButton:
        return at(int(2 * kToolSide + 3 * kBubbleSpacing + 1));
    default:
        return {};
    }
}

WhiteboardConnectorItem::Part WhiteboardConnectorItem::hitAt(QPointF world) const
{
    const QRectF bubble = bubbleRect();
    // The bubble is tested before the band because it lies over the line and would otherwise lose
    // its clicks to it.
    if (bubble.contains(world)) {
        for (const Part tool : { Part::styleButton, Part::arrowButton, Part::deleteButton }) {
            if (toolRect(tool).adjusted(-2, -2, 2, 2).contains(world))
                return tool;
        }
        return Part::bubble;
    }
    if (m_band.contains(world))
        return Part::band;
    return Part::none;
}

QRectF WhiteboardConnectorItem::boundingRect() const
{
    return m_band.boundingRect().united(bubbleRect().adjusted(-6, -6, 6, 8));
}

QPainterPath WhiteboardConnectorItem::shape() const
{
    QPainterPath shape = m_band;
    const QRectF bubble = bubbleRect();
    if (!bubble.isEmpty())
        shape.addRect(bubble);
    return shape;
}

void WhiteboardConnectorItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = WhiteboardCanvasLook::blue();
    // drawPath() also fills with the current brush, which would close and fill a curved connector.
    p.setBrush(Qt::NoBrush);

    // Halo under the line.
    if (m_selected || m_hovered) {
        QPen halo(Painting::withOpacity(blue, m_selected ? 0.28 : 0.15), m_selected ? 12 : 28,
            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(halo);
        p.drawPath(m_path);
    }
    if (m_selectionFade > 0) {
        // What is left of the selected halo after an animated deselection.
        p.setPen(QPen(Painting::withOpacity(blue, 0.28 * m_selectionFade), 12, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(m_path);
    }
    QColor lineColor = colorFromHex(m_connector.colorHex);
    qreal lineWidth = 2;
    if (m_selected) {
        lineColor = blue;
        lineWidth = 3;
    } else if (m_hovered) {
        lineColor = Painting::withOpacity(blue, 0.85);
        lineWidth = 2.5;
    }
    if (m_selectionFade > 0) {
        // The fade blends from the look the line has now towards the selected one. At 0.5 an
        // unhovered line is 2 + (3 - 2) × 0.5 = 2.5 wide, and at 1 it matches the selected line,
        // so deselecting starts without a jump.
        lineColor = WhiteboardCanvasLook::mixed(lineColor, blue, m_selectionFade);
        lineWidth += (3 - lineWidth) * m_selectionFade;
    }
    p.setPen(QPen(lineColor, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(m_path);

    // The heads are filled without an outline, in the line's final colour, so they follow hover,
    // selection and fade.
    p.setPen(Qt::NoPen);
    p.setBrush(lineColor);
    for (const auto &head : m_geometry.arrowHeads) {
        const QPointF triangle[3] = { head[0], head[1], head[2] };
        p.drawPolygon(triangle, 3);
    }

    const QRectF bubble = bubbleRect();
    // Nothing but the line and its heads is drawn while the connector is quiet or its label is
    // being edited.
    if (bubble.isEmpty())
        return;
    const Painting::Shadow shadow { QColor(0, 0, 0, m_selected ? 31 : (m_hovered ? 20 : 0)), 3,
        QPointF(0, 1) };
    Painting::paintRoundedRect(p, bubble, 6, kBubbleFill,
        m_selected ? Painting::withOpacity(blue, 0.7)
                   : Painting::withOpacity(WhiteboardCanvasLook::gray(), 0.25),
        m_selected ? 1.2 : 0.8, shadow);
    const QString label = shownLabel();
    QRectF text
        = bubble.adjusted(kBubblePaddingX, kBubblePaddingY, -kBubblePaddingX, -kBubblePaddingY);
    if (m_selected)
        text.setRight(toolRect(Part::styleButton).left() - 2 * kBubbleSpacing - 1);
    if (!label.isEmpty()) {
        p.setFont(labelFont());
        p.setPen(m_selected ? blue : WhiteboardCanvasLook::labelOn(kBubbleFill));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    } else {
        // The hint is reached only when selected or hovered, since a connector without a label is
        // otherwise quiet and has returned above.
        p.setFont(hintFont());
        p.setPen(WhiteboardCanvasLook::gray());
        p.drawText(
            text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("+ 标签"));
    }
    if (!m_selected)
        return;
    // The tools are drawn in the bubble's own (light) colours.
    const QColor toolColor = Painting::legibleOn(Theme::textPrimary(), kBubbleFill);
    const QRectF style = toolRect(Part::styleButton);
    const QRectF arrow = toolRect(Part::arrowButton);
    const QRectF remove = toolRect(Part::deleteButton);
    p.setPen(QPen(Painting::withOpacity(WhiteboardCanvasLook::gray(), 0.4), 1));
    const qreal cy = bubble.center().y();
    // The half point centres the 1-wide divider in its slot. The second one falls in the middle of
    // the 13 between arrow and delete: 6 of spacing, 1 of line, 6 of spacing.
    const qreal firstDivider = style.left() - kBubbleSpacing - 0.5;
    const qreal secondDivider = arrow.right() + kBubbleSpacing + 0.5;
    p.drawLine(QPointF(firstDivider, cy - kDividerHeight / 2),
        QPointF(firstDivider, cy + kDividerHeight / 2));
    p.drawLine(QPointF(secondDivider, cy - kDividerHeight / 2),
        QPointF(secondDivider, cy + kDividerHeight / 2));
    WhiteboardCanvasLook::paintSymbol(
        p, style, EnumText::icon(m_connector.style), 10, toolColor, QFont::Bold);
    WhiteboardCanvasLook::paintSymbol(
        p, arrow, EnumText::icon(m_connector.arrow), 10, toolColor, QFont::Bold);
    WhiteboardCanvasLook::paintSymbol(
        p, remove, QStringLiteral("trash.fill"), 10, WhiteboardCanvasLook::red(), QFont::Bold);
}

WhiteboardConnectingPreviewItem::WhiteboardConnectingPreviewItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(kZValue);
}

void WhiteboardConnectingPreviewItem::setLine(QPointF start, QPointF current, bool snapped)
{
    prepareGeometryChange();
    m_start = start;
    m_current = current;
    m_snapped = snapped;
    update();
}

QRectF WhiteboardConnectingPreviewItem::boundingRect() const
{
    // The line may run left or upwards, which gives a rectangle of negative size until it is
    // normalized. The margin of 20 holds the end dot, with a radius of up to 7, and its shadow.
    return QRectF(m_start, m_current).normalized().adjusted(-20, -20, 20, 20);
}

void WhiteboardConnectingPreviewItem::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = m_snapped ? WhiteboardCanvasLook::green() : WhiteboardCanvasLook::blue();
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    // Dash lengths count in pen widths, so dividing by the width of 2.2 gives dashes of 5 and gaps
    // of 4. Changing the pen width means changing both divisors. The round caps then lengthen each
    // dash by 1.1 at either end.
    if (!m_snapped)
        pen.setDashPattern({ 5 / 2.2, 4 / 2.2 });
    p.setPen(pen);
    p.drawLine(m_start, m_current);
    const qreal diameter = m_snapped ? 14 : 9;
    const QRectF dot(m_current - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    Painting::paintShadow(
        p, dot, diameter / 2, { Painting::withOpacity(color, 0.4), 5, QPointF() });
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(dot);
}

WhiteboardMarqueeItem::WhiteboardMarqueeItem()
{
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(kZValue);
}

void WhiteboardMarqueeItem::setRect(const QRectF &rect)
{
    prepareGeometryChange();
    m_rect = rect;
    update();
}

QRectF WhiteboardMarqueeItem::boundingRect() const
{
    // Half of the 1.2-wide outline falls outside the rectangle, and the margin keeps it and its
    // smoothed edge within the repainted area.
    return m_rect.adjusted(-2, -2, 2, 2);
}

void WhiteboardMarqueeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue = WhiteboardCanvasLook::blue();
    QPen pen(blue, 1.2);
    // As in the preview line, the divisor is the pen's width, here giving dashes of 5 and gaps of
    // 3.
    pen.setDashPattern({ 5 / 1.2, 3 / 1.2 });
    p.setPen(pen);
    p.setBrush(Painting::withOpacity(blue, 0.12));
    p.drawRoundedRect(m_rect, 4, 4);
}
