/*
 * Asks BlueZ for its whole object tree in one blocking D-Bus call and sorts the answer into a
 * Listing. The reply maps object path to interface name to properties, and an object's role is
 * told by the interfaces it carries. Failing to reach the bus or get a valid reply gives nothing,
 * while a valid reply without Bluetooth objects gives an empty Listing.
 */
#include "platform/BluetoothDevices.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMap>
#include <QVariantMap>

using BluezInterfaceProperties = QMap<QString, QVariantMap>;
using BluezManagedObjects = QMap<QDBusObjectPath, BluezInterfaceProperties>;
Q_DECLARE_METATYPE(BluezInterfaceProperties)
Q_DECLARE_METATYPE(BluezManagedObjects)

namespace BluetoothDevices {

namespace {

constexpr int kBluezTimeoutMs = 2000;

} // namespace

std::optional<Listing> list()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    // QtDBus can fill these nested maps from a reply once both types are registered; repeating
    // this on later calls changes nothing.
    qDBusRegisterMetaType<BluezInterfaceProperties>();
    qDBusRegisterMetaType<BluezManagedObjects>();
    QDBusInterface manager(QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), bus);
    manager.setTimeout(kBluezTimeoutMs);
    const QDBusReply<BluezManagedObjects> reply = manager.call(QStringLiteral("GetManagedObjects"));
    if (!reply.isValid())
        return std::nullopt;
    Listing listing;
    const BluezManagedObjects objects = reply.value();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const BluezInterfaceProperties &interfaces = it.value();
        // The map iterates in path order, so of adapters at hci0 and hci1 the first is kept.
        if (const auto found = interfaces.find(QStringLiteral("org.bluez.Adapter1"));
            found != interfaces.end() && !listing.adapter) {
            listing.adapter = Adapter { found->value(QStringLiteral("Address")).toString(),
                found->value(QStringLiteral("Modalias")).toString(),
                found->value(QStringLiteral("Powered")).toBool() };
        }
        if (const auto found = interfaces.find(QStringLiteral("org.bluez.Device1"));
            found != interfaces.end()) {
            Device device;
            device.alias = found->value(QStringLiteral("Alias")).toString();
            device.address = found->value(QStringLiteral("Address")).toString();
            device.icon = found->value(QStringLiteral("Icon")).toString();
            // A property missing from the map would read as 0, so absence is kept apart as an
            // empty rssi.
            if (found->contains(QStringLiteral("RSSI")))
                device.rssi = found->value(QStringLiteral("RSSI")).toLongLong();
            device.paired = found->value(QStringLiteral("Paired")).toBool();
            device.connected = found->value(QStringLiteral("Connected")).toBool();
            listing.devices.append(device);
        }
    }
    return listing;
}

} // namespace BluetoothDevices
