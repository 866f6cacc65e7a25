#include "features/systeminfo/MetricSamplers.h"

#include "platform/LibProc2.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace MetricSamplers {

namespace {

constexpr double kNetworkFullScale = 10.0 * 1024 * 1024; // 10 MiB/s is a full history point

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray readTrimmed(const QString &path)
{
    return readAll(path).trimmed();
}

std::optional<quint64> readNumber(const QString &path)
{
    bool ok = false;
    const quint64 value = readTrimmed(path).toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// The "Key:   123 kB" lines of /proc/meminfo, in bytes.
QHash<QByteArray, quint64> meminfoFields(const QByteArray &meminfo)
{
    QHash<QByteArray, quint64> fields;
    for (const QByteArray &line : meminfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = parts.value(0).toULongLong(&ok);
        if (!ok)
            continue;
        const bool kilobytes = parts.value(1) == "kB";
        fields.insert(line.left(colon), kilobytes ? value * 1024 : value);
    }
    return fields;
}

// The first line of a text file that begins with key, without the key.
QString valueOfLine(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    }
    return {};
}

// The "cpu" line's ticks as the sampler counts them: user nice system idle iowait irq softirq.
CpuTicks foldedTicks(const quint64 (&values)[7])
{
    return CpuTicks { values[0], values[1], values[2] + values[5] + values[6],
        values[3] + values[4] };
}

// The time of boot of a /proc/stat text (its btime line).
std::optional<double> parseBootTime(const QByteArray &procStat)
{
    bool ok = false;
    const qint64 boot = valueOfLine(procStat, "btime ").toLongLong(&ok);
    return ok ? std::optional(double(boot)) : std::nullopt;
}

// The running system's, through libproc2.
std::optional<double> readBootTime()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    stat_info *info = nullptr;
    if (!proc || proc->statNew(&info) < 0)
        return std::nullopt;
    stat_item items[] = { STAT_SYS_TIME_OF_BOOT };
    std::optional<double> boot;
    if (const stat_stack *stack = proc->statSelect(info, items, 1))
        boot = double(STAT_VAL(0, ul_int, stack, info));
    proc->statUnref(&info);
    return boot;
}

} // namespace

bool isLiveProc(const QString &procRoot)
{
    return procRoot == QLatin1String("/proc");
}

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<CpuTicks> parseCpuTicks(const QByteArray &procStat)
{
    for (const QByteArray &line : procStat.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.value(0) != "cpu")
            continue;
        if (parts.size() < 5)
            return std::nullopt;
        quint64 values[7] = {};
        for (int i = 0; i < 7; ++i) {
            if (i + 1 >= parts.size())
                break;
            bool ok = false;
            values[i] = parts[i + 1].toULongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        return foldedTicks(values);
    }
    return std::nullopt;
}

std::optional<CpuTicks> readCpuTicks()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    stat_info *info = nullptr;
    if (!proc || proc->statNew(&info) < 0)
        return std::nullopt;
    stat_item items[] = { STAT_TIC_USER, STAT_TIC_NICE, STAT_TIC_SYSTEM, STAT_TIC_IDLE,
        STAT_TIC_IOWAIT, STAT_TIC_IRQ, STAT_TIC_SOFTIRQ };
    std::optional<CpuTicks> ticks;
    if (const stat_stack *stack = proc->statSelect(info, items, std::size(items))) {
        quint64 values[7] = {};
        for (int i = 0; i < 7; ++i)
            values[i] = STAT_VAL(i, ull_int, stack, info);
        ticks = foldedTicks(values);
    }
    proc->statUnref(&info);
    return ticks;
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

std::optional<CPUMetrics> CpuSampler::sample(const CPUMetrics &published, const QString &procRoot)
{
    const std::optional<CpuTicks> ticks = isLiveProc(procRoot)
        ? readCpuTicks()
        : parseCpuTicks(readAll(procRoot + QStringLiteral("/stat")));
    if (!ticks)
        return std::nullopt;
    return next(*ticks, published);
}

