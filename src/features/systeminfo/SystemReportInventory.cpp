// The slow stage on the machine: its programs at once under one time limit, BlueZ and UPower on
// the system bus, and the readers over what they gave.
#include "features/systeminfo/SystemReportInventory.h"

#include "platform/BoundedCommand.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <sys/utsname.h>

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;
Q_DECLARE_METATYPE(InterfaceProperties)
Q_DECLARE_METATYPE(ManagedObjects)

namespace SystemReportInventory {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kBusTimeoutMs = 2000;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

Json arrayOf(const QList<Json> &objects)
{
    Json array = Json::array();
    for (const Json &object : objects)
        array.push_back(object);
    return array;
}

std::optional<Battery> upowerBattery()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusInterface upower(QStringLiteral("org.freedesktop.UPower"),
        QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"), bus);
    upower.setTimeout(kBusTimeoutMs);
    const QDBusReply<QList<QDBusObjectPath>> devices
        = upower.call(QStringLiteral("EnumerateDevices"));
    if (!devices.isValid())
        return std::nullopt;
    for (const QDBusObjectPath &path : devices.value()) {
        QDBusInterface properties(QStringLiteral("org.freedesktop.UPower"), path.path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), bus);
        properties.setTimeout(kBusTimeoutMs);
        const QDBusReply<QVariantMap> all = properties.call(
            QStringLiteral("GetAll"), QStringLiteral("org.freedesktop.UPower.Device"));
        if (!all.isValid())
            continue;
        const QVariantMap values = all.value();
        constexpr uint kBatteryType = 2;
        constexpr uint kCharging = 1;
        if (values.value(QStringLiteral("Type")).toUInt() != kBatteryType
            || !values.value(QStringLiteral("PowerSupply")).toBool())
            continue;
        Battery battery;
        const qint64 cycles = values.value(QStringLiteral("ChargeCycles"), -1).toLongLong();
        if (cycles >= 0)
            battery.cycleCount = cycles;
        const double full = values.value(QStringLiteral("EnergyFull")).toDouble();
        const double design = values.value(QStringLiteral("EnergyFullDesign")).toDouble();
        if (full > 0)
            battery.fullCapacity = full;
        if (design > 0)
            battery.designCapacity = design;
        battery.isCharging = values.value(QStringLiteral("State")).toUInt() == kCharging;
        battery.percentage
            = qint64(std::lround(values.value(QStringLiteral("Percentage")).toDouble()));
        return battery;
    }
    return std::nullopt;
}

std::optional<ProfilerObject> bluezObject()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    qDBusRegisterMetaType<InterfaceProperties>();
    qDBusRegisterMetaType<ManagedObjects>();
    QDBusInterface manager(QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), bus);
    manager.setTimeout(kBusTimeoutMs);
    const QDBusReply<ManagedObjects> reply = manager.call(QStringLiteral("GetManagedObjects"));
    if (!reply.isValid())
        return std::nullopt;
    std::optional<BluetoothAdapter> adapter;
    QList<BluetoothDevice> devices;
    const ManagedObjects objects = reply.value();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const InterfaceProperties &interfaces = it.value();
        if (const auto found = interfaces.find(QStringLiteral("org.bluez.Adapter1"));
            found != interfaces.end() && !adapter) {
            adapter = BluetoothAdapter { found->value(QStringLiteral("Address")).toString(),
                found->value(QStringLiteral("Modalias")).toString(),
                found->value(QStringLiteral("Powered")).toBool() };
        }
        if (const auto found = interfaces.find(QStringLiteral("org.bluez.Device1"));
            found != interfaces.end()) {
            BluetoothDevice device;
            device.alias = found->value(QStringLiteral("Alias")).toString();
            device.address = found->value(QStringLiteral("Address")).toString();
            device.icon = found->value(QStringLiteral("Icon")).toString();
            if (found->contains(QStringLiteral("RSSI")))
                device.rssi = found->value(QStringLiteral("RSSI")).toLongLong();
            device.paired = found->value(QStringLiteral("Paired")).toBool();
            device.connected = found->value(QStringLiteral("Connected")).toBool();
            devices.append(device);
        }
    }
    return bluetooth(adapter, devices);
}

} // namespace

QList<DevToolCandidate> devToolCandidates(const QString &home)
{
    const QString version = QStringLiteral("--version");
    return {
        { QStringLiteral("GCC"), { QStringLiteral("/usr/bin/gcc") }, version,
            QStringLiteral("hammer.fill") },
        { QStringLiteral("Clang"), { QStringLiteral("/usr/bin/clang") }, version,
            QStringLiteral("hammer.fill") },
        { QStringLiteral("CMake"), { QStringLiteral("/usr/bin/cmake") }, version,
            QStringLiteral("cube.fill") },
        { QStringLiteral("Git"),
            { QStringLiteral("/usr/bin/git"), QStringLiteral("/usr/local/bin/git") }, version,
            QStringLiteral("arrow.triangle.branch") },
        { QStringLiteral("Python 3"), { QStringLiteral("/usr/bin/python3") }, version,
            QStringLiteral("chevron.left.forwardslash.chevron.right") },
        { QStringLiteral("Homebrew"), { QStringLiteral("/home/linuxbrew/.linuxbrew/bin/brew") },
            version, QStringLiteral("mug.fill") },
        { QStringLiteral("Node.js"),
            { QStringLiteral("/usr/bin/node"), QStringLiteral("/usr/local/bin/node") }, version,
            QStringLiteral("leaf.fill") },
        { QStringLiteral("Go"),
            { QStringLiteral("/usr/local/go/bin/go"), QStringLiteral("/usr/bin/go") },
            QStringLiteral("version"), QStringLiteral("terminal") },
        { QStringLiteral("Cargo / Rust"), { home + QStringLiteral("/.cargo/bin/cargo") }, version,
            QStringLiteral("shippingbox.fill") },
    };
}

