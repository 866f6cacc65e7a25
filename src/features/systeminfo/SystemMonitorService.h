#pragma once

#include "core/ToastKind.h"
#include "features/systeminfo/SystemMetrics.h"
#include "platform/MachineMetrics.h"
#include "platform/PortOwners.h"
#include "platform/ProcessTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class SerialQueue;

// What asking to end a process did.
struct ProcessTermination
{
    enum class Outcome {
        terminated, // it ended after SIGTERM
        killed, // it ignored SIGTERM and ended after SIGKILL
        alreadyGone, // nothing was sent: it had ended
        refused, // nothing was sent (or it outlived SIGKILL): reason says why
    };
    Outcome outcome = Outcome::refused;
    QString reason;
    QString toast;
    ToastKind toastKind = ToastKind::warning;
};

// The question asked before a process is ended.
struct ProcessTerminationConfirmation
{
    QString title;
    QString message;
};

// The live monitor of the machine, the system information feature's view model: the hardware
// summary read once; CPU, memory, disk, network and power sampled every 1, 3 or 5 s for the life
// of the monitor, whether or not its page is shown, each with a history of 24 points; the 30
// busiest processes and the listening TCP ports, listed with each cycle likewise; ending a
// process. Every cycle and listing reads the kernel on the monitor's own serial queue, which keeps
// the previous counters; the main thread only publishes, each record or list in one assignment
// and only when it changed. The window's state owns the one monitor; the probe and tests make
// their own.
class SystemMonitorService final : public QObject
{
    Q_OBJECT

public:
    // The machine the monitor reads: the running system's by default; tests give fixture folders
    // or stand-ins.
    struct Sources
    {
        std::shared_ptr<MachineMetrics> machine = MachineMetrics::running();
        std::shared_ptr<ProcessTable> processes = ProcessTable::running();
        std::shared_ptr<PortOwners> ports = PortOwners::running();
    };

    static constexpr int kRefreshingMs = 300;
    static constexpr int kKillDelayMs = 800;
    static constexpr int kListedProcesses = 30;

    // Queues the reading of the hardware summary and the first cycle, and starts the timer.
    explicit SystemMonitorService(QObject *parent = nullptr);
    explicit SystemMonitorService(Sources sources, QObject *parent = nullptr);
    ~SystemMonitorService() override;

    ToastCallback onShowToast;

    // Published once, before the first cycle's records.
    const SystemHardwareSummary &hardwareSummary() const { return m_hardwareSummary; }
    const CPUMetrics &cpuMetrics() const { return m_cpu; }
    const MemoryMetrics &memoryMetrics() const { return m_memory; }
    const DiskMetrics &diskMetrics() const { return m_disk; }
    const NetworkMetrics &networkMetrics() const { return m_network; }
    const PowerMetrics &powerMetrics() const { return m_power; }
    // The machine's uptime now ("2天 5小时"); 0 minutes when it does not read. Reads the machine:
    // a small file, any thread.
    QString uptimeText() const;

    SystemMonitorInterval refreshInterval() const { return m_refreshInterval; }
    // Every assignment, also of the same value, restarts the timer.
    void setRefreshInterval(SystemMonitorInterval interval);
    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused);
    bool isRefreshing() const { return m_isRefreshing; }

    // Stops the timer and starts it again at the interval unless sampling is paused.
    void restartTimer();
    bool isTimerRunning() const { return m_timer.isActive(); }
    int timerIntervalMs() const { return m_timer.interval(); }

    // One cycle: the five samplers on the queue, their records published when they come back,
    // then the process and the port listing. Returns at once; isRefreshing reads true for 0.3 s
    // from here.
    void sampleAll();
    // Cycles (the summary's read among them) and listings queued and not yet published.
    int cyclesInFlight() const { return m_cyclesInFlight; }
    int listingsInFlight() const { return m_listingsInFlight; }

    const QList<ProcessItem> &topProcesses() const { return m_topProcesses; }
    ProcessSortOrder processSortOrder() const { return m_processSortOrder; }
    // Every assignment, also of the same value, lists the processes again.
    void setProcessSortOrder(ProcessSortOrder order);
    // Lists the processes on the queue: their CPU shares since the previous listing (the first
    // listing reads twice, 0.5 s apart).
    void refreshProcesses();

    const QList<ListeningPortItem> &listeningPorts() const { return m_listeningPorts; }
    // Whether a port listing has completed (so an empty list means no port listens).
    bool portsListed() const { return m_portsListed; }
    const QString &portSearchText() const { return m_portSearchText; }
    void setPortSearchText(const QString &text);
    QList<ListeningPortItem> filteredListeningPorts() const;
    void refreshListeningPorts();

    ProcessTerminationConfirmation terminationConfirmation(int pid) const;
    // SIGTERM, then SIGKILL 0.8 s later when the same process still lives; refused for pid <= 1,
    // Kelo itself and other users' processes. Then both lists refresh, the toast is shown and
    // done is called on the main thread (unless the monitor is gone by then).
    void terminateProcess(int pid, std::function<void(const ProcessTermination &)> done = {});

signals:
    void changed();
    // A cycle's records were published (or found unchanged).
    void sampled();
    // A process or port listing was published (or found unchanged).
    void listed();

private:
    struct Samplers;
    struct Cycle;

    void publish(const Cycle &cycle);
    void setRefreshing(bool refreshing);
    QString processNameOf(int pid) const;

    Sources m_sources;
    SystemHardwareSummary m_hardwareSummary;
    CPUMetrics m_cpu;
    MemoryMetrics m_memory;
    DiskMetrics m_disk;
    NetworkMetrics m_network;
    PowerMetrics m_power;
    SystemMonitorInterval m_refreshInterval = SystemMonitorInterval::normal;
    bool m_isPaused = false;
    bool m_isRefreshing = false;
    int m_cyclesInFlight = 0;
    int m_listingsInFlight = 0;
    QList<ProcessItem> m_topProcesses;
    ProcessSortOrder m_processSortOrder = ProcessSortOrder::cpu;
    QList<ListeningPortItem> m_listeningPorts;
    bool m_portsListed = false;
    QString m_portSearchText;
    QTimer m_timer;
    // Touched only on the queue.
    std::shared_ptr<Samplers> m_samplers;
    // Last: it drains before the rest goes, and a result it posts dies with this object.
    std::unique_ptr<SerialQueue> m_queue;
};
