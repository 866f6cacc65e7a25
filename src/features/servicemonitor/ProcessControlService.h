#pragma once

#include "features/servicemonitor/MonitoredService.h"
#include "features/servicemonitor/ServiceLogStore.h"
#include "features/servicemonitor/ServiceRun.h"
#include "features/servicemonitor/ServiceStatusCheck.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ServiceMachine;

// Runs the services' commands as Kelo's children and watches them, all through a ServiceMachine:
// starts a command in its folder (with the shell and environment of ServiceLauncher), reads its
// output into the log store, follows its end the moment it comes (so "Kelo's process runs" is
// exact), and stops it: Kelo's own launch as its user scope through the user manager when one
// answers (else, or when the manager fails, as its whole process group), another process found by
// pid or port only when the machine allows it. Lives on the main thread. When it goes (Kelo quits),
// services keep running: their pipes are handed to drains. What an earlier run launched is found
// again (adoptRunningServices: its stored ServiceRun as far as the running process bears it out,
// its scope through the user manager, or the service's mark in its environment) and tracked as
// this run's own; a start decided while that search runs waits for it, and a start that finds a
// process with the service's mark takes it over, so a service still running is never launched
// twice. What a start or stop of a process Kelo did not start
// needs to know (the port's check, its owner, whether it may be stopped) is found off the main
// thread.
class ProcessControlService final : public QObject
{
    Q_OBJECT

public:
    // success, and a message: why a start failed (or that the service already ran), why a stop
    // was refused.
    using Done = std::function<void(bool success, const std::optional<QString> &message)>;
    // The same for a start, with the pid the service runs as when it runs.
    using Started = std::function<void(
        bool success, const std::optional<QString> &message, std::optional<int> pid)>;

    // A service found running that an earlier run of Kelo launched.
    struct Adopted
    {
        QString id;
        QString unit; // its user scope, empty for a process group
        int pid = 0;
        Date startedAt; // when its command's process started
    };

    static constexpr int kStartCheckMs = 800;
    static constexpr int kStopGraceMs = 1500;

    explicit ProcessControlService(QObject *parent = nullptr);
    // probes: how a service not started by Kelo is found (ServiceStatusCheck::systemProbes() by
    // default); they run off the main thread. machine: what launches, watches, reads and stops
    // the processes (ServiceMachine::system() by default).
    ProcessControlService(ServiceStatusCheck::Probes probes, QObject *parent = nullptr);
    ProcessControlService(ServiceStatusCheck::Probes probes,
        std::shared_ptr<ServiceMachine> machine, QObject *parent = nullptr);
    ~ProcessControlService() override;

    // The pid of the process Kelo started for the service while it runs.
    std::optional<int> ownRunningPid(const QString &id) const;
    // The same for every service, a copy for a check off the main thread.
    QHash<QString, int> ownRunningPids() const;
    // What identifies that process, to be found again by a later run of Kelo.
    std::optional<ServiceRun> runOf(const QString &id) const;

    // done runs once, on the main thread: when the service is found running already or cannot be
    // launched, else after the start check. The launch waits for a search for running scopes
    // that is under way.
    void startService(const MonitoredService &service, Started done);
    // done runs once, on the main thread: at once when Kelo's own process is stopped and the stop
    // is over (killed after the grace); for another process after its port and owner were looked
    // at off the main thread, when nothing is to stop, the stop is refused or it is over.
    // confirmedPid: the process a person agreed to stop; when another one holds the port by now,
    // nothing is stopped and the stop is refused.
    void stopService(
        const MonitoredService &service, Done done = {}, std::optional<int> confirmedPid = {});

    // Looks, off the main thread, for the processes of earlier runs that still run: each stored
    // run whose pid still belongs to the process that was launched (same start time, same boot,
    // Kelo's user, the service's mark in its environment; its scope and group kept only when the
    // process is in them), else what that launch left carrying the mark; the processes with the
    // mark of each service of listed that has no stored run; and the scopes the user manager
    // lists. Tracks each as a service started in this run: running while its command's process
    // lives, stopped as a whole (its scope, or its process group). Its earlier output went to a
    // drain when that run ended and is not read. A service that already has a running process of
    // this run keeps it. done runs on the main thread with the services taken over.
    void adoptRunningServices(const QHash<QString, ServiceRun> &stored,
        std::function<void(const QList<Adopted> &)> done, const QStringList &listed = {});

    void appendLog(const QString &id, const QString &text);
    QStringList logs(const QString &id) const;
    void clearLogs(const QString &id);
    ServiceLogStore &logStore() { return *m_logs; }
    // What it launches, reads and stops the processes with.
    const std::shared_ptr<ServiceMachine> &machine() const { return m_machine; }

    // Whether launches go into a user scope and scopes are looked for; by default whether a user
    // manager answers on the session bus (asked once, off the main thread). Tests replace it; it
    // runs on a worker thread.
    void setUserScopeDecision(std::function<bool()> useUserScope)
    {
        m_useUserScope = std::move(useUserScope);
    }

    // The texts of a stop that is refused, with the reason.
    static QString refusalText(const MonitoredService &service, int pid, const QString &why);

signals:
    // A process for the service is tracked now: launched, or found again.
    void processStarted(const QString &id);
    // A process Kelo started has ended (reaped).
    void processEnded(const QString &id);

private:
    struct OwnProcess;
    void watch(const std::shared_ptr<OwnProcess> &process);
    // The launch once it is known whether it goes into a user scope.
    void launchAndCheck(
        const MonitoredService &service, const QString &folder, bool scoped, Started done);
    // The stop of pid once it is decided: own is the process Kelo tracks for it, if any.
    void stopProcess(const MonitoredService &service, int pid,
        const std::shared_ptr<OwnProcess> &own, Done done);
    void retire(const QString &id);
    // Tracks the process pid (while it is the one that started at startTicks) as the service's
    // own, found running; false when it has ended.
    bool track(
        const QString &id, int pid, quint64 startTicks, const QString &unit, int processGroup);
    // Starts the command (in the scope unit when given); the reason when it cannot.
    std::optional<QString> launch(
        const MonitoredService &service, const QString &folder, const QString &unit);
    // The start check: a scope launch that could not make its scope is launched again as a
    // process group (said in the console) and checked again.
    void checkStart(const MonitoredService &service, const QString &folder, Started done);
    // The check's answer once what the launch left running is followed.
    void decideStart(const MonitoredService &service, Started done);
    // Looks, off the main thread, for what an ended process's command left running in its scope
    // or session and group, and tracks it as the service's own process (while nothing newer is
    // tracked); then(true) when the service has a running process of its own.
    void follow(const std::shared_ptr<OwnProcess> &ended, std::function<void(bool followed)> then);
    bool scopeCouldNotBeMade(const QString &id);

    ServiceStatusCheck::Probes m_probes;
    std::shared_ptr<ServiceMachine> m_machine;
    std::shared_ptr<ServiceLogStore> m_logs;
    QHash<QString, std::shared_ptr<OwnProcess>> m_processes;
    // Processes no longer tracked whose output is still being read.
    QList<std::shared_ptr<OwnProcess>> m_retired;
    std::function<bool()> m_useUserScope;
    qint64 m_scopeSequence = 0;
    bool m_adopting = false;
    mutable std::optional<QString> m_bootId;
    // Launches decided while the search for running scopes was under way.
    QList<std::function<void()>> m_afterAdoption;
};
