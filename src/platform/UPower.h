#pragma once

#include "platform/HardwareInventory.h"

#include <QDBusConnection>

#include <optional>

// The power daemon of the desktop (UPower) on the system bus: its display device, the one
// battery it composes of the machine's batteries, as a desktop's power indicator shows it.
struct UPowerDisplayDevice
{
    // The device's State values.
    enum State : uint {
        unknown = 0,
        charging = 1,
        discharging = 2,
        empty = 3,
        fullyCharged = 4,
        pendingCharge = 5,
        pendingDischarge = 6,
    };

    bool isPresent = false; // a battery is there
    double percentage = 0;
    uint state = unknown;

    bool operator==(const UPowerDisplayDevice &) const = default;
};

namespace UPower {

// The display device's IsPresent, Percentage and State when the daemon answers on bus within half
// a second; none without a bus, without the daemon or for a reply of another shape. Blocks: call
// it off the main thread.
std::optional<UPowerDisplayDevice> displayDevice(
    const QDBusConnection &bus = QDBusConnection::systemBus());

// The first battery that powers the machine (not a mouse's) as UPower knows it: its charge
// cycles, full and design energy, charging state and percentage; none when the daemon does not
// answer or lists no such battery. Blocks for up to two seconds a call: off the main thread.
std::optional<HardwareInventory::Battery> systemBattery(
    const QDBusConnection &bus = QDBusConnection::systemBus());

} // namespace UPower
