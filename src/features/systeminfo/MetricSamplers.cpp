#include "features/systeminfo/MetricSamplers.h"

#include <algorithm>
#include <chrono>

namespace MetricSamplers {

namespace {

constexpr double kNetworkFullScale = 10.0 * 1024 * 1024; // 10 MiB/s is a full history point

} // namespace

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<CPUMetrics> CpuSampler::next(const CpuTicks &ticks, const CPUMetrics &published)
{
    const std::optional<CpuTicks> previous = std::exchange(m_previous, ticks);
    if (!previous)
        return std::nullopt;
    if (ticks.user < previous->user || ticks.nice < previous->nice
        || ticks.system < previous->system || ticks.idle < previous->idle)
        return std::nullopt;
    const auto user = static_cast<double>(ticks.user - previous->user);
    const auto nice = static_cast<double>(ticks.nice - previous->nice);
    const auto system = static_cast<double>(ticks.system - previous->system);
    const auto idle = static_cast<double>(ticks.idle - previous->idle);
    const double total = user + nice + system + idle;
    if (total <= 0)
        return std::nullopt;
    CPUMetrics metrics = published;
    metrics.userUsage = user / total * 100;
    metrics.systemUsage = system / total * 100;
    metrics.idleUsage = idle / total * 100;
    metrics.totalUsage
        = std::clamp(metrics.userUsage + metrics.systemUsage + nice / total * 100, 0.0, 100.0);
    metrics.history = appendedHistory(published.history, metrics.totalUsage);
    return metrics;
}

std::optional<CPUMetrics> CpuSampler::sample(const CPUMetrics &published, MachineMetrics &machine)
{
    const std::optional<CpuTicks> ticks = machine.cpuTicks();
    if (!ticks)
        return std::nullopt;
    return next(*ticks, published);
}

MemoryMetrics memoryMetrics(const MeminfoFields &fields, const MemoryMetrics &published)
{
    const quint64 total = fields.total;
    const quint64 available = std::min(fields.available, total);
    MemoryMetrics metrics;
    metrics.totalBytes = total;
    metrics.usedBytes = total - available;
    metrics.freeBytes = available;
    metrics.wiredBytes
        = fields.unevictable + fields.kernelStack + fields.pageTables + fields.slabUnreclaimable;
    metrics.compressedBytes = fields.zswap;
    const quint64 pinned = metrics.wiredBytes + metrics.compressedBytes;
    metrics.appBytes = metrics.usedBytes > pinned ? metrics.usedBytes - pinned : 0;
    metrics.cachedBytes = fields.cached + fields.buffers + fields.slabReclaimable;
    const double percent = total > 0
        ? static_cast<double>(metrics.usedBytes) / static_cast<double>(total) * 100
        : 0.0;
    metrics.history = appendedHistory(published.history, percent);
    return metrics;
}

std::optional<MemoryMetrics> memoryFromMeminfo(
    const QByteArray &meminfo, const MemoryMetrics &published)
{
    const std::optional<MeminfoFields> fields = MachineMetrics::parseMeminfo(meminfo);
    if (!fields)
        return std::nullopt;
    return memoryMetrics(*fields, published);
}

std::optional<MemoryMetrics> sampleMemory(const MemoryMetrics &published, MachineMetrics &machine)
{
    const std::optional<MeminfoFields> fields = machine.meminfo();
    if (!fields)
        return std::nullopt;
    return memoryMetrics(*fields, published);
}

DiskMetrics diskFromBlocks(const FileSystemBlocks &blocks, const DiskMetrics &published)
{
    const quint64 freeBlocks = std::min(blocks.freeBlocks, blocks.blocks);
    const quint64 availableBlocks = std::min(blocks.availableBlocks, freeBlocks);
    DiskMetrics metrics;
    metrics.totalBytes = blocks.blocks * blocks.fragmentSize;
    metrics.freeBytes = availableBlocks * blocks.fragmentSize;
    metrics.usedBytes = (blocks.blocks - freeBlocks) * blocks.fragmentSize;
    const quint64 usable = metrics.usedBytes + metrics.freeBytes;
    const double percent = usable > 0
        ? static_cast<double>(metrics.usedBytes) / static_cast<double>(usable) * 100
        : 0.0;
    metrics.history = appendedHistory(published.history, percent);
    return metrics;
}

std::optional<DiskMetrics> sampleDisk(const DiskMetrics &published, MachineMetrics &machine)
{
    const std::optional<FileSystemBlocks> blocks = machine.fileSystem();
    if (!blocks)
        return std::nullopt;
    return diskFromBlocks(*blocks, published);
}

NetworkMetrics NetworkSampler::next(
    const NetworkCounters &counters, double seconds, const NetworkMetrics &published)
{
    NetworkMetrics metrics;
    metrics.totalReceivedBytes = counters.received;
    metrics.totalSentBytes = counters.sent;
    if (m_previous) {
        const double elapsed = seconds - m_previous->seconds;
        if (elapsed > 0.1) {
            const NetworkCounters &before = m_previous->counters;
            if (counters.received >= before.received)
                metrics.downloadSpeedBytes
                    = static_cast<double>(counters.received - before.received) / elapsed;
            if (counters.sent >= before.sent)
                metrics.uploadSpeedBytes
                    = static_cast<double>(counters.sent - before.sent) / elapsed;
        }
    }
    m_previous = Previous { counters, seconds };
    metrics.history = appendedHistory(
        published.history, std::min(metrics.downloadSpeedBytes / kNetworkFullScale * 100, 100.0));
    return metrics;
}

std::optional<NetworkMetrics> NetworkSampler::sample(
    const NetworkMetrics &published, MachineMetrics &machine)
{
    const std::optional<NetworkCounters> counters = machine.networkCounters();
    if (!counters)
        return std::nullopt;
    return next(*counters, steadySeconds(), published);
}

PowerSupply powerSupplyOf(const MachineMetrics::PowerSupply &supply)
{
    PowerSupply named;
    named.hasBattery = supply.hasBattery;
    named.batteryPercent = supply.hasBattery ? supply.batteryPercent : 100;
    named.isCharging = supply.hasBattery && supply.isCharging;
    if (!supply.hasBattery)
        named.description = QStringLiteral("外接电源供电 (台式机)");
    else if (supply.source == MachineMetrics::PowerSource::adapter)
        named.description = QStringLiteral("外接电源适配器");
    else
        named.description = QStringLiteral("电池供电");
    return named;
}

PowerMetrics powerMetrics(const PowerSupply &supply, const std::optional<LoadAverages> &loads,
    const PowerMetrics &published)
{
    PowerMetrics metrics;
    metrics.hasBattery = supply.hasBattery;
    metrics.batteryPercent = supply.batteryPercent;
    metrics.isCharging = supply.isCharging;
    metrics.powerSourceDescription = supply.description;
    double point = 0;
    if (loads) {
        metrics.loadAverage1m = loads->oneMinute;
        metrics.loadAverage5m = loads->fiveMinutes;
        metrics.loadAverage15m = loads->fifteenMinutes;
        point = loads->oneMinute * 0.25 * 100;
    }
    metrics.history = appendedHistory(published.history, std::min(point, 100.0));
    return metrics;
}

PowerMetrics samplePower(const PowerMetrics &published, MachineMetrics &machine)
{
    return powerMetrics(powerSupplyOf(machine.powerSupply()), machine.loadAverages(), published);
}

QList<double> nextGpuHistory(const std::optional<GraphicsDevice> &device,
    const QList<double> &history, MachineMetrics &machine)
{
    if (!device || !device->hasBusyPercent)
        return {};
    return appendedHistory(history.isEmpty() ? emptyHistory() : history,
        machine.graphicsBusyPercent(*device).value_or(0));
}

std::optional<TemperatureSensor> cpuPackageSensor(const QList<TemperatureSensor> &sensors)
{
    // Lower ranks win; the first sensor of a rank in the chips' order.
    const auto rank = [](const TemperatureSensor &sensor) -> std::optional<int> {
        if (sensor.chip == QLatin1String("coretemp"))
            return sensor.label.startsWith(QLatin1String("Package id ")) ? std::optional(0)
                                                                         : std::nullopt;
        if (sensor.chip == QLatin1String("k10temp") || sensor.chip == QLatin1String("zenpower")) {
            if (sensor.label == QLatin1String("Tctl"))
                return 0;
            if (sensor.label == QLatin1String("Tdie"))
                return 1;
            return std::nullopt;
        }
        if (sensor.chip == QLatin1String("cpu_thermal"))
            return 2;
        if (sensor.chip == QLatin1String("acpitz"))
            return 3;
        return std::nullopt;
    };
    std::optional<TemperatureSensor> best;
    int bestRank = 0;
    for (const TemperatureSensor &sensor : sensors) {
        const std::optional<int> r = rank(sensor);
        if (r && (!best || *r < bestRank)) {
            best = sensor;
            bestRank = *r;
        }
    }
    return best;
}

ThermalLevel thermalLevel(const TemperatureSensor &sensor)
{
    // A limit of 0 or below is a chip's way of having none.
    const auto limit = [](const std::optional<double> &value, double fallback) {
        return value && *value > 0 ? *value : fallback;
    };
    const double critical = limit(sensor.critical, 100);
    const double high = limit(sensor.high, 90);
    if (sensor.celsius >= critical)
        return ThermalLevel::critical;
    if (sensor.celsius >= high)
        return ThermalLevel::serious;
    if (sensor.celsius >= high - 10)
        return ThermalLevel::fair;
    return ThermalLevel::nominal;
}

void setTemperature(CPUMetrics &cpu, const std::optional<TemperatureSensor> &sensor)
{
    cpu.temperatureCelsius = sensor ? std::optional(sensor->celsius) : std::nullopt;
    cpu.thermalLevel = sensor ? thermalLevel(*sensor) : ThermalLevel::unavailable;
}

SystemHardwareSummary hardwareSummary(const MachineMetrics::Hardware &facts)
{
    SystemHardwareSummary summary;
    summary.modelName = productFamilyName(facts.productName);
    if (!facts.chipName.isEmpty())
        summary.chipName = facts.chipName;
    summary.logicalCoreCount = facts.logicalCores;
    summary.physicalCoreCount = facts.physicalCores;
    summary.totalMemoryBytes = facts.memoryBytes;
    summary.bootTime = facts.bootTime ? Date { *facts.bootTime } : Date::now();
    summary.osVersion = facts.osName.isEmpty() ? QStringLiteral("Linux") : facts.osName;
    summary.architecture = facts.architecture;
    summary.gpuName = facts.graphicsName;
    return summary;
}

SystemHardwareSummary readHardwareSummary(MachineMetrics &machine)
{
    return hardwareSummary(machine.hardware());
}

} // namespace MetricSamplers
