#include "platform/InputFocus.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace InputFocus {

namespace {

xcb_connection_t *applicationConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void setFocus(xcb_connection_t *connection, const QWindow *window)
{
    // The focus reverts to the window's parent (the manager's frame) if it unmaps, as when Qt
    // sets it. The current time: the request follows the user's own key or click at once.
    xcb_set_input_focus(
        connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
}

// Whether window is one that modal keeps from input: every other window of the application for
// an application-modal window, the windows it stands over for a window-modal one.
bool isBlockedBy(const QWindow *window, const QWindow *modal)
{
    if (window == modal)
        return false;
    if (modal->modality() == Qt::ApplicationModal) {
        for (const QWindow *above = window; above; above = above->transientParent()) {
            if (above == modal)
                return false;
        }
        return true;
    }
    for (const QWindow *under = modal->transientParent(); under; under = under->transientParent()) {
        if (under == window)
            return true;
    }
    return false;
}

// The modal window that blocks the top-level window of native id, when one is on the screen.
QWindow *blockingModal(xcb_window_t id)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!modal || !modal->isVisible() || !modal->isExposed() || !modal->handle())
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->handle() && xcb_window_t(window->winId()) == id)
            return isBlockedBy(window, modal) ? modal : nullptr;
    }
    return nullptr;
}

constexpr char kFilterName[] = "InputFocus::ModalKeyboardFilter";

// Qt 6.4 takes a focused window that a modal window blocks for the application's focus window and
// then drops every key sent to it. Here the focus goes straight back to the modal window, and the
// keys that arrive at the blocked window meanwhile (under a slow manager, what a person types right
// after a click beside a sheet) go to the modal window instead.
class ModalKeyboardFilter final : public QObject, public QAbstractNativeEventFilter
{
public:
    // Lives as long as the application, which it is a child of.
    explicit ModalKeyboardFilter(QObject *application)
        : QObject(application)
    {
        setObjectName(QString::fromLatin1(kFilterName));
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        switch (event->response_type & ~0x80) {
        case XCB_FOCUS_IN: {
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            // Focus that only follows the pointer is no focus of the window's own.
            if (focus->detail == XCB_NOTIFY_DETAIL_POINTER)
                return false;
            QWindow *modal = blockingModal(focus->event);
            xcb_connection_t *connection = applicationConnection();
            if (!modal || !connection)
                return false;
            setFocus(connection, modal);
            return true;
        }
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE: {
            // A key release shares the press's layout.
            auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
            if (QWindow *modal = blockingModal(key->event)) {
                key->event = xcb_window_t(modal->winId());
                key->child = XCB_WINDOW_NONE;
            }
            return false;
        }
        default:
            return false;
        }
    }
};

} // namespace

void give(QWindow *window)
{
    if (!window || !window->isExposed())
        return;
    if (xcb_connection_t *connection = applicationConnection())
        setFocus(connection, window);
}

void keepWithModalWindows()
{
    if (!applicationConnection())
        return;
    if (qGuiApp->findChild<QObject *>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly))
        return;
    qGuiApp->installNativeEventFilter(new ModalKeyboardFilter(qGuiApp));
}

} // namespace InputFocus
