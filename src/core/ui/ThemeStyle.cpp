/*
 * Restyles scroll bars, menus and the width of drop-down lists, and leaves the rest to a Fusion
 * base style. Scroll bar geometry is computed in subControlRect and reused by drawComplexControl,
 * so the painted thumb lies where clicks find it. Menu rows are measured and painted by MenuLook
 * and the card by PopupLook. Menus are set up in polish, which also installs this style as an
 * event filter, so that eventFilter can correct their position when they open.
 */
#include "core/ui/ThemeStyle.h"

#include "core/Theme.h"
#include "core/ui/MenuLook.h"
#include "core/ui/Painting.h"
#include "core/ui/PopupLook.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>

namespace {

constexpr int kExtent = 12; // thickness of a scroll bar
constexpr int kSliderMin = 28; // shortest thumb
constexpr qreal kThumbInset = 3; // across the bar, on each side
constexpr qreal kThumbEndInset = 2; // along the bar, at each end
constexpr qreal kThumbOpacity = 0.55;
constexpr qreal kHoveredThumbOpacity = 0.8;
constexpr qreal kPressedThumbOpacity = 0.95;

} // namespace

// The proxy takes ownership of the Fusion style created here; whatever an override does not handle
// goes there.
ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

int ThemeStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kExtent;
    case PM_ScrollBarSliderMin:
        return kSliderMin;
    case PM_MenuPanelWidth:
        return 0;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return MenuLook::kPadding;
    case PM_SubMenuOverlap:
        // Past the parent's padding: the submenu's card starts just inside the parent's edge.
        return MenuLook::kPadding - 2;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
    SubControl subControl, const QWidget *widget) const
{
    // Must come before the slider checks: a combo box does not pass a slider option, so the cast
    // below yields null and the request would go to the base style.
    if (control == CC_ComboBox && subControl == SC_ComboBoxListBoxPopup)
        return comboListRect(option, widget);
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);

    // The whole bar is the groove: there are no arrow buttons.
    const QRect rect = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? rect.width() : rect.height();
    int thumb = length;
    // With nothing to scroll, the thumb keeps the full length and the page areas come out empty.
    if (bar->maximum != bar->minimum) {
        // Computed in 64 bits, since both the range and pageStep * length can exceed an int. For a
        // range of 900, a page step of 100 and a bar 400 long, the thumb is 100 * 400 / 1000 = 40.
        // On a bar 200 long it would be 20 and is raised to 28.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        thumb = int(qint64(bar->pageStep) * length / (range + bar->pageStep));
        if (thumb < kSliderMin || range > INT_MAX / 2)
            thumb = kSliderMin;
        // A bar shorter than the minimum thumb would otherwise leave a negative travel of length -
        // thumb.
        thumb = std::min(thumb, length);
    }
    // Maps the value onto the free travel, not the full length. With a length of 400 and a thumb
    // of 40, a position halfway through the range starts at 180 of 360.
    const int start = sliderPositionFromValue(
        bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
    const auto span = [&](int from, int size) {
        return horizontal ? QRect(rect.left() + from, rect.top(), size, rect.height())
                          : QRect(rect.left(), rect.top() + from, rect.width(), size);
    };
    QRect result;
    switch (subControl) {
    case SC_ScrollBarGroove:
        result = rect;
        break;
    case SC_ScrollBarSlider:
        result = span(start, thumb);
        break;
    case SC_ScrollBarSubPage:
        result = span(0, start);
        break;
    case SC_ScrollBarAddPage:
        result = span(start + thumb, length - start - thumb);
        break;
    default: // the line buttons, first and last: none
        return QRect();
    }
    // Mirrors the part within the bar for right-to-left layouts. Vertical parts span the full
    // width, so mirroring leaves them where they are.
    return visualRect(bar->direction, rect, result);
}

