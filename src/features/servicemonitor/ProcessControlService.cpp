#include "features/servicemonitor/ProcessControlService.h"

#include "features/servicemonitor/LeftProcesses.h"
#include "features/servicemonitor/ServiceLauncher.h"
#include "features/servicemonitor/UserScope.h"
#include "platform/BackgroundWork.h"
#include "platform/ServiceMachine.h"
#include "platform/TildePath.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>

struct ProcessControlService::OwnProcess
{
    QString id;
    std::unique_ptr<WatchedProcess> process;
    int pid = -1;
    QString unit; // the user scope it runs in, empty for a process group
    // The session and process group Kelo's launch made (the launched shell's pid), also once the
    // process followed is one its command left running; 0 when not known.
    int processGroup = 0;
    std::optional<qint64> port; // the service's, to follow its listener first
    quint64 startTicks = 0; // its start time, as the machine gives it
    bool stopping = false; // a stop was sent: what its group leaves is not followed

    // Reaps it once it has ended; false while it runs.
    bool reap() { return process->reap(); }
    // Exact even before its end was reported.
    bool runs() const { return process->runs(); }
    bool outputEnded() const { return process->outputEnded(); }
};

namespace {

// A process of an earlier run found running, read off the main thread.
struct FoundRun
{
    QString id;
    QString unit;
    int pid = 0;
    quint64 startTicks = 0;
    Date startedAt;
    int processGroup = 0;
};

// The processes carrying the service's mark that started at or after startTicks, oldest first.
QList<ProcessSessions::Member> markedSince(
    ServiceMachine &machine, const QString &id, quint64 startTicks)
{
    QList<ProcessSessions::Member> marked = machine.processesWith(ServiceLauncher::serviceMark(id));
    marked.removeIf([startTicks](const ProcessSessions::Member &member) {
        return member.startTicks < startTicks;
    });
    return marked;
}

// What the command of a launch left running once its shell ended: the members of its scope, or
// of the session and group it led, else (a daemon that left them) the processes started since
// the launch that carry the service's mark; the port's listener among them first, else the
// oldest. Blocks.
std::optional<ProcessSessions::Member> leftBehind(ServiceMachine &machine, const QString &id,
    int leader, quint64 launchedAt, const QString &unit, std::optional<qint64> port,
    const ServiceStatusCheck::Probes &probes)
{
    QList<ProcessSessions::Member> members;
    if (!unit.isEmpty()) {
        const auto processes = machine.userManager().unitProcesses(unit);
        for (const SystemdUserScope::UnitProcess &process :
            processes.value_or(QList<SystemdUserScope::UnitProcess> {})) {
            const auto info = machine.process(int(process.pid));
            if (info && !info->zombie && info->realUid == ProcessSessions::userId())
                members.append({ int(process.pid), info->startTime });
        }
        std::sort(members.begin(), members.end(),
            [](const auto &a, const auto &b) { return a.startTicks < b.startTicks; });
    } else {
        members = machine.sessionMembers(leader);
    }
    if (members.isEmpty())
        members = markedSince(machine, id, launchedAt);
    std::optional<int> listener;
    if (port && *port >= 1 && *port <= 65535 && probes.findListeningPid)
        listener = probes.findListeningPid(int(*port));
    return LeftProcesses::chosen(members, listener);
}

// The process pid when it is still the one that was launched: alive, Kelo's user, the same start
// time (in the same boot, when that is known).
std::optional<ProcessSignals::ProcessInfo> sameProcess(
    ServiceMachine &machine, int pid, std::optional<quint64> startTicks = std::nullopt)
{
    const std::optional<ProcessSignals::ProcessInfo> process = machine.process(pid);
    if (!process || process->zombie || process->realUid != ProcessSessions::userId()
        || (startTicks && process->startTime != *startTicks))
        return std::nullopt;
    return process;
}

// A stored row is only what was written: the scope and process group it names are trusted only
// as far as the running process shows them (an edited or stale row never gets another group of
// the user, or another unit, signalled). The scope: one made for this service that holds pid, as
// the manager lists it. The group: the one pid is in.
QString checkedScope(
    ServiceMachine &machine, const QString &id, const QString &unit, int pid, bool askManager)
{
    if (unit.isEmpty() || !askManager)
        return {};
    const std::optional<UserScope::ParsedUnit> parsed = UserScope::parseUnitName(unit);
    const std::optional<UserScope::ParsedUnit> own
        = UserScope::parseUnitName(UserScope::unitName(id, 0));
    if (!parsed || !own || parsed->serviceId != own->serviceId)
        return {};
    const auto processes = machine.userManager().unitProcesses(unit);
    const bool holds = processes
        && std::any_of(processes->cbegin(), processes->cend(),
            [pid](
                const SystemdUserScope::UnitProcess &process) { return int(process.pid) == pid; });
    return holds ? unit : QString();
}

// What a stored run's launch left running once the process it followed ended: the processes
// started since the run that carry the service's mark, one still in the run's process group
// first (the group then comes with it). The group's leader, the launched shell, ended before
// anything was followed: a live process under its pid means the row is not what it says (a pid
// is not given away while its group has members), and nothing is taken from it. Blocks.
std::optional<std::pair<ProcessSessions::Member, int>> leftOfRun(
    ServiceMachine &machine, const QString &id, const ServiceRun &run)
{
    if (run.processGroup > 1) {
        if (const auto leader = machine.process(run.processGroup); leader && !leader->zombie)
            return std::nullopt;
    }
    const QList<ProcessSessions::Member> marked = markedSince(machine, id, run.startTicks);
    for (const ProcessSessions::Member &member : marked) {
        if (run.processGroup > 1
            && machine.groupOf(member.pid) == std::optional<int>(run.processGroup))
            return std::pair { member, run.processGroup };
    }
    if (marked.isEmpty())
        return std::nullopt;
    return std::pair { marked.first(), 0 };
}

// The services of an earlier run still running: their stored runs first, then the scopes the user
// manager lists (when one answers) for services no stored run was found for. Blocks.
QList<FoundRun> findRunning(ServiceMachine &machine, const QHash<QString, ServiceRun> &stored,
    const QStringList &listed, bool askManager)
{
    QList<FoundRun> found;
    const QString boot = machine.bootId();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        const ServiceRun &run = it.value();
        if (run.pid <= 1 || run.bootId != boot)
            continue;
        if (sameProcess(machine, run.pid, run.startTicks)) {
            // Only the service's own process (it carries the mark), in the group it is in.
            const QList<ProcessSessions::Member> marked
                = markedSince(machine, it.key(), run.startTicks);
            if (!std::any_of(
                    marked.cbegin(), marked.cend(), [&run](const ProcessSessions::Member &member) {
                        return member.pid == run.pid;
                    }))
                continue;
            const int group = machine.groupOf(run.pid) == std::optional<int>(run.processGroup)
                ? run.processGroup
                : 0;
            found.append(
                { it.key(), checkedScope(machine, it.key(), run.scopeUnit, run.pid, askManager),
                    run.pid, run.startTicks, machine.startDateOfTicks(run.startTicks), group });
            continue;
        }
        // The process followed has ended, but what its command started may still run.
        if (!run.scopeUnit.isEmpty())
            continue;
        if (const auto left = leftOfRun(machine, it.key(), run))
            found.append({ it.key(), QString(), left->first.pid, left->first.startTicks,
                machine.startDateOfTicks(left->first.startTicks), left->second });
    }
    // A service whose row holds no run (it was lost) that still runs carries its mark.
    for (const QString &id : listed) {
        if (stored.contains(id))
            continue;
        if (const auto member = LeftProcesses::chosen(
                machine.processesWith(ServiceLauncher::serviceMark(id)), std::nullopt))
            found.append({ id, QString(), member->pid, member->startTicks,
                machine.startDateOfTicks(member->startTicks), 0 });
    }
    if (!askManager)
        return found;
    for (const UserScope::RunningScope &scope :
        UserScope::findRunningScopes(machine.userManager())) {
        if (std::any_of(found.cbegin(), found.cend(),
                [&](const FoundRun &run) { return run.id == scope.serviceId; }))
            continue;
        if (const auto process = sameProcess(machine, int(scope.pid)))
            found.append({ scope.serviceId, scope.unit, int(scope.pid), process->startTime,
                machine.startDateOfTicks(process->startTime), 0 });
    }
    return found;
}

