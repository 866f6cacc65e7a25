// What the process control decides, on a made-up machine: a launch whose scope could not be made
// is launched again as a process group, a stop says when it had to kill and fails while a process
// outlives SIGKILL, and a stop reaches both the group a shell left and the process followed out of
// it.
#include "StandInMachine.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceLauncher.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Holds what the start callback reported. The defaults read as a failure, which is what a test
// sees when the callback never came.
struct StartResult
{
    bool success = false;
    std::optional<QString> message;
    std::optional<int> pid;
};

struct StopResult
{
    bool success = false;
    std::optional<QString> message;
};

class ProcessControlOnAStandIn : public ::testing::Test
{
protected:
    // The id and name show up in later expectations: the id in the scope unit's prefix, the name
    // in the message of a stop that failed.
    MonitoredService record(const QString &command)
    {
        MonitoredService service;
        service.id = QStringLiteral("A");
        service.name = QStringLiteral("测试服务");
        service.workingDirectory = QDir::homePath();
        service.launchCommand = command;
        return service;
    }

    // Starts the service; between its launch and the start check, launched(pid) plays the part
    // of the command.
    StartResult start(ProcessControlService &control, const MonitoredService &service,
        const std::function<void(int pid)> &launched = {})
    {
        std::optional<StartResult> result;
        // The machine keeps its launches, so a new one is recognised by the count growing past
        // this value.
        const qsizetype before = machine->launches().size();
        control.startService(service,
            [&](bool success, const std::optional<QString> &message, std::optional<int> pid) {
                result = StartResult { success, message, pid };
            });
        // A result ends this wait too, because a start may be reported before the machine has
        // recorded a launch.
        EXPECT_TRUE(
            TestSupport::waitFor([&] { return result || machine->launches().size() > before; }));
        // The hook runs once per start and only while the outcome is open. A second launch made
        // within the same start is therefore left running. The dereference relies on the control
        // already tracking the launched process.
        if (!result && launched)
            launched(*control.ownRunningPid(service.id));
        EXPECT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
        return result.value_or(StartResult {});
    }

    // Returns once the stop callback has run, so the machine's calls and the tracked pid can be
    // compared right afterwards.
    StopResult stop(ProcessControlService &control, const MonitoredService &service)
    {
        std::optional<StopResult> result;
        control.stopService(service, [&](bool success, const std::optional<QString> &message) {
            result = StopResult { success, message };
        });
        EXPECT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
        return result.value_or(StopResult {});
    }

    static QString logText(ProcessControlService &control, const QString &id)
    {
        return control.logs(id).join(QLatin1Char('\n'));
    }

    // Shared with the control and its probes, so a test can change processes under a running
    // control. Tests that loop over cases replace it for each one, which keeps launches and calls
    // from adding up.
    std::shared_ptr<StandIn::Machine> machine = std::make_shared<StandIn::Machine>();
};

const QString kScopeFallback = QStringLiteral(
    "⚠️ [Kelo] 无法创建 systemd 用户作用域，改为以进程组启动。");

} // namespace