// A drop-down's list draws its entries as menu rows (padded, with the check mark after the text),
// wider than the box measures its texts: the list is as wide as its widest row, never narrower
// than the box.
QRect ThemeStyle::comboListRect(const QStyleOptionComplex *option, const QWidget *widget) const
{
    // Position and height come from the base style; only the width is changed below.
    QRect rect = QProxyStyle::subControlRect(CC_ComboBox, option, SC_ComboBoxListBoxPopup, widget);
    const auto *combo = qobject_cast<const QComboBox *>(widget);
    if (!combo || !combo->view())
        return rect;
    const QAbstractItemView *view = combo->view();
    int rows = 0;
    // Measures all entries, not only the visible ones, so scrolling never reveals a wider row. An
    // empty box leaves rows at 0 and the width falls back to the base rectangle's.
    for (int row = 0; row < combo->count(); ++row)
        rows = std::max(rows,
            view->sizeHintForIndex(
                    combo->model()->index(row, combo->modelColumn(), combo->rootModelIndex()))
                .width());
    // The list's frame and the room of its scroll bar, when it shows one.
    const int frame = 2 * (view->frameWidth() + 2);
    const int scrollBar = combo->count() > combo->maxVisibleItems() ? kExtent : 0;
    // With a base width of 120, a widest row of 150 and a frame width of 1, the frame adds 2 * (1
    // + 2) = 6 and the list is 156 wide, or 168 with a scroll bar.
    rect.setWidth(std::max(rect.width(), rows + frame + scrollBar));
    return rect;
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
    QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF track(bar->rect);
    painter->fillRect(track, Theme::panelBackground());
    // A hairline on the side that faces the content.
    const QColor edge = Theme::border();
    if (bar->orientation == Qt::Horizontal)
        painter->fillRect(QRectF(track.left(), track.top(), track.width(), 1), edge);
    else if (bar->direction == Qt::RightToLeft)
        painter->fillRect(QRectF(track.right() - 1, track.top(), 1, track.height()), edge);
    else
        painter->fillRect(QRectF(track.left(), track.top(), 1, track.height()), edge);

    const bool enabled = bar->state & State_Enabled;
    // A disabled bar, or one with nothing to scroll, shows only its track and hairline.
    if (enabled && bar->maximum > bar->minimum) {
        const QRectF slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        // The half pixel makes up for the hairline on the left or top. Across a bar 12 thick the
        // thumb runs from 3.5 to 9.5, centred on 6.5, the middle of the 11 pixels the hairline
        // leaves. Only the drawing is inset; the slider area that reacts to the mouse keeps the
        // full thickness.
        const QRectF thumb = bar->orientation == Qt::Horizontal
            ? slider.adjusted(
                kThumbEndInset, kThumbInset + 0.5, -kThumbEndInset, -kThumbInset + 0.5)
            : slider.adjusted(
                kThumbInset + 0.5, kThumbEndInset, -kThumbInset + 0.5, -kThumbEndInset);
        const bool pressed
            = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        const bool hovered
            = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
        // Pressed is tested first, because the pointer is usually over the thumb while it is held.
        const qreal opacity = pressed ? kPressedThumbOpacity
            : hovered                 ? kHoveredThumbOpacity
                                      : kThumbOpacity;
        // Half the shorter side gives fully round ends, for a thumb 6 thick a radius of 3.
        const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
        Painting::paintRoundedRect(
            *painter, thumb, radius, Painting::withOpacity(Theme::textTertiary(), opacity));
    }
    painter->restore();
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_PanelScrollAreaCorner:
        // The same fill as the scroll bar track, so the corner where two bars meet does not stand
        // out.
        painter->fillRect(option->rect, Theme::panelBackground());
        return;
    case PE_PanelMenu:
        PopupLook::paintCard(*painter, widget, option->rect);
        return;
    case PE_FrameMenu:
        return; // the card has its edge
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
    const QWidget *widget) const
{
    // Null when the option is not a menu item; CE_MenuItem then falls through to the base style at
    // the end.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    switch (element) {
    case CE_MenuItem:
        if (item) {
            MenuLook::paintItem(*painter, *item);
            return;
        }
        break;
    case CE_MenuEmptyArea:
        return; // the card shows through
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize ThemeStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    // Sizes come from the same MenuLook that paints the rows, so text and padding fit the space
    // reserved for them.
    if (type == CT_MenuItem) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            return MenuLook::itemSize(*item);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void ThemeStyle::polish(QWidget *widget)
{
    // The base style goes first, so the settings below have the last word.
    QProxyStyle::polish(widget);
    // The thumb darkens under the pointer.
    if (qobject_cast<QScrollBar *>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // Polishing can happen more than once for the same menu. PopupLook::prepare runs only until
    // the native window exists; margins and font are set each time.
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        // A rounded card with its own shadow where the display composites, an opaque one
        // elsewhere (see PopupLook).
        if (!menu->testAttribute(Qt::WA_WState_Created))
            PopupLook::prepare(menu);
        menu->setContentsMargins(PopupLook::margins(menu));
        menu->setFont(MenuLook::font());
        // Keeps this filter registered once however often the menu is polished. A second
        // registration would shift the menu twice on opening.
        menu->removeEventFilter(this);
        menu->installEventFilter(this);
    }
}

bool ThemeStyle::eventFilter(QObject *watched, QEvent *event)
{
    // A menu opens with its card, not its transparent shadow room, where it was asked to, and
    // inside the screen.
    if (event->type() == QEvent::Show) {
        // Only a menu that is a window of its own is moved; one embedded in another widget stays
        // where its parent put it.
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->isWindow()) {
            // With margins of 10 left and 8 top, a menu asked to open at (200, 100) moves to (190,
            // 92), which puts its card at (200, 100). The screen check has to follow, as the move
            // may push the menu past an edge.
            const QMargins margins = PopupLook::margins(menu);
            menu->move(menu->pos() - QPoint(margins.left(), margins.top()));
            PopupLook::keepOnScreen(menu);
        }
    }
    // The event is passed on after the move, so the menu still handles its own Show.
    return QProxyStyle::eventFilter(watched, event);
}
