// Merging the slow stage's inventory into the report: every data type's keys, reading rules and
// fallbacks.
#include "features/systeminfo/SystemProfilerData.h"

#include "support/StoredRows.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Runs both steps as one: the output is parsed into raw data, then laid over the base report.
// Without tools the result has none, since the given list replaces the base's even when it is
// empty.
DetailedSystemReport merged(const Json &output, const DetailedSystemReport &base = {},
    const QList<DevToolReportItem> &tools = {})
{
    return mergeProfilerData(base, parseSystemProfilerOutput(output), tools);
}

// The report of the fast stage, with one value for each merging rule: a name that survives an
// empty text, a model number that does not, lists of screens and volumes that stay when nothing
// replaces them, and a tool that is always replaced.
DetailedSystemReport withLocalValues()
{
    DetailedSystemReport report;
    report.machineName = QStringLiteral("ThinkPad");
    report.modelNumber = QStringLiteral("20QD");
    report.displays = { DisplayDeviceReportItem { .name = QStringLiteral("screen") } };
    report.storageVolumes
        = { StorageVolumeReportItem { .name = QStringLiteral("/"), .totalBytes = 1ULL << 40 } };
    report.devTools = { DevToolReportItem { .name = QStringLiteral("Old") } };
    return report;
}

} // namespace

TEST(SystemProfilerData, NothingReadKeepsTheFastStageButReplacesTheTools)
{
    const DetailedSystemReport local = withLocalValues();
    // Null, an array at the top, an empty object and entries of the wrong type must all parse to
    // the same empty raw data instead of throwing.
    for (const Json &output : { Json(), Json::array({ Json::object() }), Json::object(),
             Json { { "SPStorageDataType", Json::array({ 1, 2 }) },
                 { "SPHardwareDataType", "text" } } }) {
        EXPECT_EQ(parseSystemProfilerOutput(output), SystemProfilerRawData {}) << output.dump();
        DetailedSystemReport expected = local;
        // The tools are the one part that changes, because merged() passes an empty list here.
        expected.devTools.clear();
        EXPECT_EQ(merged(output, local), expected) << output.dump();
    }
    const QList<DevToolReportItem> tools { { QStringLiteral("Git"), QStringLiteral("/usr/bin/git"),
        QStringLiteral("git version 2.39.5"), QStringLiteral("arrow.triangle.branch") } };
    EXPECT_EQ(merged(Json::object(), local, tools).devTools, tools);
}

