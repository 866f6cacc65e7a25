// The slow stage's readers on fixture files and folders (lsblk, ip and pactl JSON, DMI, EFI
// variables, DRM folders with an EDID block, power-supply folders), merged the way a load merges
// them, and the developer tools with a tool that hangs.
#include "features/systeminfo/SystemReportInventory.h"

#include "platform/HardwareInventory.h"
#include "support/EdidBlocks.h"
#include "support/Paths.h"
#include "support/StoredRows.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SystemReportInventory;

namespace {

using Json = nlohmann::ordered_json;

// The ASSERT macros end a function with a plain return, so a function that returns a value has to
// use EXPECT. A fixture that can't be opened is reported by name, and the caller goes on with
// empty bytes.
QByteArray fixture(const char *name)
{
    QFile file(TestSupport::fixturePath(QStringLiteral("systeminfo/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Creates the missing parent folders and replaces what the file held. The QFile closes when the
// helper returns, so a reader called next finds the bytes on disk. A failed ASSERT leaves this
// helper but not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sends the readers' objects through the same parser and merge as profiler output, with nothing
// else to merge. A key that a reader writes and the merge doesn't look up therefore shows as an
// unset report field.
DetailedSystemReport mergedWith(const char *type, const QList<ProfilerObject> &objects)
{
    // Started as an array so that an empty object list goes in as [] and not as null.
    Json list = Json::array();
    for (const Json &object : objects)
        list.push_back(object);
    // The inner braces hold two values, the first a string, so the JSON library reads them as one
    // key with its value: { "SPStorageDataType": [ ... ] }.
    return mergeProfilerData({}, parseSystemProfilerOutput(Json { { type, list } }), {});
}

} // namespace

// The volumes bring sizes and mount points, lsblk brings the drives, and the kernel name joins the
// two. The mapped device dm-0 has to be followed down to the physical drive that carries it.
TEST(SystemReportInventory, StorageFromTheFastStageVolumesAndLsblk)
{
    // Each volume starts as 500 GiB with 100 GiB free, and the cases below change what they need.
    // The ULL matters: 500 << 30 doesn't fit in a 32-bit int.
    const auto volume = [](const char *name, const char *kernelName, const char *mount) {
        StorageVolumeReportItem v;
        v.name = QString::fromLatin1(name);
        v.bsdName = QString::fromLatin1(kernelName);
        v.mountPoint = QString::fromLatin1(mount);
        v.fileSystem = QStringLiteral("ext4");
        v.totalBytes = 500ULL << 30;
        v.freeBytes = 100ULL << 30;
        v.isWritable = true;
        return v;
    };
    StorageVolumeReportItem efi = volume("efi", "nvme0n1p1", "/boot/efi");
    efi.totalBytes = 100ULL << 20; // dropped by the merge
    // A network share has no kernel name, so no lsblk entry can match it. It must stay in the
    // list, without a drive and not internal.
    StorageVolumeReportItem nfs = volume("share", "", "/mnt/share");
    nfs.isWritable = false;
    const QList<ProfilerObject> objects
        = storage({ volume("root", "dm-0", "/"), efi, volume("data", "sda1", "/srv/data"),
                      volume("STICK", "sdb1", "/media/user/STICK"), nfs },
            fixture("lsblk.json"));
    // The reader passes on all five volumes; leaving out the small EFI one is the merge's work,
    // which brings the count to four. Both counts are ASSERTs because at() below needs those
    // elements.
    ASSERT_EQ(objects.size(), 5);

    const DetailedSystemReport report = mergedWith("SPStorageDataType", objects);
    ASSERT_EQ(report.storageVolumes.size(), 4);
    const StorageVolumeReportItem &root = report.storageVolumes.at(0);
    EXPECT_EQ(root.bsdName, QStringLiteral("dm-0"));
    // The fast stage's volume sets no UUID, so a value here proves that the lsblk entry was found
    // and joined.
    EXPECT_EQ(root.volumeUUID, QStringLiteral("0b9d7f5e-2222-4333-8444-555566667777"));
    EXPECT_EQ(root.physicalDriveName, QStringLiteral("Samsung SSD 980 PRO 1TB"));
    EXPECT_EQ(root.mediumType, QStringLiteral("SSD"));
    EXPECT_EQ(root.protocolType, QStringLiteral("NVME"));
    EXPECT_TRUE(root.isInternal);
    // The sizes are still the fast stage's own after the join with lsblk.
    EXPECT_EQ(root.totalBytes, 500ULL << 30);
    EXPECT_EQ(root.freeBytes, 100ULL << 30);

    const StorageVolumeReportItem &data = report.storageVolumes.at(1);
    EXPECT_EQ(data.mediumType, QStringLiteral("HDD")) << "older lsblk writes its flags as texts";
    EXPECT_EQ(data.protocolType, QStringLiteral("SATA"));
    EXPECT_TRUE(data.isInternal);
    const StorageVolumeReportItem &stick = report.storageVolumes.at(2);
    EXPECT_EQ(stick.protocolType, QStringLiteral("USB"));
    EXPECT_FALSE(stick.isInternal);
    const StorageVolumeReportItem &share = report.storageVolumes.at(3);
    EXPECT_FALSE(share.isInternal);
    EXPECT_FALSE(share.isWritable);
    // Qt compares a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(share.physicalDriveName, QString());

    // Without lsblk the volumes are there without their drives.
    const QList<ProfilerObject> bare = storage({ volume("root", "dm-0", "/") }, "not json");
    // Unreadable lsblk text must cost the drive details and not the volume: at(0) needs the volume
    // to be there.
    EXPECT_EQ(mergedWith("SPStorageDataType", bare).storageVolumes.at(0).volumeUUID, QString());
}

// The ip output gives the interfaces and their addresses, the folders under the root tell what
// kind each one is, and the resolv.conf text and the proxy are given as plain arguments.
TEST(SystemReportInventory, NetworkFromIpAndResolvConf)
{
    QTemporaryDir root;
    const QString net = root.path() + QStringLiteral("/sys/class/net");
    // Empty folders are enough here, since it is their presence that marks the kind: "wireless"
    // for Wi-Fi, "device" for a machine's own wired card, "bridge" for a bridge. ifb0 has none of
    // them.
    QDir().mkpath(net + QStringLiteral("/wlp2s0/wireless"));
    QDir().mkpath(net + QStringLiteral("/enp3s0/device"));
    QDir().mkpath(net + QStringLiteral("/docker0/bridge"));
    QDir().mkpath(net + QStringLiteral("/ifb0")); // a virtual link, listed before the others
    // The resolver text also has a comment and a search line, which must not turn up as servers.
    // The IPv4 and the IPv6 name server are both kept, in the order of the text.
    const QList<ProfilerObject> objects
        = network(fixture("ip-addr.json"), fixture("ip-route-default.json"),
            "# generated\nsearch lan\nnameserver 192.168.1.1\nnameserver 2606:4700:4700::1111\n",
            QStringLiteral("http://127.0.0.1:7890/"), root.path());
    const DetailedSystemReport report = mergedWith("SPNetworkDataType", objects);
    // The machine's own interfaces first, then the bridge, then the virtual link without an
    // address; the loopback is left out.
    ASSERT_EQ(report.networkInterfaces.size(), 4);
    EXPECT_EQ(report.networkInterfaces.at(3).bsdInterface, QStringLiteral("ifb0"));

    const NetworkInterfaceReportItem &wired = report.networkInterfaces.at(0);
    EXPECT_EQ(wired.name, QStringLiteral("Ethernet"));
    EXPECT_EQ(wired.bsdInterface, QStringLiteral("enp3s0"));
    EXPECT_EQ(wired.macAddress, QStringLiteral("3c:7c:3f:12:34:56"));
    EXPECT_EQ(wired.ipv4Addresses, QStringList { QStringLiteral("192.168.1.20") });
    EXPECT_EQ(wired.subnetMasks, QStringList { QStringLiteral("255.255.255.0") });
    EXPECT_EQ(wired.routerAddress, QStringLiteral("192.168.1.1"));
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments. The lists of one string above have no such comma.
    EXPECT_EQ(wired.dnsServers,
        (QStringList { QStringLiteral("192.168.1.1"), QStringLiteral("2606:4700:4700::1111") }));
    // The scheme and the closing slash are taken off the proxy's address, which leaves the host
    // and port.
    EXPECT_EQ(wired.proxySummary, QStringLiteral("HTTP 代理: 127.0.0.1:7890"));

    const NetworkInterfaceReportItem &wifi = report.networkInterfaces.at(1);
    EXPECT_EQ(wifi.name, QStringLiteral("Wi-Fi"));
    EXPECT_EQ(wifi.hardwareType, QStringLiteral("AirPort"));
    EXPECT_EQ(wifi.ipv4Addresses,
        (QStringList { QStringLiteral("10.0.0.5"), QStringLiteral("10.0.0.6") }));
    EXPECT_EQ(wifi.subnetMasks,
        (QStringList { QStringLiteral("255.255.0.0"), QStringLiteral("255.255.255.255") }));
    // The router belongs to the interface: the default route through Wi-Fi must not overwrite the
    // wired one's 192.168.1.1.
    EXPECT_EQ(wifi.routerAddress, QStringLiteral("10.0.0.1"));

    const NetworkInterfaceReportItem &bridge = report.networkInterfaces.at(2);
    EXPECT_EQ(bridge.name, QStringLiteral("Bridge"));
    // The name servers hold for the whole machine, yet an inactive interface doesn't list them.
    EXPECT_FALSE(bridge.isActive);
    EXPECT_TRUE(bridge.dnsServers.isEmpty());

    // A prefix of 20 fills two bytes and four bits of the third, 11110000, which is 240. 0 and 32
    // are the edges: shifting a 32-bit value by 32 is undefined in C++, so a mask made by shifting
    // needs care there.
    for (const auto &[prefix, mask] : { std::pair { 0, "0.0.0.0" }, std::pair { 8, "255.0.0.0" },
             std::pair { 20, "255.255.240.0" }, std::pair { 32, "255.255.255.255" } })
        EXPECT_EQ(subnetMask(prefix), QLatin1String(mask)) << prefix;
    // The root still has its interface folders, so this shows that the list comes from the ip
    // output and that folders alone add nothing.
    EXPECT_TRUE(network("", "", "", {}, root.path()).isEmpty());
}

// The sinks come first and the sources after them, which is why the microphone is at index 2. The
// last two arguments name the default sink and source, and a device counts as default when its
// name matches.
TEST(SystemReportInventory, AudioFromPactl)
{
    const QList<ProfilerObject> objects = audio(fixture("pactl-sinks.json"),
        fixture("pactl-sources.json"), QStringLiteral("alsa_output.pci-0000_00_1f.3.analog-stereo"),
        QStringLiteral("alsa_input.usb-Blue_Microphones_Yeti-00.analog-stereo"));
    const DetailedSystemReport report = mergedWith("SPAudioDataType", objects);
    ASSERT_EQ(report.audioDevices.size(), 3) << "the monitor source is left out";
    const AudioDeviceReportItem &speakers = report.audioDevices.at(0);
    EXPECT_EQ(speakers.name, QStringLiteral("Built-in Audio Analog Stereo"));
    EXPECT_EQ(speakers.manufacturer, QStringLiteral("Intel Corporation"));
    EXPECT_EQ(speakers.transportType, QStringLiteral("PCI"));
    EXPECT_EQ(speakers.sampleRate, 48000);
    EXPECT_TRUE(speakers.isDefaultOutput);
    EXPECT_FALSE(speakers.isDefaultInput);
    const AudioDeviceReportItem &headphones = report.audioDevices.at(1);
    EXPECT_EQ(headphones.transportType, QStringLiteral("BLUETOOTH"));
    EXPECT_EQ(headphones.sampleRate, 44100);
    EXPECT_FALSE(headphones.isDefaultOutput);
    const AudioDeviceReportItem &microphone = report.audioDevices.at(2);
    EXPECT_EQ(microphone.name, QStringLiteral("Yeti Stereo Microphone"));
    EXPECT_TRUE(microphone.isDefaultInput);
    EXPECT_EQ(microphone.transportType, QStringLiteral("USB"));

    // Empty output and an error text in place of JSON both have to end in an empty list, without a
    // failure.
    EXPECT_TRUE(audio("", "Connection failure", {}, {}).isEmpty());
}

// One fixture root grows as the test goes on: each part writes the files it needs and then reads
// them, so the order of the parts matters where a later one builds on files already there.
TEST(SystemReportInventory, SysfsFoldersDmiEfiDrmAndBattery)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString dmi = root + QStringLiteral("/sys/class/dmi/id/");
    // Sysfs ends its values with a newline, which the readers must trim, as the expected texts
    // have none. Spaces within a value stay, as in "N2HET70W (1.53 )".
    writeFile(dmi + QStringLiteral("product_family"), "ThinkPad X1 Carbon 7th\n");
    writeFile(dmi + QStringLiteral("product_name"), "20QDCTO1WW\n");
    writeFile(dmi + QStringLiteral("product_sku"), "LENOVO_MT_20QD\n");
    writeFile(dmi + QStringLiteral("bios_vendor"), "LENOVO\n");
    writeFile(dmi + QStringLiteral("bios_version"), "N2HET70W (1.53 )\n");
    writeFile(dmi + QStringLiteral("bios_date"), "11/18/2022\n");
    const QString efivars = root + QStringLiteral("/sys/firmware/efi/efivars/");
    // Files in efivars begin with four bytes of attributes before the data. The length has to be
    // given because the literal contains zero bytes, at which a plain C string would end.
    QByteArray loader("\x06\x00\x00\x00", 4);
    // The loader's name is stored as UTF-16 with the low byte first. Writing the low byte and a
    // zero is enough because the text is ASCII.
    for (QChar c : QStringLiteral("systemd-boot 252"))
        loader.append(char(c.unicode())).append('\0');
    // The closing UTF-16 zero must not reach the report: the expected text ends at "252".
    loader.append("\0\0", 2);
    writeFile(efivars + QStringLiteral("LoaderInfo-4a67b082-0a4c-41cf-b6c7-440b29bb8c4f"), loader);
    // The variable's value is the fifth byte, after the attributes. A reader that took the first
    // byte would get 6 and not 1.
    writeFile(efivars + QStringLiteral("SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"),
        QByteArray("\x06\x00\x00\x00\x01", 5));
    writeFile(root + QStringLiteral("/etc/os-release"),
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    writeFile(root + QStringLiteral("/proc/swaps"),
        "Filename\tType\tSize\tUsed\tPriority\n/dev/zram0  partition\t8388604\t0\t100\n");

    const DetailedSystemReport hw = mergedWith("SPHardwareDataType",
        { hardware(root, QStringLiteral("Intel i7"), QStringLiteral("16 GB")) });
    EXPECT_EQ(hw.machineName, QStringLiteral("ThinkPad X1 Carbon 7th"));
    EXPECT_EQ(hw.machineModel, QStringLiteral("20QDCTO1WW"));
    EXPECT_EQ(hw.modelNumber, QStringLiteral("LENOVO_MT_20QD"));
    // Vendor, version and date are joined into one text, with the date in parentheses of its own.
    EXPECT_EQ(hw.bootRomVersion, QStringLiteral("LENOVO N2HET70W (1.53 ) (11/18/2022)"));
    EXPECT_EQ(hw.osLoaderVersion, QStringLiteral("systemd-boot 252"));
    EXPECT_EQ(hw.chipType, QStringLiteral("Intel i7"));
    // The fixture has no serial number file, so the field stays empty and the other values are
    // still read.
    EXPECT_EQ(hw.serialNumber, QString()) << "unreadable without root: left out";

    const DetailedSystemReport sw = mergedWith("SPSoftwareDataType",
        { software(root, QStringLiteral("6.1.0-26-amd64"), QStringLiteral("/dev/nvme0n1p2"),
            QStringLiteral("x1"), QStringLiteral("ada")) });
    EXPECT_EQ(sw.osVersionFull, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(sw.darwinKernel, QStringLiteral("Linux 6.1.0-26-amd64"));
    EXPECT_EQ(sw.bootVolume, QStringLiteral("/dev/nvme0n1p2"));
    EXPECT_EQ(sw.bootMode, QStringLiteral("UEFI"));
    EXPECT_EQ(sw.sipStatus, QStringLiteral("已启用 (Enabled)"));
    EXPECT_EQ(sw.secureVMStatus, QStringLiteral("已启用 (Enabled)"))
        << "zram swap never reaches a disk";
    EXPECT_EQ(sw.localHostName, QStringLiteral("x1"));
    EXPECT_EQ(sw.currentUserName, QStringLiteral("ada"));

    // DRM: card0 with the i915 driver, a connected eDP panel with its EDID, an idle HDMI port.
    const QString drm = root + QStringLiteral("/sys/class/drm/");
    // The driver's name is taken from where the "driver" link points, here a folder called i915.
    // The folder that is to hold the link must exist first, because QFile::link creates no
    // parents.
    QDir().mkpath(root + QStringLiteral("/drivers/i915"));
    QDir().mkpath(drm + QStringLiteral("card0/device"));
    ASSERT_TRUE(QFile::link(
        root + QStringLiteral("/drivers/i915"), drm + QStringLiteral("card0/device/driver")));
    writeFile(drm + QStringLiteral("card0-eDP-1/status"), "connected\n");
    writeFile(drm + QStringLiteral("card0-eDP-1/modes"), "3840x2160\n1920x1080\n");
    writeFile(drm + QStringLiteral("card0-eDP-1/edid"), EdidBlocks::dellU2720Q());
    writeFile(drm + QStringLiteral("card0-HDMI-A-1/status"), "disconnected\n");
    SystemReportLocalInfo::Screen screen;
    // The screen is called eDP1 while the DRM folder says eDP-1. The two must still be matched, or
    // the panel would lack its resolution and its mark as the main display.
    screen.name = QStringLiteral("eDP1");
    screen.width = 1920;
    screen.height = 1080;
    screen.refreshRate = 60;
    screen.isPrimary = true;
    const std::optional<ProfilerObject> cards = displays(root, { screen });
    ASSERT_TRUE(cards);
    const DetailedSystemReport gpu = mergedWith("SPDisplaysDataType", { *cards });
    EXPECT_EQ(gpu.gpuModel, QStringLiteral("i915"));
    EXPECT_EQ(gpu.metalSupport, QStringLiteral("i915"));
    // The HDMI port has a folder too, but with nothing connected it is no display.
    ASSERT_EQ(gpu.displays.size(), 1);
    const DisplayDeviceReportItem &panel = gpu.displays.first();
    EXPECT_EQ(panel.name, QStringLiteral("DELL U2720Q"));
    // The panel's own pixels and the size in use are separate: 3840 x 2160 against the screen's
    // 1920 x 1080.
    EXPECT_EQ(panel.pixels, QStringLiteral("3840 x 2160"));
    EXPECT_EQ(panel.resolution, QStringLiteral("1920 x 1080 @ 60.00Hz"));
    EXPECT_TRUE(panel.isMain);
    EXPECT_EQ(panel.connectionType, QStringLiteral("eDP (内置)")) << "the connector's own kind";
    EXPECT_EQ(panel.vendorID, QStringLiteral("DEL"));
    EXPECT_EQ(panel.productID, QStringLiteral("a0b1"));
    EXPECT_EQ(panel.manufactureWeek, QStringLiteral("12"));
    EXPECT_FALSE(displays(root + QStringLiteral("/nothing"), {}));

    // Batteries: a device's own battery is not the machine's; health or the capacities decide.
    const QString supply = root + QStringLiteral("/sys/class/power_supply/");
    writeFile(supply + QStringLiteral("BAT0/type"), "Battery\n");
    writeFile(supply + QStringLiteral("BAT0/scope"), "Device\n");
    writeFile(supply + QStringLiteral("BAT1/type"), "Battery\n");
    writeFile(supply + QStringLiteral("BAT1/cycle_count"), "412\n");
    writeFile(supply + QStringLiteral("BAT1/energy_full"), "40000000\n");
    writeFile(supply + QStringLiteral("BAT1/energy_full_design"), "57000000\n");
    writeFile(supply + QStringLiteral("BAT1/status"), "Charging\n");
    writeFile(supply + QStringLiteral("BAT1/capacity"), "76\n");
    // The namespace is needed because the variable "power" already hides the function of that name
    // within its own initialiser.
    const DetailedSystemReport power = mergedWith(
        "SPPowerDataType", SystemReportInventory::power(HardwareInventory(root).battery()));
    EXPECT_TRUE(power.hasBattery);
    EXPECT_EQ(power.batteryCycleCount, 412);
    // 40000000 of 57000000 is 70.2 %, reported as 70.
    EXPECT_EQ(power.batteryMaxCapacityPercent, 70);
    EXPECT_EQ(power.batteryCondition, QStringLiteral("需维护")) << "under 80 % of its design";
    EXPECT_TRUE(power.isCharging);
    EXPECT_EQ(power.batteryPercentage, 76);
    writeFile(supply + QStringLiteral("BAT1/health"), "Good\n");
    // The capacity is still 70 %, so the changed result shows that a health text, where there is
    // one, outranks the 80 % limit. A new HardwareInventory is built to read the added file.
    EXPECT_EQ(mergedWith("SPPowerDataType",
                  SystemReportInventory::power(HardwareInventory(root).battery()))
                  .batteryCondition,
        QStringLiteral("正常"));
    EXPECT_FALSE(HardwareInventory(root + QStringLiteral("/none")).battery());
    EXPECT_TRUE(SystemReportInventory::power(std::nullopt).isEmpty());
}

// Without an adapter there is no object at all, even before the devices are looked at.
TEST(SystemReportInventory, BluetoothControllerAndPairedDevices)
{
    EXPECT_FALSE(bluetooth(std::nullopt, {}));
    // The last two flags are paired and connected. The phone is paired but away and has no signal
    // strength; the stranger is merely in range.
    const QList<BluetoothDevice> devices {
        { QStringLiteral("Keyboard"), QStringLiteral("AA:01"), QStringLiteral("input-keyboard"),
            -48, true, true },
        { QStringLiteral("Phone"), QStringLiteral("AA:02"), QStringLiteral("phone"), std::nullopt,
            true, false },
        { QStringLiteral("Stranger"), QStringLiteral("AA:03"), {}, -90, false, false },
    };
    const std::optional<ProfilerObject> object
        = bluetooth(BluetoothAdapter { QStringLiteral("5C:F3:70:00:11:22"),
                        QStringLiteral("usb:v8087p0029d0001"), true },
            devices);
    ASSERT_TRUE(object);
    const DetailedSystemReport report = mergedWith("SPBluetoothDataType", { *object });
    EXPECT_EQ(report.bluetoothState, QStringLiteral("已开启"));
    EXPECT_EQ(report.bluetoothControllerAddress, QStringLiteral("5C:F3:70:00:11:22"));
    EXPECT_EQ(report.bluetoothChipset, QStringLiteral("usb:v8087p0029d0001"));
    ASSERT_EQ(report.bluetoothDevices.size(), 2)
        << "a device neither paired nor connected is left out";
    // The result doesn't keep the order given: the phone, not connected, comes before the
    // connected keyboard.
    EXPECT_EQ(report.bluetoothDevices.at(0).name, QStringLiteral("Phone"));
    EXPECT_FALSE(report.bluetoothDevices.at(0).isConnected);
    EXPECT_EQ(report.bluetoothDevices.at(1).deviceType, QStringLiteral("input-keyboard"));
    EXPECT_EQ(report.bluetoothDevices.at(1).rssi, QStringLiteral("-48"));
}

// Real shell scripts stand for the tools, and a tool without a usable answer must vanish from the
// list without stopping the ones after it.
TEST(SystemReportInventory, DeveloperToolsSkipTheSilentTheMissingAndTheHanging)
{
    QTemporaryDir dir;
    // The file must be closed before it is run, since Linux refuses to execute a file that is open
    // for writing; writeFile sees to that by returning. Without the execute permission the script
    // couldn't start.
    const auto script = [&](const char *name, const QByteArray &body) {
        const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
        writeFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString pidFile = dir.path() + QStringLiteral("/hanging.pid");
    Input input;
    // With the system tools and the bus off, the result depends on the scripts below. The time
    // limit has to leave a slow machine time to run them, yet stay far below the 60 seconds of the
    // hanging one.
    input.runsSystemTools = false;
    input.asksSystemBus = false;
    input.root = dir.path();
    input.timeoutMs = 1500;
    // Each tool has a list of paths to try. Git's first path doesn't exist, so the second is used,
    // and just the first line of its output is kept. Blank prints white space, which is no
    // version.
    input.tools = {
        { QStringLiteral("Git"),
            { dir.path() + QStringLiteral("/missing"),
                script("git", "echo \"git version 2.39.5\"\necho second line\n") },
            QStringLiteral("--version"), QStringLiteral("arrow.triangle.branch") },
        { QStringLiteral("Blank"), { script("blank", "printf '  \\n\\n'\n") },
            QStringLiteral("--version"), {} },
        { QStringLiteral("Missing"), { dir.path() + QStringLiteral("/nothing") },
            QStringLiteral("--version"), {} },
        { QStringLiteral("Hangs"),
            { script(
                "hangs", "sleep 60 &\necho $! > '" + pidFile.toUtf8() + "'\necho v1\nwait\n") },
            QStringLiteral("--version"), {} },
        { QStringLiteral("Go"), { script("go", "echo \"go version $1\"\n") },
            QStringLiteral("version"), QStringLiteral("terminal") },
    };
    const Result result = run(input);
    // Git and Go remain, in the order given. Hangs had already printed "v1" when its time ran out,
    // and that output isn't used.
    ASSERT_EQ(result.devTools.size(), 2);
    EXPECT_EQ(result.devTools.at(0),
        (DevToolReportItem { QStringLiteral("Git"), dir.path() + QStringLiteral("/git"),
            QStringLiteral("git version 2.39.5"), QStringLiteral("arrow.triangle.branch") }));
    // The script repeats its first argument, so the doubled word proves that Go was asked with
    // "version" and not "--version".
    EXPECT_EQ(result.devTools.at(1).version, QStringLiteral("go version version"));

    // The hanging tool went with what it started.
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // The script wrote the number of its background sleep here. Text that is no number becomes 0,
    // which the next check stops before it is used in a /proc path.
    const int sleeper = pid.readAll().trimmed().toInt();
    ASSERT_GT(sleeper, 0);
    // Gone, or a zombie waiting for init to reap it.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(sleeper));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    }));

    // The home folder is a parameter, so the path can be checked without regard to who runs the
    // test.
    EXPECT_EQ(devToolCandidates(QStringLiteral("/home/ada")).last().paths,
        QStringList { QStringLiteral("/home/ada/.cargo/bin/cargo") });
}
