#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelo"));
    QApplication::setOrganizationName(QStringLiteral("Kelo"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kelo"));
    window.resize(1200, 780);
    window.setMinimumSize(1060, 680);
    window.show();
    return app.exec();
}