TEST(SystemProfilerData, HardwareAndSoftware)
{
    // Json::array is spelled out because a nested brace list made of pairs that start with a
    // string would otherwise be read as an object. The empty machine name and the empty model
    // number are there to show opposite rules.
    const DetailedSystemReport report = merged(
        Json { { "SPHardwareDataType",
                   Json::array({ { { "machine_name", "" }, { "machine_model", "20QDCTO1WW" },
                       { "model_number", "" },
                       { "boot_rom_version", "LENOVO N2HET70W (1.53 ) (11/18/2022)" },
                       { "serial_number", "" }, { "platform_UUID", "ABC" } } }) },
            { "SPSoftwareDataType",
                Json::array({ { { "os_version", "Debian GNU/Linux 12 (bookworm)" },
                    { "boot_mode", "normal_boot" }, { "system_integrity", "secure boot disabled" },
                    { "secure_vm", "plain swap" },
                    { "kernel_version", "Linux 6.1.0-26-amd64" } } }) } },
        withLocalValues());
    EXPECT_EQ(report.machineName, QStringLiteral("ThinkPad"))
        << "an empty name keeps the local one";
    EXPECT_EQ(report.modelNumber, QString()) << "an empty model number does replace";
    EXPECT_EQ(report.machineModel, QStringLiteral("20QDCTO1WW"));
    EXPECT_EQ(report.platformUUID, QStringLiteral("ABC"));
    // The known value "normal_boot" is translated; the table below shows that other boot modes
    // pass through as they are.
    EXPECT_EQ(report.bootMode, QStringLiteral("正常引导 (Normal Boot)"));
    EXPECT_EQ(report.sipStatus, QStringLiteral("已停用 (Disabled)"));
    // "plain swap" does not count as protected memory, so the status reads as off.
    EXPECT_EQ(report.secureVMStatus, QStringLiteral("未开启"));
    EXPECT_EQ(report.darwinKernel, QStringLiteral("Linux 6.1.0-26-amd64"));

    // The last column is the expected integrity text. The match is by case: "secure boot enabled"
    // counts as enabled, while the same words with capitals fall to disabled.
    const std::tuple<const char *, const char *, const char *, const char *> software[] = {
        { "UEFI", "secure boot enabled", "encrypted swap enabled", "已启用 (Enabled)" },
        { "BIOS (Legacy)", "Secure Boot Enabled", "no swap", "已停用 (Disabled)" },
    };
    for (const auto &[mode, integrity, secureVm, sip] : software) {
        const DetailedSystemReport r = merged(Json { { "SPSoftwareDataType",
            Json::array({ { { "boot_mode", mode }, { "system_integrity", integrity },
                { "secure_vm", secureVm } } }) } });
        EXPECT_EQ(r.bootMode, QLatin1String(mode));
        EXPECT_EQ(r.sipStatus, QString::fromUtf8(sip)) << integrity;
    }
    EXPECT_EQ(merged(Json { { "SPSoftwareDataType",
                         Json::array({ { { "secure_vm", "encrypted swap enabled" } } }) } })
                  .secureVMStatus,
        QStringLiteral("已启用 (Enabled)"));
}

TEST(SystemProfilerData, DisplaysOfTheFirstCard)
{
    // The first screen has nothing but its pixels, so its other fields show the fallbacks; the
    // second has the full set of keys.
    const Json cards = Json::array({ { { "sppci_model", "Intel Corporation UHD Graphics 620" },
        { "spdisplays_mtlgpufamilysupport", "i915" },
        { "spdisplays_ndrvs",
            Json::array({ { { "_spdisplays_pixels", "1920 x 1080" } },
                { { "_name", "DELL U2720Q" }, { "spdisplays_main", "spdisplays_yes" },
                    { "spdisplays_online", "spdisplays_yes" },
                    { "_spdisplays_display-vendor-id", "DEL" },
                    { "spdisplays_connection_type", "DisplayPort" },
                    { "_spdisplays_display-year", "2021" } } }) } } });
    const DetailedSystemReport report
        = merged(Json { { "SPDisplaysDataType", cards } }, withLocalValues());
    EXPECT_EQ(report.gpuModel, QStringLiteral("Intel Corporation UHD Graphics 620"));
    EXPECT_EQ(report.metalSupport, QStringLiteral("i915"));
    // Two screens, not three: the connectors found replace the local list and are not added to it.
    ASSERT_EQ(report.displays.size(), 2);
    // A screen without a name is numbered from 1 by its place in the list. With neither a kind of
    // connection nor the main flag it counts as external.
    EXPECT_EQ(report.displays.at(0).name, QStringLiteral("显示屏 1"));
    EXPECT_EQ(report.displays.at(0).connectionType, QStringLiteral("外接输出"));
    // Without the online key a screen is taken to be off.
    EXPECT_FALSE(report.displays.at(0).isOnline);
    EXPECT_EQ(report.displays.at(1).connectionType, QStringLiteral("DisplayPort"));
    EXPECT_TRUE(report.displays.at(1).isMain);
    EXPECT_EQ(report.displays.at(1).vendorID, QStringLiteral("DEL"));
    // No key in the input gives a scale, yet the screen has 2.0.
    EXPECT_EQ(report.displays.at(1).scaleFactor, 2.0);

    // A card without connectors keeps the screens of the fast stage.
    const DetailedSystemReport bare
        = merged(Json { { "SPDisplaysDataType", Json::array({ { { "sppci_model", "GPU" } } }) } },
            withLocalValues());
    EXPECT_EQ(bare.displays, withLocalValues().displays);

    // A main display whose connector names no kind is the built-in one.
    const Json panel = Json::array({ { { "spdisplays_ndrvs",
        Json::array({ { { "_name", "Panel" }, { "spdisplays_main", "spdisplays_yes" } } }) } } });
    // Compare the first screen above, which also lacks a connection type: it is the main flag
    // alone that turns the fallback from external to built-in.
    const DetailedSystemReport builtIn = merged(Json { { "SPDisplaysDataType", panel } });
    ASSERT_EQ(builtIn.displays.size(), 1);
    EXPECT_EQ(builtIn.displays.first().connectionType, QStringLiteral("内置显示屏 / 直连"));
}

