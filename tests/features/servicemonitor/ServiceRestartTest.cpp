// What Kelo launched outlives Kelo and is found again by its next run (a new view model on the same
// database), as the same process only; stops end the whole process group; real child processes on
// the process-group path, without a user manager.
#include "EarlierServiceTable.h"
#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "platform/ProcessSignals.h"
#include "platform/SpawnSetup.h"
#include "support/Waiting.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// POSIX leaves the declaration of environ to the program. The test with another program of the
// user passes it on, so that program gets this process's environment.
extern char **environ;

namespace {

// Each test plays several runs of Kelo inside one test process. A view model from newRun is one
// run, its destruction at the end of a scope is Kelo going away, and another newRun on the shared
// repository is the next start. What links two runs is the stored run and the processes that are
// still alive. The services are real shells, so a test puts their process groups into groups as
// soon as it knows them, and TearDown ends them even after a failed ASSERT.
class ServiceRestartTest : public ::testing::Test
{
protected:
    // The repository is shared by the whole test process, so rows of an earlier test would
    // otherwise be loaded by newRun and searched for. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override { ASSERT_TRUE(repository.removeAll()); }
    void TearDown() override
    {
        // Whatever a failed expectation left running, and the zombies of the services this
        // process launched.
        for (const int group : std::as_const(groups))
            ::kill(-group, SIGKILL);
        // WNOHANG keeps this from blocking: waitpid gives 0 while children remain but none has
        // ended, and -1 once there are no children, and either ends the loop.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) { }
    }

    // A run of Kelo: its services page loaded, the search for what still runs done.
    static std::unique_ptr<ServiceMonitorViewModel> newRun()
    {
        // The expectation below is an EXPECT and not an ASSERT because ASSERT returns without a
        // value, which a function with a result cannot do.
        auto viewModel = std::make_unique<ServiceMonitorViewModel>();
        // This has to come before the first start: it keeps launches off systemd scopes, so each
        // service is a plain process group, as the empty scopeUnit in the first test confirms.
        viewModel->processControl().setUserScopeDecision([] { return false; });
        viewModel->loadServices();
        // The search goes on after loadServices returns. A status read before the count is back at
        // 0 could still be the one from before the search.
        EXPECT_TRUE(TestSupport::waitFor([&] { return viewModel->checksInFlight() == 0; }));
        return viewModel;
    }

    // Turns an asynchronous start or stop into a blocking step. The wait ends at the first
    // operationFinished from this view model, whichever service it belongs to, so just one
    // operation may be under way at a time.
    static void runToCompletion(
        ServiceMonitorViewModel &viewModel, const std::function<void()> &operation)
    {
        int finished = 0;
        // Connected before the operation runs, so a signal sent from within the call itself is
        // counted too.
        const QMetaObject::Connection counting = QObject::connect(&viewModel,
            &ServiceMonitorViewModel::operationFinished, &viewModel, [&] { ++finished; });
        operation();
        EXPECT_TRUE(TestSupport::waitFor([&] { return finished > 0; }));
        // The lambda holds a reference to the local counter. Left connected, it would write to a
        // dead stack variable at the next operation.
        QObject::disconnect(counting);
    }

    // The lines are joined so that a search need not know which line the text is in.
    static QString logText(ServiceMonitorViewModel &viewModel, const QString &id)
    {
        return viewModel.processControl().logs(id).join(QLatin1Char('\n'));
    }

    MonitoredService add(ServiceMonitorViewModel &viewModel, const QString &command)
    {
        MonitoredService service;
        // The toast expected after a stop further down contains this name, so the two have to
        // change together.
        service.name = QStringLiteral("测试服务");
        service.workingDirectory = QDir::homePath();
        service.launchCommand = command;
        service.category = QStringLiteral("开发环境");
        service.colorHex = QStringLiteral("D97B29");
        EXPECT_TRUE(viewModel.addService(service));
        // The service is read back from the list because callers need the id it is listed under.
        // This counts on a new service being listed last.
        return viewModel.monitoredServices().last();
    }

