// The samplers' arithmetic on fixture /proc texts and /sys folders, and one read of this machine.
#include "features/systeminfo/MetricSamplers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace MetricSamplers;

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// A power_supply folder of entries "name" -> { file -> text }.
QString powerFolder(const QTemporaryDir &dir,
    const QList<std::pair<QString, QList<std::pair<QString, QByteArray>>>> &entries)
{
    const QString folder = dir.filePath(QStringLiteral("power_supply"));
    QDir().mkpath(folder);
    for (const auto &[name, files] : entries) {
        for (const auto &[file, text] : files)
            writeFile(folder + QLatin1Char('/') + name + QLatin1Char('/') + file, text + '\n');
    }
    return folder;
}

// A DRM folder with card0 on the PCI bus: vendor and device ids, and the busy counter unless busy
// is empty.
void writeGraphicsCard(
    const QString &drm, const QByteArray &vendor, const QByteArray &device, const QByteArray &busy)
{
    const QString hardware = drm + QStringLiteral("/card0/device");
    QDir().mkpath(drm + QStringLiteral("/bus/pci"));
    QDir().mkpath(hardware);
    ASSERT_TRUE(
        QFile::link(drm + QStringLiteral("/bus/pci"), hardware + QStringLiteral("/subsystem")));
    writeFile(hardware + QStringLiteral("/vendor"), vendor + '\n');
    writeFile(hardware + QStringLiteral("/device"), device + '\n');
    if (!busy.isEmpty())
        writeFile(hardware + QStringLiteral("/gpu_busy_percent"), busy + '\n');
}

} // namespace

TEST(MetricSamplers, CpuTicksFoldIrqIntoSystemAndIowaitIntoIdle)
{
    const QByteArray stat = "cpu  100 20 30 400 50 6 7 8 9 10\n"
                            "cpu0 50 10 15 200 25 3 3 4 4 5\n"
                            "intr 12345\n";
    EXPECT_EQ(parseCpuTicks(stat), (CpuTicks { 100, 20, 43, 450 }));
    EXPECT_EQ(parseCpuTicks("cpu  1 2 3 4\n"), (CpuTicks { 1, 2, 3, 4 }));
    EXPECT_FALSE(parseCpuTicks("cpu0 1 2 3 4 5\n"));
    EXPECT_FALSE(parseCpuTicks("cpu  1 x 3 4\n"));
    EXPECT_FALSE(parseCpuTicks(""));
}

TEST(MetricSamplers, CpuUsageComesFromTheTicksSinceThePreviousSample)
{
    CpuSampler sampler;
    const CPUMetrics initial;
    // The first sample only stores.
    EXPECT_FALSE(sampler.next({ 1000, 0, 1000, 8000 }, initial));

    struct Case
    {
        const char *what;
        CpuTicks ticks;
        std::optional<double> total, user, system, idle;
    };
    const Case cases[] = {
        { "a quarter busy", { 1150, 50, 1050, 8750 }, 25.0, 15.0, 5.0, 75.0 },
        { "no tick passed", { 1150, 50, 1050, 8750 }, std::nullopt, {}, {}, {} },
        { "all busy", { 1250, 50, 1150, 8750 }, 100.0, 50.0, 50.0, 0.0 },
        { "a counter went back", { 1300, 50, 1200, 100 }, std::nullopt, {}, {}, {} },
        // Stored again after the drop: the next sample compares with it.
        { "after the drop", { 1300, 60, 1200, 130 }, 25.0, 0.0, 0.0, 75.0 },
    };
    CPUMetrics published = initial;
    for (const Case &c : cases) {
        const std::optional<CPUMetrics> next = sampler.next(c.ticks, published);
        ASSERT_EQ(next.has_value(), c.total.has_value()) << c.what;
        if (!next)
            continue;
        EXPECT_DOUBLE_EQ(next->totalUsage, *c.total) << c.what;
        EXPECT_DOUBLE_EQ(next->userUsage, *c.user) << c.what;
        EXPECT_DOUBLE_EQ(next->systemUsage, *c.system) << c.what;
        EXPECT_DOUBLE_EQ(next->idleUsage, *c.idle) << c.what;
        EXPECT_EQ(next->history.size(), 24);
        EXPECT_EQ(next->history.last(), next->totalUsage) << c.what;
        EXPECT_EQ(next->history.mid(0, 23), published.history.mid(1)) << c.what;
        published = *next;
    }
}

