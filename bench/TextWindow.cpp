// The bare window of StartupBench with one line of Chinese and Latin text in a layout: the
// smallest window that shows any text, so it pays for the font database and one font engine the
// way every real window does. StartupBench times it beside BareWindow, started the same way.
#include "platform/StartupTrace.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    QWidget window;
    window.resize(1200, 780);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("备忘录 Memos 待办事项"), &window));
    StartupTrace::watch(&window, [&window] { window.close(); });
    window.show();
    return app.exec();
}
