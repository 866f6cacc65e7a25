/*
 * Reads machine-wide counters and hardware facts, either from fixture folders or from the running
 * system. running() and inFolders() choose the implementation: FolderMachine turns files into
 * values with the static parsers, and RunningMachine derives from it, replacing the readings that
 * libproc2, UPower or libsensors supply and inheriting the rest. Both ways share helpers such as
 * foldedTicks, so their figures are composed alike. An empty root makes readHardwareFacts ask the
 * running system where it can. The state that changes is RunningMachine's two libproc2 tables,
 * made at first use, kept between samples and released by its destructor.
 */
#include "platform/MachineMetrics.h"

#include "platform/LibProc2.h"
#include "platform/UPower.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <fcntl.h>

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

using CpuTicks = MachineMetrics::CpuTicks;
using MeminfoFields = MachineMetrics::MeminfoFields;
using LoadAverages = MachineMetrics::LoadAverages;
using PowerSupply = MachineMetrics::PowerSupply;
using PowerSource = MachineMetrics::PowerSource;

// More than any of the kernel's counter files holds (cpuinfo of a few hundred CPUs included).
constexpr qint64 kMetricFileLimit = 4 * 1024 * 1024;

// An unreadable file and an empty one both come back as an empty array, so the parsers need no
// separate test for a failed read.
QByteArray metricFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMetricFileLimit);
}

// Files under /sys end their value with a newline; it is removed here so that callers can compare
// with plain texts such as "1" or "Battery".
QByteArray metricFileTrimmed(const QString &path)
{
    return metricFileBytes(path).trimmed();
}

// None for an absent file too, because its empty text is not a number. A result of 0 is therefore
// a value that was read.
std::optional<quint64> metricFileNumber(const QString &path)
{
    bool ok = false;
    const quint64 value = metricFileTrimmed(path).toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

// The first line of a text file that begins with key, without the key.
QString metricValueOfLine(const QByteArray &text, const QByteArray &key)
{
    // The key must bring its own separator, as "btime " and "Zswap:" do: the colon keeps a
    // "Zswapped:" line from matching. An absent key gives an empty string, which a number
    // conversion then refuses.
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    }
    return {};
}

// The "cpu" line's ticks as the sampler counts them: user nice system idle iowait irq softirq.
CpuTicks foldedTicks(const quint64 (&values)[7])
{
    // The indices follow that order: for 100 5 30 800 20 2 3, system is 30 + 2 + 3 = 35 and idle
    // is 800 + 20 = 820.
    return CpuTicks { values[0], values[1], values[2] + values[5] + values[6],
        values[3] + values[4] };
}

// The time of boot of a /proc/stat text (its btime line).
std::optional<double> parseBootTime(const QByteArray &procStat)
{
    bool ok = false;
    const qint64 boot = metricValueOfLine(procStat, "btime ").toLongLong(&ok);
    return ok ? std::optional(double(boot)) : std::nullopt;
}

// Makes a table for this one value and releases it before returning. The value is copied into boot
// first, since the stack that statSelect gives belongs to the table.
std::optional<double> liveBootTime()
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

// The caller must have made info with statNew and found the library loaded: neither pointer is
// checked here, and cpuTicks() tests both before it calls.
std::optional<CpuTicks> liveCpuTicks(stat_info *info)
{
    const LibProc2::Functions *proc = LibProc2::functions();
    // STAT_VAL reads by position, so this order must stay the one foldedTicks expects.
    stat_item items[] = { STAT_TIC_USER, STAT_TIC_NICE, STAT_TIC_SYSTEM, STAT_TIC_IDLE,
        STAT_TIC_IOWAIT, STAT_TIC_IRQ, STAT_TIC_SOFTIRQ };
    const stat_stack *stack = proc->statSelect(info, items, std::size(items));
    if (!stack)
        return std::nullopt;
    quint64 values[7] = {};
    for (int i = 0; i < 7; ++i)
        values[i] = STAT_VAL(i, ull_int, stack, info);
    return foldedTicks(values);
}

