// MindMapPainter: the canvas's screen look of bubbles, their action cluster and the action bar.
#include "features/mindmap/MindMapPainter.h"

#include "core/Fonts.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/diagrams/DiagramShadow.h"
#include "features/mindmap/MindMapViewport.h"
#include "platform/Symbols.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// Replaces an empty title when it is measured and painted; the node's own title stays empty.
const QString kUntitled = QStringLiteral("未命名主题");

constexpr double kRowPadding = 8; // inside a bubble, left and right
constexpr double kScreenRowSpacing = 4;
constexpr double kNotesSize = 10;
// The ring's path runs 4 outside the frame. Its 2.2 stroke is centred on that path, so the ink
// covers 2.9 to 5.1 from the bubble's edge.
constexpr double kRingOutset = 4;
constexpr double kRingWidth = 2.2;

constexpr double kClusterPadLeft = 6;
constexpr double kClusterPadRight = 4;
constexpr double kClusterPadY = 4;
constexpr double kClusterSpacing = 4;
constexpr double kCollapseSide = 15;
constexpr double kAddSide = 24;
// The disc drawn inside the 24 square of the add control. Grown by 1.15 on hover it is 20.7 across
// and still fits the square.
constexpr double kAddCircle = 18;
constexpr double kBadgePlus = 8;
constexpr double kScreenBadgeSpacing = 2;
constexpr double kBadgePadX = 6;
constexpr double kBadgePadY = 3;

double radiusOf(int depth)
{
    return depth <= 0 ? 12 : depth == 1 ? 8 : 6;
}

// Each value is the bubble's own radius plus 3, so a change in radiusOf calls for one here.
double ringRadiusOf(int depth)
{
    return depth <= 0 ? 15 : depth == 1 ? 11 : 9;
}

// Notes that are present but empty count as none: the row then reserves no room for the icon.
bool hasNotes(const MindMapLayoutNode &node)
{
    return node.notes && !node.notes->isEmpty();
}

QString shownTitle(const MindMapLayoutNode &node)
{
    return node.title.isEmpty() ? kUntitled : node.title;
}

// The title's box and the notes button, centred as one row in the bubble.
struct Row
{
    QRectF title;
    // Null when the node has no notes; the painter tests it with isEmpty before drawing the icon.
    QRectF notes;
    QString text;
};

// A title as shown in a bubble's room: at most two lines, each no wider than the room.
struct FittedTitle
{
    QString text;
    double width = 0;
};

// Lines come only from the breaks in the title; nothing is wrapped. A line too wide is elided at
// its end, while a third line is dropped without a mark: "a\nb\nc" shows as "a\nb".
FittedTitle fitTitle(const QString &title, const QFont &font, double available)
{
    const QFontMetricsF metrics(font);
    QStringList lines = title.split(QLatin1Char('\n'));
    if (lines.size() > 2)
        lines = lines.mid(0, 2);
    double width = 0;
    for (QString &line : lines) {
        // The half unit of slack keeps rounding from eliding a title that fills its room exactly.
        // In a room of 100 a line of 100.4 stays whole, and the width returned below is capped at
        // 100.
        if (metrics.horizontalAdvance(line) > available + 0.5)
            line = metrics.elidedText(line, Qt::ElideRight, available);
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return { lines.join(QLatin1Char('\n')), std::min(width, available) };
}

// What a fitted title depends on, apart from the font, which cachedFit watches separately. The
// room is compared exactly, so the same title in a bubble of slightly different width gets its own
// entry.
struct FitKey
{
    QString title;
    int depth = 0; // 0, 1, or 2 for any deeper node: one font each
    double available = 0;

    bool operator==(const FitKey &) const = default;
};

// Mixes the same three members that equality compares, as QHash needs equal keys to hash alike.
size_t qHash(const FitKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.title, key.depth, key.available);
}

