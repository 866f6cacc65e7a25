/*
 * Builds the quick view's menu entries and its painted buttons. Each button is a PaintedButton
 * given two functions, one for its size and one for its painting, and the two must agree on
 * paddings, gaps and fonts or the content is cut off or sits off centre. Theme colours are read
 * inside the paint functions, so a repaint is enough to pick up a new theme.
 */
#include "features/quickview/views/QuickViewLook.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>

namespace QuickViewLook {

namespace {

// Translates a ChipLook into the capsule that both measuring and painting use. Parts that are
// absent take no room: without a symbol its size is 0, and the spacing counts only when symbol and
// text are both there, so a chip with a symbol alone stays centred between its paddings.
Painting::Capsule capsuleOf(const ChipLook &look)
{
    Painting::Capsule capsule;
    capsule.text = look.text;
    capsule.font = Painting::font(look.fontSize, QFont::Weight(look.fontWeight));
    capsule.padding = look.padding;
    capsule.symbol = look.symbol;
    capsule.symbolSize = look.symbol.isEmpty() ? 0 : look.symbolSize;
    capsule.symbolWeight = look.symbolBold ? QFont::Bold : QFont::Normal;
    capsule.spacing = look.text.isEmpty() || look.symbol.isEmpty() ? 0 : look.spacing;
    capsule.radius = look.radius;
    capsule.textColor = look.foreground;
    capsule.fill = look.fill;
    capsule.border = look.border;
    capsule.borderWidth = look.border.isValid() ? 1 : 0;
    return capsule;
}

} // namespace

// The menu owns the returned action. The icon is drawn once, in the colour valid at this moment,
// so a menu kept across a theme change has to be rebuilt to recolour it.
QAction *addMenuAction(QMenu &menu, const QString &text, const QString &symbol,
    const QColor &symbolColor, bool checked)
{
    QAction *action = menu.addAction(text);
    if (!symbol.isEmpty()) {
        action->setIcon(QIcon(Symbols::pixmap(symbol, 14,
            symbolColor.isValid() ? symbolColor : Theme::textPrimary(), QFont::Normal, 2.0)));
    }
    // Entries that are not checked are left uncheckable, so they trigger as plain commands.
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

// The look function is copied into the button and called again for each measuring and each
// painting, so whatever it captures by reference must outlive the button.
PaintedButton *chipButton(std::function<ChipLook()> look, QWidget *parent)
{
    auto *button = new PaintedButton(
        [look] {
            const QSizeF size = Painting::capsuleSize(capsuleOf(look()));
            // Rounded up, since a size cut to whole units could clip the text: 60.2 becomes 61.
            return QSize(qCeil(size.width()), qCeil(size.height()));
        },
        [look](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintCapsule(painter, rect, capsuleOf(look()));
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PaintedButton *manageMenuButton(QWidget *parent)
{
    auto *button = new PaintedButton(
        [] {
            const QSizeF text
                = Painting::textSize(QStringLiteral("管理"), Painting::font(12, QFont::Medium));
            // Left padding 9, symbol 12, gap 4, text, gap 4, chevron 9, right padding 9. The
            // painting below walks the same sum: with a text 24 wide the width is 71, the text
            // starts at 25 and the chevron covers 53 to 62, leaving 9.
            return QSize(qCeil(9 + 12 + 4 + text.width() + 4 + 9 + 9), qCeil(text.height() + 10));
        },
        [](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(
                painter, rect, 5, Theme::cardBackground(), Theme::border(), 1);
            const QColor colour = Theme::textPrimary();
            qreal x = rect.left() + 9;
            const qreal centre = rect.center().y();
            Painting::paintSymbol(
                painter, QRectF(x, centre - 6, 12, 12), QStringLiteral("ellipsis.circle"), colour);
            x += 12 + 4;
            const QFont font = Painting::font(12, QFont::Medium);
            const qreal width = Painting::textSize(QStringLiteral("管理"), font).width();
            painter.setFont(font);
            painter.setPen(colour);
            // The extra unit of width keeps the last glyph from being clipped by rounding; x then
            // advances by the measured width without it.
            painter.drawText(QRectF(x, rect.top(), width + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("管理"));
            x += width + 4;
            Painting::paintSymbol(
                painter, QRectF(x, centre - 4.5, 9, 9), QStringLiteral("chevron.down"), colour);
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PaintedButton *accentButton(const QString &symbol, const QString &text, QWidget *parent)
{
    // The colour stays unset here and is filled in at paint time, because the accent can change
    // while the button lives.
    const Painting::Shadow shadow { QColor(), 3, QPointF(0, 1) };
    const auto capsule = [symbol, text] {
        Painting::Capsule capsule;
        capsule.text = text;
        capsule.font = Painting::font(12, QFont::DemiBold);
        capsule.padding = QMarginsF(11, 5, 11, 5);
        capsule.symbol = symbol;
        capsule.symbolSize = 11;
        capsule.symbolWeight = QFont::Bold;
        capsule.spacing = 5;
        capsule.radius = 5;
        capsule.fill = Theme::accent();
        // Derived from the fill, so the fill has to be assigned first.
        capsule.textColor = Painting::textColorOn(capsule.fill);
        return capsule;
    };
    auto *button = new PaintedButton(
        [capsule] {
            const QSizeF size = Painting::capsuleSize(capsule());
            // The 3 extra units at the bottom are room for the shadow. Painting takes them off
            // again, so the capsule itself keeps its measured height.
            return QSize(qCeil(size.width()), qCeil(size.height() + 3));
        },
        [capsule, shadow](QPainter &painter, const QRectF &rect, bool) {
            const QRectF area = rect.adjusted(0, 0, 0, -3);
            Painting::Shadow tinted = shadow;
            tinted.color = Painting::withOpacity(Theme::accent(), 0.25);
            Painting::paintShadow(painter, area, 5, tinted);
            Painting::paintCapsule(painter, area, capsule());
        },
        parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace QuickViewLook
