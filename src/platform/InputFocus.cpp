#include "platform/InputFocus.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace InputFocus {

void give(QWindow *window)
{
    if (!window || !window->isExposed() || !qGuiApp
        || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The focus reverts to the window's parent (the manager's frame) if it unmaps, as when Qt
    // sets it. The current time: the request follows the user's own key or click at once.
    xcb_set_input_focus(
        connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace InputFocus