QString alreadyRunningText(std::optional<int> pid)
{
    return QStringLiteral("服务已处于运行中 (PID: %1)").arg(pid.value_or(0));
}

QString portTakenText(const MonitoredService &service, uint uid)
{
    return QStringLiteral("服务启动失败: 端口 :%1 已被用户 %2 的进程占用")
        .arg(service.port.value_or(0))
        .arg(ProcessSignals::userName(uid));
}

// What the start check found off the main thread.
struct StartCheck
{
    ServiceStatusCheck::Answer answer;
    std::optional<uint> otherUser;
};

// What a start found off the main thread.
struct StartFacts
{
    ServiceStatusCheck::Answer status;
    std::optional<uint> otherUser; // the account whose process holds the service's port
    // A process of the service that nothing tracks (an earlier run's whose row is gone): the
    // port's listener when it is one, else the oldest.
    std::optional<ProcessSessions::Member> untracked;
    bool folderExists = false;
    bool scoped = false;
};

// What a stop of a service whose own process is not running found off the main thread: the
// group its ended process left behind, else the pid to stop, or why it is refused, or none of
// them (nothing to stop).
struct StopFacts
{
    std::optional<int> pid;
    std::optional<QString> refusal;
    std::optional<int> leftGroup;
};

QString refusalReason(int pid, const ProcessSignals::Permission &permission)
{
    switch (permission.refusal) {
    case ProcessSignals::Refusal::None:
    case ProcessSignals::Refusal::NoProcess:
        break;
    case ProcessSignals::Refusal::ReservedPid:
        return QStringLiteral("进程 %1 是系统进程").arg(pid);
    case ProcessSignals::Refusal::OwnProcess:
        return QStringLiteral("进程 %1 是 Kelo 自身").arg(pid);
    case ProcessSignals::Refusal::OtherUser:
        return QStringLiteral("进程 %1 属于用户 %2")
            .arg(pid)
            .arg(ProcessSignals::userName(permission.process->realUid));
    }
    return {};
}

