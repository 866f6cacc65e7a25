#pragma once

#include "features/systeminfo/DetailedSystemReport.h"
#include "features/systeminfo/SystemMetrics.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The report's fast stage: what the kernel and the session tell at once (identity, processor
// topology and caches, memory, thermal and power state, the user's environment, the screens and
// the mounted volumes). System calls and small files only: it runs on the main thread.
namespace SystemReportLocalInfo {

// One screen as the window system has it (logical size and the primary flag).
struct Screen
{
    QString name; // the output ("eDP-1")
    QString model; // the monitor's own name, when the window system knows it
    int width = 0; // logical pixels
    int height = 0;
    double devicePixelRatio = 1;
    double refreshRate = 0;
    bool isPrimary = false;

    bool operator==(const Screen &) const = default;
};

// One mounted file system.
struct MountedVolume
{
    QString device; // "/dev/nvme0n1p2", "server:/export"
    QString kernelName; // the device's kernel name ("nvme0n1p2", "dm-0"); empty for no block device
    QString mountPoint;
    QString fileSystem;
    QString label;
    quint64 totalBytes = 0;
    quint64 availableBytes = 0; // what an ordinary user may still fill (df's Available)
    quint64 usedBytes = 0; // df's Used: the size less every free block, reserved ones included
    bool isReadOnly = false;

    bool operator==(const MountedVolume &) const = default;
};

struct Sources
{
    QString root; // stands for / (HardwareInventory, /etc); empty for the machine itself
    std::function<ThermalLevel()> thermalLevel;
    std::function<QList<Screen>()> screens;
    std::function<QList<MountedVolume>()> volumes;
    // power-profiles-daemon's ActiveProfile; none when the service does not answer.
    std::function<std::optional<QString>()> activePowerProfile;
};

// The machine's own sources; the thermal level of the processor package's sensor.
Sources liveSources();

// Fills the report's local fields; displays and volumes only when the report has none.
void collect(DetailedSystemReport &report, const Sources &sources);

// "1000 字节", "64 KB" or "4 MB" of a cache size; empty for none (0).
QString cacheSizeText(quint64 bytes);
// "2 天 3 小时 15 分", "3 小时 5 分" or "42 分钟".
QString uptimeText(double seconds);
// A sysfs cache size ("32K", "16384K", "8M") in bytes.
std::optional<quint64> parseCacheSize(const QString &text);
// A sysfs CPU list ("0-3,8,10-11").
QList<int> parseCpuList(const QString &text);

// The volumes the report lists: block devices and network file systems, the first mount of each
// device, none of size 0 and no snap package images.
QList<StorageVolumeReportItem> reportVolumes(const QList<MountedVolume> &mounted);
QList<MountedVolume> mountedVolumes();
// The screens, the primary one first. Main thread only.
QList<Screen> currentScreens();
QList<DisplayDeviceReportItem> screenItems(const QList<Screen> &screens);

} // namespace SystemReportLocalInfo