    // A service started by a run that then goes, its processes left running: its id and the pid
    // of its shell.
    std::pair<QString, int> startedByARunThatWent()
    {
        const auto first = newRun();
        // The wait keeps the shell alive beside its background sleep. Without it the shell would
        // end at once and its pid would no longer stand for the service.
        const MonitoredService service = add(*first, QStringLiteral("sleep 300 & wait"));
        runToCompletion(*first, [&] { first->startService(service); });
        const int shell = *first->service(service.id)->pid;
        // The shell leads its own process group, so its pid serves as the group id as well.
        groups.append(shell);
        return { service.id, shell };
    }

    ServiceMonitorRepository &repository = ServiceMonitorRepository::shared();
    // Process group ids, not pids of single processes: TearDown negates them for kill, which then
    // reaches every member.
    QList<int> groups;
};

} // namespace

TEST_F(ServiceRestartTest, TheNextRunFindsTheServiceWithItsUptimeAndStopsItWhole)
{
    // Read before the launch, as the lower bound for the start time that the second run reports.
    const Date launched = Date::now();
    QString id;
    int shell = 0;
    int child = 0;
    {
        const auto first = newRun();
        // The shell prints the pid of its background sleep, which is the one way the test learns
        // it; the service itself reports the shell.
        const MonitoredService service
            = add(*first, QStringLiteral("sleep 300 & echo \"child=$!\"; wait"));
        id = service.id;
        runToCompletion(*first, [&] { first->startService(service); });
        ASSERT_EQ(first->service(id)->status, ServiceRunStatus::running);
        shell = *first->service(id)->pid;
        groups.append(shell);
        // The end of the start operation does not mean that the output has arrived, so the log is
        // polled until the line is there.
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return logText(*first, id).contains(QStringLiteral("child=")); }));
        // From a log line child=4242 the group captures 4242. Without a match toInt gives 0, which
        // the check below turns into a failure.
        child = QRegularExpression(QStringLiteral("child=(\\d+)"))
                    .match(logText(*first, id))
                    .captured(1)
                    .toInt();
        ASSERT_GT(child, 1);

        // A pid alone does not name a process for long, since the system reuses it. The start
        // ticks tell two holders of a pid apart within one boot, and the boot id tells boots
        // apart, so the row needs all three.
        const ServiceRun stored = repository.fetchRuns().value(id);
        EXPECT_EQ(stored.pid, shell);
        EXPECT_EQ(stored.processGroup, shell);
        EXPECT_EQ(stored.startTicks, ProcessSignals::read(shell)->startTime);
        EXPECT_EQ(stored.bootId, ProcessSignals::bootId());
        EXPECT_FALSE(stored.bootId.isEmpty());
        EXPECT_TRUE(stored.scopeUnit.isEmpty());
    }
    ASSERT_TRUE(ProcessSignals::isAlive(shell)) << "a service outlives the Kelo that started it";
    ASSERT_TRUE(ProcessSignals::isAlive(child));

    const auto second = newRun();
    const MonitoredService found = *second->service(id);
    EXPECT_EQ(found.status, ServiceRunStatus::running);
    EXPECT_EQ(found.pid, shell);
    ASSERT_TRUE(found.startTime.has_value());
    // A second of slack, as a start time counted in clock ticks is coarser than Date::now(). With
    // a launch at 1000.4, anything from 999.4 on passes.
    EXPECT_GE(found.startTime->secondsSince1970, launched.secondsSince1970 - 1)
        << "when it started";
    EXPECT_LE(*found.startTime, Date::now());
    EXPECT_NE(found.uptimeText(), QStringLiteral("-"));

    // Starting it again starts no second copy.
    runToCompletion(*second, [&] { second->startService(found); });
    // The same pid alone would not rule out a second launch, so the log is checked as well: the
    // line searched for below is written once when a service is launched.
    EXPECT_EQ(second->service(id)->pid, shell);
    EXPECT_EQ(second->processControl().ownRunningPid(id), shell);
    EXPECT_FALSE(logText(*second, id).contains(QStringLiteral("正在启动服务")));

    // A stop ends the shell and what it runs in the background, and only then says so.
    runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
    EXPECT_EQ(second->service(id)->status, ServiceRunStatus::stopped);
    // There is no wait here on purpose: the operation may report its end only after the processes
    // are gone, so a stop that reports too early fails at this point.
    EXPECT_FALSE(ProcessSignals::isAlive(shell));
    EXPECT_FALSE(ProcessSignals::isAlive(child)) << "nothing of the service is left";
    // Catches members whose pids the test does not know.
    EXPECT_FALSE(ProcessSignals::groupHasMembers(shell));
    EXPECT_TRUE(repository.fetchRuns().isEmpty()) << "a stopped service is not looked for again";

    // With the row gone and the processes ended, the third run has neither a stored run nor a live
    // process to go by.
    const auto third = newRun();
    EXPECT_EQ(third->service(id)->status, ServiceRunStatus::stopped);
}