TEST_F(ProcessControlOnAStandIn, OnlyAScopeThatCouldNotBeMadeIsLaunchedAgainAsAProcessGroup)
{
    struct Case
    {
        const char *name;
        bool scopesCanBeMade;
        QByteArray output;
        bool launchedAgain;
    };
    // The first and third cases print the same words and differ only in whether scopes can be
    // made. Without a scope the words can only be the command's own, so they must not cause a
    // second launch.
    const Case cases[] = {
        { "systemd-run could not reach the manager", true,
            "Failed to connect to bus: No medium found\n", true },
        { "the command itself failed in its scope", true, "npm ERR! missing script: dev\n", false },
        { "no systemd-run: the command printed the same words", false,
            "Failed to connect to bus: No medium found\n", false },
    };
    for (const Case &c : cases) {
        machine = std::make_shared<StandIn::Machine>();
        machine->scopesCanBeMade = c.scopesCanBeMade;
        ProcessControlService control(ServiceStatusCheck::probesOf(machine), machine);
        // Scopes are wanted in each case, so the machine's ability to make them is what varies.
        control.setUserScopeDecision([] { return true; });
        const MonitoredService service = record(QStringLiteral("npm run dev"));
        int first = 0;
        // The output is printed before the exit, so it is already there when the control judges
        // why the process ended.
        const StartResult result = start(control, service, [&](int pid) {
            first = pid;
            machine->print(pid, c.output);
            machine->exit(pid, 1);
        });

        const QList<ServiceMachine::Launch> launches = machine->launches();
        // Asserted rather than expected, because the launches are indexed below.
        ASSERT_EQ(launches.size(), c.launchedAgain ? 2 : 1) << c.name;
        // A scope name is asked for even in the case where the machine cannot make scopes.
        EXPECT_TRUE(launches[0].scopeUnit.startsWith(QStringLiteral("kelo-service-A-"))) << c.name;
        EXPECT_EQ(launches[0].shell, ServiceLauncher::shellProgram());
        EXPECT_EQ(launches[0].command, service.launchCommand);
        EXPECT_EQ(launches[0].folder, QDir::homePath());
        EXPECT_TRUE(launches[0].environment.contains(QStringLiteral("APP_ENV=development")));
        // Counts whole log lines equal to the text, so a fallback announced twice would fail as
        // well.
        EXPECT_EQ(control.logs(service.id).count(kScopeFallback), c.launchedAgain ? 1 : 0)
            << c.name;
        if (c.launchedAgain) {
            EXPECT_TRUE(launches[1].scopeUnit.isEmpty()) << c.name;
            EXPECT_TRUE(result.success) << c.name;
            // The caller must be given the process that is tracked now, not the one that died with
            // the failed scope.
            EXPECT_EQ(result.pid, control.ownRunningPid(service.id)) << c.name;
            EXPECT_NE(result.pid, first) << c.name << ": the second launch's";
        } else {
            EXPECT_FALSE(result.success) << c.name;
            EXPECT_EQ(
                result.message, QStringLiteral("服务启动后立即退出了，请查看运行日志获取详情。"))
                << c.name;
        }
    }
}

TEST_F(ProcessControlOnAStandIn, AStopSaysWhenItHadToKillAndFailsWhileAProcessOutlivesIt)
{
    const QString killed = QStringLiteral(
        "⚠️ [Kelo] 服务未及时响应优雅退出，已发送 SIGKILL 强行终止。");
    struct Case
    {
        const char *name;
        bool ignoresTerm;
        bool outlivesKill;
    };
    const Case cases[] = {
        { "ends on SIGTERM", false, false },
        { "ignores SIGTERM", true, false },
        { "outlives SIGKILL", true, true },
    };
    for (const Case &c : cases) {
        machine = std::make_shared<StandIn::Machine>();
        ProcessControlService control(ServiceStatusCheck::probesOf(machine), machine);
        // With scopes declined, the launch is a plain process group, which is what the stop then
        // has to end.
        control.setUserScopeDecision([] { return false; });
        const MonitoredService service = record(QStringLiteral("exec server"));
        const StartResult started = start(control, service);
        ASSERT_TRUE(started.success && started.pid) << c.name;
        const int pid = *started.pid;
        // The traits are set only after the start succeeded, so they bear on the stop alone.
        machine->change(pid, [&](StandIn::Machine::Row &row) {
            row.ignoresTerm = c.ignoresTerm;
            row.outlivesKill = c.outlivesKill;
        });

        const StopResult stopped = stop(control, service);
        // The same single call is expected in all three cases. Killing after an ignored SIGTERM is
        // not recorded as a call of its own, so the log line checked next is what shows it.
        EXPECT_EQ(machine->calls(), QStringList { QStringLiteral("terminateGroup %1").arg(pid) })
            << c.name << ": the whole group Kelo's launch leads";
        EXPECT_EQ(logText(control, service.id).contains(killed), c.ignoresTerm) << c.name;
        EXPECT_EQ(stopped.success, !c.outlivesKill) << c.name;
        if (c.outlivesKill) {
            EXPECT_EQ(stopped.message,
                QStringLiteral("无法停止服务 测试服务: 进程 %1 在 SIGKILL 之后仍在运行").arg(pid))
                << c.name;
            // A failed stop must not forget the process, or nothing would be left to stop on a
            // second try.
            EXPECT_EQ(control.ownRunningPid(service.id), pid) << c.name << ": still tracked";
        } else {
            EXPECT_FALSE(control.ownRunningPid(service.id)) << c.name;
        }
    }
}

