#include "app/OutsideClickFilter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

void OutsideClickFilter::install()
{
    static OutsideClickFilter *filter = nullptr;
    if (filter)
        return;
    filter = new OutsideClickFilter(qApp);
    qApp->installEventFilter(filter);
}

QWidget *OutsideClickFilter::editingArea(QWidget *focused)
{
    if (!focused)
        return nullptr;
    // A text view is its own scroll area here, so the area is the widget itself.
    if (qobject_cast<QLineEdit *>(focused) || qobject_cast<QTextEdit *>(focused)
        || qobject_cast<QPlainTextEdit *>(focused) || qobject_cast<QAbstractSpinBox *>(focused))
        return focused;
    return nullptr;
}

bool OutsideClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    QWidget *area = editingArea(QApplication::focusWidget());
    if (!area)
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    QWidget *window = area->window();
    // Only clicks in the active window that holds the field count; a popup of the field (its
    // context menu, a completer) is a window of its own and leaves editing alone.
    if (window != QApplication::activeWindow() || receiver->window() != window)
        return false;
    // Inside or outside is asked of the widget the click went to, never of global positions:
    // under a window manager Qt's idea of where a window stands on the screen can be wrong
    // (a sheet placed by the manager may believe it stands at the screen's corner), while the
    // widget under the pointer is found in the window's own coordinates.
    if (receiver != area && !area->isAncestorOf(receiver))
        area->clearFocus();
    return false;
}
