// The hardware inventory on a fixture folder laid out as /, and on this machine.
#include "platform/HardwareInventory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Makes the parent folders first, so a test can name any path below its root. A failed ASSERT_TRUE
// leaves only this helper; the test itself goes on.
void writeInventoryFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

// Lays out the whole tree first and reads it afterwards through one inventory; a second inventory
// on a missing root shows what each absent source turns into.
TEST(HardwareInventory, IdentityProcessorAndCountersUnderARoot)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeInventoryFile(root + QStringLiteral("/sys/class/dmi/id/product_name"), "20QDCTO1WW\n");
    // The explicit length of 31 keeps the NUL after the 30 characters of text, as device tree
    // strings end with one. The model is expected without it.
    writeInventoryFile(root + QStringLiteral("/proc/device-tree/model"),
        QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    // The two processors carry different model names, so the check below shows that the first one
    // is taken.
    writeInventoryFile(root + QStringLiteral("/proc/cpuinfo"),
        "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7\n"
        "processor\t: 1\nmodel name\t: Other\n");
    writeInventoryFile(root + QStringLiteral("/sys/devices/system/cpu/online"), "0-3\n");
    writeInventoryFile(root + QStringLiteral("/sys/devices/cpu_core/cpus"), "0-1\n");
    writeInventoryFile(root + QStringLiteral("/sys/devices/cpu_atom/cpus"), "2-3\n");
    // cpu0 and cpu1 are two threads of one core; cpu2 and cpu3 cores of their own.
    const std::pair<int, const char *> cores[] = { { 0, "0" }, { 1, "0" }, { 2, "4" }, { 3, "5" } };
    for (const auto &[cpu, core] : cores) {
        const QString topology
            = root + QStringLiteral("/sys/devices/system/cpu/cpu%1/topology/").arg(cpu);
        writeInventoryFile(topology + QStringLiteral("physical_package_id"), "0\n");
        writeInventoryFile(topology + QStringLiteral("core_id"), QByteArray(core) + '\n');
    }
    // index1 and index2 are absent, so the caches must be found across a gap in the numbering.
    // index3 has no coherency_line_size, which is expected to read as 0.
    const QString cache = root + QStringLiteral("/sys/devices/system/cpu/cpu0/cache/");
    writeInventoryFile(cache + QStringLiteral("index0/level"), "1\n");
    writeInventoryFile(cache + QStringLiteral("index0/type"), "Data\n");
    writeInventoryFile(cache + QStringLiteral("index0/size"), "48K\n");
    writeInventoryFile(cache + QStringLiteral("index0/coherency_line_size"), "64\n");
    writeInventoryFile(cache + QStringLiteral("index3/level"), "3\n");
    writeInventoryFile(cache + QStringLiteral("index3/type"), "Unified\n");
    writeInventoryFile(cache + QStringLiteral("index3/size"), "12288K\n");
    writeInventoryFile(root + QStringLiteral("/sys/firmware/acpi/platform_profile"), "low-power\n");
    // btime stands on the second line, so it has to be found by its key and not by its position.
    writeInventoryFile(root + QStringLiteral("/proc/stat"), "cpu  1 2 3 4\nbtime 1700000000\n");
    writeInventoryFile(root + QStringLiteral("/proc/uptime"), "12345.67 45678.90\n");
    writeInventoryFile(root + QStringLiteral("/proc/meminfo"), "MemTotal: 2048 kB\n");

    const HardwareInventory machine(root);
    EXPECT_EQ(machine.dmiField(QStringLiteral("product_name")), QStringLiteral("20QDCTO1WW"));
    EXPECT_EQ(machine.dmiField(QStringLiteral("product_serial")), QString());
    EXPECT_EQ(machine.deviceTreeModel(), QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"));
    EXPECT_EQ(machine.cpuModelName(), QStringLiteral("Intel(R) Core(TM) i7"));
    EXPECT_EQ(machine.onlineCpus(), QStringLiteral("0-3"));
    EXPECT_EQ(machine.performanceCpus(), QStringLiteral("0-1"));
    EXPECT_EQ(machine.efficiencyCpus(), QStringLiteral("2-3"));
    EXPECT_EQ(machine.physicalCores({ 0, 1, 2, 3 }), 3);
    // Both threads share package 0 and core 0, so they count once.
    EXPECT_EQ(machine.physicalCores({ 0, 1 }), 1);
    const QList<HardwareInventory::Cache> caches = machine.firstCpuCaches();
    ASSERT_EQ(caches.size(), 2);
    EXPECT_EQ(caches[0].level, 1);
    EXPECT_EQ(caches[0].type, QStringLiteral("Data"));
    EXPECT_EQ(caches[0].size, QStringLiteral("48K"));
    EXPECT_EQ(caches[0].lineSize, 64u);
    EXPECT_EQ(caches[1].size, QStringLiteral("12288K"));
    EXPECT_EQ(caches[1].lineSize, 0u);
    EXPECT_EQ(machine.platformProfile(), QStringLiteral("low-power"));
    EXPECT_EQ(machine.bootTime(), 1'700'000'000);
    // Only the first number of /proc/uptime is the uptime; the second is the idle time summed over
    // the processors.
    EXPECT_EQ(machine.uptimeSeconds(), 12345.67);
    EXPECT_EQ(machine.meminfo(), QByteArray("MemTotal: 2048 kB\n"));

    // Nothing exists below this root: texts and lists come back empty, the boot time and uptime
    // have no value, and the power source is unknown.
    const HardwareInventory nothing(root + QStringLiteral("/none"));
    EXPECT_EQ(nothing.cpuModelName(), QString());
    EXPECT_FALSE(nothing.bootTime());
    EXPECT_FALSE(nothing.uptimeSeconds());
    EXPECT_TRUE(nothing.firstCpuCaches().isEmpty());
    EXPECT_EQ(nothing.powerSupply().source, MachineMetrics::PowerSource::unknown);
}

TEST(HardwareInventory, FirmwareSwapBatteriesInterfacesAndOutputs)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Built while the root is still empty and used to the end of the test. Answers change as files
    // appear, so they have to be read at each call and not kept from the constructor or from an
    // earlier call.
    const HardwareInventory machine(root);
    EXPECT_FALSE(machine.bootsThroughUefi());
    EXPECT_FALSE(machine.secureBootEnabled());
    EXPECT_TRUE(machine.swaps().isEmpty());

    const QString efivars = root + QStringLiteral("/sys/firmware/efi/efivars/");
    // An efivarfs file starts with four bytes of attributes, and the variable's data follows. The
    // length is given because the bytes include NULs.
    QByteArray loader("\x06\x00\x00\x00", 4);
    // Writes UTF-16 in little-endian order: each of these ASCII characters becomes its own byte
    // followed by a zero byte.
    for (QChar c : QStringLiteral("systemd-boot 252"))
        loader.append(char(c.unicode())).append('\0');
    // The two zero bytes end the UTF-16 text; "tail" lies behind them and must not show up in the
    // result.
    loader.append("\0\0tail", 6);
    writeInventoryFile(
        efivars + QStringLiteral("LoaderInfo-4a67b082-0a4c-41cf-b6c7-440b29bb8c4f"), loader);
    // After the four attribute bytes comes a single data byte, 0, which means that secure boot is
    // off.
    writeInventoryFile(efivars + QStringLiteral("SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"),
        QByteArray("\x06\x00\x00\x00\x00", 5));
    EXPECT_TRUE(machine.bootsThroughUefi());
    EXPECT_EQ(machine.bootLoaderInfo(), QStringLiteral("systemd-boot 252"));
    EXPECT_EQ(machine.secureBootEnabled(), false);
    // Three bytes are too few even for the attributes, so the text is empty.
    EXPECT_EQ(HardwareInventory::efiVariableText(QByteArray("\x06\x00\x00", 3)), QString());

    // A zram device, a dm-crypt mapping reached through /dev/mapper, a plain partition.
    QDir().mkpath(root + QStringLiteral("/dev/mapper"));
    // An ordinary empty file is enough for the device node, since only the link leading to it is
    // followed. That link turns cryptswap into dm-0, the name under which /sys/block keeps the
    // mapping's uuid.
    writeInventoryFile(root + QStringLiteral("/dev/dm-0"), "");
    ASSERT_TRUE(QFile::link(
        root + QStringLiteral("/dev/dm-0"), root + QStringLiteral("/dev/mapper/cryptswap")));
    writeInventoryFile(
        root + QStringLiteral("/sys/block/dm-0/dm/uuid"), "CRYPT-LUKS2-abc-cryptswap\n");
    // The first line is a header and no swap. Columns are parted by spaces in some places and by
    // tabs in others, and both have to split. Neither zram0 nor sda3 has a node under this root,
    // yet both must be named.
    writeInventoryFile(root + QStringLiteral("/proc/swaps"),
        "Filename\tType\tSize\tUsed\tPriority\n/dev/zram0  partition\t8388604\t0\t100\n"
        "/dev/mapper/cryptswap partition 100 0 -2\n/dev/sda3 partition 100 0 -3\n");
    const QList<HardwareInventory::Swap> swaps = machine.swaps();
    ASSERT_EQ(swaps.size(), 3);
    EXPECT_EQ(swaps[0].kernelName, QStringLiteral("zram0"));
    EXPECT_TRUE(swaps[0].compressedMemory);
    EXPECT_EQ(swaps[1].kernelName, QStringLiteral("dm-0"));
    EXPECT_TRUE(swaps[1].encryptedMapping);
    EXPECT_EQ(swaps[2].kernelName, QStringLiteral("sda3"));
    EXPECT_FALSE(swaps[2].compressedMemory || swaps[2].encryptedMapping);

    // Batteries: a device's own battery (a mouse's) is not the machine's.
    const QString supply = root + QStringLiteral("/sys/class/power_supply/");
    writeInventoryFile(supply + QStringLiteral("BAT0/type"), "Battery\n");
    writeInventoryFile(supply + QStringLiteral("BAT0/scope"), "Device\n");
    EXPECT_FALSE(machine.battery());
    // BAT1 has no scope file, and a battery without one counts as the machine's own.
    writeInventoryFile(supply + QStringLiteral("BAT1/type"), "Battery\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/cycle_count"), "412\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/charge_full"), "4000\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/charge_full_design"), "5000\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/health"), "Good\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/status"), "Discharging\n");
    writeInventoryFile(supply + QStringLiteral("BAT1/capacity"), "76\n");
    const std::optional<HardwareInventory::Battery> battery = machine.battery();
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->cycleCount, 412);
    EXPECT_EQ(battery->fullCapacity, 4000.0);
    EXPECT_EQ(battery->designCapacity, 5000.0);
    EXPECT_EQ(battery->health, QStringLiteral("Good"));
    EXPECT_FALSE(battery->isCharging);
    EXPECT_EQ(battery->percentage, 76);
    // No mains supply is laid out and BAT1 is discharging, so the machine runs on its battery.
    EXPECT_EQ(machine.powerSupply().source, MachineMetrics::PowerSource::battery);

    using Kind = HardwareInventory::InterfaceKind;
    const QString net = root + QStringLiteral("/sys/class/net/");
    // The kind follows from what the interface's folder contains: wireless, device or bridge. ifb0
    // is empty and so falls to other.
    QDir().mkpath(net + QStringLiteral("wlp2s0/wireless"));
    QDir().mkpath(net + QStringLiteral("enp3s0/device"));
    QDir().mkpath(net + QStringLiteral("docker0/bridge"));
    QDir().mkpath(net + QStringLiteral("ifb0"));
    EXPECT_EQ(machine.interfaceKind(QStringLiteral("wlp2s0")), Kind::wireless);
    EXPECT_EQ(machine.interfaceKind(QStringLiteral("enp3s0")), Kind::device);
    EXPECT_EQ(machine.interfaceKind(QStringLiteral("docker0")), Kind::bridge);
    EXPECT_EQ(machine.interfaceKind(QStringLiteral("ifb0")), Kind::other);

    // card0 with a connected panel and an idle port; outputs of another card are not its.
    const QString drm = root + QStringLiteral("/sys/class/drm/");
    // A plain folder without vendor or driver links is enough for card0 to be listed.
    QDir().mkpath(drm + QStringLiteral("card0/device"));
    writeInventoryFile(drm + QStringLiteral("card0-eDP-1/status"), "connected\n");
    // The modes are listed one per line, and only the first, 3840x2160, is reported.
    writeInventoryFile(drm + QStringLiteral("card0-eDP-1/modes"), "3840x2160\n1920x1080\n");
    writeInventoryFile(drm + QStringLiteral("card0-eDP-1/edid"), "EDID");
    writeInventoryFile(drm + QStringLiteral("card0-HDMI-A-1/status"), "disconnected\n");
    writeInventoryFile(drm + QStringLiteral("card1-DP-1/status"), "connected\n");
    const std::optional<GraphicsDevice> gpu = machine.graphicsDevice();
    ASSERT_TRUE(gpu);
    EXPECT_EQ(gpu->card, 0);
    const QList<HardwareInventory::Output> outputs = machine.connectedOutputs(*gpu);
    // Three outputs exist, but one is disconnected and one belongs to card1. The one left loses
    // its card prefix: card0-eDP-1 becomes eDP-1.
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].connector, QStringLiteral("eDP-1"));
    EXPECT_EQ(outputs[0].edid, QByteArray("EDID"));
    EXPECT_EQ(outputs[0].firstMode, QStringLiteral("3840x2160"));
}

// Reads the running system, so it checks only that values are present and plausible, never exact
// ones.
TEST(HardwareInventory, ThisMachineStatesItsProcessorsAndCounters)
{
    const HardwareInventory machine;
    EXPECT_FALSE(machine.onlineCpus().isEmpty());
    EXPECT_TRUE(machine.bootTime());
    // value_or(0) turns a missing uptime into 0, which fails the comparison.
    EXPECT_GT(machine.uptimeSeconds().value_or(0), 0);
    EXPECT_TRUE(machine.meminfo().startsWith("MemTotal:"));
}
