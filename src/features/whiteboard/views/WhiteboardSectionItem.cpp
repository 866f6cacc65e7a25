/*
 * Draws one section of the board, a tinted dashed frame with a title bar, and tells which part of
 * it a point falls on. Everything is in the item's own coordinates with the frame's corner at the
 * origin, and every rectangle is derived from displaySize(), the stored size plus the current
 * resize delta. Both paint() and hitAt() use the same rectangle methods, so what is drawn and what
 * reacts stay together. The setters only record state and schedule a repaint; those that can alter
 * the size announce it to the scene first.
 */
#include "features/whiteboard/views/WhiteboardSectionItem.h"

#include "features/whiteboard/views/WhiteboardCanvasLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr qreal kRadius = 16;
constexpr qreal kInset = 10;
constexpr qreal kBarPaddingX = 12;
constexpr qreal kBarPaddingY = 6;
constexpr qreal kBarSpacing = 8;
constexpr qreal kIconSide = 14;
constexpr qreal kWhiteboardSectionItemButtonSide = 16;
constexpr qreal kHandleSide = 28;

// The same font must serve for measuring in titleBarRect() and titleTextRect() and for drawing in
// paint(), or the text would no longer fit the space worked out for it.
QFont whiteboardSectionItemTitleFont()
{
    return Painting::font(13, QFont::Bold);
}

QFont countFont()
{
    return Painting::font(10, QFont::Medium);
}

// The title bar's own fill: white at 92 %, whatever the appearance.
const QColor kBarFill(255, 255, 255, 235);

} // namespace

WhiteboardSectionItem::WhiteboardSectionItem(const WhiteboardSection &section)
    : m_section(section)
{
    // The item takes no mouse presses itself; hitAt() is there for whoever handles the input to
    // ask.
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(kZValue);
}

void WhiteboardSectionItem::setSection(const WhiteboardSection &section)
{
    // The scene has to hear of this while the old size still holds, because boundingRect() depends
    // on the section's width and height. Assigning first could leave stale bounds in its index and
    // remains of the old frame on screen.
    prepareGeometryChange();
    m_section = section;
    update();
}

void WhiteboardSectionItem::setMemberCount(int count)
{
    if (count == m_memberCount)
        return;
    // The count shifts the contents of the title bar but not the item's bounds, so a repaint is
    // enough.
    m_memberCount = count;
    update();
}

void WhiteboardSectionItem::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    // Any change of selection ends a running fade. To fade out, deselect first and set the fade
    // afterwards; in the other order this line would wipe it.
    m_selectionFade = 0;
    update();
}

void WhiteboardSectionItem::setSelectionFade(qreal amount)
{
    // A selected section already has the full look, so its fade is held at 0. Otherwise the amount
    // is limited to 0...1; 1.4 becomes 1.
    amount = m_selected ? 0 : std::clamp<qreal>(amount, 0, 1);
    if (amount == m_selectionFade)
        return;
    m_selectionFade = amount;
    update();
}

void WhiteboardSectionItem::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void WhiteboardSectionItem::setResizeDelta(QSizeF delta)
{
    if (delta == m_resizeDelta)
        return;
    // The delta feeds displaySize() and so the bounds, which is why the scene is told before it
    // changes.
    prepareGeometryChange();
    m_resizeDelta = delta;
    update();
}

void WhiteboardSectionItem::setEditingTitle(bool editing)
{
    if (editing == m_editingTitle)
        return;
    m_editingTitle = editing;
    update();
}

QSizeF WhiteboardSectionItem::displaySize() const
{
    // Each axis is clamped on its own, so dragging far inwards stops at the minimum in that
    // direction. The stored section is left alone: the delta is only a preview on top of it.
    return { std::max(m_section.width + m_resizeDelta.width(), kMinWidth),
        std::max(m_section.height + m_resizeDelta.height(), kMinHeight) };
}

QRectF WhiteboardSectionItem::titleBarRect() const
{
    const qreal line = QFontMetricsF(whiteboardSectionItemTitleFont()).height();
    // The bar's height follows the font: a line height of 16 gives 16 + 2 * 6 = 28. A section 400
    // wide gives a bar 380 wide.
    return { kInset, kInset, displaySize().width() - 2 * kInset, line + 2 * kBarPaddingY };
}

QString WhiteboardSectionItem::countText() const
{
    return QString::number(m_memberCount) + QStringLiteral(" 卡片");
}

// The rectangle hugs the text and leaves the rest of the bar to the body. For a section 400 wide
// the bar runs from 10 to 390 and the text starts at 10 + 12 + 14 + 8 = 44. The right limit is
// 378, less 24 with the controls shown and less 48 for a count capsule 40 wide, so 306. At most
// 262 remain for the title, while a title measuring 100 takes just 100.
QRectF WhiteboardSectionItem::titleTextRect() const
{
    const QRectF bar = titleBarRect();
    const qreal left = bar.left() + kBarPaddingX + kIconSide + kBarSpacing;
    qreal right = bar.right() - kBarPaddingX;
    if (showsControls())
        right -= kWhiteboardSectionItemButtonSide + kBarSpacing;
    if (m_memberCount >= 1)
        right -= Painting::capsuleSize(countText(), countFont(), QMarginsF(6, 2, 6, 2)).width()
            + kBarSpacing;
    const qreal width
        = std::min(Painting::textSize(m_section.title, whiteboardSectionItemTitleFont()).width(),
            std::max<qreal>(0, right - left));
    // The floor of 40 keeps an empty or very short title wide enough to be hit.
    return { left, bar.top(), std::max<qreal>(width, 40), bar.height() };
}

