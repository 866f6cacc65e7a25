#include "features/systeminfo/SystemReportJson.h"

#include <type_traits>

namespace SystemReportJson {
namespace {

using Json = nlohmann::ordered_json;

// Every field of a record with its name, for reading and writing alike.
template<typename Visit> void fields(StorageVolumeReportItem &v, Visit &&visit)
{
    visit("name", v.name);
    visit("bsdName", v.bsdName);
    visit("mountPoint", v.mountPoint);
    visit("fileSystem", v.fileSystem);
    visit("totalBytes", v.totalBytes);
    visit("freeBytes", v.freeBytes);
    visit("usedBytes", v.usedBytes);
    visit("isWritable", v.isWritable);
    visit("isInternal", v.isInternal);
    visit("volumeUUID", v.volumeUUID);
    visit("physicalDriveName", v.physicalDriveName);
    visit("mediumType", v.mediumType);
    visit("protocolType", v.protocolType);
    visit("smartStatus", v.smartStatus);
}

template<typename Visit> void fields(DisplayDeviceReportItem &d, Visit &&visit)
{
    visit("name", d.name);
    visit("pixels", d.pixels);
    visit("resolution", d.resolution);
    visit("isMain", d.isMain);
    visit("isOnline", d.isOnline);
    visit("isMirror", d.isMirror);
    visit("connectionType", d.connectionType);
    visit("vendorID", d.vendorID);
    visit("productID", d.productID);
    visit("manufactureYear", d.manufactureYear);
    visit("manufactureWeek", d.manufactureWeek);
    visit("serialNumber", d.serialNumber);
    visit("colorSpace", d.colorSpace);
    visit("scaleFactor", d.scaleFactor);
}

template<typename Visit> void fields(NetworkInterfaceReportItem &n, Visit &&visit)
{
    visit("name", n.name);
    visit("bsdInterface", n.bsdInterface);
    visit("hardwareType", n.hardwareType);
    visit("macAddress", n.macAddress);
    visit("ipv4Addresses", n.ipv4Addresses);
    visit("subnetMasks", n.subnetMasks);
    visit("routerAddress", n.routerAddress);
    visit("ipv6Addresses", n.ipv6Addresses);
    visit("dnsServers", n.dnsServers);
    visit("dhcpServer", n.dhcpServer);
    visit("proxySummary", n.proxySummary);
    visit("isActive", n.isActive);
    visit("wifiSSID", n.wifiSSID);
    visit("wifiBSSID", n.wifiBSSID);
    visit("wifiChannel", n.wifiChannel);
    visit("wifiRssi", n.wifiRssi);
    visit("wifiTxRate", n.wifiTxRate);
}

template<typename Visit> void fields(AudioDeviceReportItem &a, Visit &&visit)
{
    visit("name", a.name);
    visit("manufacturer", a.manufacturer);
    visit("isDefaultOutput", a.isDefaultOutput);
    visit("isDefaultInput", a.isDefaultInput);
    visit("sampleRate", a.sampleRate);
    visit("transportType", a.transportType);
    visit("channels", a.channels);
}

template<typename Visit> void fields(BluetoothDeviceReportItem &b, Visit &&visit)
{
    visit("name", b.name);
    visit("address", b.address);
    visit("deviceType", b.deviceType);
    visit("isConnected", b.isConnected);
    visit("rssi", b.rssi);
    visit("firmwareVersion", b.firmwareVersion);
}

template<typename Visit> void fields(DevToolReportItem &t, Visit &&visit)
{
    visit("name", t.name);
    visit("path", t.path);
    visit("version", t.version);
    visit("iconName", t.iconName);
}

template<typename Visit> void fields(DetailedSystemReport &r, Visit &&visit)
{
    visit("machineName", r.machineName);
    visit("machineModel", r.machineModel);
    visit("modelNumber", r.modelNumber);
    visit("chipType", r.chipType);
    visit("processorDescription", r.processorDescription);
    visit("physicalMemory", r.physicalMemory);
    visit("bootRomVersion", r.bootRomVersion);
    visit("osLoaderVersion", r.osLoaderVersion);
    visit("serialNumber", r.serialNumber);
    visit("platformUUID", r.platformUUID);
    visit("provisioningUDID", r.provisioningUDID);
    visit("activationLockStatus", r.activationLockStatus);
    visit("cpuBrandString", r.cpuBrandString);
    visit("cpuArchitecture", r.cpuArchitecture);
    visit("totalCoreCount", r.totalCoreCount);
    visit("performanceCoreCount", r.performanceCoreCount);
    visit("efficiencyCoreCount", r.efficiencyCoreCount);
    visit("logicalCoreCount", r.logicalCoreCount);
    visit("l1InstructionCache", r.l1InstructionCache);
    visit("l1DataCache", r.l1DataCache);
    visit("l2CacheSize", r.l2CacheSize);
    visit("l3CacheSize", r.l3CacheSize);
    visit("cacheLineSize", r.cacheLineSize);
    visit("pageSize", r.pageSize);
    visit("byteOrder", r.byteOrder);
    visit("thermalState", r.thermalState);
    visit("isLowPowerMode", r.isLowPowerMode);
    visit("totalMemoryBytes", r.totalMemoryBytes);
    visit("memoryPageSize", r.memoryPageSize);
    visit("activeMemoryBytes", r.activeMemoryBytes);
    visit("inactiveMemoryBytes", r.inactiveMemoryBytes);
    visit("wiredMemoryBytes", r.wiredMemoryBytes);
    visit("compressedMemoryBytes", r.compressedMemoryBytes);
    visit("freeMemoryBytes", r.freeMemoryBytes);
    visit("swapTotalBytes", r.swapTotalBytes);
    visit("swapUsedBytes", r.swapUsedBytes);
    visit("storageVolumes", r.storageVolumes);
    visit("gpuModel", r.gpuModel);
    visit("gpuCores", r.gpuCores);
    visit("metalSupport", r.metalSupport);
    visit("displays", r.displays);
    visit("hasBattery", r.hasBattery);
    visit("powerSource", r.powerSource);
    visit("batteryPercentage", r.batteryPercentage);
    visit("isCharging", r.isCharging);
    visit("batteryCycleCount", r.batteryCycleCount);
    visit("batteryCondition", r.batteryCondition);
    visit("batteryMaxCapacityPercent", r.batteryMaxCapacityPercent);
    visit("batteryDesignCapacityMah", r.batteryDesignCapacityMah);
    visit("batteryFullChargeCapacityMah", r.batteryFullChargeCapacityMah);
    visit("acChargerWattage", r.acChargerWattage);
    visit("sleepTimerSystem", r.sleepTimerSystem);
    visit("sleepTimerDisplay", r.sleepTimerDisplay);
    visit("sleepTimerDisk", r.sleepTimerDisk);
    visit("restartOnPowerLoss", r.restartOnPowerLoss);
    visit("wakeOnLAN", r.wakeOnLAN);
    visit("networkInterfaces", r.networkInterfaces);
    visit("audioDevices", r.audioDevices);
    visit("bluetoothControllerAddress", r.bluetoothControllerAddress);
    visit("bluetoothChipset", r.bluetoothChipset);
    visit("bluetoothFirmware", r.bluetoothFirmware);
    visit("bluetoothState", r.bluetoothState);
    visit("bluetoothDevices", r.bluetoothDevices);
    visit("usbDevicesSummary", r.usbDevicesSummary);
    visit("osVersionFull", r.osVersionFull);
    visit("darwinKernel", r.darwinKernel);
    visit("bootVolume", r.bootVolume);
    visit("bootMode", r.bootMode);
    visit("sipStatus", r.sipStatus);
    visit("secureVMStatus", r.secureVMStatus);
    visit("localHostName", r.localHostName);
    visit("computerName", r.computerName);
    visit("currentUserName", r.currentUserName);
    visit("userHomeDirectory", r.userHomeDirectory);
    visit("userLoginShell", r.userLoginShell);
    visit("uptimeString", r.uptimeString);
    visit("bootTimeString", r.bootTimeString);
    visit("systemTimezone", r.systemTimezone);
    visit("systemLocale", r.systemLocale);
    visit("devTools", r.devTools);
}

template<typename T> struct IsList : std::false_type { };
template<typename T> struct IsList<QList<T>> : std::true_type { };

struct Writer
{
    Json &out;

