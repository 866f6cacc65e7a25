#pragma once

#include <QString>

#include <memory>

class QProcess;
class QWidget;

namespace TestSupport {

// An X display of a test's own with a real window manager on it: Xvfb on a free display number
// and openbox or metacity managing it, both started here and ended by their own pids when this
// goes. A test process draws offscreen (its application is made before any test runs), so the
// tests that must meet a window manager run again in a child process of the same executable on
// this display, on the xcb platform:
//
//     TEST(Sheets, TakeTextUnderOpenbox)            // in the test process
//     {
//         if (WindowManagerDisplay::isInside())
//             GTEST_SKIP();
//         WindowManagerDisplay display(WindowManagerDisplay::Manager::openbox);
//         ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
//         EXPECT_TRUE(display.runTests(__FILE__, "SheetsOnADesktop.*"));
//     }
//     TEST(SheetsOnADesktop, TakeText)              // in the child, on the display
//     {
//         if (!WindowManagerDisplay::isInside())
//             GTEST_SKIP();
//         ...
//     }
class WindowManagerDisplay final
{
public:
    enum class Manager { openbox, metacity };

    explicit WindowManagerDisplay(Manager manager);
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay &) = delete;
    WindowManagerDisplay &operator=(const WindowManagerDisplay &) = delete;

    // Whether the display is up and the manager has taken it; problem() says why not.
    bool isRunning() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }
    QString displayName() const { return m_displayName; }

    // Runs the tests of sourceFile (this executable's test file of that name) that filter selects
    // in a child process on this display; true when they passed. Their output goes to this
    // process's standard output.
    bool runTests(const char *sourceFile, const QString &filter) const;

    // True in the child process runTests starts; manager() names the manager there.
    static bool isInside();
    static QString manager();
    // In that child: stops the manager's process (held) or lets it run on, as a manager that a
    // loaded machine does not schedule for a while; true when the manager was reached.
    static bool holdManager(bool held);

private:
    QString m_problem;
    QString m_displayName;
    QString m_managerName;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
};

// Clicks, types and presses keys through the X server of the display the application runs on
// (xdotool), as a person does: the window manager and the server route them, not Qt.
namespace Desktop {

// Left click at a point of the screen, in the X server's own coordinates.
bool clickAt(int x, int y);
// Left click at the centre of widget, found where the X server has its window (not where Qt
// believes it is).
bool click(const QWidget *widget);
// Gives the X input focus to widget's window, as a window manager does when that window is
// clicked; true once the X server has it there.
bool focus(const QWidget *widget);
bool type(const QString &text);
// A key combination in xdotool's names: "ctrl+v", "Tab", "Escape".
bool key(const QString &keys);
// Where the X server shows the top-left corner of widget's window's content.
bool windowOrigin(const QWidget *widget, int *x, int *y);

} // namespace Desktop

} // namespace TestSupport
