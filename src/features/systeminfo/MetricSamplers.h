#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "platform/GraphicsDevices.h"
#include "platform/TemperatureSensors.h"
#include "platform/UPower.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The five samplers of the system monitor: each reads the kernel's counters (libproc2 for
// /proc's, /sys, statvfs, libsensors) and makes the next record from the published one, a history
// point added. The reading and the arithmetic are apart: a procRoot of "/proc" is the running
// system, read through libproc2; any other folder holds fixture copies of /proc's files, parsed
// into the same values, so tests run the same arithmetic. Not thread-safe: the monitor runs them
// on its one queue.
namespace MetricSamplers {

// Whether procRoot is the running system's /proc (read through libproc2) rather than a fixture.
bool isLiveProc(const QString &procRoot);

// Cumulative ticks of all CPUs: system takes irq and softirq, idle takes iowait; steal and guest
// are left out (guest is already inside user).
struct CpuTicks
{
    quint64 user = 0;
    quint64 nice = 0;
    quint64 system = 0;
    quint64 idle = 0;

    bool operator==(const CpuTicks &) const = default;
};

// The "cpu" line of a /proc/stat text.
std::optional<CpuTicks> parseCpuTicks(const QByteArray &procStat);
// The running system's, through libproc2.
std::optional<CpuTicks> readCpuTicks();

class CpuSampler final
{
public:
    // The record to publish, or none: the first sample only stores its ticks, and so does one
    // with no tick passed or a counter that went backwards.
    std::optional<CPUMetrics> next(const CpuTicks &ticks, const CPUMetrics &published);
    // Reads the ticks of procRoot.
    std::optional<CPUMetrics> sample(
        const CPUMetrics &published, const QString &procRoot = QStringLiteral("/proc"));

private:
    std::optional<CpuTicks> m_previous;
};

// The lines of /proc/meminfo the memory figures are made of, in bytes.
struct MeminfoFields
{
    quint64 total = 0;
    quint64 available = 0;
    quint64 unevictable = 0;
    quint64 kernelStack = 0;
    quint64 pageTables = 0;
    quint64 slabUnreclaimable = 0;
    quint64 zswap = 0; // 0 when the kernel has no such line
    quint64 cached = 0;
    quint64 buffers = 0;
    quint64 slabReclaimable = 0;

