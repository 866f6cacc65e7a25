#include "features/systeminfo/SystemMonitorService.h"

#include "features/systeminfo/MetricSamplers.h"
#include "features/systeminfo/PortListing.h"
#include "features/systeminfo/ProcessListing.h"
#include "platform/BackgroundWork.h"
#include "platform/ProcessSignals.h"
#include "platform/SerialQueue.h"

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The first listing has no earlier one to compare with: it reads twice this far apart.
constexpr auto kFirstListingGap = std::chrono::milliseconds(500);

} // namespace

// The queue's side of the monitor: the counters of the previous sample and the records as last
// made, so cycles queued behind each other each add their own history point.
struct SystemMonitorService::Samplers
{
    explicit Samplers(double clockTicksPerSecond)
        : processSampler(clockTicksPerSecond)
    { }

    MetricSamplers::CpuSampler cpuSampler;
    MetricSamplers::NetworkSampler networkSampler;
    ProcessListing::ProcessSampler processSampler;
    std::optional<GraphicsDevice> gpu;
    PortListing::KnownOwners portOwners;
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
{ }

SystemMonitorService::SystemMonitorService(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_samplers(std::make_shared<Samplers>(m_sources.processes->clockTicksPerSecond()))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("kelo.systemmonitor")))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SystemMonitorService::sampleAll);
    // The summary names the graphics device from the PCI ID list: a read worth keeping off the
    // main thread, like the cycles'.
    ++m_cyclesInFlight;
    m_queue->async([this, samplers = m_samplers, machine = m_sources.machine] {
        const SystemHardwareSummary summary = MetricSamplers::readHardwareSummary(*machine);
        samplers->gpu = machine->graphicsDevice();
        QMetaObject::invokeMethod(
            this,
            [this, summary] {
                --m_cyclesInFlight;
                if (summary != m_hardwareSummary) {
                    m_hardwareSummary = summary;
                    emit changed();
                }
            },
            Qt::QueuedConnection);
    });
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
    m_queue->async([this, samplers = m_samplers, machine = m_sources.machine] {
        Cycle cycle;
        Samplers &s = *samplers;
        MachineMetrics &m = *machine;
        if ((cycle.cpu = s.cpuSampler.sample(s.cpu, m))) {
            cycle.cpu->gpuHistory = MetricSamplers::nextGpuHistory(s.gpu, s.cpu.gpuHistory, m);
            MetricSamplers::setTemperature(
                *cycle.cpu, MetricSamplers::cpuPackageSensor(m.temperatures()));
            s.cpu = *cycle.cpu;
        }
        if ((cycle.memory = MetricSamplers::sampleMemory(s.memory, m)))
            s.memory = *cycle.memory;
        if ((cycle.disk = MetricSamplers::sampleDisk(s.disk, m)))
            s.disk = *cycle.disk;
        if ((cycle.network = s.networkSampler.sample(s.network, m)))
            s.network = *cycle.network;
        cycle.power = MetricSamplers::samplePower(s.power, m);
        s.power = *cycle.power;
        // Posted to this object: dropped unread when it is gone by then.
        QMetaObject::invokeMethod(
            this, [this, cycle] { publish(cycle); }, Qt::QueuedConnection);
    });
    refreshProcesses();
    refreshListeningPorts();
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

void SystemMonitorService::setProcessSortOrder(ProcessSortOrder order)
{
    const bool changedValue = order != m_processSortOrder;
    m_processSortOrder = order;
    if (changedValue)
        emit changed();
    refreshProcesses();
}

void SystemMonitorService::refreshProcesses()
{
    ++m_listingsInFlight;
    m_queue->async([this, samplers = m_samplers, table = m_sources.processes,
                       order = m_processSortOrder, self = int(QCoreApplication::applicationPid())] {
        Samplers &s = *samplers;
        const quint64 memoryTotal = s.memory.totalBytes;
        if (!s.processSampler.hasPrevious()) {
            s.processSampler.next(
                table->list(), MetricSamplers::steadySeconds(), memoryTotal, self);
            std::this_thread::sleep_for(kFirstListingGap);
        }
        const QList<ProcessItem> items
            = s.processSampler.listing(*table, order, memoryTotal, self, kListedProcesses);
        QMetaObject::invokeMethod(
            this,
            [this, items] {
                --m_listingsInFlight;
                if (items != m_topProcesses) {
                    m_topProcesses = items;
                    emit changed();
                }
                emit listed();
            },
            Qt::QueuedConnection);
    });
}

