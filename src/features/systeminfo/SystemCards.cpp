#include "features/systeminfo/SystemCards.h"

#include <algorithm>
#include <cmath>

namespace {

const char kGreen[] = "2E7D32";

QString printed(const char *format, double value)
{
    return QString::asprintf(format, value);
}

double gigabytes(quint64 bytes)
{
    return double(bytes) / kBytesPerGiB;
}

SystemMetricCard cpuCard(const SystemCardsInput &input)
{
    const CPUMetrics &cpu = input.cpu;
    SystemMetricCard card;
    card.title = QStringLiteral("CPU");
    card.iconName = QStringLiteral("cpu");
    card.themeColor = QStringLiteral("1976D2");
    card.iconBgColor = QStringLiteral("E3F2FD");
    card.subtitle = QStringLiteral("Now");
    card.mainValue = QString::number(qint64(std::round(cpu.totalUsage)));
    card.mainUnit = QStringLiteral("%");
    card.subItems = {
        { QStringLiteral("User 用户态"), printed("%.1f%%", cpu.userUsage) },
        { QStringLiteral("System 系统态"), printed("%.1f%%", cpu.systemUsage) },
        { QStringLiteral("物理核心"),
            QString::number(input.hardware.physicalCoreCount) + QStringLiteral(" 核") },
    };
    card.history = cpu.history;
    card.category = ReportCategory::cpu;
    return card;
}

SystemMetricCard memoryCard(const SystemCardsInput &input)
{
    const MemoryMetrics &memory = input.memory;
    SystemMetricCard card;
    card.title = QStringLiteral("Memory");
    card.iconName = QStringLiteral("memorychip");
    card.themeColor = QLatin1String(kGreen);
    card.iconBgColor = QStringLiteral("E8F5E9");
    card.subtitle = QStringLiteral("In use of ") + printed("%.0f GB", gigabytes(memory.totalBytes));
    card.mainValue = printed("%.1f", gigabytes(memory.usedBytes));
    card.mainUnit = QStringLiteral("GB");
    const bool high = isMemoryHigh(memory);
    card.tagText = high ? QStringLiteral("! 偏高") : QStringLiteral("正常");
    card.tagColor = high ? QStringLiteral("warning") : QLatin1String(kGreen);
    card.subItems = {
        { QStringLiteral("App 应用"), printed("%.1f GB", gigabytes(memory.appBytes)) },
        { QStringLiteral("Wired 联动"), printed("%.1f GB", gigabytes(memory.wiredBytes)) },
        { QStringLiteral("Compressed"), printed("%.1f GB", gigabytes(memory.compressedBytes)) },
    };
    card.history = memory.history;
    card.category = ReportCategory::memoryStorage;
    return card;
}

SystemMetricCard gpuCard(const SystemCardsInput &input)
{
    const SystemHardwareSummary &hardware = input.hardware;
    SystemMetricCard card;
    card.title = QStringLiteral("GPU & 芯片架构");
    card.iconName = QStringLiteral("cube.fill");
    card.themeColor = QStringLiteral("D32F2F");
    card.iconBgColor = QStringLiteral("FFEBEE");
    card.subtitle = hardware.chipName;
    card.mainValue = QString::number(hardware.logicalCoreCount);
    card.mainUnit = QStringLiteral("Cores");
    card.tagText
        = hardware.architecture.isEmpty() ? QStringLiteral("不可用") : hardware.architecture;
    card.tagColor = QStringLiteral("D32F2F");
    card.subItems = {
        { QStringLiteral("图形处理器"),
            hardware.gpuName.isEmpty() ? QStringLiteral("不可用") : hardware.gpuName },
        { QStringLiteral("系统版本"), hardware.osVersion },
        { QStringLiteral("硬件状态"), EnumText::label(input.cpu.thermalLevel) },
    };
    card.history = input.cpu.gpuHistory.isEmpty() ? derivedGpuHistory(input.cpu.history)
                                                  : input.cpu.gpuHistory;
    card.category = ReportCategory::graphicsDisplays;
    return card;
}

SystemMetricCard diskCard(const SystemCardsInput &input)
{
    const DiskMetrics &disk = input.disk;
    SystemMetricCard card;
    card.title = QStringLiteral("Disk");
    card.iconName = QStringLiteral("internaldrive");
    card.themeColor = QStringLiteral("D97B29");
    card.iconBgColor = QStringLiteral("FFF3E0");
    card.subtitle = QStringLiteral("Free of ") + formatCapacityRounded(disk.totalBytes);
    const QString free = formatCapacity(disk.freeBytes);
    card.mainValue = QString(free).remove(QStringLiteral(" GB")).remove(QStringLiteral(" TB"));
    card.mainUnit
        = free.endsWith(QLatin1String("TB")) ? QStringLiteral("TB") : QStringLiteral("GB");
    const double freeShare
        = disk.totalBytes == 0 ? 0 : double(disk.freeBytes) / double(disk.totalBytes) * 100;
    card.subItems = {
        { QStringLiteral("空闲占比"), printed("%.0f%%", freeShare) },
        { QStringLiteral("已用空间"), printed("%.0f GB", gigabytes(disk.usedBytes)) },
        { QStringLiteral("主卷挂载"), QStringLiteral("/") },
    };
    card.history = disk.history;
    card.category = ReportCategory::memoryStorage;
    return card;
}

SystemMetricCard networkCard(const SystemCardsInput &input)
{
    const NetworkMetrics &network = input.network;
    SystemMetricCard card;
    card.title = QStringLiteral("Network");
    card.iconName = QStringLiteral("network");
    card.themeColor = QStringLiteral("00897B");
    card.iconBgColor = QStringLiteral("E0F2F1");
    card.subtitle = QStringLiteral("Downloading 实时下行");
    const auto [download, downloadUnit] = formatSpeedParts(network.downloadSpeedBytes);
    card.mainValue = download;
    card.mainUnit = downloadUnit;
    const auto [upload, uploadUnit] = formatSpeedParts(network.uploadSpeedBytes);
    card.subItems = {
        { QStringLiteral("上行速率"), upload + QLatin1Char(' ') + uploadUnit },
        { QStringLiteral("下行总流量"), formatByteCount(network.totalReceivedBytes) },
        { QStringLiteral("上行总流量"), formatByteCount(network.totalSentBytes) },
    };
    card.history = network.history;
    card.category = ReportCategory::network;
    return card;
}

SystemMetricCard powerCard(const SystemCardsInput &input)
{
    const PowerMetrics &power = input.power;
    SystemMetricCard card;
    card.title = power.hasBattery ? QStringLiteral("Battery") : QStringLiteral("Power & Load");
    card.iconName = power.hasBattery ? QStringLiteral("battery.100.bolt")
                                     : QStringLiteral("bolt.badge.clock.fill");
    card.themeColor = QLatin1String(kGreen);
    card.iconBgColor = QStringLiteral("E8F5E9");
    card.subtitle = power.powerSourceDescription;
    card.mainValue = power.hasBattery ? QString::number(power.batteryPercent)
                                      : printed("%.2f", power.loadAverage1m);
    card.mainUnit = power.hasBattery ? QStringLiteral("%") : QStringLiteral("Load");
    if (power.hasBattery)
        card.tagText = power.isCharging ? QStringLiteral("充电中") : QStringLiteral("放电中");
    else
        card.tagText = QStringLiteral("正常");
    card.tagColor = QLatin1String(kGreen);
    card.subItems = {
        { QStringLiteral("系统负载(5m)"), printed("%.2f", power.loadAverage5m) },
        { QStringLiteral("系统负载(15m)"), printed("%.2f", power.loadAverage15m) },
        { QStringLiteral("开机时长"), input.uptimeText },
    };
    card.history = power.history;
    card.category = ReportCategory::powerBattery;
    return card;
}

} // namespace

QList<SystemMetricCard> systemCards(const SystemCardsInput &input)
{
    return { cpuCard(input), memoryCard(input), gpuCard(input), diskCard(input), networkCard(input),
        powerCard(input) };
}

bool isMemoryHigh(const MemoryMetrics &memory)
{
    return memory.totalBytes != 0
        && double(memory.usedBytes) / double(memory.totalBytes) * 100 > 80;
}

QList<double> derivedGpuHistory(const QList<double> &cpuHistory)
{
    QList<double> values;
    values.reserve(cpuHistory.size());
    for (double value : cpuHistory)
        values.append(std::max(value * 0.75, 4.0));
    return values;
}