StopFacts stopFacts(ServiceMachine &machine, const MonitoredService &service,
    const ServiceStatusCheck::Probes &probes, std::optional<int> endedGroup)
{
    // What Kelo's ended process left running is the service's, whatever holds the port.
    if (endedGroup && machine.groupHasMembers(*endedGroup))
        return { std::nullopt, std::nullopt, endedGroup };
    const ServiceStatusCheck::Answer status
        = ServiceStatusCheck::decide(service, std::nullopt, probes);
    if (!status.running)
        return {};
    if (!status.pid) {
        // A port held by someone Kelo may not see: say whose it is rather than "stopped".
        if (service.port) {
            const auto listener = machine.listener(int(*service.port));
            if (listener && listener->socket.uid != uint(ProcessSessions::userId()))
                return { std::nullopt,
                    ProcessControlService::refusalText(service, 0,
                        QStringLiteral("端口 :%1 由用户 %2 的进程占用")
                            .arg(*service.port)
                            .arg(ProcessSignals::userName(listener->socket.uid))),
                    std::nullopt };
        }
        return {};
    }
    const int pid = *status.pid;
    const QString why = refusalReason(pid, machine.mayStop(pid));
    if (!why.isEmpty())
        return { std::nullopt, ProcessControlService::refusalText(service, pid, why),
            std::nullopt };
    return { pid, std::nullopt, std::nullopt };
}

} // namespace

ProcessControlService::ProcessControlService(QObject *parent)
    : ProcessControlService(ServiceStatusCheck::systemProbes(), parent)
{ }

ProcessControlService::ProcessControlService(ServiceStatusCheck::Probes probes, QObject *parent)
    : ProcessControlService(std::move(probes), ServiceMachine::system(), parent)
{ }

ProcessControlService::ProcessControlService(
    ServiceStatusCheck::Probes probes, std::shared_ptr<ServiceMachine> machine, QObject *parent)
    : QObject(parent)
    , m_probes(std::move(probes))
    , m_machine(std::move(machine))
    , m_logs(std::make_shared<ServiceLogStore>())
{ }

ProcessControlService::~ProcessControlService() = default;

std::optional<int> ProcessControlService::ownRunningPid(const QString &id) const
{
    const auto process = m_processes.value(id);
    return process && process->runs() ? std::optional<int>(process->pid) : std::nullopt;
}