// Like liveCpuTicks, needs a table that is already made. A total of 0 counts as a failed reading
// and gives none.
std::optional<MeminfoFields> liveMeminfo(meminfo_info *info)
{
    const LibProc2::Functions *proc = LibProc2::functions();
    // Kilobytes, in the order of the fields.
    meminfo_item items[] = { MEMINFO_MEM_TOTAL, MEMINFO_MEM_AVAILABLE, MEMINFO_MEM_UNEVICTABLE,
        MEMINFO_MEM_KERNEL_STACK, MEMINFO_MEM_PAGE_TABLES, MEMINFO_MEM_SLAB_UNRECLAIM,
        MEMINFO_MEM_CACHED, MEMINFO_MEM_BUFFERS, MEMINFO_MEM_SLAB_RECLAIM };
    std::optional<MeminfoFields> result;
    if (const meminfo_stack *stack = proc->meminfoSelect(info, items, std::size(items))) {
        // The index is a position in items, so an item inserted there shifts the numbers used
        // below. A value of 16384 kB becomes 16384 * 1024 = 16777216 bytes.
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
    if (result) {
        // The compressed pool's line came after the library was written.
        const QString zswap
            = metricValueOfLine(metricFileBytes(QStringLiteral("/proc/meminfo")), "Zswap:");
        // Takes the number before the unit: "2048 kB" gives 2048, then 2097152 bytes. Without the
        // line the empty text converts to 0, and zswap stays 0.
        result->zswap = zswap.section(QLatin1Char(' '), 0, 0).toULongLong() * 1024;
    }
    return result;
}

// One read with a table of its own, for a caller without the running machine's.
std::optional<MeminfoFields> oneLiveMeminfo()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    meminfo_info *info = nullptr;
    if (!proc || proc->meminfoNew(&info) < 0)
        return std::nullopt;
    // Holds plain numbers, so the result outlives the table released next.
    const std::optional<MeminfoFields> fields = liveMeminfo(info);
    proc->meminfoUnref(&info);
    return fields;
}

std::optional<LoadAverages> liveLoadAverages()
{
    const LibProc2::Functions *proc = LibProc2::functions();
    LoadAverages loads;
    if (!proc || proc->loadavg(&loads.oneMinute, &loads.fiveMinutes, &loads.fifteenMinutes) < 0)
        return std::nullopt;
    return loads;
}

std::optional<MachineMetrics::FileSystemBlocks> fileSystemOf(const QString &path)
{
    struct statvfs info
    {
    };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // The block counts are in units of f_frsize. f_bsize stands in when that is 0, since a size of
    // 0 would make every product of blocks and size 0.
    return MachineMetrics::FileSystemBlocks { quint64(info.f_blocks), quint64(info.f_bfree),
        quint64(info.f_bavail), quint64(info.f_frsize ? info.f_frsize : info.f_bsize) };
}

std::optional<MachineMetrics::NetworkCounters> networkCountersOf(const QString &sysClassNet)
{
    const QStringList names
        = QDir(sysClassNet).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    // An empty listing is a failed reading, not zero traffic; a machine with just "lo" is listed
    // and gives 0 for both sums.
    if (names.isEmpty())
        return std::nullopt;
    MachineMetrics::NetworkCounters counters;
    for (const QString &name : names) {
        if (name.startsWith(QLatin1String("lo")))
            continue;
        const QString statistics
            = sysClassNet + QLatin1Char('/') + name + QStringLiteral("/statistics/");
        // An interface can disappear between the listing and this read: its counter then adds 0
        // and the others still count. The sum can therefore fall from one call to the next.
        counters.received += metricFileNumber(statistics + QStringLiteral("rx_bytes")).value_or(0);
        counters.sent += metricFileNumber(statistics + QStringLiteral("tx_bytes")).value_or(0);
    }
    return counters;
}

