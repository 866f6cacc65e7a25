#pragma once

#include "platform/MachineMetrics.h"

// A machine whose counters the test sets; each read answers what they hold at that moment.
class StandInMachine final : public MachineMetrics
{
public:
    std::optional<CpuTicks> ticks;
    std::optional<MeminfoFields> memory;
    std::optional<FileSystemBlocks> blocks;
    std::optional<NetworkCounters> network;
    std::optional<LoadAverages> loads;
    PowerSupply supply;
    QList<TemperatureSensor> sensors;
    std::optional<GraphicsDevice> gpu;
    std::optional<double> gpuBusy;
    Hardware facts;

    std::optional<CpuTicks> cpuTicks() override { return ticks; }
    std::optional<MeminfoFields> meminfo() override { return memory; }
    std::optional<FileSystemBlocks> fileSystem() override { return blocks; }
    std::optional<NetworkCounters> networkCounters() override { return network; }
    std::optional<LoadAverages> loadAverages() override { return loads; }
    PowerSupply powerSupply() override { return supply; }
    QList<TemperatureSensor> temperatures() override { return sensors; }
    std::optional<GraphicsDevice> graphicsDevice() override { return gpu; }
    std::optional<double> graphicsBusyPercent(const GraphicsDevice &) override { return gpuBusy; }
    Hardware hardware() override { return facts; }
};
