// The samplers' arithmetic on the counters of a stand-in machine.
#include "features/systeminfo/MetricSamplers.h"

#include "StandInMachine.h"

#include <gtest/gtest.h>

using namespace MetricSamplers;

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
    StandInMachine machine;
    EXPECT_FALSE(sampleDisk({}, machine)) << "a file system that does not answer";
    machine.blocks = FileSystemBlocks { 1000, 1000, 1000, 4096 };
    EXPECT_EQ(sampleDisk({}, machine)->totalBytes, 4'096'000u);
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

TEST(MetricSamplers, ThePowerCardNamesTheSupply)
{
    using Source = MachineMetrics::PowerSource;
    struct Case
    {
        const char *what;
        MachineMetrics::PowerSupply supply;
        bool hasBattery;
        qint64 percent;
        bool charging;
        const char *description;
    };
    const Case cases[] = {
        { "a laptop on its charger", { true, 57, true, Source::adapter }, true, 57, true,
            "外接电源适配器" },
        { "a laptop on battery", { true, 80, false, Source::battery }, true, 80, false,
            "电池供电" },
        // No battery, whatever else the machine lists: a desktop on outside power.
        { "UPower knows no battery", { false, 100, false, Source::outside }, false, 100, false,
            "外接电源供电 (台式机)" },
        { "nothing under power_supply", { false, 100, false, Source::unknown }, false, 100, false,
            "外接电源供电 (台式机)" },
        { "a mains adapter alone", { false, 100, false, Source::adapter }, false, 100, false,
            "外接电源供电 (台式机)" },
        { "no battery, odd figures", { false, 3, true, Source::battery }, false, 100, false,
            "外接电源供电 (台式机)" },
    };
    for (const Case &c : cases) {
        StandInMachine machine;
        machine.supply = c.supply;
        const PowerMetrics power = samplePower({}, machine);
        EXPECT_EQ(power.powerSourceDescription, QString::fromUtf8(c.description)) << c.what;
        EXPECT_EQ(power.hasBattery, c.hasBattery) << c.what;
        EXPECT_EQ(power.batteryPercent, c.percent) << c.what;
        EXPECT_EQ(power.isCharging, c.charging) << c.what;
    }
}

TEST(MetricSamplers, LoadAveragesGiveThePowerHistory)
{
    const std::pair<LoadAverages, double> cases[] = {
        { { 2.0, 1.5, 1.0 }, 50 },
        { { 6.0, 1.5, 1.0 }, 100 },
        { { 0, 0, 0 }, 0 },
    };
    for (const auto &[loads, point] : cases) {
        const PowerMetrics power = powerMetrics({}, loads, {});
        EXPECT_EQ(power.loadAverage1m, loads.oneMinute);
        EXPECT_EQ(power.loadAverage5m, loads.fiveMinutes);
        EXPECT_EQ(power.loadAverage15m, loads.fifteenMinutes);
        EXPECT_DOUBLE_EQ(power.history.last(), point) << loads.oneMinute;
    }
    const PowerMetrics unread = powerMetrics({}, std::nullopt, {});
    EXPECT_EQ(unread.loadAverage1m, 0);
    EXPECT_EQ(unread.history.last(), 0);
}

TEST(MetricSamplers, GpuHistoryFollowsTheBusyCounterWhereTheDriverHasOne)
{
    StandInMachine machine;
    GraphicsDevice gpu;
    gpu.hasBusyPercent = true;
    machine.gpuBusy = 40;
    QList<double> history = nextGpuHistory(gpu, {}, machine);
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(history.last(), 40.0);
    EXPECT_EQ(history.first(), 0.0);
    machine.gpuBusy.reset(); // the counter does not read this time
    history = nextGpuHistory(gpu, history, machine);
    EXPECT_EQ(history.mid(22), (QList<double> { 40.0, 0.0 }));
    EXPECT_EQ(history.size(), kHistoryLength);

    // No device, or a driver without the counter: no history at all.
    EXPECT_TRUE(nextGpuHistory(std::nullopt, history, machine).isEmpty());
    gpu.hasBusyPercent = false;
    EXPECT_TRUE(nextGpuHistory(gpu, {}, machine).isEmpty());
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

TEST(MetricSamplers, TheHardwareSummaryFromTheMachinesFacts)
{
    StandInMachine machine;
    machine.facts.productName = QStringLiteral("ThinkPad T14 Gen 3");
    machine.facts.chipName = QStringLiteral("AMD Ryzen 7 PRO 6850U");
    machine.facts.logicalCores = 8;
    machine.facts.physicalCores = 4;
    machine.facts.memoryBytes = 2048 * 1024ULL;
    machine.facts.bootTime = 1'700'000'000;
    machine.facts.osName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    machine.facts.architecture = QStringLiteral("x86_64");
    machine.facts.graphicsName = QStringLiteral("AMD Rembrandt");
    const SystemHardwareSummary summary = readHardwareSummary(machine);
    EXPECT_EQ(summary.modelName, QStringLiteral("ThinkPad T14 Gen 3"));
    EXPECT_EQ(summary.chipName, QStringLiteral("AMD Ryzen 7 PRO 6850U"));
    EXPECT_EQ(summary.logicalCoreCount, 8);
    EXPECT_EQ(summary.physicalCoreCount, 4);
    EXPECT_EQ(summary.totalMemoryBytes, 2048 * 1024ULL);
    EXPECT_EQ(summary.bootTime, Date { 1'700'000'000 });
    EXPECT_EQ(summary.osVersion, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(summary.architecture, QStringLiteral("x86_64"));
    EXPECT_EQ(summary.gpuName, QStringLiteral("AMD Rembrandt"));

    // A machine that states nothing gives the fallbacks; its boot is taken as now.
    const double before = Date::now().secondsSince1970;
    const SystemHardwareSummary empty = readHardwareSummary(*std::make_shared<StandInMachine>());
    EXPECT_EQ(empty.modelName, QStringLiteral("Linux 主机"));
    EXPECT_EQ(empty.chipName, QStringLiteral("未知处理器"));
    EXPECT_EQ(empty.osVersion, QStringLiteral("Linux"));
    EXPECT_GE(empty.bootTime.secondsSince1970, before);
    EXPECT_TRUE(empty.gpuName.isEmpty());
}
