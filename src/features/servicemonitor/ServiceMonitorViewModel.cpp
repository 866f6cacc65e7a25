#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "platform/BackgroundWork.h"
#include "platform/FileManager.h"
#include "platform/ServiceMachine.h"
#include "platform/TildePath.h"
#include "platform/Uuid.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

bool isTransitional(ServiceRunStatus status)
{
    return status == ServiceRunStatus::starting || status == ServiceRunStatus::stopping;
}

// Sets the decided state on a service; true when its status or pid changed.
bool applyAnswer(MonitoredService &service, const ServiceStatusCheck::Answer &answer, Date now)
{
    const ServiceRunStatus decided
        = answer.running ? ServiceRunStatus::running : ServiceRunStatus::stopped;
    if (service.status == decided && service.pid == answer.pid)
        return false;
    const bool otherProcess = service.pid != answer.pid;
    service.status = decided;
    service.pid = answer.pid;
    // The uptime of a process found running counts from its own start, not from the check.
    if (decided == ServiceRunStatus::stopped)
        service.startTime.reset();
    else if (!service.startTime || (otherProcess && answer.startedAt))
        service.startTime = answer.startedAt.value_or(now);
    return true;
}

} // namespace

ServiceMonitorViewModel::ServiceMonitorViewModel(QObject *parent)
    : ServiceMonitorViewModel(
        ServiceMonitorRepository::shared(), ServiceStatusCheck::systemProbes(), parent)
{ }