std::optional<MeminfoFields> parseMeminfo(const QByteArray &meminfo)
{
    const QHash<QByteArray, quint64> fields = meminfoFields(meminfo);
    if (!fields.contains("MemTotal"))
        return std::nullopt;
    MeminfoFields result;
    result.total = fields.value("MemTotal");
    result.available = fields.value("MemAvailable", fields.value("MemFree"));
    result.unevictable = fields.value("Unevictable");
    result.kernelStack = fields.value("KernelStack");
    result.pageTables = fields.value("PageTables");
    result.slabUnreclaimable = fields.value("SUnreclaim");
    result.zswap = fields.value("Zswap");
    result.cached = fields.value("Cached");
    result.buffers = fields.value("Buffers");
    result.slabReclaimable = fields.value("SReclaimable");
    return result;
}

std::optional<MeminfoFields> readMeminfo()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    meminfo_info *info = nullptr;
    if (!proc || proc->meminfoNew(&info) < 0)
        return std::nullopt;
    // Kilobytes, in the order of the fields.
    meminfo_item items[] = { MEMINFO_MEM_TOTAL, MEMINFO_MEM_AVAILABLE, MEMINFO_MEM_UNEVICTABLE,
        MEMINFO_MEM_KERNEL_STACK, MEMINFO_MEM_PAGE_TABLES, MEMINFO_MEM_SLAB_UNRECLAIM,
        MEMINFO_MEM_CACHED, MEMINFO_MEM_BUFFERS, MEMINFO_MEM_SLAB_RECLAIM };
    std::optional<MeminfoFields> result;
    if (const meminfo_stack *stack = proc->meminfoSelect(info, items, std::size(items))) {
        const auto bytes
            = [&](int index) { return quint64(MEMINFO_VAL(index, ul_int, stack, info)) * 1024; };
        MeminfoFields fields;
        fields.total = bytes(0);
        fields.available = bytes(1);
        fields.unevictable = bytes(2);
        fields.kernelStack = bytes(3);
        fields.pageTables = bytes(4);
        fields.slabUnreclaimable = bytes(5);
        fields.cached = bytes(6);
        fields.buffers = bytes(7);
        fields.slabReclaimable = bytes(8);
        if (fields.total > 0)
            result = fields;
    }
    proc->meminfoUnref(&info);
    if (result) {
        // The compressed pool's line came after the library was written.
        QFile file(QStringLiteral("/proc/meminfo"));
        if (file.open(QIODevice::ReadOnly)) {
            const QString zswap = valueOfLine(file.readAll(), "Zswap:");
            result->zswap = zswap.section(QLatin1Char(' '), 0, 0).toULongLong() * 1024;
        }
    }
    return result;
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
    const std::optional<MeminfoFields> fields = parseMeminfo(meminfo);
    if (!fields)
        return std::nullopt;
    return memoryMetrics(*fields, published);
}

std::optional<MemoryMetrics> sampleMemory(const MemoryMetrics &published, const QString &procRoot)
{
    const std::optional<MeminfoFields> fields = isLiveProc(procRoot)
        ? readMeminfo()
        : parseMeminfo(readAll(procRoot + QStringLiteral("/meminfo")));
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

std::optional<DiskMetrics> sampleDisk(const DiskMetrics &published, const QString &path)
{
    struct statvfs info
    {
    };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return diskFromBlocks({ quint64(info.f_blocks), quint64(info.f_bfree), quint64(info.f_bavail),
                              quint64(info.f_frsize ? info.f_frsize : info.f_bsize) },
        published);
}

std::optional<NetworkCounters> readNetworkCounters(const QString &sysClassNet)
{
    const QStringList names
        = QDir(sysClassNet).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    if (names.isEmpty())
        return std::nullopt;
    NetworkCounters counters;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("lo")))
            continue;
        const QString statistics
            = sysClassNet + QLatin1Char('/') + name + QStringLiteral("/statistics/");
        counters.received += readNumber(statistics + QStringLiteral("rx_bytes")).value_or(0);
        counters.sent += readNumber(statistics + QStringLiteral("tx_bytes")).value_or(0);
    }
    return counters;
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
    const NetworkMetrics &published, const QString &sysClassNet)
{
    const std::optional<NetworkCounters> counters = readNetworkCounters(sysClassNet);
    if (!counters)
        return std::nullopt;
    return next(*counters, steadySeconds(), published);
}