std::optional<ServiceRun> ProcessControlService::runOf(const QString &id) const
{
    const auto process = m_processes.value(id);
    if (!process || !process->runs())
        return std::nullopt;
    if (!m_bootId)
        m_bootId = m_machine->bootId();
    return ServiceRun { process->pid, process->processGroup, process->startTicks, *m_bootId,
        process->unit };
}

QHash<QString, int> ProcessControlService::ownRunningPids() const
{
    QHash<QString, int> pids;
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        if (it.value()->runs())
            pids.insert(it.key(), it.value()->pid);
    }
    return pids;
}

void ProcessControlService::watch(const std::shared_ptr<OwnProcess> &process)
{
    process->process->readOutput([logs = m_logs, id = process->id](
                                     const QByteArray &bytes) { logs->appendOutput(id, bytes); },
        [logs = m_logs, id = process->id] { logs->finishOutput(id); });
    std::weak_ptr<OwnProcess> weak = process;
    process->process->watchEnd(this, [this, weak] {
        const auto ended = weak.lock();
        if (!ended)
            return;
        emit processEnded(ended->id);
        follow(ended, {});
    });
}

void ProcessControlService::follow(
    const std::shared_ptr<OwnProcess> &ended, std::function<void(bool followed)> then)
{
    const QString unit = ended->unit;
    const int group = ended->processGroup;
    const std::optional<qint64> port = ended->port;
    const QString id = ended->id;
    const quint64 launchedAt = ended->startTicks;
    if ((group <= 1 && unit.isEmpty()) || ended->stopping) {
        if (then)
            then(false);
        return;
    }
    std::weak_ptr<OwnProcess> weak = ended;
    runInBackground(
        this,
        [machine = m_machine, id, group, launchedAt, unit, port, probes = m_probes] {
            return leftBehind(*machine, id, group, launchedAt, unit, port, probes);
        },
        [this, weak, then = std::move(then)](const std::optional<ProcessSessions::Member> &left) {
            const auto ended = weak.lock();
            // Only while nothing else is tracked for the service: not after a new launch, a
            // stop or another follow.
            const bool current = ended && m_processes.value(ended->id) == ended && !ended->runs()
                && !ended->stopping;
            std::unique_ptr<WatchedProcess> found
                = current && left ? m_machine->findRunning(left->pid, left->startTicks) : nullptr;
            if (!found) {
                if (then)
                    then(current && ownRunningPid(ended->id).has_value());
                return;
            }
            auto process = std::make_shared<OwnProcess>();
            process->id = ended->id;
            process->process = std::move(found);
            process->pid = left->pid;
            process->unit = ended->unit;
            process->processGroup = ended->processGroup;
            process->port = ended->port;
            process->startTicks = left->startTicks;
            const QString id = ended->id;
            retire(id);
            m_processes.insert(id, process);
            watch(process);
            appendLog(id,
                QStringLiteral(
                    "🟢 [Kelo] 启动命令已退出，服务继续以 PID %1 运行。\n")
                    .arg(left->pid));
            emit processStarted(id);
            if (then)
                then(true);
        });
}

void ProcessControlService::retire(const QString &id)
{
    const auto process = m_processes.take(id);
    if (!process)
        return;
    // Its output may still come from descendants; drop the finished readers.
    m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(),
                        [](const auto &old) { return !old->runs() && old->outputEnded(); }),
        m_retired.end());
    m_retired.append(process);
}

void ProcessControlService::startService(const MonitoredService &service, Started done)
{
    if (const std::optional<int> pid = ownRunningPid(service.id)) {
        done(true, alreadyRunningText(pid), pid);
        return;
    }
    const QString folder = TildePath::expand(service.workingDirectory);
    // The port's check and its owner's search, and whether a user manager answers (asked once
    // per run, it may take a second): off the main thread.
    runInBackground(
        this,
        [machine = m_machine, service, folder, probes = m_probes, decide = m_useUserScope] {
            StartFacts facts;
            facts.status = ServiceStatusCheck::decide(service, std::nullopt, probes);
            facts.untracked = LeftProcesses::chosen(
                machine->processesWith(ServiceLauncher::serviceMark(service.id)),
                facts.status.running ? facts.status.pid : std::nullopt);
            if (facts.untracked)
                return facts;
            if (facts.status.running) {
                facts.otherUser = ServiceStatusCheck::portHeldByOtherUser(service, probes);
                return facts;
            }
            facts.folderExists = QFileInfo::exists(folder);
            if (facts.folderExists)
                facts.scoped = decide ? decide() : machine->userManagerAnswers();
            return facts;
        },
        [this, service, folder, done](const StartFacts &facts) {
            // What runs of the service already is taken as this run's own: no second copy.
            if (const std::optional<int> pid = ownRunningPid(service.id)) {
                done(true, alreadyRunningText(pid), pid);
                return;
            }
            if (facts.untracked
                && track(
                    service.id, facts.untracked->pid, facts.untracked->startTicks, QString(), 0)) {
                done(true, alreadyRunningText(facts.untracked->pid), facts.untracked->pid);
                return;
            }
            if (facts.otherUser) {
                done(false, portTakenText(service, *facts.otherUser), std::nullopt);
                return;
            }
            if (facts.status.running) {
                done(true, alreadyRunningText(facts.status.pid), facts.status.pid);
                return;
            }
            if (!facts.folderExists) {
                done(false, QStringLiteral("工作目录不存在: ") + folder, std::nullopt);
                return;
            }
            launchAndCheck(service, folder, facts.scoped, done);
        });
}

