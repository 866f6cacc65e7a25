/*
 * Turns the system inventory, given as JSON, into fields of a DetailedSystemReport in two steps.
 * parseSystemProfilerOutput sorts the inventory by data type into raw records, and
 * mergeProfilerData passes each record to a merge function for its part of the report. The merge
 * functions read JSON through small typed readers that answer "nothing" for a missing key or a
 * wrong type, so an odd value costs one field or list and not the whole report. No state is kept
 * between calls; the report being filled is the only thing the merge functions change.
 */
#include "features/systeminfo/SystemProfilerData.h"

#include <cmath>

namespace {

using Json = nlohmann::ordered_json;

// The base of the readers below. The pointer leads into the given object, so it is valid only
// while that object lives unchanged. Null covers both a missing key and a value that is no object
// at all.
const Json *valueAt(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A number or a JSON null under the key counts as no text, just like a missing key; an empty
// string is a value. Callers rely on that difference to decide whether a field is overwritten.
std::optional<QString> text(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// The fallback stands in only for a missing or non-string value: an empty string in the JSON is
// returned as it is.
QString textOr(const Json &object, const char *key, const QString &fallback = {})
{
    return text(object, key).value_or(fallback);
}

// Accepts a whole number written as a floating-point value too: 80.0 gives 80, while 80.5 gives
// nothing and is not rounded.
std::optional<qint64> integer(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    const double number = value->get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number)
        return std::nullopt;
    return qint64(number);
}

std::optional<quint64> byteCount(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    // Asked before is_number_integer, which is also true for unsigned values: a count above the
    // signed 64-bit maximum has to be read as unsigned to keep its value.
    if (value->is_number_unsigned())
        return value->get<quint64>();
    if (value->is_number_integer())
        return quint64(value->get<qint64>());
    const double number = value->get<double>();
    // A fraction is cut off, so 1.5 gives 1. A negative floating-point value gives 0, since
    // converting it to an unsigned type would be undefined.
    return number > 0 ? quint64(number) : 0;
}

std::optional<double> number(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// All or nothing: one element that is not a string voids the whole list. An empty array is still a
// value, an empty list, so a caller's value_or fallback does not apply to it.
std::optional<QStringList> textList(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    if (!value || !value->is_array())
        return std::nullopt;
    QStringList list;
    for (const Json &element : *value) {
        if (!element.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

const Json *objectAt(const Json &object, const char *key)
{
    const Json *value = valueAt(object, key);
    return value && value->is_object() ? value : nullptr;
}

// Unlike textList, this skips elements of the wrong type and keeps the rest. The objects are
// copied, so the list does not depend on the source's lifetime. A missing key and an empty array
// both give an empty list.
QList<Json> objectList(const Json &object, const char *key)
{
    QList<Json> list;
    const Json *value = valueAt(object, key);
    if (value && value->is_array()) {
        for (const Json &element : *value) {
            if (element.is_object())
                list.append(element);
        }
    }
    return list;
}

// A missing or non-string value compares unequal to whatever is expected, so a flag read this way
// is false unless the JSON says the exact word, case included.
bool equals(const Json &object, const char *key, const char *expected)
{
    return text(object, key) == QLatin1String(expected);
}

// Leaves the field alone when the key gives no text, so what the report already held survives.
// With onlyWhenNotEmpty an empty string is ignored as well; without it, an empty string clears the
// field.
void setText(QString &field, const Json &object, const char *key, bool onlyWhenNotEmpty = false)
{
    if (const std::optional<QString> value = text(object, key);
        value && !(onlyWhenNotEmpty && value->isEmpty()))
        field = *value;
}

void mergeHardware(DetailedSystemReport &r, const Json &h)
{
    // The fields marked true (name, model, serial number and platform UUID) keep the report's
    // earlier value when the inventory has only an empty string for them.
    setText(r.machineName, h, "machine_name", true);
    setText(r.machineModel, h, "machine_model", true);
    setText(r.modelNumber, h, "model_number");
    setText(r.chipType, h, "chip_type");
    setText(r.physicalMemory, h, "physical_memory");
    setText(r.bootRomVersion, h, "boot_rom_version");
    setText(r.osLoaderVersion, h, "os_loader_version");
    setText(r.serialNumber, h, "serial_number", true);
    setText(r.platformUUID, h, "platform_UUID", true);
    setText(r.provisioningUDID, h, "provisioning_UDID");
    setText(r.activationLockStatus, h, "activation_lock_status");
}

void mergeSoftware(DetailedSystemReport &r, const Json &s)
{
    setText(r.osVersionFull, s, "os_version");
    setText(r.darwinKernel, s, "kernel_version");
    setText(r.bootVolume, s, "boot_volume");
    // Only the known word is translated; another mode is shown as the inventory wrote it.
    if (const auto mode = text(s, "boot_mode"))
        r.bootMode = *mode == QLatin1String("normal_boot")
            ? QStringLiteral("正常引导 (Normal Boot)")
            : *mode;
    // Looks for the word inside the text, so a longer value such as "integrity_enabled" counts as
    // enabled. Text without it reads as disabled, while a missing key leaves the status as it was.
    if (const auto integrity = text(s, "system_integrity"))
        r.sipStatus = integrity->contains(QLatin1String("enabled"))
            ? QStringLiteral("已启用 (Enabled)")
            : QStringLiteral("已停用 (Disabled)");
    if (const auto secureVm = text(s, "secure_vm"))
        r.secureVMStatus = secureVm->contains(QLatin1String("enabled"))
            ? QStringLiteral("已启用 (Enabled)")
            : QStringLiteral("未开启");
    setText(r.localHostName, s, "local_host_name");
    setText(r.currentUserName, s, "user_name");
}

void mergeDisplays(DetailedSystemReport &r, const Json &d)
{
    setText(r.gpuModel, d, "sppci_model");
    setText(r.gpuCores, d, "sppci_cores");
    setText(r.metalSupport, d, "spdisplays_mtlgpufamilysupport");
    // Collected apart from the report and assigned at the end, so that the displays found earlier
    // are replaced as a whole or not at all, never mixed with these.
    QList<DisplayDeviceReportItem> displays;
    const QList<Json> elements = objectList(d, "spdisplays_ndrvs");
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const Json &e = elements.at(i);
        DisplayDeviceReportItem item;
        // The number in the fallback name starts at 1 and follows the position in the list: an
        // unnamed second display becomes "显示屏 2".
        item.name = textOr(e, "_name", QStringLiteral("显示屏 ") + QString::number(i + 1));
        item.pixels = textOr(e, "_spdisplays_pixels");
        item.resolution = textOr(e, "_spdisplays_resolution");
        item.isMain = equals(e, "spdisplays_main", "spdisplays_yes");
        item.isOnline = equals(e, "spdisplays_online", "spdisplays_yes");
        item.isMirror = equals(e, "spdisplays_mirror", "spdisplays_on");
        // Needs item.isMain, so it has to come after the line that sets it.
        item.connectionType
            = DisplayDeviceReportItem::connectionText(textOr(e, "spdisplays_connection_type"),
                item.isMain, DisplayDeviceReportItem::Origin::inventory);
        item.vendorID = textOr(e, "_spdisplays_display-vendor-id");
        item.productID = textOr(e, "_spdisplays_display-product-id");
        item.manufactureYear = textOr(e, "_spdisplays_display-year");
        item.manufactureWeek = textOr(e, "_spdisplays_display-week");
        item.serialNumber = textOr(e, "_spdisplays_display-serial-number");
        // The scale is fixed here and not read from the inventory.
        item.scaleFactor = 2.0;
        displays.append(item);
    }
    if (!displays.isEmpty())
        r.displays = displays;
}

constexpr quint64 kSmallestVolume = 104857600; // 100 MiB: anything up to it is dropped

void mergeStorage(DetailedSystemReport &r, const QList<Json> &storage)
{
    QList<StorageVolumeReportItem> volumes;
    for (const Json &s : storage) {
        StorageVolumeReportItem v;
        v.name = textOr(s, "_name");
        v.bsdName = textOr(s, "bsd_name");
        v.mountPoint = textOr(s, "mount_point");
        v.fileSystem = textOr(s, "file_system", QStringLiteral("APFS"));
        // A missing or non-numeric size reads as 0, which then fails the size test at the end of
        // the loop, so a volume of unknown size is not listed.
        v.totalBytes = byteCount(s, "size_in_bytes").value_or(0);
        v.freeBytes = byteCount(s, "free_space_in_bytes").value_or(0);
        // Without the used figure, all that is not free counts as used.
        v.usedBytes = byteCount(s, "used_space_in_bytes")
                          .value_or(v.totalBytes > v.freeBytes ? v.totalBytes - v.freeBytes : 0);
        v.isWritable = equals(s, "writable", "yes");
        v.volumeUUID = textOr(s, "volume_uuid");
        // What the drive does not say stays empty: the rows show it as unavailable.
        if (const Json *drive = objectAt(s, "physical_drive")) {
            v.physicalDriveName = textOr(*drive, "device_name");
            v.mediumType = textOr(*drive, "medium_type");
            v.protocolType = textOr(*drive, "protocol");
            v.smartStatus = textOr(*drive, "smart_status");
            v.isInternal = equals(*drive, "is_internal_disk", "yes");
        } else {
            // Without a drive record the volume counts as internal. With one, it is internal only
            // if the record says "yes".
            v.isInternal = true;
        }
        // The comparison is strict: a volume of exactly 104857600 bytes is left out and one of
        // 104857601 bytes is listed.
        if (v.totalBytes > kSmallestVolume)
            volumes.append(v);
    }
    if (!volumes.isEmpty())
        r.storageVolumes = volumes;
}

// Settings, battery health and charge may sit in one object or be spread over several, so each
// object is searched for all three parts. Where two objects give the same value, the later one
// wins, except for the power source.
void mergePower(DetailedSystemReport &r, const QList<Json> &power)
{
    for (const Json &p : power) {
        if (const Json *ac = objectAt(p, "AC Power")) {
            // Zero minutes means that the machine does not sleep by itself, so it is put into
            // words: 0 gives "从不休眠" and 15 gives "15".
            if (const auto minutes = integer(*ac, "System Sleep Timer"))
                r.sleepTimerSystem
                    = *minutes == 0 ? QStringLiteral("从不休眠") : QString::number(*minutes);
            if (const auto minutes = integer(*ac, "Display Sleep Timer"))
                r.sleepTimerDisplay = QString::number(*minutes);
            if (const auto minutes = integer(*ac, "Disk Sleep Timer"))
                r.sleepTimerDisk = QString::number(*minutes);
            setText(r.restartOnPowerLoss, *ac, "Automatic Restart On Power Loss");
            setText(r.wakeOnLAN, *ac, "Wake On LAN");
        }
        if (const Json *health = objectAt(p, "sppower_battery_health_info")) {
            // The health record alone marks the machine as having a battery; a charge record
            // without it fills in the level but not this flag.
            r.hasBattery = true;
            if (const auto cycles = integer(*health, "sppower_battery_cycle_count"))
                r.batteryCycleCount = *cycles;
            // Strips the key prefix from the value, so "sppower_battery_health_good" becomes
            // "good". The variable is not const because remove edits the text in place.
            if (auto condition = text(*health, "sppower_battery_condition"))
                r.batteryCondition = condition->remove(QStringLiteral("sppower_battery_health_"));
            if (const auto capacity = integer(*health, "sppower_battery_max_capacity"))
                r.batteryMaxCapacityPercent = *capacity;
        }
        if (const Json *charge = objectAt(p, "sppower_battery_charge_info")) {
            r.isCharging = equals(*charge, "sppower_battery_is_charging", "TRUE");
            if (const auto level = integer(*charge, "sppower_battery_state_of_charge"))
                r.batteryPercentage = *level;
            // A power source already in the report is kept. Otherwise it is derived from the
            // charging flag, which therefore has to be set first.
            if (r.powerSource.isEmpty())
                r.powerSource
                    = r.isCharging ? QStringLiteral("外接电源适配器") : QStringLiteral("电池供电");
        }
    }
}

void mergeNetwork(DetailedSystemReport &r, const QList<Json> &network)
{
    QList<NetworkInterfaceReportItem> interfaces;
    for (const Json &n : network) {
        NetworkInterfaceReportItem item;
        item.name = textOr(n, "_name");
        item.bsdInterface = textOr(n, "interface");
        item.hardwareType = textOr(n, "hardware");
        if (const Json *ethernet = objectAt(n, "Ethernet"))
            item.macAddress = textOr(*ethernet, "MAC Address");
        if (const Json *ipv4 = objectAt(n, "IPv4")) {
            // The interface's own "ip_address" list is used only when "Addresses" is missing or
            // malformed; an empty "Addresses" array is taken at its word. Without an "IPv4" object
            // neither is read.
            item.ipv4Addresses = textList(*ipv4, "Addresses")
                                     .value_or(textList(n, "ip_address").value_or(QStringList()));
            item.subnetMasks = textList(*ipv4, "SubnetMasks").value_or(QStringList());
            item.routerAddress = textOr(*ipv4, "Router");
        }
        if (const Json *dns = objectAt(n, "DNS"))
            item.dnsServers = textList(*dns, "ServerAddresses").value_or(QStringList());
        if (const Json *proxies = objectAt(n, "Proxies")) {
            const auto host = text(*proxies, "HTTPProxy");
            const auto port = integer(*proxies, "HTTPPort");
            // The summary needs all three: the proxy switched on, a host and a whole-number port.
            // A host "proxy.local" with port 8080 gives "HTTP 代理: proxy.local:8080".
            if (equals(*proxies, "HTTPEnable", "yes") && host && port)
                item.proxySummary = QStringLiteral("HTTP 代理: ") + *host + QLatin1Char(':')
                    + QString::number(*port);
        }
        // Active means having at least one IPv4 address. The interface is listed either way.
        item.isActive = !item.ipv4Addresses.isEmpty();
        interfaces.append(item);
    }
    if (!interfaces.isEmpty())
        r.networkInterfaces = interfaces;
}

// Devices sit one level down, in the "_items" of each group; the groups themselves are not
// reported and their devices form one flat list.
void mergeAudio(DetailedSystemReport &r, const QList<Json> &audio)
{
    QList<AudioDeviceReportItem> devices;
    for (const Json &group : audio) {
        for (const Json &a : objectList(group, "_items")) {
            AudioDeviceReportItem device;
            device.name = textOr(a, "_name");
            device.manufacturer = textOr(a, "coreaudio_device_manufacturer");
            device.isDefaultOutput
                = equals(a, "coreaudio_default_audio_output_device", "spaudio_yes");
            device.isDefaultInput
                = equals(a, "coreaudio_default_audio_input_device", "spaudio_yes");
            device.sampleRate = number(a, "coreaudio_device_srate").value_or(0);
            // Turns a value such as "coreaudio_device_type_usb" into "USB". The prefix has to go
            // before the upper-casing, because remove matches case.
            device.transportType = textOr(a, "coreaudio_device_transport")
                                       .remove(QStringLiteral("coreaudio_device_type_"))
                                       .toUpper();
            devices.append(device);
        }
    }
    if (!devices.isEmpty())
        r.audioDevices = devices;
}

void mergeBluetooth(DetailedSystemReport &r, const Json &b)
{
    if (const Json *controller = objectAt(b, "controller_properties")) {
        // Once a controller is described, its fields are overwritten even by missing values, which
        // read as empty, and a state other than "attrib_on" shows as off.
        r.bluetoothControllerAddress = textOr(*controller, "controller_address");
        r.bluetoothChipset = textOr(*controller, "controller_chipset");
        r.bluetoothFirmware = textOr(*controller, "controller_firmwareVersion");
        r.bluetoothState = equals(*controller, "controller_state", "attrib_on")
            ? QStringLiteral("已开启")
            : QStringLiteral("未开启");
    }
    QList<BluetoothDeviceReportItem> devices;
    // Disconnected devices come first in the report's list, then the connected ones. The key a
    // device is found under is the only source of its connected flag.
    for (const auto &[key, connected] :
        { std::pair { "device_not_connected", false }, std::pair { "device_connected", true } }) {
        for (const Json &element : objectList(b, key)) {
            // Each list element is an object whose keys are device names and whose values hold the
            // details, so the name comes from the key. Entries whose value is not an object are
            // skipped.
            for (auto it = element.begin(); it != element.end(); ++it) {
                if (!it->is_object())
                    continue;
                BluetoothDeviceReportItem device;
                device.name = QString::fromStdString(it.key());
                device.address = textOr(*it, "device_address");
                device.deviceType = textOr(*it, "device_minorType", QStringLiteral("外设"));
                device.isConnected = connected;
                device.rssi = textOr(*it, "device_rssi");
                devices.append(device);
            }
        }
    }
    if (!devices.isEmpty())
        r.bluetoothDevices = devices;
}

} // namespace

SystemProfilerRawData parseSystemProfilerOutput(const nlohmann::ordered_json &output)
{
    SystemProfilerRawData raw;
    if (!output.is_object())
        return raw;
    // Gives the objects of one data type, or an empty list when the type is missing or is no
    // array.
    const auto list = [&](const char *type) {
        QList<Json> objects;
        const auto it = output.find(type);
        if (it == output.end() || !it->is_array())
            return objects;
        for (const Json &element : *it) {
            // One element that is not an object discards the whole data type, including the
            // objects already collected.
            if (!element.is_object())
                return QList<Json>();
            objects.append(element);
        }
        return objects;
    };
    // For data types of which the report describes a single subject: later objects are ignored,
    // and an empty list becomes no value, which makes mergeProfilerData skip that part.
    const auto first = [&](const char *type) -> std::optional<Json> {
        const QList<Json> objects = list(type);
        return objects.isEmpty() ? std::nullopt : std::optional<Json>(objects.first());
    };
    raw.hardware = first("SPHardwareDataType");
    raw.displays = first("SPDisplaysDataType");
    raw.storage = list("SPStorageDataType");
    raw.software = first("SPSoftwareDataType");
    raw.power = list("SPPowerDataType");
    raw.network = list("SPNetworkDataType");
    raw.audio = list("SPAudioDataType");
    raw.bluetooth = first("SPBluetoothDataType");
    return raw;
}

// The report is taken by value, so the caller's copy stays unchanged and the merged one is
// returned.
DetailedSystemReport mergeProfilerData(DetailedSystemReport report,
    const SystemProfilerRawData &raw, const QList<DevToolReportItem> &devTools)
{
    if (raw.hardware)
        mergeHardware(report, *raw.hardware);
    if (raw.software)
        mergeSoftware(report, *raw.software);
    if (raw.displays)
        mergeDisplays(report, *raw.displays);
    // The list types need no check here: an empty list runs no loop in the merge functions, so
    // they change nothing.
    mergeStorage(report, raw.storage);
    mergePower(report, raw.power);
    mergeNetwork(report, raw.network);
    mergeAudio(report, raw.audio);
    if (raw.bluetooth)
        mergeBluetooth(report, *raw.bluetooth);
    report.devTools = devTools;
    return report;
}
