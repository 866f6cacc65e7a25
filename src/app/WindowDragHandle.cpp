#include "app/WindowDragHandle.h"

#include <QMouseEvent>
#include <QWindow>

WindowDragHandle::WindowDragHandle(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowDragHandle::toggleZoom(QWidget *window)
{
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void WindowDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->position().x() < reservedLeadingWidth) {
        event->ignore();
        return;
    }
    event->accept();
    if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

void WindowDragHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || event->position().x() < reservedLeadingWidth) {
        event->ignore();
        return;
    }
    event->accept();
    toggleZoom(window());
}