    bool operator==(const MeminfoFields &) const = default;
};

// The fields of a /proc/meminfo text (MemFree stands in for an absent MemAvailable); none
// without MemTotal.
std::optional<MeminfoFields> parseMeminfo(const QByteArray &meminfo);
// The running system's, through libproc2 (and the Zswap line, which libproc2 does not know).
std::optional<MeminfoFields> readMeminfo();

// used = MemTotal − MemAvailable, wired = Unevictable + KernelStack + PageTables + SUnreclaim,
// compressed = Zswap, app = the rest of used, cached = Cached + Buffers + SReclaimable.
MemoryMetrics memoryMetrics(const MeminfoFields &fields, const MemoryMetrics &published);
// memoryMetrics of a /proc/meminfo text; none without MemTotal.
std::optional<MemoryMetrics> memoryFromMeminfo(
    const QByteArray &meminfo, const MemoryMetrics &published);
std::optional<MemoryMetrics> sampleMemory(
    const MemoryMetrics &published, const QString &procRoot = QStringLiteral("/proc"));

// A file system's figures as statvfs gives them: blocks of fragmentSize bytes in all, free ones
// (reserved blocks included) and the ones an ordinary user may still fill.
struct FileSystemBlocks
{
    quint64 blocks = 0;
    quint64 freeBlocks = 0;
    quint64 availableBlocks = 0;
    quint64 fragmentSize = 0;
};

// The disk record as df writes its figures: the size, used = all blocks less the free ones (the
// blocks reserved for root count as neither used nor available), free = what a user may still
// fill, and the used share of what a user can have (used + available).
DiskMetrics diskFromBlocks(const FileSystemBlocks &blocks, const DiskMetrics &published);
// statvfs of path; none when it fails.
std::optional<DiskMetrics> sampleDisk(
    const DiskMetrics &published, const QString &path = QStringLiteral("/"));

struct NetworkCounters
{
    quint64 received = 0;
    quint64 sent = 0;
};

// The sums of statistics/{rx,tx}_bytes of every interface of a /sys/class/net folder whose name
// does not begin with "lo"; none when the folder lists no interface.
std::optional<NetworkCounters> readNetworkCounters(
    const QString &sysClassNet = QStringLiteral("/sys/class/net"));

class NetworkSampler final
{
public:
    // Speeds since the previous sample: 0 the first time, for samples under 0.1 s apart and for a
    // counter that went down. seconds is any steady clock.
    NetworkMetrics next(
        const NetworkCounters &counters, double seconds, const NetworkMetrics &published);
    std::optional<NetworkMetrics> sample(const NetworkMetrics &published,
        const QString &sysClassNet = QStringLiteral("/sys/class/net"));

private:
    struct Previous
    {
        NetworkCounters counters;
        double seconds = 0;
    };
    std::optional<Previous> m_previous;
};

struct LoadAverages
{
    double oneMinute = 0;
    double fiveMinutes = 0;
    double fifteenMinutes = 0;
};

// The first three numbers of a /proc/loadavg text.
std::optional<LoadAverages> parseLoadAverages(const QByteArray &procLoadavg);
// The running system's, through libproc2.
std::optional<LoadAverages> readLoadAverages();

struct PowerSupply
{
    bool hasBattery = false;
    qint64 batteryPercent = 100;
    bool isCharging = false;
    QString description;
};

// The kernel's power supply folder: the running system's power is asked of UPower first.
inline constexpr char kSystemPowerSupplyFolder[] = "/sys/class/power_supply";

// The first system battery of a /sys/class/power_supply folder (by name; device batteries such
// as a mouse's are not the machine's) and whether a mains adapter is online. Without a battery:
// a desktop on external power at 100 %.
PowerSupply readPowerSupply(const QString &folder = QStringLiteral("/sys/class/power_supply"));
// The same from UPower's display device: its percentage truncated, charging in its charging
// state, on battery while it discharges (or is empty, or about to discharge), else on the
// adapter; no battery present is a desktop on external power at 100 %.
PowerSupply powerSupplyOf(const UPowerDisplayDevice &device);

PowerMetrics powerMetrics(const PowerSupply &supply, const std::optional<LoadAverages> &loads,
    const PowerMetrics &published);
// UPower's answer when the folder is the kernel's and the daemon answers, else the folder's.
PowerMetrics samplePower(const PowerMetrics &published,
    const QString &powerSupplyFolder = QStringLiteral("/sys/class/power_supply"),
    const QString &procRoot = QStringLiteral("/proc"));

// The graphics history after one more cycle: the device's busy percent appended (0 when the
// counter does not read this time) to the 24-point history; empty when there is no device or its
// driver does not count.
QList<double> nextGpuHistory(
    const std::optional<GraphicsDevice> &device, const QList<double> &history);

// The processor package's temperature among the machine's: Intel's coretemp "Package id N",
// AMD's k10temp or zenpower "Tctl" (else "Tdie"), then a board's cpu_thermal, else the ACPI
// thermal zone (acpitz). None when no such sensor reads.
std::optional<TemperatureSensor> cpuPackageSensor(const QList<TemperatureSensor> &sensors);
// critical from the sensor's critical limit (100 °C when it has none), serious from its upper
// limit (90 °C when none), fair from 10 °C below that, else nominal.
ThermalLevel thermalLevel(const TemperatureSensor &sensor);
// The temperature and thermal level of the record from the package sensor: empty and unavailable
// without one.
void setTemperature(CPUMetrics &cpu, const std::optional<TemperatureSensor> &sensor);

// Seconds of a steady clock, for the gaps between samples.
double steadySeconds();

// What is known of the machine once: root stands in for "/" in tests (root + "/proc/cpuinfo"...);
// with no root, /proc's counters come through libproc2;
// the graphics device is the primary one of drmFolder (root + "/sys/class/drm" when empty).
SystemHardwareSummary readHardwareSummary(
    const QString &root = QString(), const QString &drmFolder = QString());

} // namespace MetricSamplers
