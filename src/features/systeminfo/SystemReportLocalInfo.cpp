#include "features/systeminfo/SystemReportLocalInfo.h"

#include "features/systeminfo/MetricSamplers.h"
#include "features/systeminfo/SystemReportInventory.h"
#include "platform/HardwareInventory.h"
#include "platform/MachineMetrics.h"
#include "platform/PowerProfiles.h"
#include "platform/TemperatureSensors.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLocale>
#include <QScreen>
#include <QSet>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTimeZone>

#include <cmath>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace SystemReportLocalInfo {
namespace {

constexpr int kPowerProfileTimeoutMs = 300;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

struct Caches
{
    quint64 l1Instruction = 0;
    quint64 l1Data = 0;
    quint64 l2 = 0;
    quint64 l3 = 0;
    quint64 lineSize = 0;
};

Caches readCaches(const QList<HardwareInventory::Cache> &entries)
{
    Caches caches;
    for (const HardwareInventory::Cache &entry : entries) {
        const quint64 size = parseCacheSize(entry.size).value_or(0);
        if (entry.level == 1 && entry.type == QLatin1String("Instruction"))
            caches.l1Instruction = size;
        else if (entry.level == 1 && entry.type == QLatin1String("Data"))
            caches.l1Data = size;
        else if (entry.level == 2)
            caches.l2 = size;
        else if (entry.level == 3)
            caches.l3 = size;
        if (caches.lineSize == 0)
            caches.lineSize = entry.lineSize;
    }
    return caches;
}

QString loginShell()
{
    const QString shell = qEnvironmentVariable("SHELL");
    if (!shell.isEmpty())
        return shell;
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_shell)
        return QString::fromLocal8Bit(entry->pw_shell);
    return {};
}

QString loginName()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

QString cacheSizeText(quint64 bytes)
{
    // The kernel lists no such cache: nothing to show rather than a size of nothing.
    if (bytes == 0)
        return {};
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" 字节");
    if (bytes < 1048576)
        return QString::number(bytes / 1024) + QStringLiteral(" KB");
    return QString::number(bytes / 1048576) + QStringLiteral(" MB");
}

QString uptimeText(double seconds)
{
    const auto total = qint64(std::max(0.0, seconds));
    const qint64 days = total / 86400;
    const qint64 hours = total % 86400 / 3600;
    const qint64 minutes = total % 3600 / 60;
    if (days >= 1)
        return QStringLiteral("%1 天 %2 小时 %3 分").arg(days).arg(hours).arg(minutes);
    if (hours >= 1)
        return QStringLiteral("%1 小时 %2 分").arg(hours).arg(minutes);
    return QStringLiteral("%1 分钟").arg(minutes);
}

std::optional<quint64> parseCacheSize(const QString &text)
{
    QString digits = text.trimmed();
    quint64 unit = 1;
    if (digits.endsWith(QLatin1Char('K'))) {
        unit = 1024;
        digits.chop(1);
    } else if (digits.endsWith(QLatin1Char('M'))) {
        unit = 1048576;
        digits.chop(1);
    }
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok);
    return ok ? std::optional(value * unit) : std::nullopt;
}

QList<int> parseCpuList(const QString &text)
{
    QList<int> cpus;
    for (const QString &range : text.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = range.split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = true;
        const int first = ends.value(0).toInt(&firstOk);
        const int last = ends.size() > 1 ? ends.value(1).toInt(&lastOk) : first;
        if (!firstOk || !lastOk || last < first)
            return {};
        for (int cpu = first; cpu <= last; ++cpu)
            cpus.append(cpu);
    }
    return cpus;
}

QList<StorageVolumeReportItem> reportVolumes(const QList<MountedVolume> &mounted)
{
    static const QSet<QString> networkFileSystems { QStringLiteral("nfs"), QStringLiteral("nfs4"),
        QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("smbfs"),
        QStringLiteral("sshfs"), QStringLiteral("fuse.sshfs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("fuse.glusterfs"), QStringLiteral("afs") };
    QList<StorageVolumeReportItem> volumes;
    QSet<QString> devices;
    for (const MountedVolume &m : mounted) {
        const bool isBlock = m.device.startsWith(QLatin1String("/dev/"));
        if (!isBlock && !networkFileSystems.contains(m.fileSystem))
            continue;
        if (m.totalBytes == 0 || devices.contains(m.device))
            continue;
        if (m.fileSystem == QLatin1String("squashfs")
            && m.mountPoint.startsWith(QLatin1String("/snap/")))
            continue;
        devices.insert(m.device);
        StorageVolumeReportItem v;
        v.name = !m.label.isEmpty()              ? m.label
            : m.mountPoint == QLatin1String("/") ? m.mountPoint
                                                 : QFileInfo(m.mountPoint).fileName();
        v.bsdName = m.kernelName;
        v.mountPoint = m.mountPoint;
        v.fileSystem = m.fileSystem;
        v.totalBytes = m.totalBytes;
        v.freeBytes = m.availableBytes;
        v.usedBytes = m.usedBytes;
        v.isWritable = !m.isReadOnly;
        v.isInternal = isBlock;
        volumes.append(v);
    }
    return volumes;
}

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady())
            continue;
        MountedVolume volume;
        volume.device = QString::fromLocal8Bit(storage.device());
        if (volume.device.startsWith(QLatin1String("/dev/")))
            volume.kernelName = QFileInfo(QFileInfo(volume.device).canonicalFilePath()).fileName();
        volume.mountPoint = storage.rootPath();
        volume.fileSystem = QString::fromLatin1(storage.fileSystemType());
        volume.label = storage.name();
        volume.totalBytes = quint64(std::max<qint64>(0, storage.bytesTotal()));
        volume.availableBytes = quint64(std::max<qint64>(0, storage.bytesAvailable()));
        const quint64 freeBytes = quint64(std::max<qint64>(0, storage.bytesFree()));
        volume.usedBytes = volume.totalBytes > freeBytes ? volume.totalBytes - freeBytes : 0;
        volume.isReadOnly = storage.isReadOnly();
        volumes.append(volume);
    }
    return volumes;
}