QRectF WhiteboardSectionItem::dissolveButtonRect() const
{
    // With the controls hidden the rectangle is empty. An empty QRectF contains no point, so
    // hitAt() needs no check of its own.
    if (!showsControls())
        return {};
    const QRectF bar = titleBarRect();
    return { bar.right() - kBarPaddingX - kWhiteboardSectionItemButtonSide,
        bar.center().y() - kWhiteboardSectionItemButtonSide / 2, kWhiteboardSectionItemButtonSide,
        kWhiteboardSectionItemButtonSide };
}

QRectF WhiteboardSectionItem::resizeHandleRect() const
{
    if (!showsControls())
        return {};
    const QSizeF size = displaySize();
    return { size.width() - kHandleSide, size.height() - kHandleSide, kHandleSide, kHandleSide };
}

WhiteboardSectionItem::Part WhiteboardSectionItem::hitAt(QPointF local) const
{
    if (!QRectF(QPointF(0, 0), displaySize()).contains(local))
        return Part::none;
    // The body fills the whole frame and would swallow the other parts, so it is the answer only
    // when none of them matches. Where parts overlap, the earlier test wins, with the resize
    // handle first.
    if (resizeHandleRect().contains(local))
        return Part::resizeHandle;
    if (dissolveButtonRect().contains(local))
        return Part::dissolveButton;
    if (titleTextRect().contains(local))
        return Part::title;
    return Part::body;
}

QRectF WhiteboardSectionItem::boundingRect() const
{
    // The outline is drawn inside the frame, so the extra 2 on each side is a margin for its
    // smoothed edge.
    return QRectF(QPointF(0, 0), displaySize()).adjusted(-2, -2, 2, 2);
}

QPainterPath WhiteboardSectionItem::shape() const
{
    QPainterPath path;
    // The shape is the full rectangle, rounded corners included, which agrees with the outer test
    // in hitAt().
    path.addRect(QRectF(QPointF(0, 0), displaySize()));
    return path;
}

void WhiteboardSectionItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = displaySize();
    const QColor blue = WhiteboardCanvasLook::blue();
    const QColor gray = WhiteboardCanvasLook::gray();

    // The frame: the colour at 35 %, a dashed outline.
    QPen pen(m_selected ? blue : Painting::withOpacity(gray, m_hovered ? 0.5 : 0.25),
        m_selected ? 2 : 1.2);
    // The fade moves the plain outline towards the selected one: at 0.5 it is 1.2 + 0.4 = 1.6
    // wide, at 1 it reaches the selected width of 2. While selected the fade is 0 and this step is
    // skipped.
    if (m_selectionFade > 0) {
        pen.setColor(WhiteboardCanvasLook::mixed(pen.color(), blue, m_selectionFade));
        pen.setWidthF(1.2 + 0.8 * m_selectionFade);
    }
    // Qt measures dashes in pen widths, so dividing keeps them at 6 and gaps at 4 whatever the
    // width: a pen of 2 gets the pattern 3, 2. The flat cap matters too, as Qt's default square
    // cap would lengthen each dash and eat into the gaps.
    pen.setDashPattern({ 6 / pen.widthF(), 4 / pen.widthF() });
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A stroke is centred on its path. Moving the path in by half the pen width keeps the whole
    // outline within displaySize().
    const qreal half = pen.widthF() / 2;
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(half, half, -half, -half);
    p.setBrush(Painting::withOpacity(colorFromHex(m_section.colorHex), 0.35));
    p.setPen(pen);
    p.drawRoundedRect(frame, kRadius, kRadius);

    // The title bar, on its own near-white fill.
    const QRectF bar = titleBarRect();
    Painting::paintRoundedRect(
        p, bar, 8, kBarFill, QColor(), 0, { QColor(0, 0, 0, 10), 2, QPointF(0, 1) });
    const QRectF icon(
        bar.left() + kBarPaddingX, bar.center().y() - kIconSide / 2, kIconSide, kIconSide);
    WhiteboardCanvasLook::paintSymbol(p, icon, QStringLiteral("square.dashed"), 11,
        m_selected ? blue : WhiteboardCanvasLook::secondaryLabelOn(kBarFill), QFont::DemiBold);
    const QRectF title = titleTextRect();
    // While the title is being edited only its text is left out; the rectangle is still computed,
    // so the capsule beside it stays in place.
    if (!m_editingTitle) {
        p.setFont(whiteboardSectionItemTitleFont());
        p.setPen(Painting::withOpacity(WhiteboardCanvasLook::labelOn(kBarFill), 0.88));
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            Painting::elided(m_section.title, whiteboardSectionItemTitleFont(), title.width()));
    }
    if (m_memberCount >= 1) {
        Painting::Capsule capsule;
        capsule.text = countText();
        capsule.font = countFont();
        // Font and padding must match those in titleTextRect(), which has set aside this capsule's
        // width plus the spacing; a larger capsule here could run into the controls.
        capsule.padding = QMarginsF(6, 2, 6, 2);
        capsule.textColor = WhiteboardCanvasLook::secondaryLabelOn(kBarFill);
        capsule.fill = QColor(0, 0, 0, 10);
        const QSizeF capsuleSize = Painting::capsuleSize(capsule);
        const QRectF rect(title.right() + kBarSpacing, bar.center().y() - capsuleSize.height() / 2,
            capsuleSize.width(), capsuleSize.height());
        Painting::paintCapsule(p, rect, capsule);
    }
    if (showsControls()) {
        WhiteboardCanvasLook::paintSymbol(p, dissolveButtonRect(), QStringLiteral("trash"), 10,
            Painting::withOpacity(WhiteboardCanvasLook::red(), 0.8));
        WhiteboardCanvasLook::paintSymbol(p, resizeHandleRect(), QStringLiteral("arrow.down.right"),
            10, m_selected ? blue : Painting::withOpacity(gray, 0.6), QFont::Bold);
    }
}