TEST_F(ProcessControlOnAStandIn, AStopReachesTheGroupAShellLeftAndTheProcessFollowedOutOfIt)
{
    // Where the followed process is by the time of the stop: in the shell's group, leading a
    // group, or a plain member of a foreign one.
    enum class Moved { stays, leadsItsOwn, joinsAnother };
    struct Case
    {
        const char *name;
        bool groupKeepsAMember; // another process its command started stays in the group
        Moved followed;
        QStringList calls; // S: the shell's group, F: the process followed
    };
    // A group is signalled as a whole only if it is the shell's or the followed process leads it.
    // In a foreign group the process alone is ended, since the other members are not the
    // service's. An empty shell group gets no call.
    const Case cases[] = {
        { "the followed process stays in the group", true, Moved::stays, { "terminateGroup S" } },
        { "it leads a group of its own", true, Moved::leadsItsOwn,
            { "terminateGroup S", "terminateGroup F" } },
        { "it joined another group", true, Moved::joinsAnother,
            { "terminateGroup S", "terminate F" } },
        { "it leads its own and the group is empty", false, Moved::leadsItsOwn,
            { "terminateGroup F" } },
    };
    for (const Case &c : cases) {
        machine = std::make_shared<StandIn::Machine>();
        ProcessControlService control(ServiceStatusCheck::probesOf(machine), machine);
        control.setUserScopeDecision([] { return false; });
        const MonitoredService service = record(QStringLiteral("daemon --fork"));
        int shell = 0;
        int followed = 0;
        // The shell's pid is also the group its children are added to, which is why it is passed
        // for both.
        const StartResult started = start(control, service, [&](int launched) {
            shell = launched;
            // The daemon it forked, then a helper, both in its session and group.
            followed = machine->add(shell, shell);
            if (c.groupKeepsAMember)
                machine->add(shell, shell);
            // The shell leaves last, so its children are already there when the control looks for
            // a process to follow. The daemon was added before the helper and so counts as the
            // oldest.
            machine->exit(shell, 0);
        });
        ASSERT_TRUE(started.success) << c.name;
        EXPECT_EQ(started.pid, followed) << c.name << ": the oldest left is the service";
        EXPECT_EQ(control.ownRunningPid(service.id), followed) << c.name;
        EXPECT_TRUE(logText(control, service.id)
                        .contains(QStringLiteral(
                            "🟢 [Kelo] 启动命令已退出，服务继续以 PID %1 运行。")
                                      .arg(followed)))
            << c.name;
        // The run keeps the shell's pid as its group although the shell is gone; the stop needs it
        // to reach a helper left behind.
        ASSERT_EQ(control.runOf(service.id)->processGroup, shell) << c.name;

        // The pid of this unrelated process serves as the number of the foreign group.
        const int otherGroup = machine->add(0, 0);
        // The move happens after the start, so the stop has to go by the group the process is in
        // now, not the one it had when it was first followed.
        machine->change(followed, [&](StandIn::Machine::Row &row) {
            if (c.followed == Moved::leadsItsOwn)
                row.group = row.session = followed;
            else if (c.followed == Moved::joinsAnother)
                row.group = otherGroup;
        });
        EXPECT_TRUE(stop(control, service).success) << c.name;
        QStringList expected;
        // Each call is taken by value because replace edits it in place. With shell 100 and
        // followed 101, "terminateGroup S" becomes "terminateGroup 100" and "terminate F" becomes
        // "terminate 101".
        for (QString call : c.calls)
            expected.append(call.replace(QLatin1Char('S'), QString::number(shell))
                                .replace(QLatin1Char('F'), QString::number(followed)));
        // Order counts: the shell's group comes before the process that left it.
        EXPECT_EQ(machine->calls(), expected) << c.name;
        EXPECT_FALSE(machine->isAlive(followed)) << c.name;
        // Where a helper stayed behind, this shows that it was ended along with the followed
        // process.
        EXPECT_FALSE(machine->groupHasMembers(shell)) << c.name;
    }
}