// The folders' machine; the running system's reads /proc's counters through libproc2 and asks
// UPower and libsensors first.
class FolderMachine : public MachineMetrics
{
public:
    explicit FolderMachine(Folders folders)
        : m_folders(std::move(folders))
    { }

    std::optional<CpuTicks> cpuTicks() override
    {
        return parseCpuTicks(metricFileBytes(m_folders.procRoot + QStringLiteral("/stat")));
    }
    std::optional<MeminfoFields> meminfo() override
    {
        return parseMeminfo(metricFileBytes(m_folders.procRoot + QStringLiteral("/meminfo")));
    }
    std::optional<FileSystemBlocks> fileSystem() override
    {
        return fileSystemOf(m_folders.diskPath);
    }
    std::optional<NetworkCounters> networkCounters() override
    {
        return networkCountersOf(m_folders.sysClassNet);
    }
    std::optional<LoadAverages> loadAverages() override
    {
        return parseLoadAverages(metricFileBytes(m_folders.procRoot + QStringLiteral("/loadavg")));
    }
    PowerSupply powerSupply() override { return readPowerSupplyFolder(m_folders.powerSupply); }
    // Folders has no entry for sensors, so a fixture machine lists none.
    QList<TemperatureSensor> temperatures() override { return {}; }
    std::optional<GraphicsDevice> graphicsDevice() override
    {
        return GraphicsDevices::primary(GraphicsDevices::list(m_folders.sysClassDrm));
    }
    std::optional<double> graphicsBusyPercent(const GraphicsDevice &device) override
    {
        return GraphicsDevices::busyPercent(device);
    }
    Hardware hardware() override
    {
        return readHardwareFacts(m_folders.root, m_folders.sysClassDrm);
    }
    std::optional<double> uptimeSeconds() override
    {
        return parseUptime(metricFileBytes(m_folders.procRoot + QStringLiteral("/uptime")));
    }

protected:
    const Folders m_folders;
};

// libproc2 keeps the file of each table it makes open, without close-on-exec: marked so here, as
// every descriptor of the program is, so that no program it starts inherits them.
void keepFromChildren(const char *target)
{
    // Finds descriptors by the file they link to. One that was closed after the listing makes
    // readlink fail and is passed over.
    QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : descriptors.entryList(
             QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const int descriptor = entry.toInt(&isNumber);
        if (!isNumber)
            continue;
        // readlink adds no terminating zero; the zero-filled buffer, with one byte held back,
        // supplies it. A longer link is cut at 63 bytes and so cannot equal the short targets
        // passed in.
        char linked[64] = {};
        const QByteArray path = QFile::encodeName(descriptors.filePath(entry));
        const ssize_t length = ::readlink(path.constData(), linked, sizeof linked - 1);
        if (length <= 0 || std::strcmp(linked, target) != 0)
            continue;
        const int flags = ::fcntl(descriptor, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(descriptor, F_SETFD, flags | FD_CLOEXEC);
    }
}

// libproc2's tables are made once and read again at every sample.
class RunningMachine final : public FolderMachine
{
public:
    // The empty root is a signal as well as a prefix: readHardwareFacts then asks libproc2 and
    // sysconf about this machine. The braces fill Folders by position, so the order here must
    // match its fields.
    explicit RunningMachine(const QString &diskPath)
        : FolderMachine({ QString(), QStringLiteral("/proc"), QStringLiteral("/sys/class/net"),
            QStringLiteral("/sys/class/power_supply"), diskPath, QStringLiteral("/sys/class/drm") })
    { }

    // A table that no sample asked for is still null and is not released.
    ~RunningMachine() override
    {
        if (const LibProc2::Functions *proc = LibProc2::functions()) {
            if (m_stat)
                proc->statUnref(&m_stat);
            if (m_meminfo)
                proc->meminfoUnref(&m_meminfo);
        }
    }

    std::optional<CpuTicks> cpuTicks() override
    {
        const LibProc2::Functions *proc = LibProc2::functions();
        // The library is tested just when the table is made; a table that exists shows that it was
        // loaded.
        if (!m_stat) {
            if (!proc || proc->statNew(&m_stat) < 0) {
                // Null again so that the next sample tries anew: libproc2 refuses to make a table
                // in a pointer that is not null.
                m_stat = nullptr;
                return std::nullopt;
            }
            // Has to come after statNew, when the file is open. Once per table is enough, as later
            // samples use the same descriptor.
            keepFromChildren("/proc/stat");
        }
        return liveCpuTicks(m_stat);
    }
    std::optional<MeminfoFields> meminfo() override
    {
        const LibProc2::Functions *proc = LibProc2::functions();
        if (!m_meminfo) {
            if (!proc || proc->meminfoNew(&m_meminfo) < 0) {
                m_meminfo = nullptr;
                return std::nullopt;
            }
            keepFromChildren("/proc/meminfo");
        }
        return liveMeminfo(m_meminfo);
    }
    std::optional<LoadAverages> loadAverages() override { return liveLoadAverages(); }
    PowerSupply powerSupply() override
    {
        // A display device with no battery present is an answer too and gives
        // PowerSource::outside. /sys is read just when UPower has no device to give.
        if (const std::optional<UPowerDisplayDevice> device = UPower::displayDevice())
            return powerSupplyOf(*device);
        return FolderMachine::powerSupply();
    }
    QList<TemperatureSensor> temperatures() override { return TemperatureSensors::read(); }
    std::optional<double> uptimeSeconds() override
    {
        const LibProc2::Functions *proc = LibProc2::functions();
        double seconds = 0;
        double idle = 0;
        if (!proc || proc->uptime(&seconds, &idle) < 0)
            return std::nullopt;
        return seconds;
    }

private:
    stat_info *m_stat = nullptr;
    meminfo_info *m_meminfo = nullptr;
};

} // namespace

