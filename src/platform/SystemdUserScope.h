#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// The user's systemd manager, for commands run in transient scopes of their own: a scope holds
// every descendant of its command, so it can be stopped as a whole and found again after Kelo
// restarts. The manager is asked through SystemdUserScope::Manager (the session bus in the
// program, a stand-in in tests); the rest is what systemd-run and the manager's replies mean.
namespace SystemdUserScope {

// One process of a unit, as GetUnitProcesses lists it.
struct UnitProcess
{
    QString cgroup;
    uint pid = 0;
    QString commandLine;
};

// One unit, as ListUnitsByPatterns lists it (the fields Kelo uses).
struct UnitEntry
{
    QString name;
    QString activeState;
    QString subState;
};

// The user's systemd manager. Calls block (each with a short timeout): use them off the main
// thread.
class Manager
{
public:
    virtual ~Manager() = default;
    // Manager.Version; nullopt when no user manager answers.
    virtual std::optional<QString> version() = 0;
    // KillUnit(unit, "all", signal); false when the manager refused or did not answer.
    virtual bool killUnit(const QString &unit, int signal) = 0;
    // GetUnitProcesses(unit): empty when the unit is gone, nullopt when the manager did not
    // answer (then nothing is known of its processes).
    virtual std::optional<QList<UnitProcess>> unitProcesses(const QString &unit) = 0;
    // ListUnitsByPatterns([], patterns).
    virtual QList<UnitEntry> unitsByPatterns(const QStringList &patterns) = 0;
};

// The manager on the session bus.
std::unique_ptr<Manager> sessionManager();
// Whether a user manager answers on the session bus: asked once per run (the first caller
// blocks for at most a short timeout), the same answer afterwards.
bool userManagerAnswers();

// The unit name with the ".scope" suffix systemd gives a transient scope.
QString scopeName(const QString &unit);
bool isScopeName(const QString &name);
// The name without the ".scope" suffix, as it is when it has none.
QString unitOfScope(const QString &name);

// systemd-run's path, empty when it is not installed.
QString launcherProgram();
// The argv of a launch in a scope: systemd-run … -- shell -c command.
QStringList launchArguments(const QString &unit, const QString &shell, const QString &command);

// A scope launch ended with exitStatus and printed output: whether that was systemd-run failing
// to make the scope rather than the command itself ending.
bool scopeLaunchFailed(int exitStatus, const QString &output);

// A unit's lowest pid: the command's shell, as systemd-run --scope runs it in its own place.
std::optional<uint> leadingPid(const QList<UnitProcess> &processes);

// Stopping a scope: SIGTERM to all of it, SIGKILL when processes are still listed after grace.
struct StopOutcome
{
    bool stopped = false; // no process of the unit is left
    bool killed = false; // SIGKILL was sent
    bool managerFailed = false; // the manager refused KillUnit or did not answer
};
// Blocks for up to grace (plus as long again after SIGKILL); polls the manager every poll.
StopOutcome stopScope(Manager &manager, const QString &unit, std::chrono::milliseconds grace,
    std::chrono::milliseconds poll = std::chrono::milliseconds(50));

} // namespace SystemdUserScope
