#pragma once

#include "platform/GraphicsDevices.h"
#include "platform/TemperatureSensors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct UPowerDisplayDevice;

// What the kernel counts of the whole machine, as the system monitor samples it: CPU ticks,
// memory, a file system's blocks, the network interfaces' bytes, load averages, the power
// supply, temperatures, the graphics device and the facts of the hardware summary. The running
// system's through libproc2, /sys, statvfs, UPower and libsensors; or fixture folders laid out as
// /proc and /sys, parsed into the same values. Not thread-safe: the monitor reads on one queue.
class MachineMetrics
{
public:
    // Cumulative ticks of all CPUs: system takes irq and softirq, idle takes iowait; steal and
    // guest are left out (guest is already inside user).
    struct CpuTicks
    {
        quint64 user = 0;
        quint64 nice = 0;
        quint64 system = 0;
        quint64 idle = 0;

        bool operator==(const CpuTicks &) const = default;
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

    // A file system's figures as statvfs gives them: blocks of fragmentSize bytes in all, free
    // ones (reserved blocks included) and the ones an ordinary user may still fill.
    struct FileSystemBlocks
    {
        quint64 blocks = 0;
        quint64 freeBlocks = 0;
        quint64 availableBlocks = 0;
        quint64 fragmentSize = 0;
    };

    struct NetworkCounters
    {
        quint64 received = 0;
        quint64 sent = 0;
    };

    struct LoadAverages
    {
        double oneMinute = 0;
        double fiveMinutes = 0;
        double fifteenMinutes = 0;
    };

    // What feeds the machine. unknown: nothing is listed; adapter: a mains adapter (or UPower's
    // battery not discharging); battery: the battery alone; outside: UPower knows of no battery.
    enum class PowerSource { unknown, adapter, battery, outside };
    struct PowerSupply
    {
        bool hasBattery = false;
        qint64 batteryPercent = 100;
        bool isCharging = false;
        PowerSource source = PowerSource::unknown;

        bool operator==(const PowerSupply &) const = default;
    };

    // The facts the hardware summary is made of, as the machine states them.
    struct Hardware
    {
        QString productName; // DMI's product name, else the device tree's model
        QString chipName; // cpuinfo's first model name
        int logicalCores = 0;
        int physicalCores = 0; // 0 when the topology does not read
        quint64 memoryBytes = 0;
        std::optional<double> bootTime; // seconds since 1970
        QString osName; // os-release's PRETTY_NAME
        QString architecture;
        QString graphicsName; // the primary graphics device's
    };

    virtual ~MachineMetrics() = default;

    virtual std::optional<CpuTicks> cpuTicks() = 0;
    virtual std::optional<MeminfoFields> meminfo() = 0;
    // Of the file system that holds the user's data.
    virtual std::optional<FileSystemBlocks> fileSystem() = 0;
    // The sums over every interface whose name does not begin with "lo"; none when none is
    // listed.
    virtual std::optional<NetworkCounters> networkCounters() = 0;
    virtual std::optional<LoadAverages> loadAverages() = 0;
    virtual PowerSupply powerSupply() = 0;
    virtual QList<TemperatureSensor> temperatures() = 0;
    // The device the desktop is shown on; none without one.
    virtual std::optional<GraphicsDevice> graphicsDevice() = 0;
    // How busy it is now, 0-100; none when its driver does not count or it does not read.
    virtual std::optional<double> graphicsBusyPercent(const GraphicsDevice &device) = 0;
    virtual Hardware hardware() = 0;
    // Seconds since the boot, suspended time included; none when it does not read. Any thread.
    virtual std::optional<double> uptimeSeconds() = 0;

    // Where a fixture machine reads: root is prefixed to the hardware facts' files
    // (/sys/class/dmi, /proc/cpuinfo, /etc/os-release ...); the others stand for /proc,
    // /sys/class/net, /sys/class/power_supply, the data's file system and /sys/class/drm.
    struct Folders
    {
        QString root;
        QString procRoot;
        QString sysClassNet;
        QString powerSupply;
        QString diskPath;
        QString sysClassDrm;
    };

    // The running system; its disk is the file system of diskPath.
    static std::shared_ptr<MachineMetrics> running(const QString &diskPath = QStringLiteral("/"));
    static std::shared_ptr<MachineMetrics> inFolders(const Folders &folders);

    // Parsers of the kernel's texts (fixtures feed them)

    // The "cpu" line of a /proc/stat text.
    static std::optional<CpuTicks> parseCpuTicks(const QByteArray &procStat);
    // Every "Key:   123 kB" line of a /proc/meminfo text, in bytes, by key.
    static QHash<QByteArray, quint64> meminfoLines(const QByteArray &meminfo);
    // The fields of a /proc/meminfo text (MemFree stands in for an absent MemAvailable); none
    // without MemTotal.
    static std::optional<MeminfoFields> parseMeminfo(const QByteArray &meminfo);
    // The first number of a /proc/uptime text.
    static std::optional<double> parseUptime(const QByteArray &procUptime);
    // The first three numbers of a /proc/loadavg text.
    static std::optional<LoadAverages> parseLoadAverages(const QByteArray &procLoadavg);
    // The first system battery of a power supply folder (by name; device batteries such as a
    // mouse's are not the machine's) and whether a mains adapter is online. Without a battery:
    // 100 % and no battery.
    static PowerSupply readPowerSupplyFolder(const QString &folder);
    // The same from UPower's display device: its percentage truncated, charging in its charging
    // state, on battery while it discharges (or is empty, or about to discharge), else on the
    // adapter; no battery present is outside power at 100 %.
    static PowerSupply powerSupplyOf(const UPowerDisplayDevice &device);
    // The hardware facts of a root folder laid out as / (no root: this machine's files).
    static Hardware readHardwareFacts(const QString &root, const QString &drmFolder);
};