TEST(MetricSamplers, CpuUsageRoundedAbove100IsExactly100)
{
    CpuSampler sampler;
    sampler.next({ 0, 0, 0, 0 }, {});
    // 1, 9 and 1 of 11 ticks busy add up to a little over 100 in floating point.
    const std::optional<CPUMetrics> next = sampler.next({ 1, 9, 1, 0 }, {});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->totalUsage, 100.0);
    EXPECT_EQ(next->history.last(), 100.0);
}

TEST(MetricSamplers, MemoryCountsAvailableMemoryAsFree)
{
    const QByteArray meminfo = "MemTotal:       16000 kB\n"
                               "MemFree:         1000 kB\n"
                               "MemAvailable:   12000 kB\n"
                               "Buffers:          500 kB\n"
                               "Cached:          6000 kB\n"
                               "Unevictable:      100 kB\n"
                               "KernelStack:      200 kB\n"
                               "PageTables:       300 kB\n"
                               "SReclaimable:     400 kB\n"
                               "SUnreclaim:       400 kB\n"
                               "Zswap:           1000 kB\n"
                               "HugePages_Total:       0\n";
    const std::optional<MemoryMetrics> memory = memoryFromMeminfo(meminfo, {});
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->totalBytes, 16000 * 1024ULL);
    EXPECT_EQ(memory->usedBytes, 4000 * 1024ULL);
    EXPECT_EQ(memory->freeBytes, 12000 * 1024ULL);
    EXPECT_EQ(memory->wiredBytes, 1000 * 1024ULL);
    EXPECT_EQ(memory->compressedBytes, 1000 * 1024ULL);
    EXPECT_EQ(memory->appBytes, 2000 * 1024ULL);
    EXPECT_EQ(memory->cachedBytes, 6900 * 1024ULL);
    EXPECT_DOUBLE_EQ(memory->history.last(), 25.0);

    // Without Zswap nothing is compressed; wired beyond used leaves no application memory.
    const std::optional<MemoryMetrics> small = memoryFromMeminfo("MemTotal: 1000 kB\n"
                                                                 "MemAvailable: 900 kB\n"
                                                                 "KernelStack: 300 kB\n",
        {});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->compressedBytes, 0u);
    EXPECT_EQ(small->appBytes, 0u);

    EXPECT_FALSE(memoryFromMeminfo("MemFree: 10 kB\n", {}));
}

