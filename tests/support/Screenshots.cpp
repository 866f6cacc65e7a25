#include "support/Screenshots.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace TestSupport {

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(KELO_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QString fixturePath(const QString &relative)
{
    return QStringLiteral(KELO_FIXTURES_DIR "/") + relative;
}

} // namespace TestSupport
