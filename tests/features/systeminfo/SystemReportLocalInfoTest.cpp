// The report's fast stage: its texts, the volume and screen lists, and a whole collection over a
// fixture machine (a hybrid processor with its caches, memory, swap and identity).
#include "features/systeminfo/SystemReportLocalInfo.h"

#include "support/StoredRows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SystemReportLocalInfo;

namespace {

// A failed ASSERT ends this helper while the calling test goes on, so the failure message names
// the path. The file is closed on return and can be read at once.
void writeLocalInfoFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The kernel name is the last part of the device path, so /dev/nvme0n1p2 gives nvme0n1p2. Used and
// available deliberately don't add up to the total: of 500 GiB, 250 are available and 125 used, so
// a used size worked out as total minus free would be noticed.
MountedVolume mounted(
    const char *device, const char *mountPoint, const char *fileSystem, quint64 total)
{
    MountedVolume volume;
    volume.device = QString::fromLatin1(device);
    volume.kernelName = QFileInfo(volume.device).fileName();
    volume.mountPoint = QString::fromLatin1(mountPoint);
    volume.fileSystem = QString::fromLatin1(fileSystem);
    volume.totalBytes = total;
    volume.availableBytes = total / 2;
    volume.usedBytes = total / 4; // a quarter reserved
    return volume;
}

} // namespace

TEST(SystemReportLocalInfo, Texts)
{
    // Sizes are cut down to whole units, never rounded up: 1048575 is one byte short of 1 MB and
    // gives 1023 KB. Below 1024 the bytes are written out, and 0 gives an empty text.
    const std::pair<quint64, const char *> caches[] = { { 0, "" }, { 1000, "1000 字节" },
        { 65536, "64 KB" }, { 1048575, "1023 KB" }, { 4194304, "4 MB" } };
    for (const auto &[bytes, text] : caches)
        EXPECT_EQ(cacheSizeText(bytes), QString::fromUtf8(text)) << bytes;

    // Seconds are dropped, so 59 gives 0 minutes. Larger units appear once they are reached, and
    // the smaller ones then stay even at zero: 90000 is 86400 + 3600, or 1 day, 1 hour and 0
    // minutes.
    const std::pair<double, const char *> uptimes[]
        = { { 59, "0 分钟" }, { 3600, "1 小时 0 分" }, { 90000, "1 天 1 小时 0 分" },
              { 2 * 86400 + 3 * 3600 + 15 * 60 + 59, "2 天 3 小时 15 分" } };
    for (const auto &[seconds, text] : uptimes)
        EXPECT_EQ(SystemReportLocalInfo::uptimeText(seconds), QString::fromUtf8(text)) << seconds;

    const std::pair<ThermalLevel, const char *> thermal[]
        = { { ThermalLevel::nominal, "正常 (Nominal)" }, { ThermalLevel::fair, "轻度温热 (Fair)" },
              { ThermalLevel::serious, "较高负载温升 (Serious)" },
              { ThermalLevel::critical, "紧急限频 (Critical)" },
              { ThermalLevel::unavailable, "不可用" } };
    for (const auto &[level, text] : thermal)
        EXPECT_EQ(ThermalLevels::reportState(level), QString::fromUtf8(text));

    // K and M count in steps of 1024, so 32K is 32 * 1024 = 32768, and a number without a letter
    // is in bytes. A letter without a number gives no value.
    EXPECT_EQ(parseCacheSize(QStringLiteral("32K")), 32768u);
    EXPECT_EQ(parseCacheSize(QStringLiteral("8M")), 8388608u);
    EXPECT_EQ(parseCacheSize(QStringLiteral("512")), 512u);
    EXPECT_FALSE(parseCacheSize(QStringLiteral("K")));
    // Ranges include both ends, and the newline that sysfs adds is accepted. A range that runs
    // backwards gives an empty list.
    EXPECT_EQ(
        parseCpuList(QStringLiteral("0-3,8,10-11\n")), (QList<int> { 0, 1, 2, 3, 8, 10, 11 }));
    EXPECT_TRUE(parseCpuList(QStringLiteral("3-1")).isEmpty());
    EXPECT_TRUE(parseCpuList({}).isEmpty());
}