TEST(MetricSamplers, DiskFiguresAreDfs)
{
    const struct
    {
        FileSystemBlocks blocks;
        quint64 total, used, free;
        double percent;
    } cases[] = {
        // 5 % reserved: used is what is taken, not the reserve; the share is of what a user has.
        { { 1000, 300, 250, 4096 }, 4'096'000, 2'867'200, 1'024'000, 700.0 / 950.0 * 100 },
        { { 1000, 1000, 1000, 4096 }, 4'096'000, 0, 4'096'000, 0.0 },
        // Only the reserve left: everything a user may have is used.
        { { 1000, 50, 0, 1024 }, 1'024'000, 972'800, 0, 100.0 },
        // Nonsense counts from a broken file system stay within the size.
        { { 1000, 2000, 3000, 1 }, 1000, 0, 1000, 0.0 },
        { { 0, 0, 0, 4096 }, 0, 0, 0, 0.0 },
    };
    for (const auto &c : cases) {
        const DiskMetrics disk = diskFromBlocks(c.blocks, {});
        EXPECT_EQ(disk.totalBytes, c.total);
        EXPECT_EQ(disk.usedBytes, c.used) << c.blocks.freeBlocks;
        EXPECT_EQ(disk.freeBytes, c.free) << c.blocks.availableBlocks;
        EXPECT_DOUBLE_EQ(disk.history.last(), c.percent);
        EXPECT_EQ(disk.readSpeedBytes, 0);
    }
    const std::optional<DiskMetrics> root = sampleDisk({});
    ASSERT_TRUE(root);
    EXPECT_GT(root->totalBytes, 0u);
    EXPECT_FALSE(sampleDisk({}, QStringLiteral("/no/such/folder")));
}

TEST(MetricSamplers, NetworkSpeedsSinceThePreviousSample)
{
    constexpr double kMiB = 1024.0 * 1024.0;
    NetworkSampler sampler;
    struct Case
    {
        const char *what;
        NetworkCounters counters;
        double seconds;
        double download, upload, point;
    };
    const Case cases[] = {
        { "first sample", { 5'000, 1'000 }, 10.0, 0, 0, 0 },
        { "one second later", { 5'000 + 1024 * 1024, 3'000 }, 11.0, kMiB, 2'000, 10 },
        { "under 0.1 s later", { 9'000'000, 9'000 }, 11.05, 0, 0, 0 },
        // The reference moved to 11.05 s.
        { "20 MiB/s", { 9'000'000 + 20 * 1024 * 1024, 9'000 }, 12.05, 20 * kMiB, 0, 100 },
        { "received counter dropped", { 100, 19'000 }, 14.05, 0, 5'000, 0 },
    };
    NetworkMetrics published;
    for (const Case &c : cases) {
        const NetworkMetrics next = sampler.next(c.counters, c.seconds, published);
        EXPECT_EQ(next.totalReceivedBytes, c.counters.received) << c.what;
        EXPECT_EQ(next.totalSentBytes, c.counters.sent) << c.what;
        EXPECT_NEAR(next.downloadSpeedBytes, c.download, 1e-6) << c.what;
        EXPECT_NEAR(next.uploadSpeedBytes, c.upload, 1e-6) << c.what;
        EXPECT_NEAR(next.history.last(), c.point, 1e-9) << c.what;
        EXPECT_EQ(next.history.size(), 24);
        published = next;
    }
}

TEST(MetricSamplers, NetworkCountersLeaveOutLoopbackInterfaces)
{
    QTemporaryDir dir;
    const QString net = dir.filePath(QStringLiteral("net"));
    const std::tuple<const char *, const char *, const char *> interfaces[] = {
        { "lo", "1000000", "1000000" },
        { "lo2", "7", "7" },
        { "eth0", "5000000000", "100" }, // past 32 bits
        { "wlan0", "200", "300" },
    };
    for (const auto &[name, rx, tx] : interfaces) {
        writeFile(net + QStringLiteral("/%1/statistics/rx_bytes").arg(QLatin1String(name)), rx);
        writeFile(net + QStringLiteral("/%1/statistics/tx_bytes").arg(QLatin1String(name)), tx);
    }
    const std::optional<NetworkCounters> counters = readNetworkCounters(net);
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->received, 5'000'000'200ULL);
    EXPECT_EQ(counters->sent, 400u);
    EXPECT_FALSE(readNetworkCounters(dir.filePath(QStringLiteral("none"))));
    EXPECT_TRUE(readNetworkCounters());
}

TEST(MetricSamplers, PowerFromThePowerSupplyFolder)
{
    struct Case
    {
        const char *what;
        QList<std::pair<QString, QList<std::pair<QString, QByteArray>>>> entries;
        bool hasBattery;
        qint64 percent;
        bool charging;
        const char *description;
    };
    const QString battery = QStringLiteral("BAT0");
    const QString mains = QStringLiteral("AC");
    const Case cases[] = {
        { "charging",
            { { mains, { { "type", "Mains" }, { "online", "1" } } },
                { battery,
                    { { "type", "Battery" }, { "capacity", "57" }, { "status", "Charging" } } } },
            true, 57, true, "外接电源适配器" },
        { "on battery",
            { { mains, { { "type", "Mains" }, { "online", "0" } } },
                { battery,
                    { { "type", "Battery" }, { "capacity", "80" },
                        { "status", "Discharging" } } } },
            true, 80, false, "电池供电" },
        { "45 of 60",
            { { battery,
                { { "type", "Battery" }, { "energy_now", "45000" },
                    { "energy_full", "60000" } } } },
            true, 75, false, "电池供电" },
        { "charge counters, truncated",
            { { battery,
                { { "type", "Battery" }, { "charge_now", "2" }, { "charge_full", "3" } } } },
            true, 66, false, "电池供电" },
        { "full 0",
            { { battery,
                { { "type", "Battery" }, { "energy_now", "10" }, { "energy_full", "0" } } } },
            true, 0, false, "电池供电" },
        { "a mouse's battery only",
            { { QStringLiteral("hidpp_battery_0"),
                  { { "type", "Battery" }, { "scope", "Device" }, { "capacity", "30" } } },
                { mains, { { "type", "Mains" }, { "online", "1" } } } },
            false, 100, false, "外接电源适配器" },
        // The kernel names no supply: nothing is guessed.
        { "none", {}, false, 100, false, "不可用" },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const PowerSupply supply = readPowerSupply(powerFolder(dir, c.entries));
        EXPECT_EQ(supply.hasBattery, c.hasBattery) << c.what;
        EXPECT_EQ(supply.batteryPercent, c.percent) << c.what;
        EXPECT_EQ(supply.isCharging, c.charging) << c.what;
        EXPECT_EQ(supply.description, QString::fromUtf8(c.description)) << c.what;
    }
}

TEST(MetricSamplers, PowerFromUPowersDisplayDevice)
{
    using State = UPowerDisplayDevice::State;
    struct Case
    {
        UPowerDisplayDevice device;
        bool hasBattery;
        qint64 percent;
        bool charging;
        const char *description;
    };
    const Case cases[] = {
        { { true, 75.9, State::charging }, true, 75, true, "外接电源适配器" },
        { { true, 40, State::discharging }, true, 40, false, "电池供电" },
        { { true, 3, State::empty }, true, 3, false, "电池供电" },
        { { true, 60, State::pendingDischarge }, true, 60, false, "电池供电" },
        { { true, 100, State::fullyCharged }, true, 100, false, "外接电源适配器" },
        { { true, 80, State::pendingCharge }, true, 80, false, "外接电源适配器" },
        { { true, 120, State::unknown }, true, 100, false, "外接电源适配器" },
        // UPower knows of no battery: the machine runs on outside power.
        { { false, 0, State::unknown }, false, 100, false, "外接电源供电" },
    };
    for (const Case &c : cases) {
        const PowerSupply supply = powerSupplyOf(c.device);
        EXPECT_EQ(supply.hasBattery, c.hasBattery) << c.device.percentage;
        EXPECT_EQ(supply.batteryPercent, c.percent) << c.device.percentage;
        EXPECT_EQ(supply.isCharging, c.charging) << c.device.percentage;
        EXPECT_EQ(supply.description, QString::fromUtf8(c.description)) << c.device.percentage;
    }
}

TEST(MetricSamplers, LoadAveragesGiveThePowerHistory)
{
    EXPECT_FALSE(parseLoadAverages("0.5 x"));
    const std::pair<const char *, double> cases[] = {
        { "2.00 1.50 1.00 2/345 6789", 50 },
        { "6.00 1.50 1.00 2/345 6789", 100 },
        { "0.00 0.00 0.00 1/1 1", 0 },
    };
    for (const auto &[text, point] : cases) {
        const std::optional<LoadAverages> loads = parseLoadAverages(text);
        ASSERT_TRUE(loads) << text;
        const PowerMetrics power = powerMetrics({}, loads, {});
        EXPECT_EQ(power.loadAverage1m, loads->oneMinute);
        EXPECT_EQ(power.loadAverage15m, loads->fifteenMinutes);
        EXPECT_DOUBLE_EQ(power.history.last(), point) << text;
    }
    const PowerMetrics unread = powerMetrics({}, std::nullopt, {});
    EXPECT_EQ(unread.loadAverage1m, 0);
    EXPECT_EQ(unread.history.last(), 0);
}

TEST(MetricSamplers, GpuHistoryFollowsTheBusyCounterWhereTheDriverHasOne)
{
    QTemporaryDir dir;
    const QString drm = dir.filePath(QStringLiteral("drm"));
    writeGraphicsCard(drm, "0x1002", "0x73bf", "40");
    const std::optional<GraphicsDevice> gpu = GraphicsDevices::primary(GraphicsDevices::list(drm));
    ASSERT_TRUE(gpu);

    QList<double> history = nextGpuHistory(gpu, {});
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(history.last(), 40.0);
    EXPECT_EQ(history.first(), 0.0);
    writeFile(gpu->folder + QStringLiteral("/device/gpu_busy_percent"), "n/a\n");
    history = nextGpuHistory(gpu, history);
    EXPECT_EQ(history.mid(22), (QList<double> { 40.0, 0.0 }));
    EXPECT_EQ(history.size(), kHistoryLength);

    // No device, or a driver without the counter: no history at all.
    EXPECT_TRUE(nextGpuHistory(std::nullopt, history).isEmpty());
    GraphicsDevice uncounted = *gpu;
    uncounted.hasBusyPercent = false;
    EXPECT_TRUE(nextGpuHistory(uncounted, {}).isEmpty());
}

TEST(MetricSamplers, TheCpuPackageSensorIsChosenByChipAndLabel)
{
    const auto sensor = [](const char *chip, const char *label, double celsius = 50) {
        return TemperatureSensor { QString::fromLatin1(chip), QString::fromLatin1(label), celsius,
            std::nullopt, std::nullopt };
    };
    struct Case
    {
        const char *what;
        QList<TemperatureSensor> sensors;
        std::optional<QString> chosen; // "chip/label"
    };
    const Case cases[] = {
        { "Intel: the package, not a core",
            { sensor("acpitz", "temp1"), sensor("coretemp", "Core 0"),
                sensor("coretemp", "Package id 0"), sensor("coretemp", "Package id 1") },
            QStringLiteral("coretemp/Package id 0") },
        { "AMD: Tctl before Tdie",
            { sensor("nvme", "Composite"), sensor("k10temp", "Tdie"), sensor("k10temp", "Tctl"),
                sensor("k10temp", "Tccd1") },
            QStringLiteral("k10temp/Tctl") },
        { "zenpower's Tdie", { sensor("zenpower", "Tdie"), sensor("acpitz", "temp1") },
            QStringLiteral("zenpower/Tdie") },
        { "a board's processor", { sensor("acpitz", "temp1"), sensor("cpu_thermal", "temp1") },
            QStringLiteral("cpu_thermal/temp1") },
        { "the ACPI zone last", { sensor("nvme", "Composite"), sensor("acpitz", "temp1") },
            QStringLiteral("acpitz/temp1") },
        { "no processor sensor", { sensor("nvme", "Composite"), sensor("coretemp", "Core 0") },
            std::nullopt },
        { "no sensor", {}, std::nullopt },
    };
    for (const Case &c : cases) {
        const std::optional<TemperatureSensor> chosen = cpuPackageSensor(c.sensors);
        EXPECT_EQ(
            chosen ? std::optional(chosen->chip + QLatin1Char('/') + chosen->label) : std::nullopt,
            c.chosen)
            << c.what;
    }
}

TEST(MetricSamplers, ThermalLevelFromTheSensorsLimits)
{
    struct Case
    {
        double celsius;
        std::optional<double> high, critical;
        ThermalLevel level;
    };
    const Case cases[] = {
        // Without limits: 80, 90 and 100 °C.
        { 79.9, {}, {}, ThermalLevel::nominal },
        { 80, {}, {}, ThermalLevel::fair },
        { 90, {}, {}, ThermalLevel::serious },
        { 99.9, {}, {}, ThermalLevel::serious },
        { 100, {}, {}, ThermalLevel::critical },
        // The chip's own limits.
        { 69, 80.0, 95.0, ThermalLevel::nominal },
        { 70, 80.0, 95.0, ThermalLevel::fair },
        { 80, 80.0, 95.0, ThermalLevel::serious },
        { 95, 80.0, 95.0, ThermalLevel::critical },
        { 100, 100.0, 100.0, ThermalLevel::critical },
        // A limit of 0 is none.
        { 85, 0.0, 0.0, ThermalLevel::fair },
    };
    for (const Case &c : cases) {
        const TemperatureSensor sensor { QStringLiteral("coretemp"), QStringLiteral("Package id 0"),
            c.celsius, c.high, c.critical };
        EXPECT_EQ(thermalLevel(sensor), c.level) << c.celsius;
    }

    CPUMetrics cpu;
    setTemperature(cpu,
        TemperatureSensor {
            QStringLiteral("k10temp"), QStringLiteral("Tctl"), 91.5, std::nullopt, std::nullopt });
    EXPECT_EQ(cpu.temperatureCelsius, 91.5);
    EXPECT_EQ(cpu.thermalLevel, ThermalLevel::serious);
    setTemperature(cpu, std::nullopt);
    EXPECT_EQ(cpu.temperatureCelsius, std::nullopt);
    EXPECT_EQ(cpu.thermalLevel, ThermalLevel::unavailable);
}

TEST(MetricSamplers, HardwareSummaryFromFixtureFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    writeFile(root + QStringLiteral("/sys/class/dmi/id/product_name"), "ThinkPad T14 Gen 3\n");
    writeFile(root + QStringLiteral("/proc/cpuinfo"),
        "processor\t: 0\nmodel name\t: AMD Ryzen 7 PRO 6850U\nprocessor\t: 1\n"
        "model name\t: AMD Ryzen 7 PRO 6850U\n");
    // Two packages of two cores, each with two threads; cpu7 offline.
    for (int cpu = 0; cpu < 8; ++cpu) {
        const QString folder = root + QStringLiteral("/sys/devices/system/cpu/cpu%1").arg(cpu);
        writeFile(
            folder + QStringLiteral("/topology/physical_package_id"), QByteArray::number(cpu / 4));
        writeFile(folder + QStringLiteral("/topology/core_id"), QByteArray::number(cpu % 2));
        if (cpu == 7)
            writeFile(folder + QStringLiteral("/online"), "0\n");
    }
    writeFile(root + QStringLiteral("/proc/meminfo"), "MemTotal: 2048 kB\nMemAvailable: 1024 kB\n");
    writeFile(root + QStringLiteral("/proc/stat"), "cpu  1 2 3 4\nbtime 1700000000\n");
    writeFile(root + QStringLiteral("/etc/os-release"),
        "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    writeGraphicsCard(root + QStringLiteral("/sys/class/drm"), "0x1002", "0x1681", {});

    const SystemHardwareSummary summary = readHardwareSummary(root);
    EXPECT_EQ(summary.modelName, QStringLiteral("ThinkPad T14 Gen 3"));
    EXPECT_EQ(summary.chipName, QStringLiteral("AMD Ryzen 7 PRO 6850U"));
    EXPECT_EQ(summary.physicalCoreCount, 4);
    EXPECT_EQ(summary.totalMemoryBytes, 2048 * 1024ULL);
    EXPECT_EQ(summary.bootTime, Date { 1'700'000'000 });
    EXPECT_EQ(summary.osVersion, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_TRUE(
        summary.gpuName.startsWith(QStringLiteral("Advanced Micro Devices, Inc. [AMD/ATI] ")))
        << summary.gpuName.toStdString();

    // A board without DMI names itself in the device tree; nothing at all gives the fallbacks.
    QTemporaryDir board;
    writeFile(board.filePath(QStringLiteral("proc/device-tree/model")),
        QByteArray("Raspberry Pi 4 Model B Rev 1.4\0", 31));
    EXPECT_EQ(readHardwareSummary(board.path()).modelName,
        QStringLiteral("Raspberry Pi 4 Model B Rev 1.4"));
    const SystemHardwareSummary empty = readHardwareSummary(board.filePath(QStringLiteral("x")));
    EXPECT_EQ(empty.modelName, QStringLiteral("Linux 主机"));
    EXPECT_EQ(empty.chipName, QStringLiteral("未知处理器"));
    EXPECT_TRUE(empty.gpuName.isEmpty());

    const SystemHardwareSummary here = readHardwareSummary();
    EXPECT_GE(here.logicalCoreCount, here.physicalCoreCount);
    EXPECT_GT(here.physicalCoreCount, 0);
    EXPECT_GT(here.totalMemoryBytes, 0u);
    EXPECT_FALSE(here.architecture.isEmpty());
}
