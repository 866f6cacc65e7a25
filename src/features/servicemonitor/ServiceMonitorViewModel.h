#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "features/servicemonitor/MonitoredService.h"
#include "features/servicemonitor/ServiceStatusCheck.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class ProcessControlService;
class ServiceMonitorRepository;

// A question asked before a stop goes ahead.
struct ServiceStopConfirmation
{
    QString title;
    QString message;
    QString confirmTitle;
    // The process the question names: the stop that follows stops only this one.
    int pid = 0;
};

// The state of the services page: the registered services with their live run state, the three
// sheets' state and the logs shown, and the operations that load, check, start, stop, restart,
// edit and remove services. Status checks run off the main thread over a copy; their results are
// merged by id, leaving services changed meanwhile (added, removed, starting, stopping, or
// settled by a start or stop) as they are; so are the facts of a question before a stop. No port
// is probed on the main thread. What identifies each process Kelo launches is stored beside its
// service while it runs (ServiceMonitorRepository::saveRun); the first load that reads the
// database (not one while another program held it at start) looks for the processes an earlier
// run of Kelo launched that still run (by what was stored, and by the user scopes the manager
// lists), so a service without a port is found again with its real uptime and stopped as one
// started in this run. A heartbeat re-checks every 2.5 s once started.
class ServiceMonitorViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHeartbeatMs = 2500;

    explicit ServiceMonitorViewModel(QObject *parent = nullptr);
    ServiceMonitorViewModel(ServiceMonitorRepository &repository, ServiceStatusCheck::Probes probes,
        QObject *parent = nullptr);
    ~ServiceMonitorViewModel() override;

    ToastCallback onShowToast;

    const QList<MonitoredService> &monitoredServices() const { return m_services; }
    std::optional<MonitoredService> service(const QString &id) const;
    int runningCount() const;
    bool isServiceOperating() const { return m_operations > 0; }
    // Checks started and not yet merged (the first load's search for running services and the
    // facts of a question before a stop are ones).
    int checksInFlight() const { return m_checksInFlight; }
    ProcessControlService &processControl() { return *m_processes; }

    void loadServices();
    void startServiceHeartbeat();
    bool isHeartbeatActive() const { return m_heartbeat.isActive(); }
    void checkAllServices();

    void startService(const MonitoredService &service);
    // A stop of a process Kelo did not start asks first. then(question, or none) runs on the main
    // thread once the port's listener is known (looked for off the main thread); at once for
    // Kelo's own process or a service without a port. Facts found for a service that changed
    // meanwhile (removed, edited, started, stopped or found again) are dropped: then never runs.
    void askBeforeStop(const MonitoredService &service,
        std::function<void(const std::optional<ServiceStopConfirmation> &question)> then);
    // confirmedPid: the process a person agreed to stop (the question's pid).
    void stopService(const MonitoredService &service, std::optional<int> confirmedPid = {});
    // The start follows the stop's completion.
    void restartService(const MonitoredService &service, std::optional<int> confirmedPid = {});
    // Stops every service whose process Kelo started (in this run, or found again), each through
    // the stop of its card; after the first load's search for running services when
    // that is still under way. done(true) once none of them runs, done(false) when a stop failed
    // (its warning toast says why); at once when nothing runs.
    void stopStartedServices(std::function<void(bool allStopped)> done);

    // Stores a new service at the end of the list; false (and a warning toast) when it was not
    // stored.
    bool addService(MonitoredService service);
    bool updateService(const MonitoredService &service);
    void deleteService(const QString &id);

    // The logs sheet.
    void showServiceLogs(const MonitoredService &service);
    // Opens the service's working folder in the file manager; a folder that is gone, or one the
    // desktop could not open, is said in a warning.
    void openServiceFolder(const MonitoredService &service);
    void refreshServiceLogs();
    void clearServiceLogs();
    const QStringList &selectedServiceLogs() const { return m_selectedLogs; }
    const std::optional<MonitoredService> &activeLogService() const { return m_activeLogService; }
    bool isShowingServiceLogsSheet() const { return m_isShowingLogs; }
    void setShowingServiceLogsSheet(bool showing);

    bool isAddingServiceSheetOpen() const { return m_isAdding; }
    void setAddingServiceSheetOpen(bool open);
    const std::optional<MonitoredService> &editingService() const { return m_editing; }
    void setEditingService(const std::optional<MonitoredService> &service);

    // Applies checked answers to the list as a heartbeat does; revisions are those the services
    // had when the check took its copy. True when anything changed.
    bool mergeCheck(const QList<MonitoredService> &checked,
        const QList<ServiceStatusCheck::Answer> &answers, const QHash<QString, quint64> &revisions);

signals:
    void changed();
    // A start or stop completion has run (for the probe and tests).
    void operationFinished(const QString &id);

private:
    // Each is announced by changed() alone.
    enum Aspect : unsigned {
        Services = 1 << 0, // the services, their states and the operations running
        Logs = 1 << 1,
        Sheets = 1 << 2, // adding, editing
    };

    void runChecks(QList<MonitoredService> services);
    MonitoredService *find(const QString &id);
    void touch(const QString &id) { ++m_revisions[id]; }
    void toast(const QString &message, ToastKind kind = ToastKind::success);
    // then(stopped) runs after the stop's completion.
    void stopThen(const MonitoredService &service, std::optional<int> confirmedPid,
        std::function<void(bool stopped)> then);
    void adoptRunningServices();
    // Stores what identifies the service's running process, or forgets it when none runs.
    void rememberRun(const QString &id);

    PublishedChanges m_changes { this, {} };
    ServiceMonitorRepository &m_repository;
    ServiceStatusCheck::Probes m_probes;
    ProcessControlService *m_processes = nullptr;
    QList<MonitoredService> m_services;
    QHash<QString, quint64> m_revisions;
    QTimer m_heartbeat;
    int m_operations = 0;
    int m_checksInFlight = 0;
    bool m_runsLookedFor = false;
    bool m_adopting = false;
    QList<std::function<void()>> m_afterAdoption;
    QStringList m_selectedLogs;
    std::optional<MonitoredService> m_activeLogService;
    bool m_isShowingLogs = false;
    bool m_isAdding = false;
    std::optional<MonitoredService> m_editing;
};
