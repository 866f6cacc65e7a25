/*
 * Asks the UPower daemon over D-Bus for battery data, in two separate ways. One call reads the
 * composed display device in a single GetAll and accepts it only when the three values have the
 * expected types. The other lists the devices and asks them one after another until it meets a
 * battery that supplies the machine. Both block the caller up to a timeout per call, keep no state
 * between calls, and give nothing when the bus is not connected.
 */
#include "platform/UPower.h"

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>

#include <cmath>

namespace UPower {

namespace {

// Limits one call, not a whole function: systemBattery makes one call for the list and up to one
// more per device, so three devices could take 4 × 2000 ms.
constexpr int kReplyTimeoutMs = 500;
constexpr int kInventoryTimeoutMs = 2000;

} // namespace

std::optional<UPowerDisplayDevice> displayDevice(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UPower"),
        QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    call << QStringLiteral("org.freedesktop.UPower.Device");
    // An error or a timeout also comes back as a message, of another type than ReplyMessage, so
    // the check below covers a daemon that is absent or slow.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const QVariant present = properties.value(QStringLiteral("IsPresent"));
    const QVariant percentage = properties.value(QStringLiteral("Percentage"));
    const QVariant state = properties.value(QStringLiteral("State"));
    // A property missing from the map is an invalid QVariant and fails here too, so a caller never
    // mistakes a default 0 for a reading.
    if (present.typeId() != QMetaType::Bool || percentage.typeId() != QMetaType::Double
        || state.typeId() != QMetaType::UInt)
        return std::nullopt;
    return UPowerDisplayDevice { present.toBool(), percentage.toDouble(), state.toUInt() };
}

std::optional<HardwareInventory::Battery> systemBattery(const QDBusConnection &bus)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusInterface upower(QStringLiteral("org.freedesktop.UPower"),
        QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"), bus);
    upower.setTimeout(kInventoryTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> devices
        = upower.call(QStringLiteral("EnumerateDevices"));
    if (!devices.isValid())
        return std::nullopt;
    for (const QDBusObjectPath &path : devices.value()) {
        QDBusInterface properties(QStringLiteral("org.freedesktop.UPower"), path.path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), bus);
        properties.setTimeout(kInventoryTimeoutMs);
        const QDBusReply<QVariantMap> all = properties.call(
            QStringLiteral("GetAll"), QStringLiteral("org.freedesktop.UPower.Device"));
        // A device that fails to answer, for instance one unplugged since the list was made, is
        // passed over without giving up on the rest.
        if (!all.isValid())
            continue;
        const QVariantMap values = all.value();
        constexpr uint kBatteryType = 2;
        if (values.value(QStringLiteral("Type")).toUInt() != kBatteryType
            || !values.value(QStringLiteral("PowerSupply")).toBool())
            continue;
        HardwareInventory::Battery battery;
        // The default of -1 keeps a missing count apart from a real 0: only the latter is stored.
        const qint64 cycles = values.value(QStringLiteral("ChargeCycles"), -1).toLongLong();
        if (cycles >= 0)
            battery.cycleCount = cycles;
        const double full = values.value(QStringLiteral("EnergyFull")).toDouble();
        const double design = values.value(QStringLiteral("EnergyFullDesign")).toDouble();
        // A missing or zero energy leaves the field at its default.
        if (full > 0)
            battery.fullCapacity = full;
        if (design > 0)
            battery.designCapacity = design;
        // Only charging counts: fullyCharged (4) and pendingCharge (5) give false.
        battery.isCharging
            = values.value(QStringLiteral("State")).toUInt() == UPowerDisplayDevice::charging;
        // Rounds to the nearest whole number, halves away from zero: 79.5 becomes 80. A missing
        // value gives 0.
        battery.percentage
            = qint64(std::lround(values.value(QStringLiteral("Percentage")).toDouble()));
        return battery;
    }
    return std::nullopt;
}

} // namespace UPower
