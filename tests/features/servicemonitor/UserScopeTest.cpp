// Launching into a user scope: the argv, unit names, reading the manager's replies, when to fall
// back to the process group, and stopping a scope through a fake manager.
#include "features/servicemonitor/UserScope.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A manager with one unit whose processes end on the signals it is told they end on.
class FakeManager final : public UserScope::Manager
{
public:
    bool answers = true;
    bool endsOnTerm = true;
    bool endsOnKill = true;
    QList<UserScope::UnitProcess> processes { { QStringLiteral("/x"), 100, QStringLiteral("zsh") },
        { QStringLiteral("/x"), 101, QStringLiteral("node") } };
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
        if ((signal == SIGTERM && endsOnTerm) || (signal == SIGKILL && endsOnKill))
            processes.clear();
        return true;
    }
    std::optional<QList<UserScope::UnitProcess>> unitProcesses(const QString &) override
    {
        return answers ? std::optional(processes) : std::nullopt;
    }
    QList<UserScope::UnitEntry> unitsByPatterns(const QStringList &) override { return {}; }
};

} // namespace

TEST(UserScope, NoSessionBusMeansNoManagerAndNoStop)
{
    // Before the first use of the session bus in this process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelo-test-bus");
    const auto manager = UserScope::sessionManager();
    EXPECT_FALSE(manager->version());
    EXPECT_FALSE(UserScope::userManagerAnswers());
    EXPECT_FALSE(manager->unitProcesses(QStringLiteral("kelo-service-A-1.scope")))
        << "unknown, not an empty unit";
    EXPECT_TRUE(manager->unitsByPatterns({ UserScope::scopePattern() }).isEmpty());
    const UserScope::StopOutcome outcome = UserScope::stopScope(
        *manager, QStringLiteral("kelo-service-A-1.scope"), std::chrono::milliseconds(0));
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(outcome.managerFailed);
}

TEST(UserScope, LaunchArgumentsAndUnitNames)
{
    const QString unit = UserScope::unitName(QStringLiteral("0A1B-C2"), 3);
    EXPECT_EQ(unit, QStringLiteral("kelo-service-0A1B-C2-3"));
    EXPECT_EQ(
        UserScope::launchArguments(unit, QStringLiteral("/bin/zsh"), QStringLiteral("npm run dev")),
        (QStringList { "systemd-run", "--user", "--scope", "--quiet", "--collect",
            "--unit=kelo-service-0A1B-C2-3", "--", "/bin/zsh", "-c", "npm run dev" }));
    EXPECT_EQ(UserScope::unitName(QStringLiteral("a b/c.d\\e"), 0),
        QStringLiteral("kelo-service-a_b_c_d_e-0"));
    EXPECT_EQ(UserScope::scopeName(unit), unit + QStringLiteral(".scope"));
    EXPECT_EQ(
        UserScope::scopeName(unit + QStringLiteral(".scope")), unit + QStringLiteral(".scope"));

    struct Case
    {
        const char *name;
        std::optional<QString> id;
        int sequence;
    };
    const Case cases[] = {
        { "kelo-service-0A1B-C2-3.scope", QStringLiteral("0A1B-C2"), 3 },
        { "kelo-service-0A1B-C2-3", QStringLiteral("0A1B-C2"), 3 },
        { "kelo-service-X-12.scope", QStringLiteral("X"), 12 },
        { "kelo-service-X.scope", std::nullopt, 0 },
        { "kelo-service--4.scope", std::nullopt, 0 },
        { "kelo-service-X-y.scope", std::nullopt, 0 },
        { "other-X-1.scope", std::nullopt, 0 },
    };
    for (const Case &c : cases) {
        const auto parsed = UserScope::parseUnitName(QString::fromLatin1(c.name));
        ASSERT_EQ(parsed.has_value(), c.id.has_value()) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->serviceId, *c.id) << c.name;
            EXPECT_EQ(parsed->sequence, c.sequence) << c.name;
        }
    }
}

TEST(UserScope, FallsBackOnlyWhenSystemdRunCouldNotMakeTheScope)
{
    struct Case
    {
        int status;
        const char *output;
        bool fallback;
    };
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
        EXPECT_EQ(UserScope::scopeLaunchFailed(c.status, QString::fromUtf8(c.output)), c.fallback)
            << c.output;
}

TEST(UserScope, FindsTheLatestRunningScopeOfEachService)
{
    const QList<UserScope::UnitEntry> units {
        { "kelo-service-A-1.scope", "active", "running" },
        { "kelo-service-A-4.scope", "active", "running" },
        { "kelo-service-A-2.scope", "active", "running" },
        { "kelo-service-B-7.scope", "failed", "failed" },
        { "kelo-service-C-1.scope", "active", "abandoned" },
        { "kelo-service-D-1.service", "active", "running" },
        { "unrelated.scope", "active", "running" },
    };
    const QHash<QString, QString> scopes = UserScope::runningScopes(units);
    EXPECT_EQ(scopes,
        (QHash<QString, QString> {
            { "A", "kelo-service-A-4.scope" }, { "C", "kelo-service-C-1.scope" } }));
    EXPECT_EQ(UserScope::scopePattern(), QStringLiteral("kelo-service-*.scope"));

    EXPECT_EQ(
        UserScope::leadingPid({ { "/x", 205, "node" }, { "/x", 200, "zsh" }, { "/x", 0, "" } }),
        200u);
    EXPECT_FALSE(UserScope::leadingPid({}));
}

TEST(UserScope, StopsTheScopeAndKillsOnlyWhatOutlivesTheGrace)
{
    using std::chrono::milliseconds;
    const QString unit = QStringLiteral("kelo-service-A-1.scope");
    {
        FakeManager manager;
        const auto outcome = UserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_TRUE(outcome.stopped);
        EXPECT_FALSE(outcome.killed);
        EXPECT_EQ(manager.signalsSent, QList<int> { SIGTERM });
    }
    {
        FakeManager manager;
        manager.endsOnTerm = false;
        const auto outcome = UserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_TRUE(outcome.stopped);
        EXPECT_TRUE(outcome.killed);
        EXPECT_EQ(manager.signalsSent, (QList<int> { SIGTERM, SIGKILL }));
    }
    {
        FakeManager manager;
        manager.endsOnTerm = false;
        manager.endsOnKill = false;
        const auto outcome = UserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_FALSE(outcome.stopped) << "never a success while a process is listed";
        EXPECT_TRUE(outcome.killed);
    }
    {
        FakeManager manager;
        manager.answers = false;
        const auto outcome = UserScope::stopScope(manager, unit, milliseconds(0), milliseconds(0));
        EXPECT_FALSE(outcome.stopped);
        EXPECT_TRUE(outcome.managerFailed);
    }
}
