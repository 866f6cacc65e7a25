/*
 * Measures, places and paints menu entries from a QStyleOptionMenuItem, keeping no state between
 * calls. itemSize tells how much room an entry asks for, itemLayout divides the row it was given,
 * and paintItem draws into those rectangles, skipping the icon, check, shortcut or arrow whose
 * rectangle is empty. The three share the spacing constants and the fonts, so a gap or font
 * changed in one has to change in the others, or parts overlap or are cut off. Each tells a
 * separator and a section header apart before it treats the entry as an ordinary row.
 */
#include "core/ui/MenuLook.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cmath>

namespace MenuLook {

namespace {

constexpr qreal kFontSize = 13;
constexpr qreal kSectionFontSize = 11;
constexpr int kRowHeight = 26;
constexpr int kSectionHeight = 22;
constexpr int kSeparatorHeight = 9;
constexpr qreal kPaddingLeft = 10;
constexpr qreal kPaddingRight = 12;
constexpr qreal kIconSide = 16;
constexpr qreal kIconSpacing = 8;
constexpr qreal kCheckSide = 11;
constexpr qreal kCheckSpacing = 8;
constexpr qreal kShortcutSpacing = 24;
constexpr qreal kArrowSide = 9;
constexpr qreal kArrowSpacing = 12;
constexpr qreal kHighlightRadius = 5;
constexpr qreal kSeparatorInset = 10;

// The entry's text and its shortcut (after a tab).
struct Texts
{
    QString label;
    QString shortcut;
};

// Splits at the first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". Without a tab the whole text
// is the label and the shortcut is empty, which the callers take as having none.
Texts texts(const QStyleOptionMenuItem &option)
{
    const qsizetype tab = option.text.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return { option.text, QString() };
    return { option.text.left(tab), option.text.mid(tab + 1) };
}

// Width of a text whose '&' marks a mnemonic, as painted (mnemonics are not underlined).
qreal labelWidth(const QString &text, const QFont &font)
{
    // TextShowMnemonic leaves the marking '&' out of the width, in step with the TextHideMnemonic
    // used for painting; a plain horizontalAdvance would count it and make the label too wide.
    return QFontMetricsF(font).size(Qt::TextShowMnemonic, text).width();
}

// A separator with a text is a section's header (QMenu::addSection).
bool isSection(const QStyleOptionMenuItem &option)
{
    return option.menuItemType == QStyleOptionMenuItem::Separator && !option.text.isEmpty();
}

bool isSeparator(const QStyleOptionMenuItem &option)
{
    return option.menuItemType == QStyleOptionMenuItem::Separator && !isSection(option);
}

QFont sectionFont()
{
    return Painting::font(kSectionFontSize, QFont::DemiBold);
}

bool isCheckable(const QStyleOptionMenuItem &option)
{
    return option.checkType != QStyleOptionMenuItem::NotCheckable;
}

} // namespace

QFont font()
{
    return Painting::font(kFontSize);
}

ItemLayout itemLayout(const QStyleOptionMenuItem &option)
{
    ItemLayout layout;
    // A plain separator has no parts, so its rectangles all stay empty; paintItem draws its line
    // from the row itself.
    if (isSeparator(option))
        return layout;
    const QRectF row(option.rect);
    if (isSection(option)) {
        // A header is measured in the section font rather than option.font, and its text is not
        // split at a tab.
        layout.text = QRectF(row.left() + kPaddingLeft, row.top(),
            std::ceil(labelWidth(option.text, sectionFont())), row.height());
        return layout;
    }
    const Texts parts = texts(option);
    const qreal centreY = row.center().y();
    const auto square = [centreY](qreal left, qreal side) {
        return QRectF(left, centreY - side / 2, side, side);
    };

    qreal x = row.left() + kPaddingLeft;
    // maxIconWidth belongs to the whole menu, not to this entry: once one entry has an icon, the
    // column is kept in the others too and their labels line up.
    if (option.maxIconWidth > 0) {
        layout.icon = square(x, kIconSide);
        x += kIconSide + kIconSpacing;
    }
    // The parts at the right are placed from the right edge inwards, the arrow first so that the
    // shortcut ends before it. Width beyond what itemSize asked for becomes empty space between
    // label and shortcut.
    qreal right = row.right() + 1 - kPaddingRight;
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
        layout.arrow = square(right - kArrowSide, kArrowSide);
        right -= kArrowSide + kArrowSpacing;
    }
    if (!parts.shortcut.isEmpty()) {
        const qreal width = QFontMetricsF(option.font).horizontalAdvance(parts.shortcut);
        layout.shortcut = QRectF(right - width, row.top(), width, row.height());
    }
    const qreal textWidth = std::ceil(labelWidth(parts.label, option.font));
    layout.text = QRectF(x, row.top(), textWidth, row.height());
    // The place for the mark depends on the entry being checkable, not on its being checked, so
    // toggling it moves nothing.
    if (isCheckable(option))
        layout.check = square(layout.text.right() + kCheckSpacing, kCheckSide);
    return layout;
}

