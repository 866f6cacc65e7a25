#pragma once

#include <QList>
#include <QString>

#include <optional>

// The machine's Bluetooth controller and the devices it knows, from BlueZ on the system bus.
namespace BluetoothDevices {

struct Adapter
{
    QString address;
    QString modalias;
    bool powered = false;
};

struct Device
{
    QString alias;
    QString address;
    QString icon;
    std::optional<qint64> rssi;
    bool paired = false;
    bool connected = false;
};

struct Listing
{
    std::optional<Adapter> adapter; // the first one BlueZ lists
    QList<Device> devices;
};

// None without a system bus or when BlueZ does not answer within two seconds. Blocks: off the
// main thread.
std::optional<Listing> list();

} // namespace BluetoothDevices
