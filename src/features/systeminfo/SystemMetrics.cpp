#include "features/systeminfo/SystemMetrics.h"

#include "core/EnumText.h"

#include <cmath>

namespace {

QString metricsPrinted(const char *format, double value)
{
    return QString::asprintf(format, value);
}

} // namespace

double rawValue(SystemMonitorInterval interval)
{
    switch (interval) {
    case SystemMonitorInterval::fast:
        return 1.0;
    case SystemMonitorInterval::normal:
        return 3.0;
    case SystemMonitorInterval::slow:
        return 5.0;
    case SystemMonitorInterval::paused:
        return 0.0;
    }
    return 0.0;
}

std::optional<SystemMonitorInterval> systemMonitorIntervalFromRaw(double seconds)
{
    for (SystemMonitorInterval interval : allSystemMonitorIntervals()) {
        if (rawValue(interval) == seconds)
            return interval;
    }
    return std::nullopt;
}

QList<SystemMonitorInterval> allSystemMonitorIntervals()
{
    return { SystemMonitorInterval::fast, SystemMonitorInterval::normal,
        SystemMonitorInterval::slow, SystemMonitorInterval::paused };
}

namespace {

constexpr EnumTextRow<ProcessSortOrder, 2> kProcessSortOrders[] = {
    { ProcessSortOrder::cpu, u"cpu", u"CPU 排序" },
    { ProcessSortOrder::memory, u"memory", u"内存排序" },
};

} // namespace

EnumTextTable<ProcessSortOrder, 2> enumTextTable(ProcessSortOrder)
{
    return kProcessSortOrders;
}

namespace {

constexpr EnumTextRow<ThermalLevel, 3> kThermalLevels[] = {
    { ThermalLevel::unavailable, u"unavailable", u"不可用", u"不可用" },
    { ThermalLevel::nominal, u"nominal", u"良好", u"正常 (Nominal)" },
    { ThermalLevel::fair, u"fair", u"温热", u"轻度温热 (Fair)" },
    { ThermalLevel::serious, u"serious", u"过热", u"较高负载温升 (Serious)" },
    { ThermalLevel::critical, u"critical", u"过热", u"紧急限频 (Critical)" },
};

} // namespace

EnumTextTable<ThermalLevel, 3> enumTextTable(ThermalLevel)
{
    return kThermalLevels;
}

QList<double> emptyHistory()
{
    return QList<double>(kHistoryLength, 0.0);
}

QList<double> appendedHistory(QList<double> history, double value)
{
    if (history.size() >= kHistoryLength)
        history.removeFirst();
    history.append(value);
    return history;
}

QString uptimeText(double seconds)
{
    const auto days = static_cast<qint64>(seconds / 86'400);
    const auto hours = static_cast<qint64>(std::fmod(seconds, 86'400) / 3'600);
    const auto minutes = static_cast<qint64>(std::fmod(seconds, 3'600) / 60);
    if (days >= 1)
        return QStringLiteral("%1天 %2小时").arg(days).arg(hours);
    if (hours >= 1)
        return QStringLiteral("%1小时 %2分").arg(hours).arg(minutes);
    return QStringLiteral("%1分钟").arg(minutes);
}

QString ProcessItem::memoryText() const
{
    const double megabytes = static_cast<double>(memoryBytes) / kBytesPerMiB;
    if (megabytes >= 1024)
        return metricsPrinted("%.2f GB", megabytes / 1024);
    return metricsPrinted("%.1f MB", megabytes);
}

QString ListeningPortItem::id() const
{
    return QStringLiteral("%1:%2:%3").arg(protocolType).arg(port).arg(pid);
}

bool ListeningPortItem::isLocalAddress() const
{
    return address.contains(QLatin1String("127.0.0.1")) || address.contains(QLatin1String("::1"))
        || address.contains(QLatin1String("localhost"));
}

std::optional<QUrl> ListeningPortItem::localURL() const
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    return QUrl(QStringLiteral("http://localhost:%1").arg(port));
}

QString productFamilyName(const QString &model)
{
    static const std::pair<const char *, const char *> families[] = {
        { "MacBookAir", "MacBook Air" },
        { "MacBookPro", "MacBook Pro" },
        { "Macmini", "Mac mini" },
        { "Mac16,10", "Mac mini" },
        { "Mac15", "Mac mini" },
        { "MacStudio", "Mac Studio" },
        { "MacPro", "Mac Pro" },
        { "iMac", "iMac" },
    };
    for (const auto &[part, family] : families) {
        if (model.contains(QLatin1String(part)))
            return QLatin1String(family);
    }
    const QString trimmed = model.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Linux 主机") : trimmed;
}

QString formatCapacity(quint64 bytes)
{
    // The threshold is 1000 GB, the division 1024: 1000 GB is 0.98 TB, written 1.0 TB.
    const double gigabytes = static_cast<double>(bytes) / kBytesPerGiB;
    if (gigabytes >= 1000)
        return metricsPrinted("%.1f TB", gigabytes / 1024);
    return metricsPrinted("%.0f GB", gigabytes);
}

QString formatCapacityRounded(quint64 bytes)
{
    const double gigabytes = static_cast<double>(bytes) / kBytesPerGiB;
    if (gigabytes >= 1000)
        return metricsPrinted("%.0f TB", std::round(gigabytes / 1024));
    return metricsPrinted("%.0f GB", gigabytes);
}

std::pair<QString, QString> formatSpeedParts(double bytesPerSecond)
{
    if (bytesPerSecond >= kBytesPerGiB)
        return { metricsPrinted("%.2f", bytesPerSecond / kBytesPerGiB), QStringLiteral("GB/s") };
    if (bytesPerSecond >= kBytesPerMiB)
        return { metricsPrinted("%.2f", bytesPerSecond / kBytesPerMiB), QStringLiteral("MB/s") };
    if (bytesPerSecond >= kBytesPerKiB)
        return { metricsPrinted("%.1f", bytesPerSecond / kBytesPerKiB), QStringLiteral("KB/s") };
    return { metricsPrinted("%.0f", bytesPerSecond), QStringLiteral("B/s") };
}

QString formatByteCount(quint64 bytes)
{
    const auto value = static_cast<double>(bytes);
    if (value >= kBytesPerTiB)
        return metricsPrinted("%.2f TB", value / kBytesPerTiB);
    if (value >= kBytesPerGiB)
        return metricsPrinted("%.1f GB", value / kBytesPerGiB);
    if (value < kBytesPerMiB)
        return metricsPrinted("%.0f KB", value / kBytesPerKiB);
    return metricsPrinted("%.0f MB", value / kBytesPerMiB);
}
