#include "features/servicemonitor/UserScope.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <thread>

namespace UserScope {
namespace {

const QString kService = QStringLiteral("org.freedesktop.systemd1");
const QString kPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kPrefix = QStringLiteral("kelo-service-");
const QString kScopeSuffix = QStringLiteral(".scope");
constexpr int kCallTimeoutMs = 1000;

class SessionManager final : public Manager
{
public:
    std::optional<QString> version() override
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message.setArguments({ kManagerInterface, QStringLiteral("Version") });
        const std::optional<QDBusMessage> reply = send(message);
        if (!reply || reply->type() != QDBusMessage::ReplyMessage || reply->arguments().isEmpty())
            return std::nullopt;
        const QString text
            = reply->arguments().constFirst().value<QDBusVariant>().variant().toString();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }

    bool killUnit(const QString &unit, int signal) override
    {
        const std::optional<QDBusMessage> reply
            = call(QStringLiteral("KillUnit"), { unit, QStringLiteral("all"), signal });
        return reply && reply->type() == QDBusMessage::ReplyMessage;
    }

    std::optional<QList<UnitProcess>> unitProcesses(const QString &unit) override
    {
        const std::optional<QDBusMessage> reply
            = call(QStringLiteral("GetUnitProcesses"), { unit });
        if (!reply)
            return std::nullopt;
        if (reply->type() == QDBusMessage::ErrorMessage) {
            if (reply->errorName() == QLatin1String("org.freedesktop.systemd1.NoSuchUnit"))
                return QList<UnitProcess> {};
            return std::nullopt;
        }
        if (reply->arguments().isEmpty())
            return std::nullopt;
        QList<UnitProcess> processes;
        const QDBusArgument argument = reply->arguments().constFirst().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            UnitProcess process;
            argument.beginStructure();
            argument >> process.cgroup >> process.pid >> process.commandLine;
            argument.endStructure();
            processes.append(process);
        }
        argument.endArray();
        return processes;
    }

    QList<UnitEntry> unitsByPatterns(const QStringList &patterns) override
    {
        const std::optional<QDBusMessage> reply
            = call(QStringLiteral("ListUnitsByPatterns"), { QStringList {}, patterns });
        QList<UnitEntry> units;
        if (!reply || reply->type() != QDBusMessage::ReplyMessage || reply->arguments().isEmpty())
            return units;
        const QDBusArgument argument = reply->arguments().constFirst().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            UnitEntry unit;
            QString description, loadState, following, jobType;
            QDBusObjectPath unitPath, jobPath;
            uint jobId = 0;
            argument.beginStructure();
            argument >> unit.name >> description >> loadState >> unit.activeState >> unit.subState
                >> following >> unitPath >> jobId >> jobType >> jobPath;
            argument.endStructure();
            units.append(unit);
        }
        argument.endArray();
        return units;
    }

private:
    static std::optional<QDBusMessage> send(const QDBusMessage &message)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return std::nullopt;
        return bus.call(message, QDBus::Block, kCallTimeoutMs);
    }

    static std::optional<QDBusMessage> call(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage message
            = QDBusMessage::createMethodCall(kService, kPath, kManagerInterface, method);
        message.setArguments(arguments);
        return send(message);
    }
};

bool noneLeft(const std::optional<QList<UnitProcess>> &processes)
{
    return processes && processes->isEmpty();
}

// Polls until the unit has no process left or the time is up; true when none is left.
bool waitUntilEmpty(Manager &manager, const QString &unit, std::chrono::milliseconds time,
    std::chrono::milliseconds poll)
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (;;) {
        if (noneLeft(manager.unitProcesses(unit)))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll);
    }
}

} // namespace

std::unique_ptr<Manager> sessionManager()
{
    return std::make_unique<SessionManager>();
}

bool userManagerAnswers()
{
    static std::once_flag asked;
    static bool answers = false;
    std::call_once(asked, [] { answers = sessionManager()->version().has_value(); });
    return answers;
}

QString unitName(const QString &serviceId, int sequence)
{
    static const QRegularExpression notAllowed(QStringLiteral("[^A-Za-z0-9:_\\-]"));
    QString id = serviceId;
    id.replace(notAllowed, QStringLiteral("_"));
    return kPrefix + id + QLatin1Char('-') + QString::number(sequence);
}

QString scopeName(const QString &unit)
{
    return unit.endsWith(kScopeSuffix) ? unit : unit + kScopeSuffix;
}

