#pragma once

#include "features/systeminfo/ReportCategory.h"
#include "features/systeminfo/ReportSection.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The one-shot inventory of the machine that the detailed report shows: plain values, copied
// between threads. An empty text is a value that was not found.

struct StorageVolumeReportItem
{
    QString name {};
    QString bsdName {}; // the kernel's device name ("nvme0n1p2")
    QString mountPoint {};
    QString fileSystem {};
    quint64 totalBytes = 0;
    quint64 freeBytes = 0; // what an ordinary user may still fill (df's Available)
    quint64 usedBytes = 0; // taken by files (df's Used): blocks reserved for root are neither
    bool isWritable = false;
    bool isInternal = false;
    QString volumeUUID {};
    QString physicalDriveName {};
    QString mediumType {};
    QString protocolType {};
    QString smartStatus {};

    bool operator==(const StorageVolumeReportItem &) const = default;
    // The UUID, else the device name.
    QString id() const;
};

struct DisplayDeviceReportItem
{
    QString name {};
    QString pixels {};
    QString resolution {};
    bool isMain = false;
    bool isOnline = false;
    bool isMirror = false;
    QString connectionType {}; // as connectionText makes it
    QString vendorID {};
    QString productID {};
    QString manufactureYear {};
    QString manufactureWeek {};
    QString serialNumber {};
    QString colorSpace {};
    double scaleFactor = 0;

    bool operator==(const DisplayDeviceReportItem &) const = default;
    // name_pixels_resolution
    QString id() const;

    // Where a display item was read: the window system's screens (the fast stage) or the
    // inventory of the slow stage.
    enum class Origin { screen, inventory };
    // The connection text of a display: its connector's kind when the machine names one ("eDP
    // (内置)", "HDMI"), else "内置显示屏 / 直连" for the main display and, for any other,
    // "外接显示器" for a screen and "外接输出" for an inventory's display.
    static QString connectionText(const QString &connectorKind, bool isMain, Origin origin);
};

struct NetworkInterfaceReportItem
{
    QString name {};
    QString bsdInterface {}; // the kernel's interface name ("eth0")
    QString hardwareType {}; // "AirPort" for Wi-Fi
    QString macAddress {};
    QStringList ipv4Addresses {};
    QStringList subnetMasks {};
    QString routerAddress {};
    QStringList ipv6Addresses {};
    QStringList dnsServers {};
    QString dhcpServer {};
    QString proxySummary {};
    bool isActive = false;
    QString wifiSSID {};
    QString wifiBSSID {};
    QString wifiChannel {};
    QString wifiRssi {}; // dBm, without the unit
    QString wifiTxRate {};

    bool operator==(const NetworkInterfaceReportItem &) const = default;
    // The interface name, else the service name.
    QString id() const;
};

struct AudioDeviceReportItem
{
    QString name {};
    QString manufacturer {};
    bool isDefaultOutput = false;
    bool isDefaultInput = false;
    double sampleRate = 0; // Hz; 0 when not known
    QString transportType {};
    QString channels {};

    bool operator==(const AudioDeviceReportItem &) const = default;
    // name_transport_rate, the rate always with a fraction ("Speaker_Built-in_44100.0").
    QString id() const;
};

struct BluetoothDeviceReportItem
{
    QString name {};
    QString address {};
    QString deviceType {};
    bool isConnected = false;
    QString rssi {}; // dBm, without the unit
    QString firmwareVersion {};

    bool operator==(const BluetoothDeviceReportItem &) const = default;
    // The address, else the name.
    QString id() const;
};

struct DevToolReportItem
{
    QString name {};
    QString path {};
    QString version {}; // the first line the tool printed
    QString iconName {};

    bool operator==(const DevToolReportItem &) const = default;
    QString id() const { return name; }
};

// Shown where a fact about the machine could not be read.
inline constexpr char16_t kReportUnavailable[] = u"不可用";