// Eight mounts go in and three come out, in the order given.
TEST(SystemReportLocalInfo, VolumesBlockAndNetworkFirstMountNoEmptyNoSnaps)
{
    MountedVolume label = mounted("/dev/sdb1", "/media/u/STICK", "vfat", 32ULL << 30);
    label.label = QStringLiteral("STICK");
    label.isReadOnly = true;
    // The second mount of nvme0n1p2 goes because the first stands for the device. The tmpfs and
    // the overlay are neither block devices nor network shares, the loop device is a snap image,
    // and sdc1 has a size of 0.
    const QList<StorageVolumeReportItem> volumes = reportVolumes({
        mounted("/dev/nvme0n1p2", "/", "ext4", 500ULL << 30),
        mounted("/dev/nvme0n1p2", "/home", "ext4", 500ULL << 30), // a bind mount of the same device
        mounted("tmpfs", "/run", "tmpfs", 1ULL << 30),
        mounted("overlay", "/var/lib/docker/overlay2/x/merged", "overlay", 500ULL << 30),
        mounted("/dev/loop3", "/snap/core22/1380", "squashfs", 80ULL << 20),
        mounted("/dev/sdc1", "/mnt/empty", "ext4", 0),
        mounted("nas:/export", "/mnt/nas", "nfs4", 4ULL << 40),
        label,
    });
    ASSERT_EQ(volumes.size(), 3);
    EXPECT_EQ(volumes.at(0).name, QStringLiteral("/"));
    EXPECT_EQ(volumes.at(0).bsdName, QStringLiteral("nvme0n1p2"));
    // Half of 500 GiB is free and a quarter used, as mounted() sets them: the report takes over
    // both numbers.
    EXPECT_EQ(volumes.at(0).freeBytes, 250ULL << 30);
    EXPECT_EQ(volumes.at(0).usedBytes, 125ULL << 30);
    EXPECT_TRUE(volumes.at(0).isWritable);
    EXPECT_EQ(volumes.at(1).name, QStringLiteral("nas"));
    EXPECT_FALSE(volumes.at(1).isInternal);
    EXPECT_EQ(volumes.at(2).name, QStringLiteral("STICK"));
    EXPECT_FALSE(volumes.at(2).isWritable);
}

TEST(SystemReportLocalInfo, ScreensThePrimaryFirstAndMain)
{
    // Width and height are in scaled units, and the factor after them leads to the pixels: 1512 *
    // 2 = 3024 and 982 * 2 = 1964. For the monitor, 2560 * 1.5 = 3840 and 1440 * 1.5 = 2160.
    Screen laptop { QStringLiteral("eDP-1"), {}, 1512, 982, 2, 60, true };
    Screen monitor { QStringLiteral("HDMI-1"), QStringLiteral("DELL U2720Q"), 2560, 1440, 1.5,
        59.95, false };
    const QList<DisplayDeviceReportItem> items = screenItems({ laptop, monitor });
    ASSERT_EQ(items.size(), 2);
    // The laptop's screen has no model text, so its connector name is shown; the monitor has one,
    // which comes before "HDMI-1".
    EXPECT_EQ(items.at(0).name, QStringLiteral("eDP-1"));
    EXPECT_EQ(items.at(0).pixels, QStringLiteral("3024 x 1964"));
    EXPECT_EQ(items.at(0).resolution, QStringLiteral("1512 x 982 @ 60.00Hz"));
    EXPECT_TRUE(items.at(0).isMain);
    EXPECT_EQ(items.at(0).connectionType, QStringLiteral("eDP (内置)"));
    EXPECT_EQ(items.at(1).name, QStringLiteral("DELL U2720Q"));
    EXPECT_EQ(items.at(1).pixels, QStringLiteral("3840 x 2160"));
    EXPECT_FALSE(items.at(1).isMain);
    EXPECT_EQ(items.at(1).connectionType, QStringLiteral("HDMI"));
    EXPECT_EQ(items.at(1).colorSpace, QString());
}

TEST(SystemReportLocalInfo, AScreensConnectionFromItsConnectorElseFromBeingTheMainOne)
{
    // Screens are named after their connectors on X11 and Wayland; a name of no known kind
    // leaves the main display built in and every other an external display (外接显示器, where
    // the inventory's displays say 外接输出).
    const std::tuple<const char *, const char *, const char *> cases[] = {
        { "eDP-1", "eDP (内置)", "eDP (内置)" },
        { "eDP1", "eDP (内置)", "eDP (内置)" },
        { "LVDS-1", "LVDS (内置)", "LVDS (内置)" },
        { "HDMI-A-2", "HDMI", "HDMI" },
        { "HDMI1", "HDMI", "HDMI" },
        { "DP-3", "DisplayPort", "DisplayPort" },
        { "DP-1-2", "DisplayPort", "DisplayPort" },
        { "DisplayPort-0", "DisplayPort", "DisplayPort" },
        { "DVI-D-1", "DVI", "DVI" },
        { "VGA-1", "VGA", "VGA" },
        { "Unknown-1", "内置显示屏 / 直连", "外接显示器" },
        { "Virtual-1", "内置显示屏 / 直连", "外接显示器" },
        { "XWAYLAND0", "内置显示屏 / 直连", "外接显示器" },
        { "offscreen", "内置显示屏 / 直连", "外接显示器" },
        { "", "内置显示屏 / 直连", "外接显示器" },
    };
    for (const auto &[name, main, other] : cases) {
        const Screen first { QStringLiteral("first"), {}, 800, 600, 1, 60, true };
        // This screen isn't marked primary, yet alone in the list it still counts as the main
        // display. Behind "first", which is marked, it is one of the others.
        const Screen screen { QString::fromLatin1(name), {}, 800, 600, 1, 60, false };
        EXPECT_EQ(screenItems({ screen }).first().connectionType, QString::fromUtf8(main)) << name;
        EXPECT_EQ(screenItems({ first, screen }).last().connectionType, QString::fromUtf8(other))
            << name;
    }
}

