/*
 * Reads one D-Bus property with a blocking call and turns a missing bus or a failed reply into an
 * empty optional.
 */
#include "platform/PowerProfiles.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace PowerProfiles {

std::optional<QString> activeProfile(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusInterface properties(QStringLiteral("net.hadess.PowerProfiles"),
        QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    properties.setTimeout(timeoutMs);
    // Get answers with a variant, which QDBusReply unwraps; an error, a timeout or another reply
    // type makes it invalid.
    const QDBusReply<QVariant> reply = properties.call(QStringLiteral("Get"),
        QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile"));
    if (!reply.isValid())
        return std::nullopt;
    return reply.value().toString();
}

} // namespace PowerProfiles
