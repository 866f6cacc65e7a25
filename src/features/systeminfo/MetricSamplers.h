#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "platform/GraphicsDevices.h"
#include "platform/MachineMetrics.h"
#include "platform/TemperatureSensors.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The five samplers of the system monitor: each takes the machine's counters (platform/
// MachineMetrics: the running system, fixture folders or a test's stand-in) and makes the next
// record from the published one, a history point added. Not thread-safe: the monitor runs them
// on its one queue.
namespace MetricSamplers {

using CpuTicks = MachineMetrics::CpuTicks;
using MeminfoFields = MachineMetrics::MeminfoFields;
using FileSystemBlocks = MachineMetrics::FileSystemBlocks;
using NetworkCounters = MachineMetrics::NetworkCounters;
using LoadAverages = MachineMetrics::LoadAverages;

class CpuSampler final
{
public:
    // The record to publish, or none: the first sample only stores its ticks, and so does one
    // with no tick passed or a counter that went backwards.
    std::optional<CPUMetrics> next(const CpuTicks &ticks, const CPUMetrics &published);
    // Reads the machine's ticks.
    std::optional<CPUMetrics> sample(const CPUMetrics &published, MachineMetrics &machine);

private:
    std::optional<CpuTicks> m_previous;
};

// used = MemTotal − MemAvailable, wired = Unevictable + KernelStack + PageTables + SUnreclaim,
// compressed = Zswap, app = the rest of used, cached = Cached + Buffers + SReclaimable.
MemoryMetrics memoryMetrics(const MeminfoFields &fields, const MemoryMetrics &published);
// memoryMetrics of a text of the kernel's memory counters (meminfo); none without MemTotal.
std::optional<MemoryMetrics> memoryFromMeminfo(
    const QByteArray &meminfo, const MemoryMetrics &published);
std::optional<MemoryMetrics> sampleMemory(const MemoryMetrics &published, MachineMetrics &machine);

// The disk record as df writes its figures: the size, used = all blocks less the free ones (the
// blocks reserved for root count as neither used nor available), free = what a user may still
// fill, and the used share of what a user can have (used + available).
DiskMetrics diskFromBlocks(const FileSystemBlocks &blocks, const DiskMetrics &published);
// None when the file system does not answer.
std::optional<DiskMetrics> sampleDisk(const DiskMetrics &published, MachineMetrics &machine);

class NetworkSampler final
{
public:
    // Speeds since the previous sample: 0 the first time, for samples under 0.1 s apart and for a
    // counter that went down. seconds is any steady clock.
    NetworkMetrics next(
        const NetworkCounters &counters, double seconds, const NetworkMetrics &published);
    std::optional<NetworkMetrics> sample(const NetworkMetrics &published, MachineMetrics &machine);

private:
    struct Previous
    {
        NetworkCounters counters;
        double seconds = 0;
    };
    std::optional<Previous> m_previous;
};

struct PowerSupply
{
    bool hasBattery = false;
    qint64 batteryPercent = 100;
    bool isCharging = false;
    QString description;
};

// The supply as the cards name it: a battery on its adapter "外接电源适配器", else "电池供电"; a
// machine that reports no battery (none in the power supply folder, none from UPower) is a
// desktop on outside power, "外接电源供电 (台式机)" at 100 %.
PowerSupply powerSupplyOf(const MachineMetrics::PowerSupply &supply);

PowerMetrics powerMetrics(const PowerSupply &supply, const std::optional<LoadAverages> &loads,
    const PowerMetrics &published);
PowerMetrics samplePower(const PowerMetrics &published, MachineMetrics &machine);

// The graphics history after one more cycle: the device's busy percent appended (0 when the
// counter does not read this time) to the 24-point history; empty when there is no device or its
// driver does not count.
QList<double> nextGpuHistory(const std::optional<GraphicsDevice> &device,
    const QList<double> &history, MachineMetrics &machine);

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

// What is known of the machine once, from its hardware facts.
SystemHardwareSummary hardwareSummary(const MachineMetrics::Hardware &facts);
SystemHardwareSummary readHardwareSummary(MachineMetrics &machine);

} // namespace MetricSamplers