void ProcessControlService::launchAndCheck(
    const MonitoredService &service, const QString &folder, bool scoped, Started done)
{
    // A scope of an earlier run that still runs is being looked for: it may be this service's.
    if (m_adopting) {
        m_afterAdoption.append([this, service, folder, scoped, done] {
            launchAndCheck(service, folder, scoped, done);
        });
        return;
    }
    // A start of the same service may have launched meanwhile, or its scope was found again.
    if (const std::optional<int> pid = ownRunningPid(service.id)) {
        done(true, alreadyRunningText(pid), pid);
        return;
    }
    QString unit;
    if (scoped) {
        if (m_scopeSequence == 0)
            m_scopeSequence = QDateTime::currentSecsSinceEpoch();
        unit = UserScope::unitName(service.id, int(++m_scopeSequence % 1000000000));
    }
    if (const std::optional<QString> failure = launch(service, folder, unit)) {
        done(false, *failure, std::nullopt);
        return;
    }
    QTimer::singleShot(
        kStartCheckMs, this, [this, service, folder, done = std::move(done)]() mutable {
            checkStart(service, folder, std::move(done));
        });
}

bool ProcessControlService::track(
    const QString &id, int pid, quint64 startTicks, const QString &unit, int processGroup)
{
    // Bound to the process that was read: one that ended meanwhile is left alone.
    std::unique_ptr<WatchedProcess> running = m_machine->findRunning(pid, startTicks);
    if (!running)
        return false;
    retire(id);
    auto process = std::make_shared<OwnProcess>();
    process->id = id;
    process->process = std::move(running);
    process->pid = pid;
    process->unit = unit;
    process->processGroup = processGroup;
    process->startTicks = startTicks;
    m_processes.insert(id, process);
    watch(process);
    appendLog(id,
        QStringLiteral("🟢 [Kelo] 已找回仍在运行的服务 (PID: "
                       "%1)，此前的输出未保留。\n")
            .arg(pid));
    emit processStarted(id);
    return true;
}

void ProcessControlService::adoptRunningServices(const QHash<QString, ServiceRun> &stored,
    std::function<void(const QList<Adopted> &)> done, const QStringList &listed)
{
    m_adopting = true;
    runInBackground(
        this,
        [machine = m_machine, stored, listed, decide = m_useUserScope] {
            return findRunning(
                *machine, stored, listed, decide ? decide() : machine->userManagerAnswers());
        },
        [this, done = std::move(done)](const QList<FoundRun> &found) {
            QList<Adopted> adopted;
            for (const FoundRun &entry : found) {
                if (ownRunningPid(entry.id))
                    continue;
                if (track(entry.id, entry.pid, entry.startTicks, entry.unit, entry.processGroup))
                    adopted.append({ entry.id, entry.unit, entry.pid, entry.startedAt });
            }
            m_adopting = false;
            if (done)
                done(adopted);
            const QList<std::function<void()>> waiting = std::exchange(m_afterAdoption, {});
            for (const std::function<void()> &launchNow : waiting)
                launchNow();
        });
}

