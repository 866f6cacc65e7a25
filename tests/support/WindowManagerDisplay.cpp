#include "support/WindowManagerDisplay.h"

#include "support/FileEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>
#include <signal.h>

namespace TestSupport {

namespace {

constexpr char kInsideVariable[] = "KELO_TEST_WINDOW_MANAGER";
constexpr char kManagerPidVariable[] = "KELO_TEST_WINDOW_MANAGER_PID";
constexpr int kStartMs = 20000;
constexpr int kChildRunMs = 240000;

template<typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool selectionHeld(xcb_connection_t *connection, xcb_atom_t selection)
{
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return owner && owner->owner != XCB_WINDOW_NONE;
}

// Waits until a window manager holds the ICCCM manager selection of screen 0 on the display.
// Taking it, a manager announces itself on the root window (the MANAGER message, its EWMH
// properties): this sleeps on the connection and looks at the selection again at each such
// event; the deadline is only a guard against a manager that never comes up.
bool waitForManager(const QByteArray &display, const QDeadlineTimer &deadline)
{
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Listen first, then look, so that what happens between the two is not missed.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t selection = internAtom(connection, "WM_S0");
    bool held = selectionHeld(connection, selection);
    while (!held && !xcb_connection_has_error(connection)) {
        pollfd readable { xcb_get_file_descriptor(connection), POLLIN, 0 };
        if (!xcb_poll_for_queued_event(connection)
            && ::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
            break;
        bool changed = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            changed = true;
            std::free(event);
        }
        if (changed)
            held = selectionHeld(connection, selection);
    }
    xcb_disconnect(connection);
    return held;
}

void end(std::unique_ptr<QProcess> &process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

xcb_connection_t *applicationConnection()
{
    const auto *x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace

WindowManagerDisplay::WindowManagerDisplay(Manager manager)
    : m_managerName(
        manager == Manager::openbox ? QStringLiteral("openbox") : QStringLiteral("metacity"))
{
    for (const QString &program :
        { QStringLiteral("Xvfb"), m_managerName, QStringLiteral("xdotool") }) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            m_problem = program + QStringLiteral(" is not installed (scripts/install-deps.sh)");
            return;
        }
    }
    // Xvfb takes the first free display number and writes it on its standard output.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::SeparateChannels);
    m_server->setStandardErrorFile(QProcess::nullDevice());
    m_server->start(QStringLiteral("Xvfb"),
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp"), QStringLiteral("-noreset") });
    const QDeadlineTimer deadline(kStartMs);
    QByteArray number;
    while (!number.endsWith('\n') && !deadline.hasExpired()
        && m_server->waitForReadyRead(int(deadline.remainingTime())))
        number += m_server->readAllStandardOutput();
    if (number.trimmed().isEmpty()) {
        m_problem = QStringLiteral("Xvfb did not start");
        end(m_server);
        return;
    }
    m_displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    // The manager reads its own installed configuration (openbox's rc.xml, metacity's
    // settings schemas), which the tests' isolated folders leave out; its settings live in memory.
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
    environment.insert(
        QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_manager = std::make_unique<QProcess>();
    m_manager->setProcessEnvironment(environment);
    m_manager->setStandardOutputFile(QProcess::nullDevice());
    m_manager->setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments;
    if (manager == Manager::openbox)
        arguments << QStringLiteral("--sm-disable");
    m_manager->start(m_managerName, arguments);
    if (!m_manager->waitForStarted(kStartMs)) {
        m_problem = m_managerName + QStringLiteral(" did not start");
        return;
    }
    if (!waitForManager(m_displayName.toLatin1(), deadline))
        m_problem = m_managerName + QStringLiteral(" did not take the display");
}

WindowManagerDisplay::~WindowManagerDisplay()
{
    end(m_manager);
    end(m_server);
}

bool WindowManagerDisplay::runTests(const char *sourceFile, const QString &filter) const
{
    if (!isRunning())
        return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_displayName);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(kInsideVariable), m_managerName);
    environment.insert(
        QString::fromLatin1(kManagerPidVariable), QString::number(m_manager->processId()));
    // The child runs as a test file of its own, not as one of a whole-folder run.
    environment.remove(QStringLiteral("KELO_TEST_SPAWNED"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    std::fflush(stdout);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--kelo_file=") + QString::fromStdString(testFileName(sourceFile)),
            QStringLiteral("--gtest_filter=") + filter });
    if (!child.waitForFinished(kChildRunMs)) {
        child.kill();
        child.waitForFinished(3000);
        return false;
    }
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

bool WindowManagerDisplay::isInside()
{
    return qEnvironmentVariableIsSet(kInsideVariable);
}

QString WindowManagerDisplay::manager()
{
    return qEnvironmentVariable(kInsideVariable);
}

bool WindowManagerDisplay::holdManager(bool held)
{
    const pid_t pid = pid_t(qEnvironmentVariableIntValue(kManagerPidVariable));
    return pid > 0 && ::kill(pid, held ? SIGSTOP : SIGCONT) == 0;
}

namespace Desktop {

bool windowOrigin(const QWidget *widget, int *x, int *y)
{
    xcb_connection_t *connection = applicationConnection();
    if (!widget || !connection)
        return false;
    const QWidget *window = widget->window();
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    const XcbReply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection,
            xcb_translate_coordinates(
                connection, xcb_window_t(window->winId()), screen->root, 0, 0),
            nullptr),
        &std::free);
    if (!place)
        return false;
    *x = place->dst_x;
    *y = place->dst_y;
    return true;
}

bool clickAt(int x, int y)
{
    return xdotool({ QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x),
               QString::number(y) })
        && xdotool({ QStringLiteral("click"), QStringLiteral("1") });
}

bool click(const QWidget *widget)
{
    int x = 0;
    int y = 0;
    if (!windowOrigin(widget, &x, &y))
        return false;
    const QPoint inWindow = widget->mapTo(widget->window(), widget->rect().center());
    return clickAt(x + inWindow.x(), y + inWindow.y());
}

bool focus(const QWidget *widget)
{
    return widget
        && xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"),
            QString::number(widget->window()->winId()) });
}

bool type(const QString &text)
{
    return xdotool(
        { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text });
}

bool key(const QString &keys)
{
    return xdotool({ QStringLiteral("key"), keys });
}

} // namespace Desktop

} // namespace TestSupport
