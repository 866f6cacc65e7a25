#pragma once

#include "platform/MachineMetrics.h"

#include <mutex>

// A machine whose counters the test sets; each read answers what they hold at that moment. The
// monitor reads on its queue: a test changes the counters through change() while cycles may run.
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
    std::optional<double> uptime;

    template<typename Change> void change(Change &&apply)
    {
        const std::lock_guard lock(m_mutex);
        apply(*this);
    }

    std::optional<CpuTicks> cpuTicks() override { return read(ticks); }
    std::optional<MeminfoFields> meminfo() override { return read(memory); }
    std::optional<FileSystemBlocks> fileSystem() override { return read(blocks); }
    std::optional<NetworkCounters> networkCounters() override { return read(network); }
    std::optional<LoadAverages> loadAverages() override { return read(loads); }
    PowerSupply powerSupply() override { return read(supply); }
    QList<TemperatureSensor> temperatures() override { return read(sensors); }
    std::optional<GraphicsDevice> graphicsDevice() override { return read(gpu); }
    std::optional<double> graphicsBusyPercent(const GraphicsDevice &) override
    {
        return read(gpuBusy);
    }
    Hardware hardware() override { return read(facts); }
    std::optional<double> uptimeSeconds() override { return read(uptime); }

private:
    template<typename T> T read(const T &value)
    {
        const std::lock_guard lock(m_mutex);
        return value;
    }

    std::mutex m_mutex;
};
