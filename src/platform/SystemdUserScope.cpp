#include "platform/SystemdUserScope.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStandardPaths>

#include <csignal>
#include <mutex>
#include <thread>

namespace SystemdUserScope {
namespace {

const QString kSystemdService = QStringLiteral("org.freedesktop.systemd1");
const QString kSystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString kScopeSuffix = QStringLiteral(".scope");
constexpr int kCallTimeoutMs = 1000;

class SessionManager final : public Manager
{
public:
    std::optional<QString> version() override
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kSystemdService, kSystemdPath,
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
        QDBusMessage message = QDBusMessage::createMethodCall(
            kSystemdService, kSystemdPath, kManagerInterface, method);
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

QString scopeName(const QString &unit)
{
    return isScopeName(unit) ? unit : unit + kScopeSuffix;
}

bool isScopeName(const QString &name)
{
    return name.endsWith(kScopeSuffix);
}

QString unitOfScope(const QString &name)
{
    return isScopeName(name) ? name.chopped(kScopeSuffix.size()) : name;
}

QString launcherProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("systemd-run"));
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

std::optional<uint> leadingPid(const QList<UnitProcess> &processes)
{
    std::optional<uint> lowest;
    for (const UnitProcess &process : processes) {
        if (process.pid > 0 && (!lowest || process.pid < *lowest))
            lowest = process.pid;
    }
    return lowest;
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

} // namespace SystemdUserScope