// Files below the root replace /proc, /sys and /etc, and functions supply what can't come from
// files. The report is then collected twice, to see what a second run keeps and what it works out
// again.
TEST(SystemReportLocalInfo, CollectsAFixtureMachine)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeLocalInfoFile(root + QStringLiteral("/sys/class/dmi/id/product_name"), "MacBookPro18,3\n");
    writeLocalInfoFile(root + QStringLiteral("/proc/cpuinfo"),
        "processor\t: 0\nmodel name\t: 12th Gen Intel(R) Core(TM) i7-1260P\n");
    // Four logical CPUs: two hyper-threaded performance cores (0-1, 2-3) and two efficiency cores.
    const QString cpus = root + QStringLiteral("/sys/devices/system/cpu/");
    writeLocalInfoFile(cpus + QStringLiteral("online"), "0-5\n");
    // The index is the CPU and the value its core. Six CPUs share the four cores 0, 4, 8 and 9;
    // the numbers have gaps, so cores must be counted as distinct values and not from the highest
    // one.
    const int coreOf[] = { 0, 0, 4, 4, 8, 9 };
    for (int cpu = 0; cpu < 6; ++cpu) {
        writeLocalInfoFile(
            cpus + QStringLiteral("cpu%1/topology/physical_package_id").arg(cpu), "0\n");
        writeLocalInfoFile(cpus + QStringLiteral("cpu%1/topology/core_id").arg(cpu),
            QByteArray::number(coreOf[cpu]) + '\n');
    }
    // CPUs 0-3 lie on cores 0 and 4, and CPUs 4-5 on cores 8 and 9, which makes two cores of each
    // kind.
    writeLocalInfoFile(root + QStringLiteral("/sys/devices/cpu_core/cpus"), "0-3\n");
    writeLocalInfoFile(root + QStringLiteral("/sys/devices/cpu_atom/cpus"), "4-5\n");
    // The caches are described under cpu0 alone. Level 1 occurs twice, so the type is needed to
    // tell data from instructions.
    const auto cache = [&](int index, const char *level, const char *type, const char *size) {
        const QString folder = cpus + QStringLiteral("cpu0/cache/index%1/").arg(index);
        writeLocalInfoFile(folder + QStringLiteral("level"), QByteArray(level) + '\n');
        writeLocalInfoFile(folder + QStringLiteral("type"), QByteArray(type) + '\n');
        writeLocalInfoFile(folder + QStringLiteral("size"), QByteArray(size) + '\n');
        writeLocalInfoFile(folder + QStringLiteral("coherency_line_size"), "64\n");
    };
    cache(0, "1", "Data", "48K");
    cache(1, "1", "Instruction", "32K");
    cache(2, "2", "Unified", "1280K");
    writeLocalInfoFile(root + QStringLiteral("/proc/meminfo"),
        "MemTotal:       16000000 kB\nMemFree:         2000000 kB\nMemAvailable:    9000000 kB\n"
        "Unevictable:       1000 kB\nKernelStack:      19000 kB\nPageTables:       50000 "
        "kB\nSUnreclaim:       30000 kB\nBuffers:          300000 kB\nCached:          4000000 "
        "kB\nSReclaimable:     200000 kB\n"
        "SwapTotal:       4000000 kB\nSwapFree:        3000000 kB\nZswap:             100 kB\n");
    // 90061.5 seconds are 86400 + 3600 + 60 and a remainder that is dropped: 1 day, 1 hour, 1
    // minute. The second number is not part of the uptime.
    writeLocalInfoFile(root + QStringLiteral("/proc/uptime"), "90061.5 12345.0\n");
    writeLocalInfoFile(root + QStringLiteral("/sys/firmware/acpi/platform_profile"), "low-power\n");
    writeLocalInfoFile(root + QStringLiteral("/etc/os-release"),
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");

    // These functions take the place of the real machine's heat level, mounts and screens, so the
    // results don't depend on where the test runs.
    Sources sources;
    sources.root = root;
    sources.thermalLevel = [] { return ThermalLevel::fair; };
    sources.volumes
        = [] { return QList<MountedVolume> { mounted("/dev/sda1", "/", "ext4", 1ULL << 40) }; };
    sources.screens = [] {
        return QList<Screen> { Screen { QStringLiteral("eDP-1"), {}, 1920, 1080, 1, 60, true } };
    };
    DetailedSystemReport report;
    collect(report, sources);

    EXPECT_EQ(report.machineModel, QStringLiteral("MacBookPro18,3"));
    EXPECT_EQ(report.machineName, QStringLiteral("MacBook Pro"));
    EXPECT_EQ(report.chipType, QStringLiteral("12th Gen Intel(R) Core(TM) i7-1260P"));
    EXPECT_EQ(report.cpuBrandString, report.chipType);
    EXPECT_EQ(report.logicalCoreCount, 6);
    EXPECT_EQ(report.totalCoreCount, 4);
    EXPECT_EQ(report.performanceCoreCount, 2);
    EXPECT_EQ(report.efficiencyCoreCount, 2);
    EXPECT_EQ(report.processorDescription, QStringLiteral("4 核心 (2 性能核心 + 2 能效核心)"));
    EXPECT_EQ(report.l1DataCache, QStringLiteral("48 KB"));
    EXPECT_EQ(report.l1InstructionCache, QStringLiteral("32 KB"));
    // 1280K is 1.25 MB, cut down to whole megabytes.
    EXPECT_EQ(report.l2CacheSize, QStringLiteral("1 MB"));
    EXPECT_TRUE(report.l3CacheSize.isEmpty()) << "the fixture lists no L3 cache";
    EXPECT_EQ(report.cacheLineSize, QStringLiteral("64 字节"));
    EXPECT_EQ(report.thermalState, QStringLiteral("轻度温热 (Fair)"));
    EXPECT_TRUE(report.isLowPowerMode);
    EXPECT_EQ(report.totalMemoryBytes, 16000000ULL * 1024);
    // 16000000 / 1048576 is 15.26, cut down to 15.
    EXPECT_EQ(report.physicalMemory, QStringLiteral("15 GB")) << "16,000,000 KiB in whole GiB";
    // used = MemTotal − MemAvailable; wired and compressed within it; the rest is active.
    const quint64 used = 7000000ULL * 1024;
    // Unevictable, KernelStack, PageTables and SUnreclaim together: 1000 + 19000 + 50000 + 30000 =
    // 100000 KiB. The compressed part is the Zswap line, which leaves 6899900 KiB as active.
    EXPECT_EQ(report.wiredMemoryBytes, 100000ULL * 1024);
    EXPECT_EQ(report.compressedMemoryBytes, 100ULL * 1024);
    EXPECT_EQ(
        report.activeMemoryBytes + report.wiredMemoryBytes + report.compressedMemoryBytes, used);
    EXPECT_EQ(report.inactiveMemoryBytes, 0u);
    // Free and buffers: free, buffers, page cache and reclaimable slab, as `free` counts them.
    EXPECT_EQ(report.freeMemoryBytes, (2000000ULL + 300000 + 4000000 + 200000) * 1024);
    // No battery listed: a desktop on outside power, as the monitor's card says.
    EXPECT_EQ(report.powerSource, QStringLiteral("外接电源供电 (台式机)"));
    EXPECT_EQ(report.swapTotalBytes, 4000000ULL * 1024);
    EXPECT_EQ(report.swapUsedBytes, 1000000ULL * 1024);
    EXPECT_EQ(report.uptimeString, QStringLiteral("1 天 1 小时 1 分"));
    EXPECT_EQ(report.osVersionFull, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    // These two depend on the machine that runs the test, so they are checked for having a value
    // and not for a certain one.
    EXPECT_FALSE(report.cpuArchitecture.isEmpty());
    EXPECT_NE(report.byteOrder, QStringLiteral("不可用"));
    ASSERT_EQ(report.storageVolumes.size(), 1);
    ASSERT_EQ(report.displays.size(), 1);

    // A later fast stage leaves lists it already has; without hybrid folders no kinds of core
    // are claimed.
    report.displays.first().name = QStringLiteral("merged");
    // The cpu_core list stays, so this also shows that one kind alone isn't enough: both counts
    // must go back from 2 to 0, and the description loses its second half.
    QFile::remove(root + QStringLiteral("/sys/devices/cpu_atom/cpus"));
    collect(report, sources);
    EXPECT_EQ(report.displays.first().name, QStringLiteral("merged"));
    EXPECT_EQ(report.performanceCoreCount, 0);
    EXPECT_EQ(report.efficiencyCoreCount, 0);
    EXPECT_EQ(report.processorDescription, QStringLiteral("4 核心"));
}