std::optional<LoadAverages> parseLoadAverages(const QByteArray &procLoadavg)
{
    const QList<QByteArray> parts = procLoadavg.simplified().split(' ');
    if (parts.size() < 3)
        return std::nullopt;
    double values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return LoadAverages { values[0], values[1], values[2] };
}

std::optional<LoadAverages> readLoadAverages()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    LoadAverages loads;
    if (!proc || proc->loadavg(&loads.oneMinute, &loads.fiveMinutes, &loads.fifteenMinutes) < 0)
        return std::nullopt;
    return loads;
}

PowerSupply readPowerSupply(const QString &folder)
{
    PowerSupply supply;
    bool mainsOnline = false;
    std::optional<QString> battery;
    const QStringList names
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString entry = folder + QLatin1Char('/') + name + QLatin1Char('/');
        const QByteArray type = readTrimmed(entry + QStringLiteral("type"));
        if (type == "Mains" && readTrimmed(entry + QStringLiteral("online")) == "1")
            mainsOnline = true;
        if (type == "Battery" && !battery
            && readTrimmed(entry + QStringLiteral("scope")) != "Device")
            battery = entry;
    }
    if (!battery) {
        // Only what the kernel lists: a machine that names no supply says nothing of its power.
        supply.description
            = mainsOnline ? QStringLiteral("外接电源适配器") : QStringLiteral("不可用");
        return supply;
    }
    supply.hasBattery = true;
    if (const std::optional<quint64> capacity = readNumber(*battery + QStringLiteral("capacity"))) {
        supply.batteryPercent = qint64(std::min<quint64>(*capacity, 100));
    } else {
        std::optional<quint64> now = readNumber(*battery + QStringLiteral("energy_now"));
        std::optional<quint64> full = readNumber(*battery + QStringLiteral("energy_full"));
        if (!now || !full) {
            now = readNumber(*battery + QStringLiteral("charge_now"));
            full = readNumber(*battery + QStringLiteral("charge_full"));
        }
        supply.batteryPercent = now && full && *full > 0
            ? qint64(static_cast<double>(*now) / static_cast<double>(*full) * 100)
            : 0;
    }
    supply.isCharging = readTrimmed(*battery + QStringLiteral("status")) == "Charging";
    supply.description
        = mainsOnline ? QStringLiteral("外接电源适配器") : QStringLiteral("电池供电");
    return supply;
}