// The fitted titles of the bubbles painted lately: each frame shows the same titles in the same
// rooms, and measuring them again is most of a bubble's cost. Emptied when a title font changes
// and when it grows large (GUI thread only).
const FittedTitle &cachedFit(const QString &title, int depth, double available)
{
    // The reference returned points into this hash. The next call may insert or clear, so a caller
    // must finish with the result, or copy it, before asking for another.
    static QHash<FitKey, FittedTitle> fits;
    static std::array<QFont, 3> fonts;
    // The font is asked for by slot, not by depth, so the key and the font measured with agree:
    // depth 5 uses slot 2, and a negative depth uses slot 0.
    const int slot = std::clamp(depth, 0, 2);
    const QFont font = mindMapTitleFont(slot);
    // The keys hold no font, so a change in one slot's font drops the fits of all three. The first
    // use of a slot can land here too, when its remembered font is still the default one.
    if (font != fonts[std::size_t(slot)]) {
        fits.clear();
        fonts[std::size_t(slot)] = font;
    }
    FitKey key { title, slot, available };
    auto found = fits.constFind(key);
    if (found == fits.constEnd()) {
        // The whole hash is emptied rather than single entries: with 4096 fits held, the next new
        // one starts afresh. This bounds the growth while a bubble is being resized or retitled.
        if (fits.size() >= 4096)
            fits.clear();
        // The title is read from the parameter and not from the key, which is given away in the
        // same call.
        found = fits.insert(std::move(key), fitTitle(title, font, available));
    }
    return *found;
}

// Both the painter and notesButtonRect take their positions from here. For a frame 120 wide with
// notes, the icon and its gap take 14 and the title's room is 120 - 16 - 14 = 90. A title 60 wide
// makes a row of 74, which starts 37 left of the centre, with the icon 64 after that start.
Row rowOf(const MindMapLayoutNode &node)
{
    const QRectF frame = node.frame;
    const bool notes = hasNotes(node);
    const double notesWidth = notes ? kScreenRowSpacing + kNotesSize : 0;
    // A bubble narrower than its paddings and icon would give a negative room; it is held at 0.
    const double available = std::max(0.0, frame.width() - 2 * kRowPadding - notesWidth);
    const FittedTitle &fitted = cachedFit(shownTitle(node), node.depth, available);
    const double width = fitted.width;
    const double left = frame.center().x() - (width + notesWidth) / 2;
    Row row;
    row.text = fitted.text;
    // The box takes the frame's full height, so centred drawing places one line or two in the
    // middle of the bubble.
    row.title = QRectF(left, frame.top(), width, frame.height());
    if (notes)
        row.notes = QRectF(left + width + kScreenRowSpacing, frame.center().y() - kNotesSize / 2,
            kNotesSize, kNotesSize);
    return row;
}

// Used both to measure the badge and to draw its count; a different font in either place would
// push the digits off their room.
QFont screenBadgeFont()
{
    return Fonts::font(9, QFont::Bold);
}

// The width is the plus, a gap, the digits and the padding: digits 6 wide give 8 + 2 + 6 + 12 =
// 28. The painter finds the digits' left edge from the same constants, so they have to change
// together.
QSizeF badgeSize(int count)
{
    const QFontMetricsF metrics(screenBadgeFont());
    const double width
        = kBadgePlus + kScreenBadgeSpacing + metrics.horizontalAdvance(QString::number(count));
    return QSizeF(width + 2 * kBadgePadX, std::max(kBadgePlus, metrics.height()) + 2 * kBadgePadY);
}

// Action bar metrics

struct BarButtonLook
{
    MindMapPainter::ActionBarButton button;
    QString icon;
    QString title;
    QString key;
    bool isDestructive;
};

const QList<BarButtonLook> &barButtons()
{
    // Built on first use and kept, so the shortcut texts are those of that moment. The entries
    // must stand in the order of the enumerators' values, because barLook uses the value as an
    // index.
    static const QList<BarButtonLook> looks {
        { MindMapPainter::ActionBarButton::child, QStringLiteral("arrow.turn.down.right"),
            QStringLiteral("子节点"), shortcutText(Qt::Key_Tab), false },
        { MindMapPainter::ActionBarButton::sibling, QStringLiteral("arrow.down.to.line"),
            QStringLiteral("兄弟节点"), shortcutText(Qt::Key_Return), false },
        { MindMapPainter::ActionBarButton::edit, QStringLiteral("pencil"), QStringLiteral("编辑"),
            shortcutText(Qt::Key_Space), false },
        { MindMapPainter::ActionBarButton::remove, QStringLiteral("trash"), QStringLiteral("删除"),
            shortcutText(Qt::Key_Delete), true },
    };
    return looks;
}

