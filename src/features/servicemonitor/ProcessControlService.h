#pragma once

#include "features/servicemonitor/MonitoredService.h"
#include "features/servicemonitor/ServiceLogStore.h"
#include "features/servicemonitor/ServiceStatusCheck.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Runs the services' commands as Kelo's children and watches them: starts a command in its folder
// (ServiceLauncher), reads its output into the log store on a thread of its own, reaps it the
// moment it ends (so "Kelo's process runs" is exact), tells whether a service runs, and stops it:
// Kelo's own launch as its user scope through the systemd user manager when one answers (else, or
// when the manager fails, as its whole process group), another process found by pid or port only when
// ProcessSignals allows it. Lives on the main thread. When it goes (Kelo quits), services keep
// running: their pipes are handed to drains.
class ProcessControlService final : public QObject
{
    Q_OBJECT

public:
    // success, and a message: why a start failed (or that the service already ran), why a stop
    // was refused.
    using Done = std::function<void(bool success, const std::optional<QString> &message)>;

    static constexpr int kStartCheckMs = 800;
    static constexpr int kStopGraceMs = 1500;

    explicit ProcessControlService(QObject *parent = nullptr);
    ~ProcessControlService() override;

    // Synchronous: may probe the port and look for its listener.
    ServiceStatusCheck::Answer checkStatus(const MonitoredService &service) const;
    // The pid of the process Kelo started for the service while it runs.
    std::optional<int> ownRunningPid(const QString &id) const;
    // The same for every service, a copy for a check off the main thread.
    QHash<QString, int> ownRunningPids() const;

    // done runs once: at once when the service already runs or cannot be launched, else after
    // the start check, on the main thread.
    void startService(const MonitoredService &service, Done done);
    // done runs once: at once when nothing is to stop or the stop is refused, else when the stop
    // is over (SIGKILL after the grace), on the main thread.
    void stopService(const MonitoredService &service, Done done = {});

    void appendLog(const QString &id, const QString &text);
    QStringList logs(const QString &id) const;
    void clearLogs(const QString &id);
    ServiceLogStore &logStore() { return *m_logs; }

    // Whether launches go into a user scope; by default whether a user manager answers on the
    // session bus (asked once). Tests replace it.
    void setUserScopeDecision(std::function<bool()> useUserScope) { m_useUserScope = std::move(useUserScope); }

    // The texts of a stop that is refused, with the reason.
    static QString refusalText(const MonitoredService &service, int pid, const QString &why);

signals:
    // A process Kelo started has ended (reaped).
    void processEnded(const QString &id);

private:
    struct OwnProcess;
    void watch(const std::shared_ptr<OwnProcess> &process);
    void retire(const QString &id);
    // Starts the command (in the scope unit when given); the reason when it cannot.
    std::optional<QString> launch(const MonitoredService &service, const QString &folder, const QString &unit);
    // The start check: a scope launch that systemd-run could not make is launched again as a
    // process group (said in the console) and checked again.
    void checkStart(const MonitoredService &service, const QString &folder, Done done);
    bool scopeCouldNotBeMade(const QString &id);

    std::shared_ptr<ServiceLogStore> m_logs;
    QHash<QString, std::shared_ptr<OwnProcess>> m_processes;
    // Processes no longer tracked whose output is still being read.
    QList<std::shared_ptr<OwnProcess>> m_retired;
    std::function<bool()> m_useUserScope;
    qint64 m_scopeSequence = 0;
};
