/*
 * A left press stores its position, and later moves are measured from it until the window system
 * takes over the drag or the button is released.
 */
#include "app/WindowDragHandle.h"

#include <QApplication>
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

bool WindowDragHandle::moveWindowIfDragged(
    QWidget *widget, const QPointF &pressPosition, const QMouseEvent *move)
{
    // The distance adds both axes: with a start distance of 10, moving 6 right and 4 down already
    // counts.
    if (!(move->buttons() & Qt::LeftButton)
        || (move->position() - pressPosition).manhattanLength() < QApplication::startDragDistance())
        return false;
    QWindow *handle = widget->window()->windowHandle();
    return handle && handle->startSystemMove();
}

void WindowDragHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressPosition = event->position();
}

void WindowDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    // The press is forgotten only once the move has begun; while there is no native window or the
    // platform refuses, each further move tries again.
    if (m_pressPosition && moveWindowIfDragged(this, *m_pressPosition, event))
        m_pressPosition.reset();
}

void WindowDragHandle::mouseReleaseEvent(QMouseEvent *)
{
    m_pressPosition.reset();
}

void WindowDragHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    toggleZoom(window());
}