QString scopePattern()
{
    return kPrefix + QLatin1Char('*') + kScopeSuffix;
}

std::optional<ParsedUnit> parseUnitName(const QString &name)
{
    QString rest = name;
    if (rest.endsWith(kScopeSuffix))
        rest.chop(kScopeSuffix.size());
    if (!rest.startsWith(kPrefix))
        return std::nullopt;
    rest = rest.mid(kPrefix.size());
    const qsizetype dash = rest.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0)
        return std::nullopt;
    bool ok = false;
    const int sequence = rest.mid(dash + 1).toInt(&ok);
    if (!ok || sequence < 0)
        return std::nullopt;
    return ParsedUnit { rest.left(dash), sequence };
}

QStringList launchArguments(const QString &unit, const QString &shell, const QString &command)
{
    return { QStringLiteral("systemd-run"), QStringLiteral("--user"), QStringLiteral("--scope"),
        QStringLiteral("--quiet"), QStringLiteral("--collect"), QStringLiteral("--unit=") + unit,
        QStringLiteral("--"), shell, QStringLiteral("-c"), command };
}

bool scopeLaunchFailed(int exitStatus, const QString &output)
{
    if (exitStatus == 0)
        return false;
    // systemd-run's own words when it could not reach the manager or make the unit.
    static const QStringList failures { QStringLiteral("Failed to start transient scope unit"),
        QStringLiteral("Failed to connect to bus"),
        QStringLiteral("Failed to create bus connection"),
        QStringLiteral("Failed to find executable") };
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        for (const QString &failure : failures) {
            if (line.startsWith(failure))
                return true;
        }
    }
    return false;
}

QHash<QString, QString> runningScopes(const QList<UnitEntry> &units)
{
    QHash<QString, QString> scopes;
    QHash<QString, int> sequences;
    for (const UnitEntry &unit : units) {
        if (unit.activeState != QLatin1String("active") || !unit.name.endsWith(kScopeSuffix))
            continue;
        const std::optional<ParsedUnit> parsed = parseUnitName(unit.name);
        if (!parsed)
            continue;
        if (sequences.contains(parsed->serviceId)
            && sequences.value(parsed->serviceId) >= parsed->sequence)
            continue;
        sequences.insert(parsed->serviceId, parsed->sequence);
        scopes.insert(parsed->serviceId, unit.name);
    }
    return scopes;
}

std::optional<uint> leadingPid(const QList<UnitProcess> &processes)
{
    std::optional<uint> lowest;
    for (const UnitProcess &process : processes) {
        if (process.pid > 0 && (!lowest || process.pid < *lowest))
            lowest = process.pid;
    }
    return lowest;
}

QList<RunningScope> findRunningScopes(Manager &manager)
{
    QList<RunningScope> found;
    const QHash<QString, QString> scopes
        = runningScopes(manager.unitsByPatterns({ scopePattern() }));
    for (auto it = scopes.cbegin(); it != scopes.cend(); ++it) {
        const std::optional<QList<UnitProcess>> processes = manager.unitProcesses(it.value());
        if (!processes)
            continue;
        if (const std::optional<uint> pid = leadingPid(*processes))
            found.append({ it.key(), it.value(), *pid });
    }
    std::sort(found.begin(), found.end(),
        [](const RunningScope &a, const RunningScope &b) { return a.serviceId < b.serviceId; });
    return found;
}

StopOutcome stopScope(Manager &manager, const QString &unit, std::chrono::milliseconds grace,
    std::chrono::milliseconds poll)
{
    StopOutcome outcome;
    if (!manager.killUnit(unit, SIGTERM)) {
        // Refused for a unit already gone is a stop; otherwise nothing was done.
        outcome.stopped = noneLeft(manager.unitProcesses(unit));
        outcome.managerFailed = !outcome.stopped;
        return outcome;
    }
    if (waitUntilEmpty(manager, unit, grace, poll)) {
        outcome.stopped = true;
        return outcome;
    }
    outcome.killed = true;
    if (!manager.killUnit(unit, SIGKILL)) {
        outcome.stopped = noneLeft(manager.unitProcesses(unit));
        outcome.managerFailed = !outcome.stopped;
        return outcome;
    }
    outcome.stopped = waitUntilEmpty(manager, unit, grace, poll);
    return outcome;
}

} // namespace UserScope