QList<Screen> currentScreens()
{
    QList<Screen> screens;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return screens;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens()) {
        Screen entry;
        entry.name = screen->name();
        entry.model = screen->model().trimmed();
        entry.width = screen->geometry().width();
        entry.height = screen->geometry().height();
        entry.devicePixelRatio = screen->devicePixelRatio();
        entry.refreshRate = screen->refreshRate();
        entry.isPrimary = screen == primary;
        if (entry.isPrimary)
            screens.prepend(entry);
        else
            screens.append(entry);
    }
    return screens;
}

QList<DisplayDeviceReportItem> screenItems(const QList<Screen> &screens)
{
    QList<DisplayDeviceReportItem> items;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const Screen &s = screens.at(i);
        DisplayDeviceReportItem item;
        item.name = s.model.isEmpty() ? s.name : s.model;
        item.pixels = QStringLiteral("%1 x %2")
                          .arg(qint64(s.width * s.devicePixelRatio))
                          .arg(qint64(s.height * s.devicePixelRatio));
        item.resolution = QStringLiteral("%1 x %2 @ ").arg(s.width).arg(s.height)
            + QString::asprintf("%.2fHz", s.refreshRate);
        item.isMain = i == 0;
        item.isOnline = true;
        // The screen's name is its connector's on X11 and Wayland ("eDP-1", "HDMI-A-1").
        item.connectionType = DisplayDeviceReportItem::connectionText(
            SystemReportInventory::connectionTypeOf(s.name), item.isMain,
            DisplayDeviceReportItem::Origin::screen);
        item.scaleFactor = s.devicePixelRatio;
        items.append(item);
    }
    return items;
}

Sources liveSources()
{
    Sources sources;
    sources.screens = currentScreens;
    sources.volumes = mountedVolumes;
    sources.activePowerProfile
        = [] { return PowerProfiles::activeProfile(kPowerProfileTimeoutMs); };
    sources.thermalLevel = [] {
        const std::optional<TemperatureSensor> sensor
            = MetricSamplers::cpuPackageSensor(TemperatureSensors::read());
        return sensor ? MetricSamplers::thermalLevel(*sensor) : ThermalLevel::unavailable;
    };
    return sources;
}

