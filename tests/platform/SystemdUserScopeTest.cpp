// The user's systemd manager: launching into a scope, reading the manager's replies, when a launch
// failed to make its scope, and stopping a scope through a stand-in manager.
#include "platform/SystemdUserScope.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A manager with one unit whose processes end on the signals it is told they end on.
class FakeManager final : public SystemdUserScope::Manager
{
public:
    // When false, version, killUnit and unitProcesses all report failure, as with a manager that
    // cannot be reached.
    bool answers = true;
    bool endsOnTerm = true;
    bool endsOnKill = true;
    // The unit's live processes. They stay listed until a signal that ends them arrives, and an
    // empty list means the unit has stopped.
    QList<SystemdUserScope::UnitProcess> processes { { QStringLiteral("/x"), 100,
                                                         QStringLiteral("zsh") },
        { QStringLiteral("/x"), 101, QStringLiteral("node") } };
    // Signals in the order they were accepted; one sent while the manager does not answer is not
    // recorded.
    QList<int> signalsSent;

    std::optional<QString> version() override
    {
        return answers ? std::optional<QString>(QStringLiteral("252")) : std::nullopt;
    }
    bool killUnit(const QString &, int signal) override
    {
        if (!answers)
            return false;
        signalsSent.append(signal);
        // The processes vanish within the call, so the very next unitProcesses shows the effect
        // and the tests need no waiting time.
        if ((signal == SIGTERM && endsOnTerm) || (signal == SIGKILL && endsOnKill))
            processes.clear();
        // True says that the signal was delivered, not that anything ended. Whether it did shows
        // only in the process list.
        return true;
    }
    std::optional<QList<SystemdUserScope::UnitProcess>> unitProcesses(const QString &) override
    {
        // No value means "unknown", which stopScope must be able to tell from an empty list, the
        // sign of a stopped unit.
        return answers ? std::optional(processes) : std::nullopt;
    }
    QList<SystemdUserScope::UnitEntry> unitsByPatterns(const QStringList &) override { return {}; }
};

} // namespace

TEST(SystemdUserScope, NoSessionBusMeansNoManagerAndNoStop)
{
    // Before the first use of the session bus in this process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelo-test-bus");
    // Even without a bus there is a manager object to call; the failure shows in what its methods
    // return.
    const auto manager = SystemdUserScope::sessionManager();
    EXPECT_FALSE(manager->version());
    EXPECT_FALSE(SystemdUserScope::userManagerAnswers());
    EXPECT_FALSE(manager->unitProcesses(QStringLiteral("kelo-service-A-1.scope")))
        << "unknown, not an empty unit";
    EXPECT_TRUE(manager->unitsByPatterns({ QStringLiteral("kelo-service-*.scope") }).isEmpty());
    // A grace of zero keeps the test from waiting for a manager that will not answer.
    const SystemdUserScope::StopOutcome outcome = SystemdUserScope::stopScope(
        *manager, QStringLiteral("kelo-service-A-1.scope"), std::chrono::milliseconds(0));
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.managerFailed);
}

TEST(SystemdUserScope, LaunchArgumentsAndScopeNames)
{
    const QString unit = QStringLiteral("kelo-service-0A1B-C2-3");
    // The command stays one argument after "-c", so the shell splits it and not systemd-run. The
    // "--" ends systemd-run's own options, and the unit is passed without its ".scope" suffix.
    EXPECT_EQ(SystemdUserScope::launchArguments(
                  unit, QStringLiteral("/bin/zsh"), QStringLiteral("npm run dev")),
        (QStringList { "systemd-run", "--user", "--scope", "--quiet", "--collect",
            "--unit=kelo-service-0A1B-C2-3", "--", "/bin/zsh", "-c", "npm run dev" }));
    const QString scope = unit + QStringLiteral(".scope");
    EXPECT_EQ(SystemdUserScope::scopeName(unit), scope);
    // A name that already has the suffix comes back unchanged, so callers may pass either form.
    // The same holds for unitOfScope the other way round.
    EXPECT_EQ(SystemdUserScope::scopeName(scope), scope);
    EXPECT_TRUE(SystemdUserScope::isScopeName(scope));
    EXPECT_FALSE(SystemdUserScope::isScopeName(QStringLiteral("kelo-service-A-1.service")));
    EXPECT_EQ(SystemdUserScope::unitOfScope(scope), unit);
    EXPECT_EQ(SystemdUserScope::unitOfScope(unit), unit);

    // Of 205, 200 and 0 the answer is 200: the order of the list does not decide, and a pid of 0
    // is not taken for a process.
    EXPECT_EQ(SystemdUserScope::leadingPid(
                  { { "/x", 205, "node" }, { "/x", 200, "zsh" }, { "/x", 0, "" } }),
        200u);
    EXPECT_FALSE(SystemdUserScope::leadingPid({}));
}

TEST(SystemdUserScope, FallsBackOnlyWhenSystemdRunCouldNotMakeTheScope)
{
    struct Case
    {
        int status;
        const char *output;
        bool fallback;
    };
    // A fallback needs both a failing status and one of systemd-run's own messages. The fourth
    // case has the message but status 0, so the command did run; the last three failed without
    // such a message, and falling back there would run a command a second time.
    const Case cases[] = {
        { 1, "Failed to start transient scope unit: Unit kelo-service-A-1.scope already exists.\n",
            true },
        { 1, "Failed to connect to bus: No medium found\n", true },
        { 1, "Failed to create bus connection: No such file or directory\n", true },
        { 0, "Failed to connect to bus: printed by the command\n", false },
        { 1, "npm ERR! missing script: dev\n", false },
        { 127, "zsh: command not found: nmp\n", false },
        { 1, "", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            SystemdUserScope::scopeLaunchFailed(c.status, QString::fromUtf8(c.output)), c.fallback)
            << c.output;
}

TEST(SystemdUserScope, StopsTheScopeAndKillsOnlyWhatOutlivesTheGrace)
{
    using std::chrono::milliseconds;
    const QString unit = QStringLiteral("kelo-service-A-1.scope");
    {
        // Everything ends on SIGTERM, so SIGKILL must not be sent even though the grace is zero:
        // the process list has to be read before killing.
        FakeManager manager;
        const auto outcome
            = SystemdUserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.killed);
        EXPECT_EQ(manager.signalsSent, QList<int> { SIGTERM });
    }
    {
        FakeManager manager;
        // The processes outlive SIGTERM, which makes stopScope go on to SIGKILL; the recorded
        // order shows that the gentle signal came first.
        manager.endsOnTerm = false;
        const auto outcome
            = SystemdUserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_TRUE(outcome.stopped);
        EXPECT_TRUE(outcome.killed);
        EXPECT_EQ(manager.signalsSent, (QList<int> { SIGTERM, SIGKILL }));
    }
    {
        FakeManager manager;
        manager.endsOnTerm = false;
        manager.endsOnKill = false;
        const auto outcome
            = SystemdUserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_FALSE(outcome.stopped) << "never a success while a process is listed";
        // Reports that SIGKILL was sent, even though it ended nothing here.
        EXPECT_TRUE(outcome.killed);
    }
    {
        FakeManager manager;
        manager.answers = false;
        const auto outcome
            = SystemdUserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_FALSE(outcome.stopped);
        // Sets this case apart from the one above, where the manager answered but the processes
        // would not end.
        EXPECT_TRUE(outcome.managerFailed);
    }
}