std::shared_ptr<MachineMetrics> MachineMetrics::running(const QString &diskPath)
{
    return std::make_shared<RunningMachine>(diskPath);
}

std::shared_ptr<MachineMetrics> MachineMetrics::inFolders(const Folders &folders)
{
    return std::make_shared<FolderMachine>(folders);
}

std::optional<CpuTicks> MachineMetrics::parseCpuTicks(const QByteArray &procStat)
{
    for (const QByteArray &line : procStat.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Compares the whole first word, so the lines of single CPUs, "cpu0" and so on, are passed
        // over.
        if (parts.value(0) != "cpu")
            continue;
        // The label and four counts are the least accepted. The three later counts stay 0 when the
        // line ends early, but one that is there and is not a number voids the whole reading.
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

QHash<QByteArray, quint64> MachineMetrics::meminfoLines(const QByteArray &meminfo)
{
    QHash<QByteArray, quint64> fields;
    for (const QByteArray &line : meminfo.split('\n')) {
        // A line with no colon, or with nothing before it, has no key and is skipped, as is the
        // empty piece after the last newline.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QList<QByteArray> parts = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = parts.value(0).toULongLong(&ok);
        if (!ok)
            continue;
        // Lines without the unit hold plain counts, such as HugePages_Total, and must not be
        // scaled. With it, "MemTotal: 16384 kB" is stored as 16777216. A repeated key keeps its
        // last value.
        const bool kilobytes = parts.value(1) == "kB";
        fields.insert(line.left(colon), kilobytes ? value * 1024 : value);
    }
    return fields;
}

std::optional<MeminfoFields> MachineMetrics::parseMeminfo(const QByteArray &meminfo)
{
    const QHash<QByteArray, quint64> fields = meminfoLines(meminfo);
    // Without a total the other figures have nothing to be measured against. Other lines may be
    // missing: value() then gives 0, as for Zswap on a kernel that does not report it.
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

std::optional<double> MachineMetrics::parseUptime(const QByteArray &procUptime)
{
    // "350.47 1200.10" gives 350.47. An empty text splits into one empty part, which fails the
    // conversion and gives none.
    bool ok = false;
    const double seconds = procUptime.simplified().split(' ').value(0).toDouble(&ok);
    return ok ? std::optional(seconds) : std::nullopt;
}

std::optional<LoadAverages> MachineMetrics::parseLoadAverages(const QByteArray &procLoadavg)
{
    const QList<QByteArray> parts = procLoadavg.simplified().split(' ');
    // "0.52 0.58 0.59 1/467 12345" has five parts, and the last two are ignored. One bad number
    // among the first three discards them all, so a failed read never passes for a load of 0.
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

PowerSupply MachineMetrics::readPowerSupplyFolder(const QString &folder)
{
    PowerSupply supply;
    bool mainsOnline = false;
    std::optional<QString> battery;
    // Sorted by name, so that the choice among several batteries stays the same between readings:
    // BAT0 comes before BAT1.
    const QStringList names
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString entry = folder + QLatin1Char('/') + name + QLatin1Char('/');
        const QByteArray type = metricFileTrimmed(entry + QStringLiteral("type"));
        if (type == "Mains" && metricFileTrimmed(entry + QStringLiteral("online")) == "1")
            mainsOnline = true;
        // An absent scope file reads as empty, so that battery counts as the system's. The loop
        // goes on after the first match because a mains adapter may come later in the list.
        if (type == "Battery" && !battery
            && metricFileTrimmed(entry + QStringLiteral("scope")) != "Device")
            battery = entry;
    }
    if (!battery) {
        // Only what the kernel lists: a machine that names no supply says nothing of its power.
        supply.source = mainsOnline ? PowerSource::adapter : PowerSource::unknown;
        return supply;
    }
    supply.hasBattery = true;
    // The kernel's own percentage is preferred; the division below serves drivers that do not give
    // one.
    if (const std::optional<quint64> capacity
        = metricFileNumber(*battery + QStringLiteral("capacity"))) {
        supply.batteryPercent = qint64(std::min<quint64>(*capacity, 100));
    } else {
        std::optional<quint64> now = metricFileNumber(*battery + QStringLiteral("energy_now"));
        std::optional<quint64> full = metricFileNumber(*battery + QStringLiteral("energy_full"));
        // Both numbers are replaced together, so that an energy is never divided by a charge.
        if (!now || !full) {
            now = metricFileNumber(*battery + QStringLiteral("charge_now"));
            full = metricFileNumber(*battery + QStringLiteral("charge_full"));
        }
        // Truncated: 2 of 3 gives 66. With no complete pair, or a full value of 0, the result is 0
        // while the battery still counts as present.
        supply.batteryPercent = now && full && *full > 0
            ? qint64(static_cast<double>(*now) / static_cast<double>(*full) * 100)
            : 0;
    }
    // Another status, such as "Full" or "Not charging", gives false even with the adapter online.
    supply.isCharging = metricFileTrimmed(*battery + QStringLiteral("status")) == "Charging";
    supply.source = mainsOnline ? PowerSource::adapter : PowerSource::battery;
    return supply;
}

PowerSupply MachineMetrics::powerSupplyOf(const UPowerDisplayDevice &device)
{
    PowerSupply supply;
    if (!device.isPresent) {
        supply.source = PowerSource::outside;
        return supply;
    }
    supply.hasBattery = true;
    // Clamped first, then truncated: 79.8 gives 79 and 100.4 gives 100.
    supply.batteryPercent = qint64(std::clamp(device.percentage, 0.0, 100.0));
    supply.isCharging = device.state == UPowerDisplayDevice::charging;
    // A fully charged battery is in none of these states and so counts as running on the adapter.
    const bool onBattery = device.state == UPowerDisplayDevice::discharging
        || device.state == UPowerDisplayDevice::empty
        || device.state == UPowerDisplayDevice::pendingDischarge;
    supply.source = onBattery ? PowerSource::battery : PowerSource::adapter;
    return supply;
}

// Each fact is filled on its own: a source that does not read leaves its field empty, 0 or none,
// and the remaining facts are still gathered.
MachineMetrics::Hardware MachineMetrics::readHardwareFacts(
    const QString &root, const QString &drmFolder)
{
    Hardware facts;
    facts.productName = QString::fromUtf8(
        metricFileTrimmed(root + QStringLiteral("/sys/class/dmi/id/product_name")));
    if (facts.productName.isEmpty()) // device-tree strings end in a zero byte
        facts.productName
            = QString::fromUtf8(metricFileBytes(root + QStringLiteral("/proc/device-tree/model")))
                  .remove(QChar(0))
                  .trimmed();

    const QByteArray cpuinfo = metricFileBytes(root + QStringLiteral("/proc/cpuinfo"));
    for (const QByteArray &line : cpuinfo.split('\n')) {
        if (!line.startsWith("model name"))
            continue;
        // The name begins after the first colon: "model name : Some CPU" gives "Some CPU". The
        // first CPU's line stands for the whole machine.
        facts.chipName = QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
        break;
    }

    // Cores: distinct (package, core) pairs of the online CPUs.
    const QString cpus = root + QStringLiteral("/sys/devices/system/cpu");
    // Threads of one core share a pair, so 8 CPUs with two threads per core leave 4 entries. The
    // package belongs to the pair because core ids can repeat in another package.
    QSet<std::pair<QByteArray, QByteArray>> cores;
    // The digit in the pattern leaves out neighbouring folders such as cpufreq and cpuidle.
    const QStringList cpuNames = QDir(cpus).entryList(
        { QStringLiteral("cpu[0-9]*") }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : cpuNames) {
        const QString cpu = cpus + QLatin1Char('/') + name;
        // Just an explicit 0 means offline: a CPU that cannot be switched off, often cpu0, has no
        // such file and reads as empty.
        if (metricFileTrimmed(cpu + QStringLiteral("/online")) == "0")
            continue;
        const QByteArray package
            = metricFileTrimmed(cpu + QStringLiteral("/topology/physical_package_id"));
        const QByteArray core = metricFileTrimmed(cpu + QStringLiteral("/topology/core_id"));
        if (!core.isEmpty())
            cores.insert({ package, core });
    }
    // sysconf speaks of this machine, so with a root its answer is ignored and the cpu folders are
    // counted instead.
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    facts.logicalCores = root.isEmpty() && online > 0 ? int(online) : int(cpuNames.size());
    // When no core id was read, each logical CPU counts as a core.
    facts.physicalCores = cores.isEmpty() ? facts.logicalCores : int(cores.size());

    // Without a root the library is asked, through a table that lives for this one call.
    const std::optional<MeminfoFields> memory = root.isEmpty()
        ? oneLiveMeminfo()
        : parseMeminfo(metricFileBytes(root + QStringLiteral("/proc/meminfo")));
    facts.memoryBytes = memory ? memory->total : 0;
    facts.bootTime = root.isEmpty()
        ? liveBootTime()
        : parseBootTime(metricFileBytes(root + QStringLiteral("/proc/stat")));

    QString pretty = metricValueOfLine(
        metricFileBytes(root + QStringLiteral("/etc/os-release")), "PRETTY_NAME=");
    // Quotes are removed as a pair. The length test keeps a lone quote from matching as both first
    // and last character.
    if (pretty.size() >= 2 && pretty.startsWith(QLatin1Char('"'))
        && pretty.endsWith(QLatin1Char('"')))
        pretty = pretty.mid(1, pretty.size() - 2);
    facts.osName = pretty;

    struct utsname names
    {
    };
    // The running kernel's machine name, even when root points at a fixture.
    if (::uname(&names) == 0)
        facts.architecture = QString::fromUtf8(names.machine);
    // An empty drmFolder falls back to the one under root. Without a primary device graphicsName
    // stays empty.
    if (const std::optional<GraphicsDevice> gpu = GraphicsDevices::primary(GraphicsDevices::list(
            drmFolder.isEmpty() ? root + QStringLiteral("/sys/class/drm") : drmFolder)))
        facts.graphicsName = gpu->name;
    return facts;
}
