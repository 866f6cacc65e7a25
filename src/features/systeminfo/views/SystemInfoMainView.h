#pragma once

#include "features/systeminfo/SystemCards.h"
#include "features/systeminfo/SystemMetrics.h"
#include "features/systeminfo/views/ListeningPortsCardView.h"

#include "core/ui/ConfirmationSheet.h"
#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class KeloState;
class SystemInfoHeader;
class SystemMetricCardView;
class SystemMonitorService;
class TopProcessesCardView;

// The 设备参数 page over the window's one system monitor: the header with the machine line and
// the live controls (interval, pause, refresh), two rows of three metric cards, and the busiest
// processes beside the listening ports. The controls act on the monitor, so every observer (the
// sidebar's CPU figure too) follows them. The page reads the monitor only while it is on screen:
// a change while hidden is applied when it shows again.
class SystemInfoMainView final : public QWidget
{
    Q_OBJECT

public:
    // Everything the page shows, as read from the monitor at one moment.
    struct Snapshot
    {
        SystemCardsInput cards;
        SystemMonitorInterval interval = SystemMonitorInterval::normal;
        bool isPaused = false;
        bool isRefreshing = false;
        QList<ProcessItem> processes;
        ProcessSortOrder sortOrder = ProcessSortOrder::cpu;
        QList<ListeningPortItem> ports;
        QList<ListeningPortItem> filteredPorts;
        QString portSearchText;
        bool portsListed = false;
    };
    static Snapshot snapshotOf(const SystemMonitorService &monitor);

    SystemInfoMainView(KeloState &state, QWidget *parent = nullptr);

    // Opens the detailed report on category: the header's button (hardware) and each metric
    // card's detail action (its own category) come here. The report sheet hangs off this hook.
    void openReport(ReportCategory category);
    ReportCategory reportInitialCategory() const { return m_reportInitialCategory; }

    // Shows a snapshot now (the monitor's changes come here through refresh()).
    void showSnapshot(const Snapshot &snapshot);
    // Reads the monitor and shows it.
    void refresh();
    int refreshCount() const { return m_refreshCount; }

    SystemInfoHeader *header() const { return m_header; }
    const QList<SystemMetricCardView *> &metricCards() const { return m_cards; }
    TopProcessesCardView *processesCard() const { return m_processes; }
    ListeningPortsCardView *portsCard() const { return m_ports; }
    // The question open before a process is ended, if any.
    ConfirmationSheet *terminationSheet() const { return m_terminationSheet; }
    // Asks whether to end the process that holds the port.
    void confirmTermination(const ListeningPortItem &item);

signals:
    void reportRequested(ReportCategory category);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void act(ListeningPortsCardView::Action action, const ListeningPortItem &item);

    KeloState &m_state;
    SystemMonitorService &m_monitor;
    SystemInfoHeader *m_header = nullptr;
    QList<SystemMetricCardView *> m_cards;
    TopProcessesCardView *m_processes = nullptr;
    ListeningPortsCardView *m_ports = nullptr;
    QPointer<ConfirmationSheet> m_terminationSheet;
    ReportCategory m_reportInitialCategory = ReportCategory::hardware;
    CoalescedWork m_refresh { [this] { refresh(); } };
    bool m_stale = true;
    int m_refreshCount = 0;
};
