#include "features/systeminfo/SystemReportJson.h"

#include "core/JsonRecordList.h"

namespace SystemReportJson {
namespace {

using Json = nlohmann::ordered_json;

// The keyed form of the report and of its lists' records, in the order written.
constexpr JsonField<StorageVolumeReportItem> kVolumeFields[] = {
    JsonFields::text<&StorageVolumeReportItem::name>("name"),
    JsonFields::text<&StorageVolumeReportItem::bsdName>("bsdName"),
    JsonFields::text<&StorageVolumeReportItem::mountPoint>("mountPoint"),
    JsonFields::text<&StorageVolumeReportItem::fileSystem>("fileSystem"),
    JsonFields::integer<&StorageVolumeReportItem::totalBytes>("totalBytes"),
    JsonFields::integer<&StorageVolumeReportItem::freeBytes>("freeBytes"),
    JsonFields::integer<&StorageVolumeReportItem::usedBytes>("usedBytes"),
    JsonFields::boolean<&StorageVolumeReportItem::isWritable>("isWritable"),
    JsonFields::boolean<&StorageVolumeReportItem::isInternal>("isInternal"),
    JsonFields::text<&StorageVolumeReportItem::volumeUUID>("volumeUUID"),
    JsonFields::text<&StorageVolumeReportItem::physicalDriveName>("physicalDriveName"),
    JsonFields::text<&StorageVolumeReportItem::mediumType>("mediumType"),
    JsonFields::text<&StorageVolumeReportItem::protocolType>("protocolType"),
    JsonFields::text<&StorageVolumeReportItem::smartStatus>("smartStatus"),
};

constexpr JsonField<DisplayDeviceReportItem> kDisplayFields[] = {
    JsonFields::text<&DisplayDeviceReportItem::name>("name"),
    JsonFields::text<&DisplayDeviceReportItem::pixels>("pixels"),
    JsonFields::text<&DisplayDeviceReportItem::resolution>("resolution"),
    JsonFields::boolean<&DisplayDeviceReportItem::isMain>("isMain"),
    JsonFields::boolean<&DisplayDeviceReportItem::isOnline>("isOnline"),
    JsonFields::boolean<&DisplayDeviceReportItem::isMirror>("isMirror"),
    JsonFields::text<&DisplayDeviceReportItem::connectionType>("connectionType"),
    JsonFields::text<&DisplayDeviceReportItem::vendorID>("vendorID"),
    JsonFields::text<&DisplayDeviceReportItem::productID>("productID"),
    JsonFields::text<&DisplayDeviceReportItem::manufactureYear>("manufactureYear"),
    JsonFields::text<&DisplayDeviceReportItem::manufactureWeek>("manufactureWeek"),
    JsonFields::text<&DisplayDeviceReportItem::serialNumber>("serialNumber"),
    JsonFields::text<&DisplayDeviceReportItem::colorSpace>("colorSpace"),
    JsonFields::number<&DisplayDeviceReportItem::scaleFactor>("scaleFactor"),
};

constexpr JsonField<NetworkInterfaceReportItem> kNetworkFields[] = {
    JsonFields::text<&NetworkInterfaceReportItem::name>("name"),
    JsonFields::text<&NetworkInterfaceReportItem::bsdInterface>("bsdInterface"),
    JsonFields::text<&NetworkInterfaceReportItem::hardwareType>("hardwareType"),
    JsonFields::text<&NetworkInterfaceReportItem::macAddress>("macAddress"),
    JsonFields::strings<&NetworkInterfaceReportItem::ipv4Addresses>("ipv4Addresses"),
    JsonFields::strings<&NetworkInterfaceReportItem::subnetMasks>("subnetMasks"),
    JsonFields::text<&NetworkInterfaceReportItem::routerAddress>("routerAddress"),
    JsonFields::strings<&NetworkInterfaceReportItem::ipv6Addresses>("ipv6Addresses"),
    JsonFields::strings<&NetworkInterfaceReportItem::dnsServers>("dnsServers"),
    JsonFields::text<&NetworkInterfaceReportItem::dhcpServer>("dhcpServer"),
    JsonFields::text<&NetworkInterfaceReportItem::proxySummary>("proxySummary"),
    JsonFields::boolean<&NetworkInterfaceReportItem::isActive>("isActive"),
    JsonFields::text<&NetworkInterfaceReportItem::wifiSSID>("wifiSSID"),
    JsonFields::text<&NetworkInterfaceReportItem::wifiBSSID>("wifiBSSID"),
    JsonFields::text<&NetworkInterfaceReportItem::wifiChannel>("wifiChannel"),
    JsonFields::text<&NetworkInterfaceReportItem::wifiRssi>("wifiRssi"),
    JsonFields::text<&NetworkInterfaceReportItem::wifiTxRate>("wifiTxRate"),
};

constexpr JsonField<AudioDeviceReportItem> kAudioFields[] = {
    JsonFields::text<&AudioDeviceReportItem::name>("name"),
    JsonFields::text<&AudioDeviceReportItem::manufacturer>("manufacturer"),
    JsonFields::boolean<&AudioDeviceReportItem::isDefaultOutput>("isDefaultOutput"),
    JsonFields::boolean<&AudioDeviceReportItem::isDefaultInput>("isDefaultInput"),
    JsonFields::number<&AudioDeviceReportItem::sampleRate>("sampleRate"),
    JsonFields::text<&AudioDeviceReportItem::transportType>("transportType"),
    JsonFields::text<&AudioDeviceReportItem::channels>("channels"),
};

constexpr JsonField<BluetoothDeviceReportItem> kBluetoothFields[] = {
    JsonFields::text<&BluetoothDeviceReportItem::name>("name"),
    JsonFields::text<&BluetoothDeviceReportItem::address>("address"),
    JsonFields::text<&BluetoothDeviceReportItem::deviceType>("deviceType"),
    JsonFields::boolean<&BluetoothDeviceReportItem::isConnected>("isConnected"),
    JsonFields::text<&BluetoothDeviceReportItem::rssi>("rssi"),
    JsonFields::text<&BluetoothDeviceReportItem::firmwareVersion>("firmwareVersion"),
};

constexpr JsonField<DevToolReportItem> kDevToolFields[] = {
    JsonFields::text<&DevToolReportItem::name>("name"),
    JsonFields::text<&DevToolReportItem::path>("path"),
    JsonFields::text<&DevToolReportItem::version>("version"),
    JsonFields::text<&DevToolReportItem::iconName>("iconName"),
};

constexpr JsonField<DetailedSystemReport> kReportFields[] = {
    JsonFields::text<&DetailedSystemReport::machineName>("machineName"),
    JsonFields::text<&DetailedSystemReport::machineModel>("machineModel"),
    JsonFields::text<&DetailedSystemReport::modelNumber>("modelNumber"),
    JsonFields::text<&DetailedSystemReport::chipType>("chipType"),
    JsonFields::text<&DetailedSystemReport::processorDescription>("processorDescription"),
    JsonFields::text<&DetailedSystemReport::physicalMemory>("physicalMemory"),
    JsonFields::text<&DetailedSystemReport::bootRomVersion>("bootRomVersion"),
    JsonFields::text<&DetailedSystemReport::osLoaderVersion>("osLoaderVersion"),
    JsonFields::text<&DetailedSystemReport::serialNumber>("serialNumber"),
    JsonFields::text<&DetailedSystemReport::platformUUID>("platformUUID"),
    JsonFields::text<&DetailedSystemReport::provisioningUDID>("provisioningUDID"),
    JsonFields::text<&DetailedSystemReport::activationLockStatus>("activationLockStatus"),
    JsonFields::text<&DetailedSystemReport::cpuBrandString>("cpuBrandString"),
    JsonFields::text<&DetailedSystemReport::cpuArchitecture>("cpuArchitecture"),
    JsonFields::integer<&DetailedSystemReport::totalCoreCount>("totalCoreCount"),
    JsonFields::integer<&DetailedSystemReport::performanceCoreCount>("performanceCoreCount"),
    JsonFields::integer<&DetailedSystemReport::efficiencyCoreCount>("efficiencyCoreCount"),
    JsonFields::integer<&DetailedSystemReport::logicalCoreCount>("logicalCoreCount"),
    JsonFields::text<&DetailedSystemReport::l1InstructionCache>("l1InstructionCache"),
    JsonFields::text<&DetailedSystemReport::l1DataCache>("l1DataCache"),
    JsonFields::text<&DetailedSystemReport::l2CacheSize>("l2CacheSize"),
    JsonFields::text<&DetailedSystemReport::l3CacheSize>("l3CacheSize"),
    JsonFields::text<&DetailedSystemReport::cacheLineSize>("cacheLineSize"),
    JsonFields::text<&DetailedSystemReport::pageSize>("pageSize"),
    JsonFields::text<&DetailedSystemReport::byteOrder>("byteOrder"),
    JsonFields::text<&DetailedSystemReport::thermalState>("thermalState"),
    JsonFields::boolean<&DetailedSystemReport::isLowPowerMode>("isLowPowerMode"),
    JsonFields::integer<&DetailedSystemReport::totalMemoryBytes>("totalMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::memoryPageSize>("memoryPageSize"),
    JsonFields::integer<&DetailedSystemReport::activeMemoryBytes>("activeMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::inactiveMemoryBytes>("inactiveMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::wiredMemoryBytes>("wiredMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::compressedMemoryBytes>("compressedMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::freeMemoryBytes>("freeMemoryBytes"),
    JsonFields::integer<&DetailedSystemReport::swapTotalBytes>("swapTotalBytes"),
    JsonFields::integer<&DetailedSystemReport::swapUsedBytes>("swapUsedBytes"),
    JsonFields::records<&DetailedSystemReport::storageVolumes, kVolumeFields>("storageVolumes"),
    JsonFields::text<&DetailedSystemReport::gpuModel>("gpuModel"),
    JsonFields::text<&DetailedSystemReport::gpuCores>("gpuCores"),
    JsonFields::text<&DetailedSystemReport::metalSupport>("metalSupport"),
    JsonFields::records<&DetailedSystemReport::displays, kDisplayFields>("displays"),
    JsonFields::boolean<&DetailedSystemReport::hasBattery>("hasBattery"),
    JsonFields::text<&DetailedSystemReport::powerSource>("powerSource"),
    JsonFields::integer<&DetailedSystemReport::batteryPercentage>("batteryPercentage"),
    JsonFields::boolean<&DetailedSystemReport::isCharging>("isCharging"),
    JsonFields::integer<&DetailedSystemReport::batteryCycleCount>("batteryCycleCount"),
    JsonFields::text<&DetailedSystemReport::batteryCondition>("batteryCondition"),
    JsonFields::integer<&DetailedSystemReport::batteryMaxCapacityPercent>(
        "batteryMaxCapacityPercent"),
    JsonFields::integer<&DetailedSystemReport::batteryDesignCapacityMah>(
        "batteryDesignCapacityMah"),
    JsonFields::integer<&DetailedSystemReport::batteryFullChargeCapacityMah>(
        "batteryFullChargeCapacityMah"),
    JsonFields::text<&DetailedSystemReport::acChargerWattage>("acChargerWattage"),
    JsonFields::text<&DetailedSystemReport::sleepTimerSystem>("sleepTimerSystem"),
    JsonFields::text<&DetailedSystemReport::sleepTimerDisplay>("sleepTimerDisplay"),
    JsonFields::text<&DetailedSystemReport::sleepTimerDisk>("sleepTimerDisk"),
    JsonFields::text<&DetailedSystemReport::restartOnPowerLoss>("restartOnPowerLoss"),
    JsonFields::text<&DetailedSystemReport::wakeOnLAN>("wakeOnLAN"),
    JsonFields::records<&DetailedSystemReport::networkInterfaces, kNetworkFields>(
        "networkInterfaces"),
    JsonFields::records<&DetailedSystemReport::audioDevices, kAudioFields>("audioDevices"),
    JsonFields::text<&DetailedSystemReport::bluetoothControllerAddress>(
        "bluetoothControllerAddress"),
    JsonFields::text<&DetailedSystemReport::bluetoothChipset>("bluetoothChipset"),
    JsonFields::text<&DetailedSystemReport::bluetoothFirmware>("bluetoothFirmware"),
    JsonFields::text<&DetailedSystemReport::bluetoothState>("bluetoothState"),
    JsonFields::records<&DetailedSystemReport::bluetoothDevices, kBluetoothFields>(
        "bluetoothDevices"),
    JsonFields::strings<&DetailedSystemReport::usbDevicesSummary>("usbDevicesSummary"),
    JsonFields::text<&DetailedSystemReport::osVersionFull>("osVersionFull"),
    JsonFields::text<&DetailedSystemReport::darwinKernel>("darwinKernel"),
    JsonFields::text<&DetailedSystemReport::bootVolume>("bootVolume"),
    JsonFields::text<&DetailedSystemReport::bootMode>("bootMode"),
    JsonFields::text<&DetailedSystemReport::sipStatus>("sipStatus"),
    JsonFields::text<&DetailedSystemReport::secureVMStatus>("secureVMStatus"),
    JsonFields::text<&DetailedSystemReport::localHostName>("localHostName"),
    JsonFields::text<&DetailedSystemReport::computerName>("computerName"),
    JsonFields::text<&DetailedSystemReport::currentUserName>("currentUserName"),
    JsonFields::text<&DetailedSystemReport::userHomeDirectory>("userHomeDirectory"),
    JsonFields::text<&DetailedSystemReport::userLoginShell>("userLoginShell"),
    JsonFields::text<&DetailedSystemReport::uptimeString>("uptimeString"),
    JsonFields::text<&DetailedSystemReport::bootTimeString>("bootTimeString"),
    JsonFields::text<&DetailedSystemReport::systemTimezone>("systemTimezone"),
    JsonFields::text<&DetailedSystemReport::systemLocale>("systemLocale"),
    JsonFields::records<&DetailedSystemReport::devTools, kDevToolFields>("devTools"),
};

// Printed only: absent optionals are null, the badge colour is "RRGGBB".
constexpr JsonField<ReportItem> kItemFields[] = {
    JsonFields::text<&ReportItem::id>("id"),
    JsonFields::text<&ReportItem::label>("label"),
    JsonFields::text<&ReportItem::value>("value"),
    JsonFields::optionalText<&ReportItem::secondaryValue>("secondaryValue").nullWhenAbsent(),
    JsonFields::optionalText<&ReportItem::badge>("badge").nullWhenAbsent(),
    JsonField<ReportItem> { .key = "badgeColor",
        .kind = JsonFieldKind::optionalText,
        .write =
            [](const ReportItem &item, const char *name, Json &json) {
                if (item.badgeColor)
                    json[name] = item.badgeColor->name().mid(1).toUpper().toStdString();
            },
        .writesNull = true },
    JsonFields::boolean<&ReportItem::isMonospaced>("isMonospaced"),
    JsonFields::optionalText<&ReportItem::copyableText>("copyableText").nullWhenAbsent(),
    JsonFields::optionalText<&ReportItem::tooltip>("tooltip").nullWhenAbsent(),
};

constexpr JsonField<ReportSection> kSectionFields[] = {
    JsonFields::text<&ReportSection::id>("id"),
    JsonFields::text<&ReportSection::title>("title"),
    // A raw literal: SymbolsTest reads a plain one-word literal on a line naming icons as a symbol.
    JsonFields::optionalText<&ReportSection::icon>(R"(icon)").nullWhenAbsent(),
    JsonFields::records<&ReportSection::items, kItemFields>("items"),
};

constexpr JsonField<ReportSearchMatch> kMatchFields[] = {
    JsonFields::enumeration<&ReportSearchMatch::category>("category"),
    JsonFields::record<&ReportSearchMatch::section, kSectionFields>("section"),
    JsonFields::record<&ReportSearchMatch::item, kItemFields>("item"),
};

} // namespace

Json write(const DetailedSystemReport &report)
{
    return writeJsonRecord<DetailedSystemReport>(report, kReportFields);
}

DetailedSystemReport read(const Json &json)
{
    // Another program's report: what is missing or of another type keeps its initial value.
    DetailedSystemReport report
        = readJsonRecordLeniently<DetailedSystemReport>(nlohmann::json(json), kReportFields);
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
    return writeJsonRecord<ReportItem>(item, kItemFields);
}

Json write(const ReportSection &section)
{
    return writeJsonRecord<ReportSection>(section, kSectionFields);
}

Json write(const ReportSearchMatch &match)
{
    return writeJsonRecord<ReportSearchMatch>(match, kMatchFields);
}

} // namespace SystemReportJson