void collect(DetailedSystemReport &r, const Sources &sources)
{
    // Not the monitor's hardware summary: it also names the graphics device through libpci, which
    // the slow stage does off the main thread.
    const QString &root = sources.root;
    const HardwareInventory machine(root);

    // Identity: the DMI product name (or the device tree's model) and its family.
    QString model = machine.dmiField(QStringLiteral("product_name"));
    if (model.isEmpty())
        model = machine.deviceTreeModel();
    if (!model.isEmpty()) {
        r.machineModel = model;
        r.machineName = productFamilyName(model);
    }
    if (const QString chip = machine.cpuModelName(); !chip.isEmpty()) {
        r.cpuBrandString = chip;
        r.chipType = chip;
    }
    // Readable by root only.
    if (const QString serial = machine.dmiField(QStringLiteral("product_serial"));
        !serial.isEmpty())
        r.serialNumber = serial;
    if (const QString uuid = machine.dmiField(QStringLiteral("product_uuid")); !uuid.isEmpty())
        r.platformUUID = uuid;

    // Cores: logical = online CPUs, total = physical cores; hybrid CPUs list their kinds.
    const QList<int> online = parseCpuList(machine.onlineCpus());
    if (!online.isEmpty()) {
        r.logicalCoreCount = online.size();
        r.totalCoreCount = machine.physicalCores(online);
    }
    const QList<int> performance = parseCpuList(machine.performanceCpus());
    const QList<int> efficiency = parseCpuList(machine.efficiencyCpus());
    if (!performance.isEmpty() && !efficiency.isEmpty()) {
        r.performanceCoreCount = machine.physicalCores(performance);
        r.efficiencyCoreCount = machine.physicalCores(efficiency);
        r.processorDescription = QStringLiteral("%1 核心 (%2 性能核心 + %3 能效核心)")
                                     .arg(r.totalCoreCount)
                                     .arg(r.performanceCoreCount)
                                     .arg(r.efficiencyCoreCount);
    } else {
        // One kind of core: no split into performance and efficiency cores to report.
        r.performanceCoreCount = 0;
        r.efficiencyCoreCount = 0;
        if (r.totalCoreCount > 0)
            r.processorDescription = QStringLiteral("%1 核心").arg(r.totalCoreCount);
    }

    const Caches caches = readCaches(machine.firstCpuCaches());
    r.l1InstructionCache = cacheSizeText(caches.l1Instruction);
    r.l1DataCache = cacheSizeText(caches.l1Data);
    r.l2CacheSize = cacheSizeText(caches.l2);
    r.l3CacheSize = cacheSizeText(caches.l3);
    if (caches.lineSize > 0)
        r.cacheLineSize = QString::number(caches.lineSize) + QStringLiteral(" 字节");
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0) {
        r.pageSize = QStringLiteral("%1 KB (%2 字节)").arg(page / 1024).arg(page);
        r.memoryPageSize = quint64(page);
    }

    struct utsname names
    {
    };
    if (::uname(&names) == 0)
        r.cpuArchitecture = QString::fromUtf8(names.machine);
    r.byteOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QStringLiteral("Little-Endian")
                                                                : QStringLiteral("Big-Endian");

    r.thermalState = ThermalLevels::reportState(
        sources.thermalLevel ? sources.thermalLevel() : ThermalLevel::unavailable);
    const std::optional<QString> profile
        = sources.activePowerProfile ? sources.activePowerProfile() : std::nullopt;
    r.isLowPowerMode = profile ? *profile == QLatin1String("power-saver")
                               : machine.platformProfile() == QLatin1String("low-power");

    // Memory in the monitor's terms: used = MemTotal − MemAvailable, of which wired and
    // compressed; the rest of used is active, nothing is inactive.
    const QByteArray meminfo = machine.meminfo();
    const QHash<QByteArray, quint64> fields = MachineMetrics::meminfoLines(meminfo);
    if (const std::optional<MemoryMetrics> memory
        = MetricSamplers::memoryFromMeminfo(meminfo, {})) {
        r.totalMemoryBytes = memory->totalBytes;
        r.physicalMemory
            = QString::asprintf("%.0f GB", std::round(double(memory->totalBytes) / kBytesPerGiB));
        r.wiredMemoryBytes = memory->wiredBytes;
        r.compressedMemoryBytes = memory->compressedBytes;
        const quint64 other = memory->wiredBytes + memory->compressedBytes;
        r.activeMemoryBytes = memory->usedBytes > other ? memory->usedBytes - other : 0;
        r.inactiveMemoryBytes = 0;
        // Free and buffers as `free` counts them: free plus buffers, page cache and reclaimable
        // slab.
        r.freeMemoryBytes = fields.value("MemFree") + fields.value("Buffers")
            + fields.value("Cached") + fields.value("SReclaimable");
        const quint64 swapTotal = fields.value("SwapTotal");
        const quint64 swapFree = fields.value("SwapFree");
        r.swapTotalBytes = swapTotal;
        r.swapUsedBytes = swapTotal > swapFree ? swapTotal - swapFree : 0;
    }

    for (const QByteArray &line : readAll(root + QStringLiteral("/etc/os-release")).split('\n')) {
        if (line.startsWith("PRETTY_NAME="))
            r.osVersionFull = QString::fromUtf8(line.mid(12)).trimmed().remove(QLatin1Char('"'));
    }
    r.localHostName = QSysInfo::machineHostName();
    r.currentUserName = loginName();
    r.userHomeDirectory = QDir::homePath();
    r.userLoginShell = loginShell();
    r.systemTimezone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    r.systemLocale = QLocale::system().name();
    if (const std::optional<qint64> boot = machine.bootTime())
        r.bootTimeString
            = QDateTime::fromSecsSinceEpoch(*boot).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (const std::optional<double> seconds = machine.uptimeSeconds())
        r.uptimeString = uptimeText(*seconds);

    r.powerSource = MetricSamplers::powerSupplyOf(machine.powerSupply()).description;

    if (r.displays.isEmpty() && sources.screens)
        r.displays = screenItems(sources.screens());
    if (r.storageVolumes.isEmpty() && sources.volumes) {
        const QList<StorageVolumeReportItem> volumes = reportVolumes(sources.volumes());
        if (!volumes.isEmpty())
            r.storageVolumes = volumes;
    }
}

} // namespace SystemReportLocalInfo