TEST(SystemProfilerData, StorageDropsSmallVolumesAndLeavesUnknownDrivesEmpty)
{
    // Makes a volume with no file system and no drive, so that the fallbacks show; only the size
    // differs between calls.
    const auto volume = [](quint64 size) {
        return Json { { "_name", "v" }, { "bsd_name", "sda1" }, { "size_in_bytes", size },
            { "free_space_in_bytes", 1 }, { "writable", "yes" } };
    };
    // Every volume at or under 100 MiB: the previous list stays.
    const DetailedSystemReport small = merged(
        Json { { "SPStorageDataType", Json::array({ volume(104857600) }) } }, withLocalValues());
    // 104857600 is exactly 100 * 1024 * 1024, and the limit itself is dropped. With no volume
    // left, the local list is kept rather than emptied.
    EXPECT_EQ(small.storageVolumes, withLocalValues().storageVolumes);

    // One byte over the limit is enough to be kept. This copy also gets a drive, to set against
    // the bare volume of the same size.
    Json drive = volume(104857601);
    drive["physical_drive"] = { { "device_name", "Samsung SSD" }, { "medium_type", "SSD" },
        { "protocol", "NVME" }, { "is_internal_disk", "yes" } };
    const DetailedSystemReport report = merged(Json {
        { "SPStorageDataType", Json::array({ volume(104857600), volume(104857601), drive }) } });
    // Of the three volumes the first is dropped, so index 0 is the bare one and index 1 the one
    // with a drive.
    ASSERT_EQ(report.storageVolumes.size(), 2);
    const StorageVolumeReportItem &bare = report.storageVolumes.at(0);
    // Without a file system key the text is "APFS", and without a drive the volume counts as
    // internal. The drive's own texts stay empty instead, so an unknown drive is not shown as
    // something it may not be.
    EXPECT_EQ(bare.fileSystem, QStringLiteral("APFS"));
    EXPECT_TRUE(bare.isInternal);
    EXPECT_TRUE(bare.isWritable);
    EXPECT_EQ(bare.physicalDriveName, QString());
    EXPECT_EQ(bare.mediumType, QString());
    EXPECT_EQ(bare.protocolType, QString());
    EXPECT_EQ(bare.smartStatus, QString());
    EXPECT_EQ(report.storageVolumes.at(1).physicalDriveName, QStringLiteral("Samsung SSD"));
    EXPECT_EQ(report.storageVolumes.at(1).protocolType, QStringLiteral("NVME"));
}

