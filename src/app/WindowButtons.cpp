/*
 * Paints a group of window buttons and turns mouse input into signals, leaving the owner to act on
 * them. controlRect gives each plate's place, and both painting and hit testing go through it. A
 * press is either on a control, kept in m_pressed, or beside them, kept in m_movePressPosition as
 * the possible start of a window move. The release ends both. An event filter on the top-level
 * window repaints the group when that window's state or activation changes.
 */
#include "app/WindowButtons.h"

#include "app/WindowDragHandle.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kButton = 24; // the round plate
constexpr qreal kSymbol = 12;
constexpr qreal kButtonSpacing = 8;
constexpr qreal kMargin = 12; // between the window's edge and the outermost plate
constexpr int kHeight = 48;

QString toolTipOf(WindowControl control)
{
    switch (control) {
    case WindowControl::minimize:
        return QStringLiteral("最小化");
    case WindowControl::maximize:
        return QStringLiteral("最大化");
    case WindowControl::close:
        return QStringLiteral("关闭");
    }
    return {};
}

} // namespace

WindowButtons::WindowButtons(Qt::Edge edge, QWidget *parent)
    : QWidget(parent)
    , m_edge(edge)
{
    // Without tracking, move events come only while a button is held, and hovering would not show.
    setMouseTracking(true);
    // With no controls yet the group has no width and stays hidden until setControls fills it.
    setFixedSize(0, kHeight);
    hide();
    Painting::repaintOnThemeChange(this);
}

void WindowButtons::setControls(const QList<WindowControl> &controls)
{
    if (controls == m_controls)
        return;
    m_controls = controls;
    // The control under the mouse or being pressed may no longer be in the new list, so neither is
    // carried over.
    m_hovered.reset();
    m_pressed.reset();
    setFixedWidth(sizeHint().width());
    setVisible(!m_controls.isEmpty());
    update();
}

QSize WindowButtons::sizeHint() const
{
    const qsizetype count = m_controls.size();
    // Three controls take 12 + 3 * 24 + 2 * 8 = 100, one takes 36. None is a case of its own, as
    // the formula would give 4.
    const qreal width = count == 0 ? 0 : kMargin + count * kButton + (count - 1) * kButtonSpacing;
    return { int(width), kHeight };
}

qreal WindowButtons::leadingMargin() const
{
    // At the right edge the margin lies after the last plate instead: with three controls the
    // plates end at 88 of 100.
    return m_edge == Qt::LeftEdge ? kMargin : 0;
}

QRectF WindowButtons::controlRect(WindowControl control) const
{
    const qsizetype index = m_controls.indexOf(control);
    if (index < 0)
        return {};
    // In a left group the second plate starts at 12 + 32 = 44; every plate has its top at (48 -
    // 24) / 2 = 12.
    return { leadingMargin() + index * (kButton + kButtonSpacing), (height() - kButton) / 2.0,
        kButton, kButton };
}

// In a left group the first plate, 12 to 36, answers from 8 to 40, and the next from 40 to 72. On
// the shared edge the earlier control wins.
std::optional<WindowControl> WindowButtons::controlAt(const QPointF &point) const
{
    for (WindowControl control : m_controls) {
        // Half the gap on each side belongs to the button: no dead space between plates.
        if (controlRect(control)
                .adjusted(-kButtonSpacing / 2, -4, kButtonSpacing / 2, 4)
                .contains(point))
            return control;
    }
    return std::nullopt;
}

QString WindowButtons::symbolName(WindowControl control) const
{
    switch (control) {
    case WindowControl::minimize:
        return QStringLiteral("minus");
    case WindowControl::maximize:
        return window()->isMaximized() ? QStringLiteral("square.on.square")
                                       : QStringLiteral("square");
    case WindowControl::close:
        return QStringLiteral("xmark");
    }
    return {};
}

bool WindowButtons::eventFilter(QObject *watched, QEvent *event)
{
    // The restore symbol follows the window's state; the dimmed icons its activation.
    if (watched == window()
        && (event->type() == QEvent::WindowStateChange
            || event->type() == QEvent::ActivationChange))
        update();
    // The base class returns false, so the window still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

bool WindowButtons::event(QEvent *event)
{
    // By the time of the show event the group is in its final window. Installing the same filter
    // again on a later show does not double it, since Qt keeps one entry per filter object.
    if (event->type() == QEvent::Show && window() != this)
        window()->installEventFilter(this);
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<WindowControl> control = controlAt(help->pos());
        // Set just before the base class shows the tip, so one widget can give each control its
        // own text. An empty text between the controls shows none.
        setToolTip(control ? toolTipOf(*control) : QString());
    }
    return QWidget::event(event);
}

void WindowButtons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = window()->isActiveWindow();
    for (WindowControl control : std::as_const(m_controls)) {
        const QRectF plate = controlRect(control);
        const bool hovered = m_hovered == control;
        // The pressed look needs the mouse over the control too, so sliding off it shows that a
        // release there will do nothing.
        if (m_pressed == control && hovered) {
            Painting::paintRoundedRect(
                painter, plate, kButton / 2, Theme::chromeRaised(), Theme::chromeRaised(), 1);
        } else if (hovered) {
            Painting::paintRoundedRect(painter, plate.adjusted(0.5, 0.5, -0.5, -0.5), kButton / 2,
                Theme::chromeControl(), Theme::chromeRaised(), 1);
        }
        const QRectF symbol(
            plate.center() - QPointF(kSymbol / 2, kSymbol / 2), QSizeF(kSymbol, kSymbol));
        Painting::paintSymbol(painter, symbol, symbolName(control),
            active || hovered ? Theme::chromeText() : Theme::chromeSecondaryText(), QFont::Bold);
    }
}

void WindowButtons::setHovered(std::optional<WindowControl> control)
{
    if (control == m_hovered)
        return;
    m_hovered = control;
    update();
}

void WindowButtons::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // Stays empty when the press misses every control.
    m_pressed = controlAt(event->position());
    update();
    // Between and around the buttons the bar still moves the window.
    if (!m_pressed)
        m_movePressPosition = event->position();
}

void WindowButtons::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends a double click in place of the second press. On a control it is therefore handled
    // as a press, so two quick clicks count as two.
    if (event->button() == Qt::LeftButton && !controlAt(event->position()))
        emit zoomRequested();
    else
        mousePressEvent(event);
}

void WindowButtons::mouseReleaseEvent(QMouseEvent *event)
{
    // Copied before the reset, as the decision below still needs it. The reset comes first so that
    // no way out leaves a press behind.
    const std::optional<WindowControl> pressed = m_pressed;
    m_pressed.reset();
    m_movePressPosition.reset();
    update();
    // Acts only when the release is on the control that was pressed; sliding to another one
    // cancels the click.
    if (event->button() != Qt::LeftButton || !pressed || controlAt(event->position()) != pressed)
        return;
    switch (*pressed) {
    case WindowControl::close:
        emit closeRequested();
        break;
    case WindowControl::minimize:
        emit minimizeRequested();
        break;
    case WindowControl::maximize:
        emit zoomRequested();
        break;
    }
}

void WindowButtons::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movePressPosition
        && WindowDragHandle::moveWindowIfDragged(this, *m_movePressPosition, event)) {
        // Forgetting the position once the move has begun keeps later move events of the same
        // press from starting another.
        m_movePressPosition.reset();
        return;
    }
    setHovered(controlAt(event->position()));
}

void WindowButtons::leaveEvent(QEvent *)
{
    m_pressed.reset();
    setHovered(std::nullopt);
    // setHovered repaints only when the hover changes, so this covers a press that was cleared on
    // its own.
    update();
}
