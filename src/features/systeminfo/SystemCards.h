#pragma once

#include "features/systeminfo/ReportCategory.h"
#include "features/systeminfo/SystemMetrics.h"

#include <QList>
#include <QString>

#include <optional>

// The six metric cards of the system information page (CPU, memory, GPU and chip; disk,
// network, power and load) as a pure function of the monitor's records: what each card shows
// and which report category its detail action opens.

struct MetricSubItem
{
    QString label;
    QString value;

    bool operator==(const MetricSubItem &) const = default;
};

// Colours are six hex digits ("1976D2") or a theme role by name ("warning").
struct SystemMetricCard
{
    QString title;
    QString iconName;
    QString themeColor;
    QString iconBgColor;
    std::optional<QString> subtitle;
    QString mainValue;
    std::optional<QString> mainUnit;
    std::optional<QString> tagText;
    std::optional<QString> tagColor;
    QList<MetricSubItem> subItems;
    QList<double> history;
    ReportCategory category = ReportCategory::hardware;

    bool operator==(const SystemMetricCard &) const = default;
};

// What the cards are made of: the monitor's published records, and what is read at drawing time.
struct SystemCardsInput
{
    SystemHardwareSummary hardware;
    CPUMetrics cpu;
    MemoryMetrics memory;
    DiskMetrics disk;
    NetworkMetrics network;
    PowerMetrics power;
    QString uptimeText;

    bool operator==(const SystemCardsInput &) const = default;
};

// The cards in page order: CPU, memory, GPU and chip, disk, network, power and load.
QList<SystemMetricCard> systemCards(const SystemCardsInput &input);

// Memory counts as high above 80 % of a known total.
bool isMemoryHigh(const MemoryMetrics &memory);
// The GPU and chip card's curve when the driver counts no GPU busy share: the CPU's at three
// quarters, at least 4.
QList<double> derivedGpuHistory(const QList<double> &cpuHistory);