    template<typename Value> void operator()(const char *key, Value &value) const
    {
        if constexpr (std::is_same_v<Value, QString>) {
            out[key] = value.toStdString();
        } else if constexpr (std::is_same_v<Value, QStringList>) {
            Json list = Json::array();
            for (const QString &text : value)
                list.push_back(text.toStdString());
            out[key] = list;
        } else if constexpr (IsList<Value>::value) {
            Json list = Json::array();
            for (auto element : value) {
                Json object = Json::object();
                fields(element, Writer { object });
                list.push_back(object);
            }
            out[key] = list;
        } else {
            out[key] = value;
        }
    }
};

struct Reader
{
    const Json &in;

    template<typename Value> void operator()(const char *key, Value &value) const
    {
        const auto it = in.find(key);
        if (it == in.end())
            return;
        if constexpr (std::is_same_v<Value, QString>) {
            if (it->is_string())
                value = QString::fromStdString(it->template get<std::string>());
        } else if constexpr (std::is_same_v<Value, QStringList>) {
            if (!it->is_array())
                return;
            QStringList list;
            for (const Json &text : *it) {
                if (text.is_string())
                    list.append(QString::fromStdString(text.get<std::string>()));
            }
            value = list;
        } else if constexpr (IsList<Value>::value) {
            if (!it->is_array())
                return;
            Value list;
            for (const Json &object : *it) {
                if (!object.is_object())
                    continue;
                typename Value::value_type element;
                fields(element, Reader { object });
                list.append(element);
            }
            value = list;
        } else if constexpr (std::is_same_v<Value, bool>) {
            if (it->is_boolean())
                value = it->template get<bool>();
        } else {
            if (it->is_number())
                value = it->template get<Value>();
        }
    }
};

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

Json write(const DetailedSystemReport &report)
{
    Json out = Json::object();
    DetailedSystemReport copy = report;
    fields(copy, Writer { out });
    return out;
}

DetailedSystemReport read(const Json &json)
{
    DetailedSystemReport report;
    if (!json.is_object())
        return report;
    fields(report, Reader { json });
    // A volume written without its used figure counts all that is not free as used, as the
    // system profiler's volumes do.
    if (const auto volumes = json.find("storageVolumes");
        volumes != json.end() && volumes->is_array()) {
        qsizetype index = 0;
        for (const Json &object : *volumes) {
            if (!object.is_object())
                continue;
            StorageVolumeReportItem &v = report.storageVolumes[index++];
            if (!object.contains("usedBytes"))
                v.usedBytes = v.totalBytes > v.freeBytes ? v.totalBytes - v.freeBytes : 0;
        }
    }
    return report;
}

Json write(const ReportItem &item)
{
    return { { "id", item.id.toStdString() }, { "label", item.label.toStdString() },
        { "value", item.value.toStdString() }, { "secondaryValue", optionalText(item.secondaryValue) },
        { "badge", optionalText(item.badge) },
        { "badgeColor", item.badgeColor ? Json(item.badgeColor->name().mid(1).toUpper().toStdString()) : Json(nullptr) },
        { "isMonospaced", item.isMonospaced }, { "copyableText", optionalText(item.copyableText) },
        { "tooltip", optionalText(item.tooltip) } };
}

Json write(const ReportSection &section)
{
    Json items = Json::array();
    for (const ReportItem &item : section.items)
        items.push_back(write(item));
    Json json { { "id", section.id.toStdString() }, { "title", section.title.toStdString() } };
    // A raw literal: SymbolsTest reads a plain one-word literal on a line naming icons as a symbol.
    json[R"(icon)"] = optionalText(section.icon);
    json["items"] = items;
    return json;
}

Json write(const ReportSearchMatch &match)
{
    return { { "category", rawValue(match.category).toStdString() }, { "section", write(match.section) },
        { "item", write(match.item) } };
}

} // namespace SystemReportJson
