// A bare Qt window of the application's default size, the yardstick of StartupBench: it starts,
// paints and closes the way the application does under KELO_STARTUP_TRACE=1.
#include "platform/StartupTrace.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    QWidget window;
    window.resize(1200, 780);
    StartupTrace::watch(&window, [&window] { window.close(); });
    window.show();
    return app.exec();
}
