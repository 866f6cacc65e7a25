#include "features/systeminfo/SystemMonitorService.h"

#include "features/systeminfo/MetricSamplers.h"
#include "platform/SerialQueue.h"

#include <QPointer>

#include <cmath>

// The queue's side of the monitor: the counters of the previous sample and the records as last
// made, so cycles queued behind each other each add their own history point.
struct SystemMonitorService::Samplers
{
    MetricSamplers::CpuSampler cpuSampler;
    MetricSamplers::NetworkSampler networkSampler;
    CPUMetrics cpu;
    MemoryMetrics memory;
    DiskMetrics disk;
    NetworkMetrics network;
    PowerMetrics power;
};

// What one cycle made; a sampler that could not read leaves its record out.
struct SystemMonitorService::Cycle
{
    std::optional<CPUMetrics> cpu;
    std::optional<MemoryMetrics> memory;
    std::optional<DiskMetrics> disk;
    std::optional<NetworkMetrics> network;
    std::optional<PowerMetrics> power;
};

SystemMonitorService::SystemMonitorService(QObject *parent)
    : SystemMonitorService(Sources {}, parent)
{
}

SystemMonitorService::SystemMonitorService(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_samplers(std::make_shared<Samplers>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("kelo.systemmonitor")))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SystemMonitorService::sampleAll);
    m_hardwareSummary = MetricSamplers::readHardwareSummary();
    sampleAll();
    restartTimer();
}

SystemMonitorService::~SystemMonitorService()
{
    m_timer.stop();
    m_queue.reset(); // waits for the work queued; what it posted back is dropped with this object
}

void SystemMonitorService::setRefreshInterval(SystemMonitorInterval interval)
{
    const bool changedValue = interval != m_refreshInterval;
    m_refreshInterval = interval;
    if (changedValue)
        emit changed();
    restartTimer();
}

void SystemMonitorService::setPaused(bool paused)
{
    const bool changedValue = paused != m_isPaused;
    m_isPaused = paused;
    if (changedValue)
        emit changed();
    restartTimer();
}

void SystemMonitorService::restartTimer()
{
    m_timer.stop();
    if (m_isPaused || m_refreshInterval == SystemMonitorInterval::paused)
        return;
    m_timer.start(static_cast<int>(std::lround(rawValue(m_refreshInterval) * 1000)));
}

void SystemMonitorService::sampleAll()
{
    setRefreshing(true);
    QTimer::singleShot(kRefreshingMs, this, [this] { setRefreshing(false); });

    ++m_cyclesInFlight;
    m_queue->async([this, samplers = m_samplers, sources = m_sources] {
        Cycle cycle;
        Samplers &s = *samplers;
        if ((cycle.cpu = s.cpuSampler.sample(s.cpu, sources.procRoot)))
            s.cpu = *cycle.cpu;
        if ((cycle.memory = MetricSamplers::sampleMemory(s.memory, sources.procRoot)))
            s.memory = *cycle.memory;
        if ((cycle.disk = MetricSamplers::sampleDisk(s.disk, sources.diskPath)))
            s.disk = *cycle.disk;
        if ((cycle.network = s.networkSampler.sample(s.network, sources.sysClassNet)))
            s.network = *cycle.network;
        cycle.power = MetricSamplers::samplePower(s.power, sources.powerSupply, sources.procRoot);
        s.power = *cycle.power;
        // Posted to this object: dropped unread when it is gone by then.
        QMetaObject::invokeMethod(this, [this, cycle] { publish(cycle); }, Qt::QueuedConnection);
    });
}

void SystemMonitorService::publish(const Cycle &cycle)
{
    --m_cyclesInFlight;
    bool any = false;
    const auto assign = [&any](auto &published, const auto &next) {
        if (next && *next != published) {
            published = *next;
            any = true;
        }
    };
    assign(m_cpu, cycle.cpu);
    assign(m_memory, cycle.memory);
    assign(m_disk, cycle.disk);
    assign(m_network, cycle.network);
    assign(m_power, cycle.power);
    if (any)
        emit changed();
    emit sampled();
}

void SystemMonitorService::setRefreshing(bool refreshing)
{
    if (m_isRefreshing == refreshing)
        return;
    m_isRefreshing = refreshing;
    emit changed();
}