TEST_F(ServiceRestartTest, AServiceAnEarlierKeloStartedIsFoundAfterItsTableIsRebuilt)
{
    const auto [id, shell] = startedByARunThatWent();
    const ServiceRun run = repository.fetchRuns().value(id);
    ASSERT_EQ(run.pid, shell);
    // The earlier Kelo kept the run in the service's row; this start moves it out.
    ASSERT_TRUE(EarlierServiceTable::make());
    // Opening a repository is what moves the run, and the shared one was already open when the
    // table was put back, so a second one is made here. The run is compared as a whole, so each
    // field has to survive the move.
    const ServiceMonitorRepository opened;
    EXPECT_EQ(EarlierServiceTable::storedCreateText(), EarlierServiceTable::kStoredCreateText);
    EXPECT_EQ(opened.fetchRuns().value(id), run);

    const auto second = newRun();
    const MonitoredService found = *second->service(id);
    EXPECT_EQ(found.status, ServiceRunStatus::running);
    EXPECT_EQ(found.pid, shell);
    EXPECT_EQ(second->processControl().ownRunningPid(id), shell);
    runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
    EXPECT_FALSE(ProcessSignals::groupHasMembers(shell));
    EXPECT_TRUE(repository.fetchRuns().isEmpty());
}

TEST_F(ServiceRestartTest, OnlyTheSameProcessIsFoundAgainAndRemovingItStopsIt)
{
    struct Case
    {
        const char *name;
        // Added to the stored start ticks. With 1, a process that started at tick 5000 is stored
        // as 5001 and no longer matches.
        qint64 ticksOffset;
        bool sameBoot;
        bool found;
    };
    // Each row changes one thing in a true stored run; the last changes nothing and shows that the
    // other two fail for their change alone.
    const Case cases[] = {
        { "the pid of a process started later", 1, true, false },
        { "the pid in another boot", 0, false, false },
        { "the same process", 0, true, true },
    };
    for (const Case &c : cases) {
        // SetUp runs once per test and not per case, so the service of the case before has to be
        // cleared here.
        ASSERT_TRUE(repository.removeAll());
        const auto [id, shell] = startedByARunThatWent();
        ServiceRun run = repository.fetchRuns().value(id);
        ASSERT_EQ(run.pid, shell);
        run.startTicks += quint64(c.ticksOffset);
        if (!c.sameBoot)
            run.bootId = QStringLiteral("00000000-0000-0000-0000-000000000000");
        ASSERT_TRUE(repository.saveRun(id, run));

        const auto second = newRun();
        const MonitoredService listed = *second->service(id);
        // The shell is alive in all three cases, so the status depends on the stored run alone. A
        // stored run that does not match counts as stopped; the search by mark in the last test is
        // for a run that is absent.
        EXPECT_EQ(listed.status, c.found ? ServiceRunStatus::running : ServiceRunStatus::stopped)
            << c.name;
        EXPECT_EQ(repository.fetchRuns().contains(id), c.found)
            << c.name << ": a run not found is forgotten";

        // Removing the service stops what was found again, and touches nothing else.
        second->deleteService(id);
        // The removal is not wrapped in runToCompletion, so the end of the group is polled for.
        if (c.found)
            EXPECT_TRUE(TestSupport::waitFor([&] {
                return !ProcessSignals::groupHasMembers(shell);
            })) << c.name;
        else
            EXPECT_TRUE(ProcessSignals::isAlive(shell)) << c.name;
        ASSERT_TRUE(TestSupport::settle());
        ::kill(-shell, SIGKILL);
    }
}

