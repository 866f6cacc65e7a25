#include "app/WindowButtons.h"

#include "app/WindowDragHandle.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kDiameter = 12;
constexpr qreal kLeading = 14;
constexpr qreal kButtonSpacing = 8;
constexpr int kWidth = 72;
constexpr int kHeight = 48;

} // namespace

WindowButtons::WindowButtons(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFixedSize(kWidth, kHeight);
    setToolTip(QString());
    Painting::repaintOnThemeChange(this);
}

QSize WindowButtons::sizeHint() const
{
    return { kWidth, kHeight };
}

QRectF WindowButtons::buttonRect(Button button) const
{
    int index = 0;
    switch (button) {
    case Button::none:
        return {};
    case Button::close:
        index = 0;
        break;
    case Button::minimize:
        index = 1;
        break;
    case Button::zoom:
        index = 2;
        break;
    }
    const qreal x = kLeading + index * (kDiameter + kButtonSpacing);
    return { x, (height() - kDiameter) / 2.0, kDiameter, kDiameter };
}

WindowButtons::Button WindowButtons::buttonAt(const QPointF &point) const
{
    for (Button button : { Button::close, Button::minimize, Button::zoom }) {
        // A little slack around each circle makes them easier to hit.
        if (buttonRect(button).adjusted(-3, -3, 3, 3).contains(point))
            return button;
    }
    return Button::none;
}

void WindowButtons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const struct
    {
        Button button;
        QColor fill;
    } buttons[] = { { Button::close, Theme::danger() }, { Button::minimize, Theme::warning() },
        { Button::zoom, Theme::success() } };
    const bool active = window()->isActiveWindow() || m_hovered;
    for (const auto &entry : buttons) {
        const QRectF rect = buttonRect(entry.button);
        QColor fill = active ? entry.fill : Theme::chromeRaised();
        if (m_pressed == entry.button)
            fill = fill.darker(125);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(rect);
        if (!m_hovered)
            continue;
        // The glyph: a cross, a bar or a plus in a dark tone of the button's own colour.
        QPen pen(Painting::withOpacity(QColor(Qt::black), 0.55), 1.3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QPointF c = rect.center();
        const qreal r = 3.0;
        switch (entry.button) {
        case Button::close:
            painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
            painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
            break;
        case Button::minimize:
            painter.drawLine(c + QPointF(-r - 0.5, 0), c + QPointF(r + 0.5, 0));
            break;
        case Button::zoom:
            painter.drawLine(c + QPointF(-r - 0.5, 0), c + QPointF(r + 0.5, 0));
            painter.drawLine(c + QPointF(0, -r - 0.5), c + QPointF(0, r + 0.5));
            break;
        case Button::none:
            break;
        }
    }
}

void WindowButtons::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = buttonAt(event->position());
    event->accept();
    update();
    // Between and around the buttons the bar still moves the window.
    if (m_pressed == Button::none)
        m_movePressPosition = event->position();
}

void WindowButtons::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && buttonAt(event->position()) == Button::none)
        emit zoomRequested();
    else
        mousePressEvent(event);
}

void WindowButtons::mouseReleaseEvent(QMouseEvent *event)
{
    const Button pressed = m_pressed;
    m_pressed = Button::none;
    m_movePressPosition.reset();
    update();
    if (event->button() != Qt::LeftButton || pressed == Button::none
        || buttonAt(event->position()) != pressed)
        return;
    switch (pressed) {
    case Button::close:
        emit closeRequested();
        break;
    case Button::minimize:
        emit minimizeRequested();
        break;
    case Button::zoom:
        emit zoomRequested();
        break;
    case Button::none:
        break;
    }
}

void WindowButtons::mouseMoveEvent(QMouseEvent *event)
{
    if (m_movePressPosition
        && WindowDragHandle::moveWindowIfDragged(this, *m_movePressPosition, event)) {
        m_movePressPosition.reset();
        return;
    }
    const bool inside = buttonAt(event->position()) != Button::none
        || QRectF(buttonRect(Button::close).topLeft(), buttonRect(Button::zoom).bottomRight())
               .adjusted(-3, -3, 3, 3)
               .contains(event->position());
    if (inside != m_hovered) {
        m_hovered = inside;
        update();
    }
}

void WindowButtons::enterEvent(QEnterEvent *)
{
    update();
}

void WindowButtons::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_pressed = Button::none;
    update();
}