PowerSupply powerSupplyOf(const UPowerDisplayDevice &device)
{
    PowerSupply supply;
    if (!device.isPresent) {
        supply.description = QStringLiteral("外接电源供电");
        return supply;
    }
    supply.hasBattery = true;
    supply.batteryPercent = qint64(std::clamp(device.percentage, 0.0, 100.0));
    supply.isCharging = device.state == UPowerDisplayDevice::charging;
    const bool onBattery = device.state == UPowerDisplayDevice::discharging
        || device.state == UPowerDisplayDevice::empty
        || device.state == UPowerDisplayDevice::pendingDischarge;
    supply.description = onBattery ? QStringLiteral("电池供电") : QStringLiteral("外接电源适配器");
    return supply;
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

PowerMetrics samplePower(
    const PowerMetrics &published, const QString &powerSupplyFolder, const QString &procRoot)
{
    std::optional<PowerSupply> supply;
    if (powerSupplyFolder == QLatin1String(kSystemPowerSupplyFolder)) {
        if (const std::optional<UPowerDisplayDevice> device = UPower::displayDevice())
            supply = powerSupplyOf(*device);
    }
    if (!supply)
        supply = readPowerSupply(powerSupplyFolder);
    return powerMetrics(*supply,
        isLiveProc(procRoot) ? readLoadAverages()
                             : parseLoadAverages(readAll(procRoot + QStringLiteral("/loadavg"))),
        published);
}

QList<double> nextGpuHistory(
    const std::optional<GraphicsDevice> &device, const QList<double> &history)
{
    if (!device || !device->hasBusyPercent)
        return {};
    return appendedHistory(history.isEmpty() ? emptyHistory() : history,
        GraphicsDevices::busyPercent(*device).value_or(0));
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

SystemHardwareSummary readHardwareSummary(const QString &root, const QString &drmFolder)
{
    SystemHardwareSummary summary;
    summary.bootTime = Date::now();

    QString model
        = QString::fromUtf8(readTrimmed(root + QStringLiteral("/sys/class/dmi/id/product_name")));
    if (model.isEmpty()) // device-tree strings end in a zero byte
        model = QString::fromUtf8(readAll(root + QStringLiteral("/proc/device-tree/model")))
                    .remove(QChar(0))
                    .trimmed();
    summary.modelName = productFamilyName(model);

    const QByteArray cpuinfo = readAll(root + QStringLiteral("/proc/cpuinfo"));
    for (const QByteArray &line : cpuinfo.split('\n')) {
        if (!line.startsWith("model name"))
            continue;
        const QString chip = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
        if (!chip.isEmpty())
            summary.chipName = chip;
        break;
    }

    // Cores: distinct (package, core) pairs of the online CPUs.
    const QString cpus = root + QStringLiteral("/sys/devices/system/cpu");
    QSet<std::pair<QByteArray, QByteArray>> cores;
    const QStringList cpuNames = QDir(cpus).entryList(
        { QStringLiteral("cpu[0-9]*") }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : cpuNames) {
        const QString cpu = cpus + QLatin1Char('/') + name;
        if (readTrimmed(cpu + QStringLiteral("/online")) == "0")
            continue;
        const QByteArray package
            = readTrimmed(cpu + QStringLiteral("/topology/physical_package_id"));
        const QByteArray core = readTrimmed(cpu + QStringLiteral("/topology/core_id"));
        if (!core.isEmpty())
            cores.insert({ package, core });
    }
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    summary.logicalCoreCount = root.isEmpty() && online > 0 ? online : cpuNames.size();
    summary.physicalCoreCount = cores.isEmpty() ? summary.logicalCoreCount : cores.size();

    const std::optional<MeminfoFields> memory = root.isEmpty()
        ? readMeminfo()
        : parseMeminfo(readAll(root + QStringLiteral("/proc/meminfo")));
    summary.totalMemoryBytes = memory ? memory->total : 0;
    const std::optional<double> boot = root.isEmpty()
        ? readBootTime()
        : parseBootTime(readAll(root + QStringLiteral("/proc/stat")));
    if (boot)
        summary.bootTime = Date { *boot };

    QString pretty = valueOfLine(readAll(root + QStringLiteral("/etc/os-release")), "PRETTY_NAME=");
    if (pretty.size() >= 2 && pretty.startsWith(QLatin1Char('"'))
        && pretty.endsWith(QLatin1Char('"')))
        pretty = pretty.mid(1, pretty.size() - 2);
    summary.osVersion = pretty.isEmpty() ? QStringLiteral("Linux") : pretty;

    struct utsname names
    {
    };
    if (::uname(&names) == 0)
        summary.architecture = QString::fromUtf8(names.machine);
    if (const std::optional<GraphicsDevice> gpu = GraphicsDevices::primary(GraphicsDevices::list(
            drmFolder.isEmpty() ? root + QStringLiteral("/sys/class/drm") : drmFolder)))
        summary.gpuName = gpu->name;
    return summary;
}

} // namespace MetricSamplers