TEST_F(ServiceRestartTest, AGroupItsShellLeftBehindIsStoppedWhole)
{
    // A single run is enough here: the question is whether a stop still reaches the group once its
    // leader is gone.
    const auto run = newRun();
    // The shell ends at once; what it started in the background stays in its process group.
    const MonitoredService service = add(*run, QStringLiteral("sleep 300 & echo \"child=$!\""));
    runToCompletion(*run, [&] { run->startService(service); });
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return logText(*run, service.id).contains(QStringLiteral("child=")); }));
    const int child = QRegularExpression(QStringLiteral("child=(\\d+)"))
                          .match(logText(*run, service.id))
                          .captured(1)
                          .toInt();
    // This must stay ahead of the next line. With a failed match child would be 0, getpgid(0)
    // gives the test's own group, and TearDown would kill the test.
    ASSERT_GT(child, 1);
    // The group is asked of the child, as the shell that led it may be gone. The group id stays
    // valid while a member lives.
    groups.append(::getpgid(child));
    ASSERT_TRUE(ProcessSignals::isAlive(child));
    // The service is fetched again because the copy from add dates from before the launch and
    // knows nothing of what was started.
    runToCompletion(*run, [&] { run->stopService(*run->service(service.id)); });
    EXPECT_FALSE(ProcessSignals::isAlive(child));
    EXPECT_EQ(run->service(service.id)->status, ServiceRunStatus::stopped);
}

TEST_F(ServiceRestartTest, WhatAForkingCommandLeftIsFoundByItsGroupWithItsOwnStart)
{
    const Date launched = Date::now();
    QString id;
    // Two processes matter: followed is the short sleep, forked first and so the oldest, and
    // daemon is the long one, whose pid $! gives because it was put in the background last.
    int daemon = 0;
    int followed = 0;
    {
        const auto first = newRun();
        // The shell ends at once; the oldest process it left is followed, and it ends too.
        const MonitoredService service
            = add(*first, QStringLiteral("sleep 1 & sleep 300 & echo \"daemon=$!\"; exit 0"));
        id = service.id;
        runToCompletion(*first, [&] { first->startService(service); });
        ASSERT_EQ(first->service(id)->status, ServiceRunStatus::running);
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return logText(*first, id).contains(QStringLiteral("daemon=")); }));
        daemon = QRegularExpression(QStringLiteral("daemon=(\\d+)"))
                     .match(logText(*first, id))
                     .captured(1)
                     .toInt();
        ASSERT_GT(daemon, 1);
        groups.append(::getpgid(daemon));
        // The stored run is read because the next run starts from it: it names the short sleep,
        // which will be gone by then.
        followed = repository.fetchRuns().value(id).pid;
        ASSERT_GT(followed, 1);
        EXPECT_NE(followed, daemon) << "the oldest is followed first";
    }
    // Kelo is gone when the followed process ends; the daemon runs on in the group.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !ProcessSignals::read(followed).has_value(); }));
    ASSERT_TRUE(ProcessSignals::isAlive(daemon));

    // Taken before the second run is made. The short sleep has run its second by now, so a start
    // time set by the search would be clearly later than this, and the daemon's own clearly
    // earlier.
    const Date nextRun = Date::now();
    const auto second = newRun();
    const MonitoredService found = *second->service(id);
    EXPECT_EQ(found.status, ServiceRunStatus::running);
    // This pid was not in the stored run. The second run can get to it through the group, in which
    // the daemon is the one left.
    EXPECT_EQ(found.pid, daemon);
    EXPECT_EQ(second->processControl().ownRunningPid(id), daemon);
    ASSERT_TRUE(found.startTime.has_value());
    EXPECT_GE(found.startTime->secondsSince1970, launched.secondsSince1970 - 1);
    EXPECT_LT(*found.startTime, nextRun) << "the daemon's own start, not this run's";

    runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
    EXPECT_FALSE(ProcessSignals::isAlive(daemon));
}