std::optional<QString> ProcessControlService::launch(
    const MonitoredService &service, const QString &folder, const QString &unit)
{
    ServiceMachine::Launched launched = m_machine->launch({ ServiceLauncher::shellProgram(),
        service.launchCommand, folder, ServiceLauncher::environment(service.id), unit });
    if (!launched.process)
        return QStringLiteral("无法执行启动命令: ")
            + QString::fromLocal8Bit(std::strerror(launched.error));
    retire(service.id);
    auto process = std::make_shared<OwnProcess>();
    process->id = service.id;
    process->pid = launched.process->pid();
    process->process = std::move(launched.process);
    process->processGroup = process->pid;
    process->port = service.port;
    // Read while it is Kelo's unreaped child: the pid cannot belong to another process yet.
    if (const auto info = m_machine->process(process->pid))
        process->startTicks = info->startTime;
    if (launched.scoped)
        process->unit = SystemdUserScope::scopeName(unit);
    // Before its output is read: a scope check reads what follows this line.
    appendLog(service.id,
        QStringLiteral("🟢 [Kelo] 正在启动服务: %1 (PID: %2)\n")
            .arg(service.name)
            .arg(process->pid));
    m_processes.insert(service.id, process);
    watch(process);
    emit processStarted(service.id);
    return std::nullopt;
}

bool ProcessControlService::scopeCouldNotBeMade(const QString &id)
{
    const auto process = m_processes.value(id);
    if (!process || process->unit.isEmpty() || !process->reap())
        return false;
    // Only what this launch printed: the lines after its own start line.
    const QStringList lines = m_logs->lines(id);
    const QString startLine = QStringLiteral("(PID: %1)").arg(process->pid);
    qsizetype first = lines.size();
    while (first > 0 && !lines.at(first - 1).contains(startLine))
        --first;
    return SystemdUserScope::scopeLaunchFailed(
        process->process->exitStatus(), lines.mid(first).join(QLatin1Char('\n')));
}

void ProcessControlService::checkStart(
    const MonitoredService &service, const QString &folder, Started done)
{
    if (scopeCouldNotBeMade(service.id)) {
        appendLog(service.id,
            QStringLiteral("⚠️ [Kelo] 无法创建 systemd "
                           "用户作用域，改为以进程组启动。\n"));
        if (const std::optional<QString> failure = launch(service, folder, QString())) {
            done(false, *failure, std::nullopt);
            return;
        }
        QTimer::singleShot(
            kStartCheckMs, this, [this, service, folder, done = std::move(done)]() mutable {
                checkStart(service, folder, std::move(done));
            });
        return;
    }
    // A shell that ended may have left its command running (a daemon that forked): that is the
    // service, followed as Kelo's own.
    const auto own = m_processes.value(service.id);
    if (own && !own->runs()) {
        follow(own, [this, service, done](bool) { decideStart(service, done); });
        return;
    }
    decideStart(service, done);
}

void ProcessControlService::decideStart(const MonitoredService &service, Started done)
{
    const std::optional<int> ownPid = ownRunningPid(service.id);
    runInBackground(
        this,
        [service, ownPid, probes = m_probes] {
            StartCheck check { ServiceStatusCheck::decide(service, ownPid, probes), std::nullopt };
            if (!ownPid && check.answer.running)
                check.otherUser = ServiceStatusCheck::portHeldByOtherUser(service, probes);
            return check;
        },
        [this, service, done](const StartCheck &check) {
            if (const std::optional<int> own = ownRunningPid(service.id))
                done(true, std::nullopt, own);
            else if (check.otherUser)
                done(false, portTakenText(service, *check.otherUser), std::nullopt);
            else if (check.answer.running)
                done(true, std::nullopt, check.answer.pid);
            else
                done(false, QStringLiteral("服务启动后立即退出了，请查看运行日志获取详情。"),
                    std::nullopt);
        });
}

QString ProcessControlService::refusalText(
    const MonitoredService &service, int pid, const QString &why)
{
    Q_UNUSED(pid)
    return QStringLiteral("无法停止服务 %1: %2").arg(service.name, why);
}