const BarButtonLook &barLook(MindMapPainter::ActionBarButton button)
{
    return barButtons().at(int(button));
}

constexpr double kBarIcon = 10;
constexpr double kBarSpacing = 4;
constexpr double kBarButtonPadX = 6;
constexpr double kBarButtonPadY = 4;
constexpr double kBarPadX = 6;
constexpr double kBarPadY = 4;
constexpr double kBarDividerHeight = 12;
constexpr double kBarDividerSpace = 2;
constexpr double kBadgeKeyPadX = 3;
constexpr double kBadgeKeyPadY = 1;

QFont barTitleFont()
{
    return Fonts::font(11, QFont::Medium);
}

QFont barKeyFont()
{
    return Fonts::monospaced(8, QFont::Bold);
}

// The measures of the bar's four buttons, the same on every frame: kept while the two fonts
// stay the same (GUI thread only).
struct BarButtonMetrics
{
    double titleWidth = 0;
    QSizeF key; // the key badge
    QSizeF button;
};

// Both the layout in actionBar and the drawing in paintActionBar read these sizes. One call
// measures all the buttons when either font differs from the one last seen; otherwise it only
// looks up the entry.
const BarButtonMetrics &barMetrics(MindMapPainter::ActionBarButton button)
{
    static QFont titleFont;
    static QFont keyFont;
    static std::array<BarButtonMetrics, 4> metrics;
    // Comparing fonts alone is not enough: if both current fonts equalled a default QFont, the
    // first call would return the zero sizes.
    static bool measured = false;
    const QFont currentTitle = barTitleFont();
    const QFont currentKey = barKeyFont();
    if (!measured || currentTitle != titleFont || currentKey != keyFont) {
        const QFontMetricsF title(currentTitle);
        const QFontMetricsF key(currentKey);
        for (const BarButtonLook &look : barButtons()) {
            // Stored by the button's value, the same index the return statement uses, so that
            // value must stay below 4.
            BarButtonMetrics &m = metrics[std::size_t(look.button)];
            m.titleWidth = title.horizontalAdvance(look.title);
            m.key = QSizeF(key.horizontalAdvance(look.key) + 2 * kBadgeKeyPadX,
                key.height() + 2 * kBadgeKeyPadY);
            // Icon, title and key badge with a gap between each: a title of 24 and a badge of 20
            // give 10 + 4 + 24 + 4 + 20 = 62, and 74 with the side padding.
            const double width
                = kBarIcon + kBarSpacing + m.titleWidth + kBarSpacing + m.key.width();
            const double height = std::max({ kBarIcon, title.height(), m.key.height() });
            m.button = QSizeF(width + 2 * kBarButtonPadX, height + 2 * kBarButtonPadY);
        }
        titleFont = currentTitle;
        keyFont = currentKey;
        measured = true;
    }
    return metrics[std::size_t(button)];
}

} // namespace