void SystemMonitorService::setPortSearchText(const QString &text)
{
    if (text == m_portSearchText)
        return;
    m_portSearchText = text;
    emit changed();
}

QList<ListeningPortItem> SystemMonitorService::filteredListeningPorts() const
{
    return PortListing::filtered(m_listeningPorts, m_portSearchText);
}

void SystemMonitorService::refreshListeningPorts()
{
    ++m_listingsInFlight;
    m_queue->async(
        [this, samplers = m_samplers, sockets = m_sources.ports, table = m_sources.processes] {
            const QList<ListeningPortItem> ports
                = PortListing::read(*sockets, *table, samplers->portOwners);
            QMetaObject::invokeMethod(
                this,
                [this, ports] {
                    --m_listingsInFlight;
                    if (ports != m_listeningPorts || !m_portsListed) {
                        m_listeningPorts = ports;
                        m_portsListed = true;
                        emit changed();
                    }
                    emit listed();
                },
                Qt::QueuedConnection);
        });
}

QString SystemMonitorService::processNameOf(int pid) const
{
    for (const ProcessItem &item : m_topProcesses) {
        if (item.pid == pid)
            return item.name;
    }
    for (const ListeningPortItem &item : m_listeningPorts) {
        if (item.pid == pid)
            return item.processName;
    }
    const QString name = ProcessListing::processName(*m_sources.processes, pid);
    return name.isEmpty() ? QStringLiteral("未知进程") : name;
}

QString SystemMonitorService::uptimeText() const
{
    return ::uptimeText(m_sources.machine->uptimeSeconds().value_or(0));
}

ProcessTerminationConfirmation SystemMonitorService::terminationConfirmation(int pid) const
{
    return { QStringLiteral("结束进程"),
        QStringLiteral("确定要结束进程 [%1 (PID: %2)] 吗？它未保存的数据会丢失。")
            .arg(processNameOf(pid))
            .arg(pid) };
}

void SystemMonitorService::terminateProcess(
    int pid, std::function<void(const ProcessTermination &)> done)
{
    const QString label = QStringLiteral("%1 (PID: %2)").arg(processNameOf(pid)).arg(pid);
    runInBackground(
        this,
        [pid] { return ProcessSignals::terminate(pid, std::chrono::milliseconds(kKillDelayMs)); },
        [this, label, done = std::move(done)](const ProcessSignals::StopOutcome &stop) {
            using Outcome = ProcessTermination::Outcome;
            ProcessTermination result;
            switch (stop.refusal) {
            case ProcessSignals::Refusal::None:
            case ProcessSignals::Refusal::NoProcess:
                if (!stop.process || stop.refusal == ProcessSignals::Refusal::NoProcess)
                    result.outcome = Outcome::alreadyGone;
                else if (!stop.ended)
                    result.reason = QStringLiteral("该进程在强行终止后仍在运行");
                else
                    result.outcome = stop.killed ? Outcome::killed : Outcome::terminated;
                break;
            case ProcessSignals::Refusal::ReservedPid:
                result.reason = QStringLiteral("该进程是系统进程");
                break;
            case ProcessSignals::Refusal::OwnProcess:
                result.reason = QStringLiteral("该进程是 Kelo 自身");
                break;
            case ProcessSignals::Refusal::OtherUser:
                result.reason
                    = QStringLiteral("该进程属于用户 %1")
                          .arg(stop.process ? ProcessSignals::userName(stop.process->realUid)
                                            : QStringLiteral("其他用户"));
                break;
            }
            switch (result.outcome) {
            case Outcome::terminated:
            case Outcome::killed:
                result.toast = QStringLiteral("已向进程 [%1] 发送终止信号").arg(label);
                result.toastKind = ToastKind::success;
                break;
            case Outcome::alreadyGone:
                result.toast = QStringLiteral("进程 [%1] 已不存在").arg(label);
                break;
            case Outcome::refused:
                result.toast = QStringLiteral("无法终止进程 %1: %2").arg(label, result.reason);
                break;
            }
            refreshProcesses();
            refreshListeningPorts();
            if (onShowToast)
                onShowToast(result.toast, result.toastKind);
            if (done)
                done(result);
        });
}