void ProcessControlService::stopService(
    const MonitoredService &service, Done done, std::optional<int> confirmedPid)
{
    if (!done)
        done = [](bool, const std::optional<QString> &) {};
    const auto own = m_processes.value(service.id);
    if (own && own->runs()) {
        stopProcess(service, own->pid, own, std::move(done));
        return;
    }
    // The process group a shell Kelo launched leaves behind when it ends first.
    const std::optional<int> endedGroup
        = own && own->processGroup > 1 ? std::optional<int>(own->processGroup) : std::nullopt;
    // Another process, found by the service's pid or port: the check, the owner's search and
    // whether it may be stopped, off the main thread.
    runInBackground(
        this,
        [machine = m_machine, service, probes = m_probes, endedGroup] {
            return stopFacts(*machine, service, probes, endedGroup);
        },
        [this, service, done, confirmedPid, own](const StopFacts &facts) {
            // A process Kelo started for the service meanwhile is the one to stop now.
            if (ownRunningPid(service.id)) {
                stopService(service, done);
                return;
            }
            if (facts.leftGroup) {
                stopProcess(service, *facts.leftGroup, own, done);
                return;
            }
            if (confirmedPid && facts.pid && *facts.pid != *confirmedPid) {
                done(false,
                    refusalText(service, *facts.pid,
                        QStringLiteral("端口 :%1 现由另一进程 (PID: %2) 监听，请重新确认")
                            .arg(service.port.value_or(0))
                            .arg(*facts.pid)));
                return;
            }
            if (facts.refusal) {
                done(false, *facts.refusal);
                return;
            }
            if (!facts.pid) {
                retire(service.id);
                done(true, std::nullopt);
                return;
            }
            stopProcess(service, *facts.pid, nullptr, done);
        });
}

void ProcessControlService::stopProcess(
    const MonitoredService &service, int pid, const std::shared_ptr<OwnProcess> &own, Done done)
{
    const bool ownRuns = own != nullptr;
    // Kelo's launch leads a session of its own: its group outlives it while members remain.
    const int group = ownRuns ? own->processGroup : 0;
    if (ownRuns)
        own->stopping = true;
    appendLog(service.id, QStringLiteral("🔴 [Kelo] 正在停止服务 (PID: %1)...\n").arg(pid));
    const auto grace = std::chrono::milliseconds(kStopGraceMs);
    const QString unit = ownRuns ? own->unit : QString();
    runInBackground(
        this,
        [machine = m_machine, pid, ownRuns, group, grace, unit] {
            if (!unit.isEmpty()) {
                // The whole scope through the manager; the group when the manager fails.
                const SystemdUserScope::StopOutcome scope
                    = SystemdUserScope::stopScope(machine->userManager(), unit, grace);
                if (!scope.managerFailed) {
                    ProcessSignals::StopOutcome outcome;
                    outcome.ended = scope.stopped;
                    outcome.killed = scope.killed;
                    return outcome;
                }
            }
            // Kelo's own launch leads its session: stop the whole group, its children included,
            // then the process followed when it left that group.
            if (!ownRuns)
                return machine->terminate(pid, grace);
            ProcessSignals::StopOutcome outcome;
            outcome.ended = true;
            if (group > 1 && (group == pid || machine->groupHasMembers(group)))
                outcome = machine->terminateGroup(group, grace);
            if (pid != group && machine->isAlive(pid)) {
                const bool killed = outcome.killed;
                outcome = machine->groupOf(pid) == pid ? machine->terminateGroup(pid, grace)
                                                       : machine->terminate(pid, grace);
                outcome.killed = outcome.killed || killed;
            }
            return outcome;
        },
        [this, service, pid, stopped = std::weak_ptr<OwnProcess>(own), done = std::move(done)](
            const ProcessSignals::StopOutcome &outcome) {
            if (outcome.killed)
                appendLog(service.id,
                    QStringLiteral(
                        "⚠️ [Kelo] 服务未及时响应优雅退出，已发送 SIGKILL "
                        "强行终止。\n"));
            if (!outcome.ended) {
                done(false,
                    refusalText(
                        service, pid, QStringLiteral("进程 %1 在 SIGKILL 之后仍在运行").arg(pid)));
                return;
            }
            // A process started for the service meanwhile stays tracked.
            const auto tracked = m_processes.value(service.id);
            if (!tracked || tracked == stopped.lock() || !tracked->runs())
                retire(service.id);
            done(true, std::nullopt);
        });
}

void ProcessControlService::appendLog(const QString &id, const QString &text)
{
    m_logs->appendText(id, text);
}

QStringList ProcessControlService::logs(const QString &id) const
{
    return m_logs->lines(id);
}

void ProcessControlService::clearLogs(const QString &id)
{
    m_logs->clear(id);
}