Input liveInput(
    const DetailedSystemReport &fastStage, const QList<SystemReportLocalInfo::Screen> &screens)
{
    Input input;
    input.mounted = SystemReportLocalInfo::mountedVolumes();
    input.screens = screens;
    input.chipType = fastStage.chipType;
    input.physicalMemory = fastStage.physicalMemory;
    input.hostName = fastStage.localHostName;
    input.userName = fastStage.currentUserName;
    input.httpProxy = qEnvironmentVariable("http_proxy", qEnvironmentVariable("HTTP_PROXY"));
    input.tools = devToolCandidates(QDir::homePath());
    return input;
}

Result run(const Input &input)
{
    using BoundedCommand::Command;
    QList<Command> commands;
    if (input.runsSystemTools) {
        commands = {
            { QStringLiteral("lsblk"),
                { QStringLiteral("-J"), QStringLiteral("-b"), QStringLiteral("-o"),
                    QStringLiteral(
                        "NAME,KNAME,PKNAME,TYPE,MOUNTPOINTS,UUID,LABEL,MODEL,TRAN,ROTA,RM") } },
            { QStringLiteral("ip"), { QStringLiteral("-j"), QStringLiteral("addr") } },
            { QStringLiteral("ip"),
                { QStringLiteral("-j"), QStringLiteral("route"), QStringLiteral("show"),
                    QStringLiteral("default") } },
            { QStringLiteral("pactl"),
                { QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"),
                    QStringLiteral("sinks") } },
            { QStringLiteral("pactl"),
                { QStringLiteral("-f"), QStringLiteral("json"), QStringLiteral("list"),
                    QStringLiteral("sources") } },
            { QStringLiteral("pactl"), { QStringLiteral("get-default-sink") } },
            { QStringLiteral("pactl"), { QStringLiteral("get-default-source") } },
        };
    }
    const qsizetype firstTool = commands.size();
    QList<std::pair<DevToolCandidate, QString>> tools;
    for (const DevToolCandidate &tool : input.tools) {
        for (const QString &path : tool.paths) {
            if (QFileInfo(path).isFile()) {
                tools.append({ tool, path });
                commands.append({ path, { tool.argument } });
                break;
            }
        }
    }
    const QList<BoundedCommand::Result> results
        = BoundedCommand::runAll(commands, input.timeoutMs, input.cancellation);
    const auto cancelled = [&] { return input.cancellation && input.cancellation->isCancelled(); };
    Result result;
    if (cancelled())
        return result; // its owner went: nothing more is asked, read or merged
    const auto output = [&](qsizetype index) {
        return index < firstTool && results.at(index).finished() ? results.at(index).output
                                                                 : QByteArray();
    };

    for (qsizetype i = 0; i < tools.size(); ++i) {
        const BoundedCommand::Result &run = results.at(firstTool + i);
        if (auto item = devTool(tools.at(i).first, tools.at(i).second, run.finished(), run.output))
            result.devTools.append(*item);
    }

    const QString &root = input.root;
    QString rootDevice;
    for (const SystemReportLocalInfo::MountedVolume &volume : input.mounted) {
        if (volume.mountPoint == QLatin1String("/"))
            rootDevice = volume.device;
    }
    struct utsname names
    {
    };
    const QString release = ::uname(&names) == 0 ? QString::fromUtf8(names.release) : QString();

    Json &out = result.output;
    out = Json::object();
    out["SPHardwareDataType"]
        = Json::array({ hardware(root, input.chipType, input.physicalMemory) });
    if (const auto cards = displays(root, input.screens))
        out["SPDisplaysDataType"] = Json::array({ *cards });
    const QList<Json> volumes
        = storage(SystemReportLocalInfo::reportVolumes(input.mounted), output(0));
    if (!volumes.isEmpty())
        out["SPStorageDataType"] = arrayOf(volumes);
    out["SPSoftwareDataType"]
        = Json::array({ software(root, release, rootDevice, input.hostName, input.userName) });
    std::optional<Battery> battery = input.asksSystemBus ? upowerBattery() : std::nullopt;
    if (!battery)
        battery = HardwareInventory(root).battery();
    if (const QList<Json> supplies = power(battery); !supplies.isEmpty())
        out["SPPowerDataType"] = arrayOf(supplies);
    const QList<Json> interfaces = network(output(1), output(2),
        readAll(root + QStringLiteral("/etc/resolv.conf")), input.httpProxy, root);
    if (!interfaces.isEmpty())
        out["SPNetworkDataType"] = arrayOf(interfaces);
    const QList<Json> sound = audio(output(3), output(4), QString::fromUtf8(output(5)).trimmed(),
        QString::fromUtf8(output(6)).trimmed());
    if (!sound.isEmpty())
        out["SPAudioDataType"] = arrayOf(sound);
    if (cancelled())
        return {}; // a bus call cannot be cut short, but the next one is not made
    if (input.asksSystemBus) {
        if (const auto adapter = bluezObject())
            out["SPBluetoothDataType"] = Json::array({ *adapter });
    }
    return result;
}

} // namespace SystemReportInventory