TEST(SystemProfilerData, PowerObjectsInOrderTheLaterWinning)
{
    // The two "AC Power" objects are merged key by key, not as wholes: the second replaces the
    // system timer and the wake setting and adds the disk timer, while the display timer of the
    // first stays. The battery's figures are spread over two further objects.
    const Json power = Json::array({
        { { "AC Power",
            { { "System Sleep Timer", 0 }, { "Display Sleep Timer", 0 },
                { "Wake On LAN", "No" } } } },
        { { "AC Power",
            { { "System Sleep Timer", 10 }, { "Disk Sleep Timer", 15.0 },
                { "Wake On LAN", "Yes" } } } },
        { { "sppower_battery_health_info",
            { { "sppower_battery_cycle_count", 321 },
                { "sppower_battery_condition", "sppower_battery_health_正常" },
                { "sppower_battery_max_capacity", 87 } } } },
        { { "sppower_battery_charge_info", { { "sppower_battery_state_of_charge", 64 } } } },
    });
    const DetailedSystemReport report = merged(Json { { "SPPowerDataType", power } });
    EXPECT_EQ(report.sleepTimerSystem, QStringLiteral("10"));
    // A zero is written as "0" for the display, whereas for the system timer it becomes a text, as
    // the last part of this test shows.
    EXPECT_EQ(report.sleepTimerDisplay, QStringLiteral("0"));
    // The number arrives as 15.0 and must not keep its decimal.
    EXPECT_EQ(report.sleepTimerDisk, QStringLiteral("15"));
    EXPECT_EQ(report.wakeOnLAN, QStringLiteral("Yes"));
    EXPECT_TRUE(report.hasBattery);
    EXPECT_EQ(report.batteryCycleCount, 321);
    // The value comes with the prefix "sppower_battery_health_", which is cut off so that only the
    // readable part is left.
    EXPECT_EQ(report.batteryCondition, QStringLiteral("正常"));
    EXPECT_EQ(report.batteryMaxCapacityPercent, 87);
    EXPECT_EQ(report.batteryPercentage, 64);
    EXPECT_FALSE(report.isCharging) << "no charging key reads false";

    // With the first object alone the system timer is 0, which reads as "never sleeps" rather than
    // as a sleep after zero minutes. No battery object is present, so there is no battery either.
    const DetailedSystemReport first
        = merged(Json { { "SPPowerDataType", Json::array({ power.at(0) }) } });
    EXPECT_EQ(first.sleepTimerSystem, QStringLiteral("从不休眠"));
    EXPECT_FALSE(first.hasBattery);
}

TEST(SystemProfilerData, NetworkInterfaces)
{
    // Three degrees of completeness: the first interface has everything, the second has an empty
    // IPv4 object and a proxy without a port, and the third has an address but no IPv4 object.
    const Json network = Json::array({
        { { "_name", "Ethernet" }, { "interface", "enp3s0" },
            { "Ethernet", { { "MAC Address", "3c:7c" } } },
            { "IPv4",
                { { "Addresses", { "192.168.1.20" } }, { "SubnetMasks", { "255.255.255.0" } },
                    { "Router", "192.168.1.1" } } },
            { "DNS", { { "ServerAddresses", { "1.1.1.1" } } } },
            { "Proxies",
                { { "HTTPEnable", "yes" }, { "HTTPProxy", "127.0.0.1" }, { "HTTPPort", 7890 } } } },
        { { "interface", "wlp2s0" }, { "hardware", "AirPort" }, { "IPv4", Json::object() },
            { "ip_address", { "10.0.0.5" } },
            { "Proxies", { { "HTTPEnable", "yes" }, { "HTTPProxy", "127.0.0.1" } } } },
        { { "interface", "docker0" }, { "ip_address", { "172.17.0.1" } } },
    });
    const DetailedSystemReport report = merged(Json { { "SPNetworkDataType", network } });
    ASSERT_EQ(report.networkInterfaces.size(), 3);
    const NetworkInterfaceReportItem &wired = report.networkInterfaces.at(0);
    EXPECT_EQ(wired.macAddress, QStringLiteral("3c:7c"));
    EXPECT_EQ(wired.routerAddress, QStringLiteral("192.168.1.1"));
    EXPECT_EQ(wired.dnsServers, QStringList { QStringLiteral("1.1.1.1") });
    // The summary joins host and port, so it needs both; the second interface shows that an
    // enabled proxy without a port gives no text.
    EXPECT_EQ(wired.proxySummary, QStringLiteral("HTTP 代理: 127.0.0.1:7890"));
    EXPECT_TRUE(wired.isActive);
    const NetworkInterfaceReportItem &wifi = report.networkInterfaces.at(1);
    // The IPv4 object holds no addresses, so the top-level "ip_address" is used in their place.
    // The object's mere presence is what makes the interface active.
    EXPECT_EQ(wifi.ipv4Addresses, QStringList { QStringLiteral("10.0.0.5") });
    EXPECT_TRUE(wifi.isActive);
    EXPECT_EQ(wifi.proxySummary, QString()) << "no port, no proxy";
    EXPECT_FALSE(report.networkInterfaces.at(2).isActive) << "no IPv4 object";
    // The address in "ip_address" is not used here: that fallback applies only when there is an
    // IPv4 object.
    EXPECT_TRUE(report.networkInterfaces.at(2).ipv4Addresses.isEmpty());
}