TEST_F(ServiceRestartTest, OutputWithoutLineBreaksIsKeptInBoundedLines)
{
    const auto run = newRun();
    // 6 MB without a line break, then a line.
    const MonitoredService service = add(*run,
        QStringLiteral("head -c 6000000 /dev/zero | tr '\\0' x; echo; echo done; exec sleep 300"));
    // The command ends in exec, so sleep takes over the shell's pid and the service keeps running
    // until the stop.
    runToCompletion(*run, [&] { run->startService(service); });
    groups.append(*run->service(service.id)->pid);
    // Polls for the last slot of a full log. value() gives an empty string while the list is
    // shorter, so asking too early is no error. A full log also means that the long run of x was
    // cut into enough pieces to push the first lines out.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return run->processControl().logs(service.id).value(ServiceLogStore::kMaxLines - 1)
            == QStringLiteral("done");
    }));
    const QStringList lines = run->processControl().logs(service.id);
    EXPECT_EQ(lines.size(), ServiceLogStore::kMaxLines);
    // The last line is left out, as it is the word done and not a piece of the long run.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        ASSERT_LE(lines[i].size(), ServiceLogStore::kMaxLineBytes) << i;
        // A piece may hold nothing but x, so cutting must not add a marker or mix in another line.
        // An empty line passes too, with 0 of 0.
        EXPECT_TRUE(lines[i].count(QLatin1Char('x')) == lines[i].size()) << i;
    }
    runToCompletion(*run, [&] { run->stopService(*run->service(service.id)); });
}

TEST_F(ServiceRestartTest, ADaemonThatLeftItsSessionIsFollowedFoundAgainAndStopped)
{
    QString id;
    int daemon = 0;
    {
        const auto first = newRun();
        // No port: the daemon forks into a session of its own and its parent ends.
        const MonitoredService service = add(*first, QStringLiteral("setsid -f sleep 300"));
        id = service.id;
        runToCompletion(*first, [&] { first->startService(service); });
        ASSERT_EQ(first->service(id)->status, ServiceRunStatus::running);
        // The pid is the daemon's own and not that of the shell, which has ended by now.
        daemon = *first->service(id)->pid;
        // setsid makes the daemon leader of a new session and a new group, so its pid is also the
        // id of the group to clean up.
        groups.append(daemon);
        EXPECT_EQ(::getsid(daemon), daemon) << "it left the session Kelo gave its shell";
        EXPECT_EQ(first->processControl().ownRunningPid(id), daemon);

        // A second start makes no second copy.
        runToCompletion(*first, [&] { first->startService(*first->service(id)); });
        EXPECT_EQ(first->service(id)->pid, daemon);
        // The one line comes from the first start; a second launch would make it two.
        EXPECT_EQ(logText(*first, id).count(QStringLiteral("正在启动服务")), 1);
    }
    ASSERT_TRUE(ProcessSignals::isAlive(daemon));

    const auto second = newRun();
    EXPECT_EQ(second->service(id)->status, ServiceRunStatus::running);
    EXPECT_EQ(second->processControl().ownRunningPid(id), daemon) << "found again as Kelo's own";
    // The daemon is outside the group the shell had, so a stop aimed at that group alone would
    // leave it running.
    runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
    EXPECT_EQ(second->service(id)->status, ServiceRunStatus::stopped);
    EXPECT_FALSE(ProcessSignals::isAlive(daemon));
}

