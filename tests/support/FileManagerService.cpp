#include "support/FileManagerService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace TestSupport {

bool fileManagerAnswers()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.FileManager1"));
}

} // namespace TestSupport
