#include "core/ui/HoverReset.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHoverEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace HoverReset {

namespace {

bool isTransient(const QWidget *widget)
{
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Popup || type == Qt::Dialog || type == Qt::Sheet;
}

// Every widget of the application sees the events it hears first: a closing window is noticed
// by its Hide event.
class Watcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && isTransient(widget)) {
                // After Qt is done with the closing (focus, active window), on the next turn.
                QTimer::singleShot(0, this, [] {
                    for (QWidget *window : QApplication::topLevelWidgets()) {
                        if (window->isVisible())
                            sweep(window);
                    }
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void leave(QWidget *widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leaveEvent(QEvent::Leave);
    QApplication::sendEvent(widget, &leaveEvent);
    if (widget->testAttribute(Qt::WA_Hover)) {
        const QPointF outside(-1, -1);
        QHoverEvent hoverLeave(QEvent::HoverLeave, outside, outside, outside);
        QApplication::sendEvent(widget, &hoverLeave);
    }
    widget->update();
}

} // namespace

void install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

void sweep(QWidget *window)
{
    if (!window)
        return;
    const QPoint pointer = QCursor::pos();
    QList<QPointer<QWidget>> stale;
    const auto consider = [&](QWidget *widget) {
        if (widget->testAttribute(Qt::WA_UnderMouse)
            && !widget->rect().contains(widget->mapFromGlobal(pointer)))
            stale.append(widget);
    };
    consider(window);
    for (QWidget *child : window->findChildren<QWidget *>())
        consider(child);
    // Innermost first, as Qt sends them; a Leave may delete what follows it.
    for (auto it = stale.crbegin(); it != stale.crend(); ++it) {
        if (*it)
            leave(*it);
    }
}

} // namespace HoverReset