namespace MindMapPainter {

// Lays the controls out from the frame's right edge, each centred on the frame's middle height. An
// expanded parent with actions, its frame ending at 100, gets the collapse control at 106 to 121,
// the add control at 125 to 149 and bounds up to 153. When no control applies, the rectangles are
// left as constructed.
ActionCluster actionCluster(const MindMapLayoutNode &node, const ScreenNodeState &state)
{
    ActionCluster cluster;
    const QRectF frame = node.frame;
    const double centerY = frame.center().y();
    double x = frame.right() + kClusterPadLeft;
    double height = 0;
    bool any = false;
    // Puts a control at x and moves x past it. The gap is added before every control but the
    // first, so a lone one keeps no space for a missing neighbour.
    const auto place = [&](QSizeF size) {
        if (any)
            x += kClusterSpacing;
        const QRectF rect(QPointF(x, centerY - size.height() / 2), size);
        x += size.width();
        height = std::max(height, size.height());
        any = true;
        return rect;
    };
    // A collapsed node shows its count even without actions, since nothing else here tells that
    // children are hidden. The minus of an expanded node needs showsActions, and editing hides
    // both; the add control below does not look at editing.
    if (node.childrenCount >= 1 && !state.isEditing) {
        if (node.isCollapsed) {
            cluster.collapseControl = place(badgeSize(node.childrenCount));
            cluster.isExpandBadge = true;
        } else if (state.showsActions) {
            cluster.collapseControl = place(QSizeF(kCollapseSide, kCollapseSide));
        }
    }
    if (state.showsActions)
        cluster.addChild = place(QSizeF(kAddSide, kAddSide));
    // The bounds begin at the frame's edge rather than at the first control, so bubble and cluster
    // touch with no gap between them.
    if (any)
        cluster.bounds = QRectF(frame.right(), centerY - height / 2 - kClusterPadY,
            x + kClusterPadRight - frame.right(), height + 2 * kClusterPadY);
    return cluster;
}

// Goes through the same row as the painter, so the rectangle lies where the icon is drawn. It
// takes no state: the result is the same during editing, when the painter leaves the icon out.
QRectF notesButtonRect(const MindMapLayoutNode &node)
{
    return hasNotes(node) ? rowOf(node).notes : QRectF();
}

// Paints from back to front: shadow, fill, outline, title and notes icon, selection ring, action
// cluster. The parts split this into two passes that together cover the whole: textOnly draws the
// title and the expand badge's count, withoutText everything else. Symbols count as shapes. Each
// path out must restore the painter saved here.
void paintScreenNode(QPainter &painter, const MindMapLayoutNode &node, const ScreenNodeState &state,
    BubbleParts parts)
{
    const bool shapes = parts != BubbleParts::textOnly;
    const bool text = parts != BubbleParts::withoutText;
    const QRectF frame = node.frame;
    const int depth = node.depth;
    const double radius = radiusOf(depth);
    const QColor branch = node.branchColor;

    QColor fill;
    QColor outline;
    double outlineWidth = 0;
    QColor titleColor = Theme::textPrimary();
    QColor notesColor = Theme::accent();
    double shadowOpacity = 0.05;
    double shadowBlur = 2;
    // The root is filled with the branch colour itself, so its text and icon turn white. Its
    // outline width stays 0, which skips the outline below.
    if (depth <= 0) {
        fill = branch;
        titleColor = Qt::white;
        notesColor = withOpacity(Qt::white, 0.85);
        shadowOpacity = 0.12;
        shadowBlur = 6;
    } else if (depth == 1) {
        fill = withOpacity(branch, 0.12);
        outline = withOpacity(branch, 0.65);
        outlineWidth = 1.5;
    } else {
        fill = Theme::cardBackground();
        outline = Theme::strongBorder();
        outlineWidth = 1;
    }
    // Selection sets the blur to 4 whatever the depth: it sharpens the root's shadow from 6 and
    // softens the others from 2. The opacity stays that of the depth.
    if (state.isSelected)
        shadowBlur = 4;
    const QPointF shadowOffset(0, state.isSelected ? 2 : 1);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shapes) {
        DiagramShadow::paintRoundedCached(painter, frame, radius,
            withOpacity(Qt::black, shadowOpacity), shadowBlur, shadowOffset);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(frame, radius, radius);
        if (outlineWidth > 0) {
            painter.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, radius, radius);
        }
    }

    // During editing the bubble is drawn without its title and notes icon.
    if (!state.isEditing) {
        const Row row = rowOf(node);
        if (text) {
            // The title was fitted with the font of the depth clamped to 2. It fits here only as
            // long as deeper nodes get that same font.
            painter.setFont(mindMapTitleFont(depth));
            painter.setPen(titleColor);
            // One unit more on each side keeps a title as wide as its box from being cut by
            // rounding; the centre does not move.
            painter.drawText(row.title.adjusted(-1, 0, 1, 0), Qt::AlignCenter, row.text);
        }
        if (shapes && !row.notes.isEmpty())
            Symbols::paint(&painter, row.notes, QStringLiteral("note.text"), notesColor);
    }
    if (!shapes) {
        // The expand badge's count: the only other text of a bubble at rest.
        const ActionCluster cluster = actionCluster(node, state);
        if (cluster.isExpandBadge) {
            const QRectF rect = cluster.collapseControl;
            // Has to give the same left edge as the full drawing further down, where it is the
            // plus's right edge and the gap: 6 + 8 + 2 = 16 from the badge's left.
            const double countLeft = rect.left() + kBadgePadX + kBadgePlus + kScreenBadgeSpacing;
            painter.setFont(screenBadgeFont());
            painter.setPen(depth <= 0 ? QColor(Qt::white) : branch);
            painter.drawText(QRectF(countLeft, rect.top(), rect.right() - countLeft, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QString::number(node.childrenCount));
        }
        painter.restore();
        return;
    }

    if (state.isSelected) {
        const QRectF ring = frame.adjusted(-kRingOutset, -kRingOutset, kRingOutset, kRingOutset);
        const double ringRadius = ringRadiusOf(depth);
        QPainterPath ringPath;
        ringPath.addRoundedRect(ring, ringRadius, ringRadius);
        QPainterPathStroker stroker;
        stroker.setWidth(kRingWidth);
        // The shadow is cast by the stroked band and not by the filled rounded rectangle, whose
        // shadow would fall across the bubble already painted.
        DiagramShadow::paint(painter, stroker.createStroke(ringPath),
            withOpacity(Theme::accent(), 0.35), 3, QPointF(0, 0));
        painter.setPen(QPen(Theme::accent(), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ringPath);
    }

    // The action cluster at the right.
    const ActionCluster cluster = actionCluster(node, state);
    if (!cluster.collapseControl.isEmpty()) {
        const QRectF rect = cluster.collapseControl;
        if (cluster.isExpandBadge) {
            const bool root = depth <= 0;
            const QColor badgeFill = withOpacity(branch, root ? 0.9 : 0.18);
            const QColor badgeOutline
                = root ? withOpacity(Qt::white, 0.5) : withOpacity(branch, 0.4);
            const QColor content = root ? QColor(Qt::white) : branch;
            painter.setPen(QPen(badgeOutline, 0.8));
            painter.setBrush(badgeFill);
            // Half the height as radius makes the badge a pill, whatever the number of digits.
            painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
            const QRectF plus(rect.left() + kBadgePadX, rect.center().y() - kBadgePlus / 2,
                kBadgePlus, kBadgePlus);
            Symbols::paint(&painter, plus, QStringLiteral("plus"), content, QFont::Bold);
            if (text) {
                painter.setFont(screenBadgeFont());
                painter.setPen(content);
                painter.drawText(
                    QRectF(plus.right() + kScreenBadgeSpacing, rect.top(),
                        rect.right() - plus.right() - kScreenBadgeSpacing, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, QString::number(node.childrenCount));
            }
        } else {
            // The fade is kept to this control. Without the inner save and restore, the add
            // control below would multiply it in again: at 0.5 it would show at 0.25.
            painter.save();
            painter.setOpacity(painter.opacity() * state.actionsOpacity);
            QPainterPath circle;
            circle.addEllipse(rect);
            DiagramShadow::paintRoundedCached(
                painter, rect, rect.width() / 2, withOpacity(Qt::black, 0.08), 2, QPointF(0, 1));
            painter.setPen(QPen(withOpacity(branch, 0.5), 1));
            painter.setBrush(Theme::cardBackground());
            // Drawn half a unit inside, so the outer edge of the one-unit pen lands on the
            // control's rectangle.
            painter.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
            const QRectF minus(rect.center() - QPointF(4, 4), QSizeF(8, 8));
            Symbols::paint(&painter, minus, QStringLiteral("minus"), branch, QFont::Bold);
            painter.restore();
        }
    }
    if (!cluster.addChild.isEmpty()) {
        // A given scale wins over the hover state. The disc and its plus grow together about the
        // centre: at 1.15 they measure 20.7 and 11.5.
        const double grown = state.plusScale.value_or(state.isPlusHovered ? 1.15 : 1.0);
        // Needs no save of its own: this is the last thing painted, and the restore below takes
        // the opacity back.
        painter.setOpacity(painter.opacity() * state.actionsOpacity);
        const double side = kAddCircle * grown;
        const QRectF circle(
            cluster.addChild.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        DiagramShadow::paintRoundedCached(
            painter, circle, side / 2, withOpacity(Theme::accent(), 0.35), 3, QPointF(0, 1));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(circle);
        const double plus = 10 * grown;
        Symbols::paint(&painter,
            QRectF(circle.center() - QPointF(plus / 2, plus / 2), QSizeF(plus, plus)),
            QStringLiteral("plus"), Qt::white, QFont::Bold);
    }
    painter.restore();
}

// The layout takes two passes, as the bar is centred over the bubble and its width must be known
// before the first button is placed. The root offers only child and edit; other nodes also get
// sibling and remove.
ActionBar actionBar(const MindMapLayoutNode &node)
{
    QList<ActionBarButton> order { ActionBarButton::child };
    if (node.depth != 0)
        order << ActionBarButton::sibling;
    order << ActionBarButton::edit;
    if (node.depth != 0)
        order << ActionBarButton::remove;

    double width = 2 * kBarPadX;
    double height = 0;
    for (ActionBarButton button : order) {
        const QSizeF size = barMetrics(button).button;
        width += size.width();
        height = std::max(height, size.height());
    }
    // A divider is 1 wide with 2 free on each side. Four buttons have three dividers and 15 more
    // width; the root's two buttons have one and 5.
    const double dividerSlot = 2 * kBarDividerSpace + 1;
    width += dividerSlot * double(order.size() - 1);
    height = std::max(height, kBarDividerHeight) + 2 * kBarPadY;

    ActionBar bar;
    // The lift is measured from the frame's top to the bar's middle, so a taller bar grows both up
    // and down.
    bar.bounds = QRectF(node.frame.center().x() - width / 2,
        node.frame.top() - MindMapViewport::actionBarLift - height / 2, width, height);
    // This pass must advance by the same widths as the sum above; then the last button ends one
    // padding short of the bar's right edge.
    double x = bar.bounds.left() + kBarPadX;
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0) {
            bar.dividers.append(QRectF(x + kBarDividerSpace,
                bar.bounds.center().y() - kBarDividerHeight / 2, 1, kBarDividerHeight));
            x += dividerSlot;
        }
        const QSizeF size = barMetrics(order[i]).button;
        bar.buttons.append(
            { order[i], QRectF(QPointF(x, bar.bounds.center().y() - size.height() / 2), size) });
        x += size.width();
    }
    return bar;
}

// Draws at the places actionBar computed, but reads the widths inside a button afresh from
// barMetrics. A bar laid out before a font change should therefore be laid out again before it is
// painted.
void paintActionBar(QPainter &painter, const ActionBar &bar, double opacity)
{
    if (bar.bounds.isEmpty() || opacity <= 0)
        return;
    painter.save();
    // Multiplied into the painter's opacity, so a fade set by the caller carries on.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    DiagramShadow::paintRoundedCached(
        painter, bar.bounds, 8, withOpacity(Qt::black, 0.12), 6, QPointF(0, 2));
    painter.setPen(QPen(Theme::strongBorder(), 1));
    painter.setBrush(withOpacity(Theme::cardBackground(), 0.96));
    painter.drawRoundedRect(bar.bounds.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::border());
    for (const QRectF &divider : bar.dividers)
        painter.drawRect(divider);

    const QFont titleFont = barTitleFont();
    const QFont keyFont = barKeyFont();
    for (const auto &[button, rect] : bar.buttons) {
        const BarButtonLook &look = barLook(button);
        const QColor content = look.isDestructive ? Theme::danger() : Theme::textPrimary();
        const QColor keyColor
            = look.isDestructive ? withOpacity(Theme::danger(), 0.7) : Theme::textTertiary();
        double x = rect.left() + kBarButtonPadX;
        const double centerY = rect.center().y();
        Symbols::paint(&painter, QRectF(x, centerY - kBarIcon / 2, kBarIcon, kBarIcon), look.icon,
            content, QFont::DemiBold);
        x += kBarIcon + kBarSpacing;
        const BarButtonMetrics &metrics = barMetrics(button);
        const double titleWidth = metrics.titleWidth;
        painter.setFont(titleFont);
        painter.setPen(content);
        // The extra unit guards the last letter against rounding of the measured width; x moves on
        // by the plain width, so the key badge stays where the layout has room for it.
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter, look.title);
        x += titleWidth + kBarSpacing;
        const QSizeF keySize = metrics.key;
        const QRectF key(QPointF(x, centerY - keySize.height() / 2), keySize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::black, 0.04));
        painter.drawRoundedRect(key, 3, 3);
        painter.setFont(keyFont);
        painter.setPen(keyColor);
        painter.drawText(key, Qt::AlignCenter, look.key);
    }
    painter.restore();
}

} // namespace MindMapPainter
