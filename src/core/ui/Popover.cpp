#include "core/ui/Popover.h"

#include "core/ui/PopupLook.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

Popover::Popover(QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_reposition([this] { place(); })
{
    PopupLook::prepare(this);
    // A click on the presenter's button while the popover is open only closes it.
    setAttribute(Qt::WA_NoMouseReplay);
    setContentsMargins(PopupLook::margins(this));
}

Popover::~Popover() = default;

void Popover::setCardWidth(int width)
{
    const QMargins margins = PopupLook::margins(this);
    setFixedWidth(width + margins.left() + margins.right());
}

QRect Popover::cardRect() const
{
    return PopupLook::cardRect(this, rect());
}

QRect Popover::globalCardRect() const
{
    return cardRect().translated(mapToGlobal(QPoint(0, 0)));
}

QRect Popover::placeCard(const QSize &card, const QRect &anchor, const QRect &bounds, int gap)
{
    const int width = card.width();
    const int height = card.height();
    const int x = std::clamp(anchor.left() + anchor.width() / 2 - width / 2, bounds.left(),
        std::max(bounds.left(), bounds.left() + bounds.width() - width));
    const int below = anchor.top() + anchor.height() + gap;
    const int above = anchor.top() - gap - height;
    const int boundsBottom = bounds.top() + bounds.height();
    int y = below;
    if (below + height > boundsBottom) {
        if (above >= bounds.top())
            y = above;
        else {
            // Neither side has room: the side with more, kept inside the window.
            const bool moreBelow = boundsBottom - below >= anchor.top() - bounds.top();
            y = std::clamp(moreBelow ? below : above, bounds.top(),
                std::max(bounds.top(), boundsBottom - height));
        }
    }
    return QRect(QPoint(x, y), card);
}

void Popover::showFor(QWidget *anchor)
{
    stopFollowing();
    m_anchor = anchor;
    follow(anchor);
    adjustSize();
    place();
    show();
}

void Popover::place()
{
    const QMargins margins = PopupLook::margins(this);
    const QSize card = size().shrunkBy(margins);
    QRect target;
    if (m_anchor) {
        QWidget *window = m_anchor->window();
        const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
        target = placeCard(card, anchor, bounds, kAnchorGap);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        target = QRect(QPoint(0, 0), card);
        target.moveCenter(screen->availableGeometry().center());
    }
    move(target.topLeft() - QPoint(margins.left(), margins.top()));
    // A window reaching past its screen still shows the popover on the screen.
    PopupLook::keepOnScreen(this);
}

void Popover::follow(QWidget *anchor)
{
    for (QWidget *widget = anchor; widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_watched.append(widget);
        if (widget->isWindow())
            break;
    }
}

void Popover::stopFollowing()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_watched)) {
        if (widget)
            widget->removeEventFilter(this);
    }
    m_watched.clear();
    m_reposition.cancel();
}

bool Popover::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (isVisible())
            m_reposition.request();
        break;
    case QEvent::Hide:
        // The anchor left the screen (its page changed): so does the popover.
        if (isVisible())
            close();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Popover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PopupLook::paintCard(painter, this, rect());
}

void Popover::resizeEvent(QResizeEvent *)
{
    // Grown or shrunk while shown: placed afresh, so it never spills over its anchor.
    if (isVisible())
        m_reposition.request();
}

void Popover::hideEvent(QHideEvent *event)
{
    stopFollowing();
    QWidget::hideEvent(event);
    emit closed();
}

void Popover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
