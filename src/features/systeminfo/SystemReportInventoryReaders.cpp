// The slow stage's readers: each turns one source's text or folder into the data types and keys
// the merge reads.
#include "features/systeminfo/SystemReportInventory.h"

#include "platform/Edid.h"
#include "platform/HardwareInventory.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <functional>

namespace SystemReportInventory {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kHealthyShare = 0.8; // of the design capacity

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

void putText(Json &object, const char *key, const QString &value)
{
    if (!value.isEmpty())
        object[key] = utf8(value);
}

Json parsed(const QByteArray &bytes)
{
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

QString jsonText(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                 : QString();
}

// lsblk writes its flags as booleans or, in older versions, as "0" and "1".
bool jsonFlag(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return false;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_string())
        return it->get<std::string>() == "1";
    return it->is_number() && it->get<double>() != 0;
}

QString osReleaseValue(const QString &root, const QByteArray &key)
{
    for (const QString &file :
        { QStringLiteral("/etc/os-release"), QStringLiteral("/usr/lib/os-release") }) {
        for (const QByteArray &line : readWholeFile(root + file).split('\n')) {
            if (!line.startsWith(key + '='))
                continue;
            QString value = QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
            if (value.size() >= 2
                && (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))))
                value = value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

// Swap that never reaches a disk in clear: zram, or a dm-crypt mapping.
QString swapEncryption(const HardwareInventory &machine)
{
    const QList<HardwareInventory::Swap> swaps = machine.swaps();
    if (swaps.isEmpty())
        return QStringLiteral("no swap");
    const bool allEncrypted
        = std::all_of(swaps.cbegin(), swaps.cend(), [](const HardwareInventory::Swap &swap) {
              return swap.compressedMemory || swap.encryptedMapping;
          });
    return allEncrypted ? QStringLiteral("encrypted swap enabled") : QStringLiteral("plain swap");
}

QString compactName(QString name)
{
    return name.remove(QLatin1Char('-')).toLower();
}

const SystemReportLocalInfo::Screen *screenOf(const QString &connector, const QString &edidName,
    const QList<SystemReportLocalInfo::Screen> &screens, int connectedCount)
{
    for (const SystemReportLocalInfo::Screen &screen : screens) {
        if (compactName(screen.name) == compactName(connector))
            return &screen;
    }
    for (const SystemReportLocalInfo::Screen &screen : screens) {
        if (!edidName.isEmpty() && screen.model == edidName)
            return &screen;
    }
    return connectedCount == 1 && screens.size() == 1 ? &screens.first() : nullptr;
}

QString batteryCondition(const Battery &battery)
{
    if (battery.health.compare(QLatin1String("Good"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("正常");
    if (battery.fullCapacity && battery.designCapacity && *battery.designCapacity > 0)
        return *battery.fullCapacity >= *battery.designCapacity * kHealthyShare
            ? QStringLiteral("正常")
            : QStringLiteral("需维护");
    return battery.health.isEmpty() ? QString() : QStringLiteral("需维护");
}

QString firstLine(const QByteArray &output)
{
    return QString::fromUtf8(output).trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

QString connectionTypeOf(const QString &connector)
{
    // The kernel's "HDMI-A-1" and "DP-1-2" (a hub's second port), X11's "HDMI1", "eDP1" and
    // "DisplayPort-0": the kind before the numbers.
    static const QRegularExpression numbered(QStringLiteral("^([A-Za-z][A-Za-z-]*?)(?:-?\\d+)+$"));
    const QRegularExpressionMatch match = numbered.match(connector);
    if (!match.hasMatch())
        return {};
    const QString kind = match.captured(1);
    static const std::pair<const char *, const char *> names[] = {
        { "eDP", "eDP (内置)" },
        { "LVDS", "LVDS (内置)" },
        { "DSI", "DSI (内置)" },
        { "DP", "DisplayPort" },
        { "DisplayPort", "DisplayPort" },
        { "HDMI-A", "HDMI" },
        { "HDMI", "HDMI" },
        { "HDMI-B", "HDMI (Type B)" },
        { "DVI-I", "DVI" },
        { "DVI-D", "DVI" },
        { "DVI-A", "DVI" },
        { "DVI", "DVI" },
        { "VGA", "VGA" },
    };
    for (const auto &[name, shown] : names) {
        if (kind == QLatin1String(name))
            return QString::fromUtf8(shown);
    }
    return {};
}

QString subnetMask(int prefixLength)
{
    const int bits = std::clamp(prefixLength, 0, 32);
    const quint32 mask = bits == 0 ? 0 : ~quint32(0) << (32 - bits);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(mask >> 24)
        .arg(mask >> 16 & 0xFF)
        .arg(mask >> 8 & 0xFF)
        .arg(mask & 0xFF);
}

ProfilerObject hardware(const QString &root, const QString &chipType, const QString &physicalMemory)
{
    const HardwareInventory machine(root);
    const auto dmi = [&machine](const char *name) { return machine.dmiField(QLatin1String(name)); };
    Json object = Json::object();
    putText(object, "machine_name", dmi("product_family"));
    putText(object, "machine_model", dmi("product_name"));
    putText(object, "model_number", dmi("product_sku"));
    putText(object, "chip_type", chipType);
    putText(object, "physical_memory", physicalMemory);
    QStringList bios;
    for (const char *part : { "bios_vendor", "bios_version" }) {
        if (const QString value = dmi(part); !value.isEmpty())
            bios.append(value);
    }
    if (const QString date = dmi("bios_date"); !date.isEmpty())
        bios.append(QLatin1Char('(') + date + QLatin1Char(')'));
    putText(object, "boot_rom_version", bios.join(QLatin1Char(' ')));
    putText(object, "os_loader_version", machine.bootLoaderInfo());
    putText(object, "serial_number", dmi("product_serial"));
    putText(object, "platform_UUID", dmi("product_uuid"));
    return object;
}

ProfilerObject software(const QString &root, const QString &kernelRelease,
    const QString &rootDevice, const QString &hostName, const QString &userName)
{
    const HardwareInventory machine(root);
    Json object = Json::object();
    putText(object, "os_version", osReleaseValue(root, "PRETTY_NAME"));
    if (!kernelRelease.isEmpty())
        object["kernel_version"] = utf8(QStringLiteral("Linux ") + kernelRelease);
    putText(object, "boot_volume", rootDevice);
    object["boot_mode"] = machine.bootsThroughUefi() ? "UEFI" : "BIOS (Legacy)";
    if (const std::optional<bool> secureBoot = machine.secureBootEnabled())
        object["system_integrity"] = *secureBoot ? "secure boot enabled" : "secure boot disabled";
    object["secure_vm"] = utf8(swapEncryption(machine));
    putText(object, "local_host_name", hostName);
    putText(object, "user_name", userName);
    return object;
}

std::optional<ProfilerObject> displays(
    const QString &root, const QList<SystemReportLocalInfo::Screen> &screens)
{
    const HardwareInventory machine(root);
    const std::optional<GraphicsDevice> gpu = machine.graphicsDevice();
    if (!gpu)
        return std::nullopt;

    Json object = Json::object();
    putText(object, "sppci_model", gpu->name);
    putText(object, "spdisplays_mtlgpufamilysupport", gpu->driver);

    const QList<HardwareInventory::Output> connected = machine.connectedOutputs(*gpu);
    Json outputs = Json::array();
    for (const HardwareInventory::Output &entry : connected) {
        const QString &connector = entry.connector;
        const std::optional<Edid::Identity> edid = Edid::read(entry.edid);
        const QString edidName = edid ? edid->name : QString();
        Json output = Json::object();
        output["_name"] = utf8(edidName.isEmpty() ? connector : edidName);
        QString mode = entry.firstMode;
        if (mode.isEmpty() && edid && edid->preferredWidth > 0)
            mode = QStringLiteral("%1x%2").arg(edid->preferredWidth).arg(edid->preferredHeight);
        putText(
            output, "_spdisplays_pixels", mode.replace(QLatin1Char('x'), QStringLiteral(" x ")));
        if (const auto *screen = screenOf(connector, edidName, screens, int(connected.size()))) {
            output["_spdisplays_resolution"]
                = utf8(QStringLiteral("%1 x %2 @ ").arg(screen->width).arg(screen->height)
                    + QString::asprintf("%.2fHz", screen->refreshRate));
            if (screen->isPrimary)
                output["spdisplays_main"] = "spdisplays_yes";
        }
        output["spdisplays_online"] = "spdisplays_yes";
        putText(output, "spdisplays_connection_type", connectionTypeOf(connector));
        if (edid) {
            putText(output, "_spdisplays_display-vendor-id", edid->vendorId);
            putText(output, "_spdisplays_display-product-id", edid->productCode);
            putText(output, "_spdisplays_display-year", edid->year);
            putText(output, "_spdisplays_display-week", edid->week);
            putText(output, "_spdisplays_display-serial-number", edid->serialNumber);
        }
        outputs.push_back(output);
    }
    if (!outputs.empty())
        object["spdisplays_ndrvs"] = outputs;
    return object;
}

QList<ProfilerObject> storage(
    const QList<StorageVolumeReportItem> &volumes, const QByteArray &lsblkJson)
{
    // Every block device by its kernel name, nested ones included.
    QHash<QString, Json> devices;
    const Json listing = parsed(lsblkJson);
    std::function<void(const Json &)> collect = [&](const Json &list) {
        if (!list.is_array())
            return;
        for (const Json &device : list) {
            if (!device.is_object())
                continue;
            const QString kernelName = jsonText(device, "kname");
            if (!kernelName.isEmpty() && !devices.contains(kernelName))
                devices.insert(kernelName, device);
            if (device.contains("children"))
                collect(device["children"]);
        }
    };
    if (listing.is_object() && listing.contains("blockdevices"))
        collect(listing["blockdevices"]);

    QList<Json> objects;
    for (const StorageVolumeReportItem &v : volumes) {
        Json object = Json::object();
        object["_name"] = utf8(v.name);
        object["bsd_name"] = utf8(v.bsdName);
        object["mount_point"] = utf8(v.mountPoint);
        object["file_system"] = utf8(v.fileSystem);
        object["size_in_bytes"] = v.totalBytes;
        object["free_space_in_bytes"] = v.freeBytes;
        object["used_space_in_bytes"] = v.usedBytes;
        object["writable"] = v.isWritable ? "yes" : "no";
        Json drive = Json::object();
        const auto volume = devices.constFind(v.bsdName);
        if (volume != devices.cend()) {
            putText(object, "volume_uuid", jsonText(*volume, "uuid"));
            // Up the parents to the whole disk (through partitions, crypt and LVM mappings).
            Json disk = *volume;
            for (int depth = 0; depth < 8 && jsonText(disk, "type") != QLatin1String("disk");
                 ++depth) {
                const auto parent = devices.constFind(jsonText(disk, "pkname"));
                if (parent == devices.cend())
                    break;
                disk = *parent;
            }
            const QString transport = jsonText(disk, "tran").toUpper();
            putText(drive, "device_name", jsonText(disk, "model").trimmed());
            drive["medium_type"] = jsonFlag(disk, "rota") ? "HDD" : "SSD";
            putText(drive, "protocol", transport);
            drive["is_internal_disk"]
                = jsonFlag(disk, "rm") || transport == QLatin1String("USB") ? "no" : "yes";
        } else {
            drive["is_internal_disk"] = "no"; // a network file system
        }
        object["physical_drive"] = drive;
        objects.append(object);
    }
    return objects;
}

QList<ProfilerObject> power(const std::optional<Battery> &battery)
{
    if (!battery)
        return {};
    Json health = Json::object();
    if (battery->cycleCount)
        health["sppower_battery_cycle_count"] = *battery->cycleCount;
    putText(health, "sppower_battery_condition", batteryCondition(*battery));
    if (battery->fullCapacity && battery->designCapacity && *battery->designCapacity > 0)
        health["sppower_battery_max_capacity"]
            = std::llround(*battery->fullCapacity / *battery->designCapacity * 100);
    Json charge = Json::object();
    charge["sppower_battery_is_charging"] = battery->isCharging ? "TRUE" : "FALSE";
    if (battery->percentage)
        charge["sppower_battery_state_of_charge"] = *battery->percentage;
    return { Json { { "sppower_battery_health_info", health } },
        Json { { "sppower_battery_charge_info", charge } } };
}

QList<ProfilerObject> network(const QByteArray &ipAddrJson, const QByteArray &ipRouteJson,
    const QByteArray &resolvConf, const QString &httpProxy, const QString &root)
{
    const HardwareInventory machine(root);
    QHash<QString, QString> routers;
    const Json routes = parsed(ipRouteJson);
    if (routes.is_array()) {
        for (const Json &route : routes) {
            const QString device = jsonText(route, "dev");
            if (!device.isEmpty() && !routers.contains(device)
                && !jsonText(route, "gateway").isEmpty())
                routers.insert(device, jsonText(route, "gateway"));
        }
    }
    Json nameservers = Json::array();
    for (const QByteArray &line : resolvConf.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words.first() == "nameserver")
            nameservers.push_back(words.at(1).toStdString());
    }
    Json proxies;
    const QUrl proxy = QUrl::fromUserInput(httpProxy);
    if (!httpProxy.isEmpty() && proxy.isValid() && !proxy.host().isEmpty())
        proxies = { { "HTTPEnable", "yes" }, { "HTTPProxy", utf8(proxy.host()) },
            { "HTTPPort", proxy.port(80) } };

    // Devices of the machine first (Ethernet, Wi-Fi), then bridges, then virtual links with an
    // address, then the rest (ifb, dummy ...), each group in the kernel's order.
    QList<std::pair<int, Json>> ranked;
    QList<Json> objects;
    const Json links = parsed(ipAddrJson);
    if (!links.is_array())
        return objects;
    for (const Json &link : links) {
        const QString name = jsonText(link, "ifname");
        if (name.isEmpty() || name == QLatin1String("lo")
            || jsonText(link, "link_type") == QLatin1String("loopback"))
            continue;
        using Kind = HardwareInventory::InterfaceKind;
        const Kind kind = machine.interfaceKind(name);
        const bool wireless = kind == Kind::wireless;
        Json object = Json::object();
        object["_name"] = wireless ? "Wi-Fi"
            : kind == Kind::bridge ? "Bridge"
            : kind == Kind::device ? "Ethernet"
                                   : "Virtual";
        object["interface"] = utf8(name);
        object["hardware"] = wireless ? "AirPort" : "Ethernet";
        if (const QString mac = jsonText(link, "address"); !mac.isEmpty())
            object["Ethernet"] = { { "MAC Address", utf8(mac) } };
        Json addresses = Json::array();
        Json masks = Json::array();
        if (link.contains("addr_info") && link["addr_info"].is_array()) {
            for (const Json &address : link["addr_info"]) {
                if (jsonText(address, "family") != QLatin1String("inet")
                    || jsonText(address, "local").isEmpty())
                    continue;
                addresses.push_back(utf8(jsonText(address, "local")));
                const int prefix = address.contains("prefixlen") && address["prefixlen"].is_number()
                    ? address["prefixlen"].get<int>()
                    : 32;
                masks.push_back(utf8(subnetMask(prefix)));
            }
        }
        if (!addresses.empty()) {
            Json ipv4 = { { "Addresses", addresses }, { "SubnetMasks", masks } };
            if (routers.contains(name))
                ipv4["Router"] = utf8(routers.value(name));
            object["IPv4"] = ipv4;
            if (!nameservers.empty())
                object["DNS"] = { { "ServerAddresses", nameservers } };
        }
        if (!proxies.is_null())
            object["Proxies"] = proxies;
        const int rank = wireless || kind == Kind::device ? 0
            : kind == Kind::bridge                        ? 1
            : !addresses.empty()                          ? 2
                                                          : 3;
        ranked.append(std::pair<int, Json>(rank, object));
    }
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[rank, object] : ranked)
        objects.append(object);
    return objects;
}

QList<ProfilerObject> audio(const QByteArray &sinksJson, const QByteArray &sourcesJson,
    const QString &defaultSink, const QString &defaultSource)
{
    static const QRegularExpression rate(QStringLiteral("(\\d+)Hz"));
    Json items = Json::array();
    const auto add = [&](const QByteArray &listing, bool isInput) {
        const Json devices = parsed(listing);
        if (!devices.is_array())
            return;
        for (const Json &device : devices) {
            if (!device.is_object())
                continue;
            const Json properties
                = device.contains("properties") ? device["properties"] : Json::object();
            const QString monitorOf = jsonText(device, "monitor_of_sink");
            if (isInput
                && ((!monitorOf.isEmpty() && monitorOf != QLatin1String("n/a"))
                    || jsonText(properties, "device.class") == QLatin1String("monitor")))
                continue;
            const QString name = jsonText(device, "name");
            Json item = Json::object();
            item["_name"] = utf8(
                jsonText(device, "description").isEmpty() ? name : jsonText(device, "description"));
            putText(
                item, "coreaudio_device_manufacturer", jsonText(properties, "device.vendor.name"));
            if (!isInput && name == defaultSink)
                item["coreaudio_default_audio_output_device"] = "spaudio_yes";
            if (isInput && name == defaultSource)
                item["coreaudio_default_audio_input_device"] = "spaudio_yes";
            const QRegularExpressionMatch hertz
                = rate.match(jsonText(device, "sample_specification"));
            if (hertz.hasMatch())
                item["coreaudio_device_srate"] = hertz.captured(1).toDouble();
            if (const QString bus = jsonText(properties, "device.bus"); !bus.isEmpty())
                item["coreaudio_device_transport"]
                    = utf8(QStringLiteral("coreaudio_device_type_") + bus);
            items.push_back(item);
        }
    };
    add(sinksJson, false);
    add(sourcesJson, true);
    if (items.empty())
        return {};
    return { Json { { "_name", "coreaudio_device" }, { "_items", items } } };
}

std::optional<ProfilerObject> bluetooth(
    const std::optional<BluetoothAdapter> &adapter, const QList<BluetoothDevice> &devices)
{
    if (!adapter)
        return std::nullopt;
    Json object = Json::object();
    Json controller = Json::object();
    putText(controller, "controller_address", adapter->address);
    putText(controller, "controller_chipset", adapter->modalias);
    controller["controller_state"] = adapter->powered ? "attrib_on" : "attrib_off";
    object["controller_properties"] = controller;
    Json connected = Json::array();
    Json paired = Json::array();
    for (const BluetoothDevice &device : devices) {
        if (!device.paired && !device.connected)
            continue;
        Json properties = Json::object();
        putText(properties, "device_address", device.address);
        putText(properties, "device_minorType", device.icon);
        if (device.rssi)
            properties["device_rssi"] = std::to_string(*device.rssi);
        const QString name = device.alias.isEmpty() ? device.address : device.alias;
        (device.connected ? connected : paired).push_back(Json { { utf8(name), properties } });
    }
    if (!paired.empty())
        object["device_not_connected"] = paired;
    if (!connected.empty())
        object["device_connected"] = connected;
    return object;
}

std::optional<DevToolReportItem> devTool(
    const DevToolCandidate &tool, const QString &path, bool finished, const QByteArray &output)
{
    const QString version = firstLine(output);
    if (!finished || version.isEmpty())
        return std::nullopt;
    return DevToolReportItem { tool.name, path, version, tool.iconName };
}

} // namespace SystemReportInventory