ServiceMonitorViewModel::ServiceMonitorViewModel(
    ServiceMonitorRepository &repository, ServiceStatusCheck::Probes probes, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_probes(std::move(probes))
    , m_processes(new ProcessControlService(m_probes, this))
{
    m_heartbeat.setInterval(kHeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, &ServiceMonitorViewModel::checkAllServices);
    connect(m_processes, &ProcessControlService::processStarted, this,
        &ServiceMonitorViewModel::rememberRun);
    connect(m_processes, &ProcessControlService::processEnded, this,
        &ServiceMonitorViewModel::rememberRun);
}

ServiceMonitorViewModel::~ServiceMonitorViewModel() = default;

std::optional<MonitoredService> ServiceMonitorViewModel::service(const QString &id) const
{
    for (const MonitoredService &entry : m_services) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

MonitoredService *ServiceMonitorViewModel::find(const QString &id)
{
    for (MonitoredService &entry : m_services) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

int ServiceMonitorViewModel::runningCount() const
{
    return int(std::count_if(m_services.begin(), m_services.end(),
        [](const MonitoredService &entry) { return entry.status == ServiceRunStatus::running; }));
}

void ServiceMonitorViewModel::toast(const QString &message, ToastKind kind)
{
    if (onShowToast)
        onShowToast(message, kind);
}

void ServiceMonitorViewModel::loadServices()
{
    QList<MonitoredService> loaded = m_repository.fetchAll();
    for (MonitoredService &entry : loaded) {
        if (const MonitoredService *previous = find(entry.id)) {
            entry.status = previous->status;
            entry.pid = previous->pid;
            entry.startTime = previous->startTime;
        }
    }
    m_services = loaded;
    m_changes.publish(Services);
    runChecks(m_services);
    if (!m_runsLookedFor && m_repository.areTablesMade()) {
        m_runsLookedFor = true;
        adoptRunningServices();
    }
}

void ServiceMonitorViewModel::rememberRun(const QString &id)
{
    m_repository.saveRun(id, m_processes->runOf(id));
}

void ServiceMonitorViewModel::adoptRunningServices()
{
    m_adopting = true;
    ++m_checksInFlight;
    const QHash<QString, ServiceRun> stored = m_repository.fetchRuns();
    QStringList listed;
    for (const MonitoredService &entry : std::as_const(m_services))
        listed.append(entry.id);
    m_processes->adoptRunningServices(
        stored,
        [this, stored](const QList<ProcessControlService::Adopted> &adopted) {
            --m_checksInFlight;
            m_adopting = false;
            // Runs that were not found again have ended, or their pid belongs to another process
            // now.
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                rememberRun(it.key());
            bool changedAny = false;
            for (const ProcessControlService::Adopted &found : adopted) {
                MonitoredService *entry = find(found.id);
                if (!entry || isTransitional(entry->status))
                    continue;
                entry->status = ServiceRunStatus::running;
                entry->pid = found.pid;
                entry->startTime = found.startedAt;
                entry->lastError.reset();
                // A check that took its copy before this has nothing to say about it.
                touch(found.id);
                changedAny = true;
            }
            if (changedAny)
                m_changes.publish(Services);
            const QList<std::function<void()>> waiting = std::exchange(m_afterAdoption, {});
            for (const std::function<void()> &next : waiting)
                next();
        },
        listed);
}

void ServiceMonitorViewModel::openServiceFolder(const MonitoredService &service)
{
    const QString folder = TildePath::expand(service.workingDirectory);
    if (!QFileInfo(folder).isDir()) {
        toast(QStringLiteral("项目目录不存在: ") + folder, ToastKind::warning);
        return;
    }
    const QPointer<ServiceMonitorViewModel> self(this);
    const auto failed = [self, folder] {
        if (self)
            self->toast(QStringLiteral("无法打开项目目录: ") + folder, ToastKind::warning);
    };
    if (!FileManager::openFolderWatched(folder, failed))
        failed();
}

void ServiceMonitorViewModel::startServiceHeartbeat()
{
    m_heartbeat.start();
}

void ServiceMonitorViewModel::checkAllServices()
{
    if (m_services.isEmpty())
        return;
    runChecks(m_services);
}

void ServiceMonitorViewModel::runChecks(QList<MonitoredService> services)
{
    if (services.isEmpty())
        return;
    // The copy, the own processes and the revisions are taken here, on the main thread.
    const QHash<QString, int> ownPids = m_processes->ownRunningPids();
    QHash<QString, quint64> revisions;
    for (const MonitoredService &entry : services)
        revisions.insert(entry.id, m_revisions.value(entry.id));
    ++m_checksInFlight;
    runInBackground(
        this,
        [services, ownPids, probes = m_probes] {
            QList<ServiceStatusCheck::Answer> answers;
            for (const MonitoredService &entry : services) {
                const auto own = ownPids.constFind(entry.id);
                answers.append(ServiceStatusCheck::decide(entry,
                    own == ownPids.cend() ? std::nullopt : std::optional<int>(own.value()),
                    probes));
            }
            return answers;
        },
        [this, services, revisions](const QList<ServiceStatusCheck::Answer> &answers) {
            --m_checksInFlight;
            if (mergeCheck(services, answers, revisions))
                m_changes.publish(Services);
        });
}

bool ServiceMonitorViewModel::mergeCheck(const QList<MonitoredService> &checked,
    const QList<ServiceStatusCheck::Answer> &answers, const QHash<QString, quint64> &revisions)
{
    const Date now = Date::now();
    bool changedAny = false;
    for (qsizetype i = 0; i < checked.size() && i < answers.size(); ++i) {
        const QString &id = checked[i].id;
        MonitoredService *current = find(id);
        if (!current || isTransitional(current->status)
            || m_revisions.value(id) != revisions.value(id))
            continue;
        changedAny = applyAnswer(*current, answers[i], now) || changedAny;
    }
    return changedAny;
}

void ServiceMonitorViewModel::startService(const MonitoredService &service)
{
    MonitoredService *entry = find(service.id);
    if (!entry)
        return;
    entry->status = ServiceRunStatus::starting;
    touch(service.id);
    ++m_operations;
    m_changes.publish(Services);
    QPointer<ServiceMonitorViewModel> self(this);
    m_processes->startService(service,
        [self, service](
            bool success, const std::optional<QString> &message, std::optional<int> pid) {
            if (!self)
                return;
            --self->m_operations;
            self->touch(service.id);
            MonitoredService *started = self->find(service.id);
            if (started) {
                if (success) {
                    // A message with success: it ran already (its start time stays known).
                    const bool ranAlready = message.has_value();
                    if (!ranAlready || !started->startTime || started->pid != pid)
                        started->startTime = Date::now();
                    started->status = ServiceRunStatus::running;
                    started->pid = pid;
                    started->lastError.reset();
                    self->toast(
                        ranAlready ? *message : QStringLiteral("已启动服务: ") + service.name);
                } else {
                    started->status = ServiceRunStatus::error;
                    started->lastError = message;
                    self->toast(
                        message.value_or(QStringLiteral("服务启动失败")), ToastKind::warning);
                }
            }
            self->m_changes.publish(Services);
            emit self->operationFinished(service.id);
        });
}

void ServiceMonitorViewModel::askBeforeStop(const MonitoredService &service,
    std::function<void(const std::optional<ServiceStopConfirmation> &question)> then)
{
    if (m_processes->ownRunningPid(service.id) || !service.port) {
        then(std::nullopt);
        return;
    }
    const quint64 revision = m_revisions.value(service.id);
    ++m_checksInFlight;
    runInBackground(
        this,
        [service, probes = m_probes,
            machine = m_processes->machine()]() -> std::optional<ServiceStopConfirmation> {
            const ServiceStatusCheck::Answer answer
                = ServiceStatusCheck::decide(service, std::nullopt, probes);
            if (!answer.running || !answer.pid)
                return std::nullopt;
            const auto process = machine->process(*answer.pid);
            const QString command = process ? process->command : QStringLiteral("?");
            return ServiceStopConfirmation { QStringLiteral("确定停止该进程吗？"),
                QStringLiteral(
                    "端口 :%1 由进程「%2」(PID: %3) 监听，它不是由 Kelo 启动的。停止后它将收到 "
                    "SIGTERM，1.5 秒后仍未退出则被强制结束。")
                    .arg(*service.port)
                    .arg(command)
                    .arg(*answer.pid),
                QStringLiteral("停止进程"), *answer.pid };
        },
        [this, service, revision, then = std::move(then)](
            const std::optional<ServiceStopConfirmation> &question) {
            --m_checksInFlight;
            const MonitoredService *now = find(service.id);
            if (!now || m_revisions.value(service.id) != revision || now->port != service.port
                || isTransitional(now->status) || m_processes->ownRunningPid(service.id))
                return;
            then(question);
        });
}

void ServiceMonitorViewModel::stopThen(const MonitoredService &service,
    std::optional<int> confirmedPid, std::function<void(bool stopped)> then)
{
    MonitoredService *entry = find(service.id);
    if (!entry)
        return;
    const ServiceRunStatus before = entry->status;
    entry->status = ServiceRunStatus::stopping;
    touch(service.id);
    ++m_operations;
    m_changes.publish(Services);
    QPointer<ServiceMonitorViewModel> self(this);
    m_processes->stopService(
        service,
        [self, service, before, then = std::move(then)](
            bool success, const std::optional<QString> &message) {
            if (!self)
                return;
            --self->m_operations;
            self->touch(service.id);
            if (MonitoredService *stopped = self->find(service.id)) {
                if (success) {
                    stopped->status = ServiceRunStatus::stopped;
                    stopped->pid.reset();
                    stopped->startTime.reset();
                    self->rememberRun(service.id);
                    self->toast(QStringLiteral("已停止服务: ") + service.name);
                } else {
                    // Refused: left to the next check.
                    stopped->status = before;
                    self->toast(message.value_or(QString()), ToastKind::warning);
                }
            }
            self->m_changes.publish(Services);
            emit self->operationFinished(service.id);
            if (then)
                then(success);
        },
        confirmedPid);
}

void ServiceMonitorViewModel::stopService(
    const MonitoredService &service, std::optional<int> confirmedPid)
{
    stopThen(service, confirmedPid, {});
}

void ServiceMonitorViewModel::restartService(
    const MonitoredService &service, std::optional<int> confirmedPid)
{
    QPointer<ServiceMonitorViewModel> self(this);
    stopThen(service, confirmedPid, [self, service](bool stopped) {
        if (stopped && self)
            self->startService(service);
    });
}

void ServiceMonitorViewModel::stopStartedServices(std::function<void(bool allStopped)> done)
{
    if (m_adopting) {
        m_afterAdoption.append([this, done = std::move(done)] { stopStartedServices(done); });
        return;
    }
    const QList<QString> started = m_processes->ownRunningPids().keys();
    if (started.isEmpty()) {
        done(true);
        return;
    }
    struct Progress
    {
        qsizetype left = 0;
        bool allStopped = true;
        std::function<void(bool)> done;
    };
    auto progress = std::make_shared<Progress>(Progress { started.size(), true, std::move(done) });
    const auto finish = [progress](bool stopped) {
        progress->allStopped = progress->allStopped && stopped;
        if (--progress->left == 0)
            progress->done(progress->allStopped);
    };
    for (const QString &id : started) {
        if (const std::optional<MonitoredService> listed = service(id)) {
            stopThen(*listed, std::nullopt, finish);
            continue;
        }
        // A scope of a service no longer listed: stopped all the same.
        MonitoredService unlisted;
        unlisted.id = id;
        unlisted.name = id;
        m_processes->stopService(
            unlisted, [this, finish](bool stopped, const std::optional<QString> &message) {
                if (!stopped)
                    toast(message.value_or(QString()), ToastKind::warning);
                finish(stopped);
            });
    }
}

bool ServiceMonitorViewModel::addService(MonitoredService service)
{
    if (service.id.isEmpty())
        service.id = Uuid::upperCase();
    service.sortOrder = m_services.size() + 1;
    service.createdAt = service.updatedAt = Date::now();
    if (!m_repository.insert(service)) {
        toast(QStringLiteral("添加监控服务失败"), ToastKind::warning);
        return false;
    }
    loadServices();
    toast(QStringLiteral("已添加监控服务: ") + service.name);
    return true;
}

bool ServiceMonitorViewModel::updateService(const MonitoredService &service)
{
    if (!m_repository.update(service)) {
        toast(QStringLiteral("保存监控服务失败"), ToastKind::warning);
        return false;
    }
    loadServices();
    toast(QStringLiteral("已更新监控服务: ") + service.name);
    return true;
}

void ServiceMonitorViewModel::deleteService(const QString &id)
{
    const std::optional<MonitoredService> listed = service(id);
    const QString name = listed ? listed->name : QStringLiteral("服务");
    if (listed
        && (listed->status == ServiceRunStatus::running
            || listed->status == ServiceRunStatus::starting)) {
        // A stop that is refused or fails says why, after the removal's own toast.
        QPointer<ServiceMonitorViewModel> self(this);
        m_processes->stopService(
            *listed, [self](bool stopped, const std::optional<QString> &message) {
                if (!self || stopped)
                    return;
                QTimer::singleShot(0, self.data(), [self, text = message.value_or(QString())] {
                    self->toast(text, ToastKind::warning);
                });
            });
    }
    if (!m_repository.remove(id))
        return;
    loadServices();
    toast(QStringLiteral("已移除监控服务: ") + name);
}

void ServiceMonitorViewModel::showServiceLogs(const MonitoredService &service)
{
    m_activeLogService = service;
    m_selectedLogs = m_processes->logs(service.id);
    m_isShowingLogs = true;
    m_changes.publish(Logs);
}

void ServiceMonitorViewModel::refreshServiceLogs()
{
    if (!m_activeLogService)
        return;
    m_selectedLogs = m_processes->logs(m_activeLogService->id);
    m_changes.publish(Logs);
}

void ServiceMonitorViewModel::clearServiceLogs()
{
    if (!m_activeLogService)
        return;
    m_processes->clearLogs(m_activeLogService->id);
    m_selectedLogs.clear();
    m_changes.publish(Logs);
}

void ServiceMonitorViewModel::setShowingServiceLogsSheet(bool showing)
{
    if (m_isShowingLogs == showing)
        return;
    m_changes.set(m_isShowingLogs, showing, Logs);
}

void ServiceMonitorViewModel::setAddingServiceSheetOpen(bool open)
{
    if (m_isAdding == open)
        return;
    m_changes.set(m_isAdding, open, Sheets);
}

void ServiceMonitorViewModel::setEditingService(const std::optional<MonitoredService> &service)
{
    m_changes.set(m_editing, service, Sheets);
}