QSize itemSize(const QStyleOptionMenuItem &option)
{
    if (isSeparator(option))
        return QSize(1, kSeparatorHeight);
    if (isSection(option)) {
        const qreal width
            = kPaddingLeft + std::ceil(labelWidth(option.text, sectionFont())) + kPaddingRight;
        return QSize(int(std::ceil(width)), kSectionHeight);
    }
    const Texts parts = texts(option);
    // A label 80.4 wide gives 10 + 81 + 12 = 103. An icon column adds 24, a check mark 19, a
    // shortcut 30 wide 54 and a submenu's arrow 21, which makes 221 with everything present.
    qreal width = kPaddingLeft + std::ceil(labelWidth(parts.label, option.font)) + kPaddingRight;
    if (option.maxIconWidth > 0)
        width += kIconSide + kIconSpacing;
    if (isCheckable(option))
        width += kCheckSpacing + kCheckSide;
    // The larger of the menu's reserved shortcut width and this entry's own, so an entry without a
    // shortcut still leaves room for the shortcut column.
    const qreal shortcut = std::max<qreal>(option.reservedShortcutWidth,
        parts.shortcut.isEmpty() ? 0
                                 : QFontMetricsF(option.font).horizontalAdvance(parts.shortcut));
    if (shortcut > 0)
        width += kShortcutSpacing + shortcut;
    if (option.menuItemType == QStyleOptionMenuItem::SubMenu)
        width += kArrowSpacing + kArrowSide;
    return QSize(int(std::ceil(width)), kRowHeight);
}

void paintItem(QPainter &painter, const QStyleOptionMenuItem &option)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF row(option.rect);
    if (isSeparator(option)) {
        // Rounding the centre down puts the line on one whole pixel row instead of smearing it
        // over two: in a row 9 high the centre is 4.5, so the line covers 4 to 5.
        painter.fillRect(QRectF(row.left() + kSeparatorInset, std::floor(row.center().y()),
                             row.width() - 2 * kSeparatorInset, 1),
            Theme::border());
        painter.restore();
        return;
    }
    if (isSection(option)) {
        painter.setFont(sectionFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(itemLayout(option).text,
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, option.text);
        painter.restore();
        return;
    }
    const bool enabled = option.state & QStyle::State_Enabled;
    // A disabled entry gets no highlight even while it is the selected one.
    if (enabled && (option.state & QStyle::State_Selected))
        Painting::paintRoundedRect(painter, row, kHighlightRadius, Theme::hoverBackground());

    const ItemLayout layout = itemLayout(option);
    if (!layout.icon.isEmpty() && !option.icon.isNull()) {
        option.icon.paint(&painter, layout.icon.toAlignedRect(), Qt::AlignCenter,
            enabled ? QIcon::Normal : QIcon::Disabled);
    }
    const QColor text = enabled ? Theme::textPrimary() : Theme::textTertiary();
    painter.setFont(option.font);
    painter.setPen(text);
    painter.drawText(
        layout.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, texts(option).label);
    // itemLayout reserves this place for checkable entries that are off as well, so the state
    // decides here whether the mark shows.
    if (option.checked && !layout.check.isEmpty()) {
        Painting::paintSymbol(painter, layout.check, QStringLiteral("checkmark"),
            enabled ? Theme::accent() : Theme::textTertiary(), QFont::Bold);
    }
    if (!layout.shortcut.isEmpty()) {
        // From here the pen no longer has the label's colour; the arrow below is handed that
        // colour explicitly.
        painter.setPen(Theme::textTertiary());
        painter.drawText(
            layout.shortcut, Qt::AlignRight | Qt::AlignVCenter, texts(option).shortcut);
    }
    if (!layout.arrow.isEmpty())
        Painting::paintSymbol(painter, layout.arrow, QStringLiteral("chevron.right"), text);
    painter.restore();
}

} // namespace MenuLook