TEST(SystemProfilerData, AudioAndBluetooth)
{
    // The first entry has no "_items" and adds no device. The two sample rates differ in type, a
    // number and a text, to show that only the number is read.
    const Json audio = Json::array({ { { "_name", "empty" } },
        { { "_items",
            Json::array({ { { "_name", "Speakers" },
                              { "coreaudio_device_transport", "coreaudio_device_type_usb" },
                              { "coreaudio_default_audio_output_device", "spaudio_yes" },
                              { "coreaudio_device_srate", 48000 } },
                { { "_name", "Mic" }, { "coreaudio_default_audio_input_device", "spaudio_yes" },
                    { "coreaudio_device_srate", "44100" } } }) } } });
    // Each device is an object under its own name, so the key becomes the name. An entry whose
    // value is not an object, such as "ignored", is passed over.
    const Json bluetooth = Json::array(
        { { { "controller_properties",
                { { "controller_address", "AA:BB" }, { "controller_state", "attrib_off" } } },
            { "device_connected",
                Json::array({ { { "Headphones",
                    { { "device_address", "11:22" },
                        { "device_minorType", "audio-headphones" } } } } }) },
            { "device_not_connected",
                Json::array({ { { "Mouse", { { "device_rssi", "-60" } } },
                    { "ignored", "text" } } }) } } });
    const DetailedSystemReport report
        = merged(Json { { "SPAudioDataType", audio }, { "SPBluetoothDataType", bluetooth } });
    // Both devices come from the second entry, in the order given there.
    ASSERT_EQ(report.audioDevices.size(), 2);
    EXPECT_EQ(report.audioDevices.at(0).transportType, QStringLiteral("USB"));
    EXPECT_TRUE(report.audioDevices.at(0).isDefaultOutput);
    EXPECT_EQ(report.audioDevices.at(0).sampleRate, 48000);
    EXPECT_EQ(report.audioDevices.at(1).sampleRate, 0) << "a text is no number";
    EXPECT_EQ(report.bluetoothState, QStringLiteral("未开启"));
    EXPECT_EQ(report.bluetoothControllerAddress, QStringLiteral("AA:BB"));
    // One connected and one unconnected device remain once the text entry is dropped.
    ASSERT_EQ(report.bluetoothDevices.size(), 2);
    EXPECT_EQ(report.bluetoothDevices.at(0).name, QStringLiteral("Mouse"))
        << "not connected ones first";
    // Without a minor type the device gets the general word for a peripheral.
    EXPECT_EQ(report.bluetoothDevices.at(0).deviceType, QStringLiteral("外设"));
    EXPECT_FALSE(report.bluetoothDevices.at(0).isConnected);
    EXPECT_TRUE(report.bluetoothDevices.at(1).isConnected);

    // No controller properties: the controller fields stay.
    const DetailedSystemReport noController
        = merged(Json { { "SPBluetoothDataType", Json::array({ Json::object() }) } });
    // The state is compared with that of a default report because the base here is one: "stay"
    // means the base's value, not an off state.
    EXPECT_EQ(noController.bluetoothState, DetailedSystemReport {}.bluetoothState);
    const DetailedSystemReport on = merged(Json { { "SPBluetoothDataType",
        Json::array(
            { { { "controller_properties", { { "controller_state", "attrib_on" } } } } }) } });
    EXPECT_EQ(on.bluetoothState, QStringLiteral("已开启"));
}
