#pragma once

#include "core/EnumText.h"
#include "platform/Date.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The values the system monitor publishes, and the texts the system information views make of
// them. Plain values: the samplers (MetricSamplers) fill them.

// The binary multiples that every size of the system information is written in, labelled KB, MB,
// GB and TB: 1 KB = 1024 bytes.
inline constexpr double kBytesPerKiB = 1024.0;
inline constexpr double kBytesPerMiB = 1024.0 * kBytesPerKiB;
inline constexpr double kBytesPerGiB = 1024.0 * kBytesPerMiB;
inline constexpr double kBytesPerTiB = 1024.0 * kBytesPerGiB;

// The sampling period in seconds; paused samples nothing on its own.
enum class SystemMonitorInterval { fast, normal, slow, paused };

double rawValue(SystemMonitorInterval interval);
// Exactly 1, 3, 5 and 0 make an interval.
std::optional<SystemMonitorInterval> systemMonitorIntervalFromRaw(double seconds);
QList<SystemMonitorInterval> allSystemMonitorIntervals();

enum class ProcessSortOrder { cpu, memory };

// Named "cpu", "memory"; the sort button's label ("CPU 排序", "内存排序").
EnumTextTable<ProcessSortOrder, 2> enumTextTable(ProcessSortOrder);

// Every history holds this many points, oldest first, from the start (zeros).
inline constexpr int kHistoryLength = 24;
QList<double> emptyHistory();
// The history with its oldest point dropped (once full) and value appended.
QList<double> appendedHistory(QList<double> history, double value);

struct SystemHardwareSummary
{
    QString modelName = QStringLiteral("Linux 主机");
    QString chipName = QStringLiteral("未知处理器");
    qint64 physicalCoreCount = 0;
    qint64 logicalCoreCount = 0;
    quint64 totalMemoryBytes = 0;
    Date bootTime;
    QString osVersion;
    QString architecture; // uname -m
    QString gpuName; // the primary graphics device's; empty without one

    bool operator==(const SystemHardwareSummary &) const = default;
};

// "2天 5小时", "3小时 12分" or "7分钟" of an uptime in seconds.
QString uptimeText(double seconds);

// How hot the processor runs, from its sensor's thresholds; unavailable without a sensor.
enum class ThermalLevel { unavailable, nominal, fair, serious, critical };

// Named "unavailable", "nominal", ...; the card's label ("不可用", "良好", "温热", "过热") and the
// report's state ("正常 (Nominal)" ... "紧急限频 (Critical)", "不可用" without a sensor).
EnumTextTable<ThermalLevel, 3> enumTextTable(ThermalLevel);

namespace ThermalLevels {

inline constexpr EnumText::Column reportState { 2 };

} // namespace ThermalLevels

struct CPUMetrics
{
    double totalUsage = 0;
    double userUsage = 0;
    double systemUsage = 0;
    double idleUsage = 100;
    std::optional<double> temperatureCelsius;
    ThermalLevel thermalLevel = ThermalLevel::unavailable;
    QList<double> history = emptyHistory();
    // The primary graphics device's busy percent by the history rule; empty when its driver does
    // not count it.
    QList<double> gpuHistory;

    bool operator==(const CPUMetrics &) const = default;
};

struct MemoryMetrics
{
    quint64 totalBytes = 0;
    quint64 usedBytes = 0;
    quint64 freeBytes = 0;
    quint64 appBytes = 0;
    quint64 wiredBytes = 0;
    quint64 compressedBytes = 0;
    quint64 cachedBytes = 0;
    QList<double> history = emptyHistory();

    bool operator==(const MemoryMetrics &) const = default;
};

struct DiskMetrics
{
    quint64 totalBytes = 0;
    quint64 freeBytes = 0;
    quint64 usedBytes = 0;
    double readSpeedBytes = 0;
    double writeSpeedBytes = 0;
    QList<double> history = emptyHistory();

    bool operator==(const DiskMetrics &) const = default;
};

struct NetworkMetrics
{
    double downloadSpeedBytes = 0;
    double uploadSpeedBytes = 0;
    quint64 totalReceivedBytes = 0;
    quint64 totalSentBytes = 0;
    QList<double> history = emptyHistory();

    bool operator==(const NetworkMetrics &) const = default;
};

struct PowerMetrics
{
    bool hasBattery = false;
    qint64 batteryPercent = 100;
    bool isCharging = false;
    QString powerSourceDescription = QStringLiteral("交流电源");
    double loadAverage1m = 0;
    double loadAverage5m = 0;
    double loadAverage15m = 0;
    QList<double> history = emptyHistory();

    bool operator==(const PowerMetrics &) const = default;
};

struct ProcessItem
{
    int pid = 0;
    QString name;
    double cpuPercent = 0; // of one CPU: a process on several cores goes past 100
    double memoryPercent = 0; // of MemTotal
    quint64 memoryBytes = 0; // resident
    bool isCurrentApp = false;

    bool operator==(const ProcessItem &) const = default;

    int id() const { return pid; }
    // "%.2f GB" from 1024 MB on, else "%.1f MB".
    QString memoryText() const;
};

struct ListeningPortItem
{
    qint64 port = 0;
    QString protocolType = QStringLiteral("TCP");
    QString address; // "*" for every address
    QString processName;
    int pid = 0;
    QString user;

    bool operator==(const ListeningPortItem &) const = default;

    // "TCP:8080:1234": two items of one socket and process share it even when other fields differ.
    QString id() const;
    bool isLocalAddress() const;
    // http://localhost:<port> for ports 1-65535.
    std::optional<QUrl> localURL() const;
};

// The product family of a hardware model name (DMI product name or device-tree model); the name
// itself when no family is known, "Linux 主机" when it is empty.
QString productFamilyName(const QString &model);

// Capacities: from 1000 GB on in TB ("%.1f TB" of GB / 1024), else "%.0f GB".
QString formatCapacity(quint64 bytes);
// As formatCapacity, with whole TB.
QString formatCapacityRounded(quint64 bytes);
// A speed as (value, unit): "GB/s" "%.2f", "MB/s" "%.2f", "KB/s" "%.1f" or "B/s" "%.0f", each
// unit from one of its own on (1024 B/s is 1.0 KB/s).
std::pair<QString, QString> formatSpeedParts(double bytesPerSecond);
// "%.2f TB" from 1 TB on, "%.1f GB" from 1 GB on, "%.0f MB" from 1 MB on, else "%.0f KB".
QString formatByteCount(quint64 bytes);