struct DetailedSystemReport
{
    QString machineName = QString::fromUtf16(kReportUnavailable);
    QString machineModel {};
    QString modelNumber {};
    QString chipType {};
    QString processorDescription {};
    QString physicalMemory {};
    QString bootRomVersion {};
    QString osLoaderVersion {};
    QString serialNumber {};
    QString platformUUID {};
    QString provisioningUDID {};
    QString activationLockStatus {}; // holds "enabled" when on
    QString cpuBrandString {};
    QString cpuArchitecture = QString::fromUtf16(kReportUnavailable);
    qint64 totalCoreCount = 0;
    qint64 performanceCoreCount = 0; // with efficiencyCoreCount: both 0 unless a hybrid CPU
    qint64 efficiencyCoreCount = 0;
    qint64 logicalCoreCount = 0;
    QString l1InstructionCache {};
    QString l1DataCache {};
    QString l2CacheSize {};
    QString l3CacheSize {}; // "0 B" without one
    QString cacheLineSize {};
    QString pageSize {};
    QString byteOrder = QString::fromUtf16(kReportUnavailable);
    QString thermalState = QString::fromUtf16(kReportUnavailable); // a normal state holds "正常"
    bool isLowPowerMode = false;
    quint64 totalMemoryBytes = 0;
    quint64 memoryPageSize = 16384;
    quint64 activeMemoryBytes = 0;
    quint64 inactiveMemoryBytes = 0;
    quint64 wiredMemoryBytes = 0;
    quint64 compressedMemoryBytes = 0;
    quint64 freeMemoryBytes = 0;
    quint64 swapTotalBytes = 0;
    quint64 swapUsedBytes = 0;
    QList<StorageVolumeReportItem> storageVolumes;
    QString gpuModel {};
    QString gpuCores {};
    QString metalSupport {}; // the graphics driver; may begin with "spdisplays_"
    QList<DisplayDeviceReportItem> displays;
    bool hasBattery = false;
    QString powerSource {}; // empty when the machine names no power supply
    qint64 batteryPercentage = 100;
    bool isCharging = false;
    qint64 batteryCycleCount = 0;
    QString batteryCondition = QStringLiteral("正常");
    qint64 batteryMaxCapacityPercent = 100;
    qint64 batteryDesignCapacityMah = 0;
    qint64 batteryFullChargeCapacityMah = 0;
    QString acChargerWattage {}; // "0W" or empty when not known
    QString sleepTimerSystem {}; // minutes; empty when the system never sleeps
    QString sleepTimerDisplay {};
    QString sleepTimerDisk {};
    QString restartOnPowerLoss {}; // holds "Yes" or is "1" when on
    QString wakeOnLAN {}; // holds "Yes" when on
    QList<NetworkInterfaceReportItem> networkInterfaces;
    QList<AudioDeviceReportItem> audioDevices;
    QString bluetoothControllerAddress {};
    QString bluetoothChipset {};
    QString bluetoothFirmware {};
    QString bluetoothState = QString::fromUtf16(kReportUnavailable); // "已开启" when on
    QList<BluetoothDeviceReportItem> bluetoothDevices;
    QStringList usbDevicesSummary {};
    QString osVersionFull {};
    QString darwinKernel {}; // the kernel's version
    QString bootVolume {};
    QString bootMode = QStringLiteral("正常引导");
    QString sipStatus = QString::fromUtf16(kReportUnavailable); // secure boot; "已启用" when on
    QString secureVMStatus = QString::fromUtf16(kReportUnavailable); // encrypted swap
    QString localHostName {};
    QString computerName {};
    QString currentUserName {};
    QString userHomeDirectory {};
    QString userLoginShell {};
    QString uptimeString {};
    QString bootTimeString {};
    QString systemTimezone {};
    QString systemLocale {};
    QList<DevToolReportItem> devTools;

    bool operator==(const DetailedSystemReport &) const = default;

    // The rows of one category, in order; new values on every call (ReportSections.cpp).
    QList<ReportSection> sections(ReportCategory category) const;
    // The rows of every category whose label, value, second line or badge holds the query,
    // trimmed and lower-cased; nothing for a blank query.
    QList<ReportSearchMatch> searchItems(const QString &query) const;
    // The whole report as Markdown: a table per section under a heading per category.
    QString markdownReport(const QDateTime &exportedAt = QDateTime::currentDateTime()) const;
};

// "%.2f TB" from 1000 GB on, else "%.1f GB" (1 GB = 2^30 bytes).
QString formatReportCapacity(quint64 bytes);

// How many rows of a category the navigation counts for a search text as typed: lower-cased but
// not trimmed, in the label, value or second line (not the badge). 0 for an empty text.
int categoryMatchCount(
    const DetailedSystemReport &report, ReportCategory category, const QString &searchText);