TEST_F(ServiceRestartTest, AStoredRowNamingAnotherProcessOrGroupOfTheUserIsNeverSignalled)
{
    // Another program of the user, in a process group of its own.
    pid_t other = -1;
    {
        SpawnSetup setup(POSIX_SPAWN_SETPGROUP);
        // Group 0 asks for a new group with the child's own pid as its id, which keeps it apart
        // from the group of the test.
        posix_spawnattr_setpgroup(&setup.attributes, 0);
        // The argument list takes pointers to non-const char, so the strings are writable arrays
        // and not literals.
        char sleep[] = "/bin/sleep";
        char seconds[] = "300";
        char *arguments[] = { sleep, seconds, nullptr };
        ASSERT_EQ(setup.spawn(&other, sleep, arguments, environ), 0);
    }
    groups.append(other);
    ASSERT_TRUE(TestSupport::waitFor([&] { return ::getpgid(other) == other; }));
    // The true start ticks let the forged row pass the check of pid and start time, so something
    // else has to tell that this is not the service.
    const quint64 otherStart = ProcessSignals::read(other)->startTime;

    // With group, pid and start ticks still name the real shell and the group alone is wrong. With
    // process, all three describe the other program.
    enum class Forged { group, process };
    for (const Forged forged : { Forged::group, Forged::process }) {
        SCOPED_TRACE(forged == Forged::group ? "its group" : "its process");
        ASSERT_TRUE(repository.removeAll());
        const auto [id, shell] = startedByARunThatWent();
        ServiceRun run = repository.fetchRuns().value(id);
        ASSERT_EQ(run.pid, shell);
        run.processGroup = other;
        if (forged == Forged::process) {
            run.pid = other;
            run.startTicks = otherStart;
        }
        ASSERT_TRUE(repository.saveRun(id, run));

        const auto second = newRun();
        QStringList toasts;
        // Set after the load, so the first entry is the message of the stop and not one from the
        // search.
        second->onShowToast = [&](const QString &text, ToastKind) { toasts.append(text); };
        if (forged == Forged::group) {
            // The service is found by its own process, and a stop ends it alone.
            EXPECT_EQ(second->service(id)->status, ServiceRunStatus::running);
            runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
            EXPECT_TRUE(
                TestSupport::waitFor([&] { return !ProcessSignals::groupHasMembers(shell); }));
            EXPECT_EQ(toasts.value(0), QStringLiteral("已停止服务: 测试服务"));
        } else {
            // Not the service's process: not taken for it, and a removal signals nothing.
            EXPECT_EQ(second->service(id)->status, ServiceRunStatus::stopped);
            second->deleteService(id);
            ASSERT_TRUE(TestSupport::settle());
            ::kill(-shell, SIGKILL);
        }
        // Checked in both rounds with the same process, so harm done in the first would show in
        // the second as well.
        EXPECT_TRUE(ProcessSignals::isAlive(other)) << "the other program runs on";
    }
}

TEST_F(ServiceRestartTest, AServiceWhoseStoredRunIsLostIsFoundByItsMarkAndNotStartedTwice)
{
    const auto [id, shell] = startedByARunThatWent();
    // Saving no run removes the row, while the shell lives on with the mark in its environment.
    ASSERT_TRUE(repository.saveRun(id, std::nullopt));

    const auto second = newRun();
    EXPECT_EQ(second->service(id)->status, ServiceRunStatus::running);
    EXPECT_EQ(second->service(id)->pid, shell);
    // Also when the search at load did not run: the start finds it instead of launching.
    ASSERT_TRUE(repository.saveRun(id, std::nullopt));
    // A fresh service that has loaded nothing and so holds no process of its own. It has to look
    // for the mark before it launches.
    auto control = std::make_unique<ProcessControlService>();
    // The outer optional tells whether the callback has run, the inner one is its text, which may
    // be absent. A single optional could not tell a missing answer from an answer without text.
    std::optional<std::optional<QString>> message;
    control->startService(*second->service(id),
        [&](bool, const std::optional<QString> &text, std::optional<int>) { message = text; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return message.has_value(); }));
    EXPECT_EQ(*message, QStringLiteral("服务已处于运行中 (PID: %1)").arg(shell));
    EXPECT_EQ(control->ownRunningPid(id), shell);
    EXPECT_FALSE(
        control->logs(id).join(QLatin1Char('\n')).contains(QStringLiteral("正在启动服务")));
    // The stop goes through the second run, which found the shell at its load and still holds it.
    runToCompletion(*second, [&] { second->stopService(*second->service(id)); });
    EXPECT_FALSE(ProcessSignals::groupHasMembers(shell));
}
