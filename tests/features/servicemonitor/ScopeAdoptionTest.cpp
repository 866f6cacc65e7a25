// After a restart of Kelo, the services it launched into user scopes are found again through the
// user manager on the session bus (a fake one on a private bus here, with real processes): the
// first load shows them running, checks keep them, and they stop through their scope.
#include "FakeUserManager.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/servicemonitor/UserScope.h"
#include "platform/ProcessSignals.h"
#include "support/Waiting.h"

#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>

namespace {

MonitoredService scopedRecord(const QString &id)
{
    MonitoredService service;
    service.id = id;
    service.name = QStringLiteral("服务 ") + id;
    service.workingDirectory = QStringLiteral("~");
    service.launchCommand = QStringLiteral("exec sleep 300");
    service.category = QStringLiteral("开发环境");
    service.colorHex = QStringLiteral("D97B29");
    return service;
}

class ScopeAdoptionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        manager = new FakeUserManager::Manager;
        bus = new FakeUserManager::PrivateSessionBus;
        busStarted = bus->start(*manager);
    }
    static void TearDownTestSuite()
    {
        delete bus;
        delete manager;
    }

    void SetUp() override
    {
        if (!busStarted)
            GTEST_SKIP() << "no dbus-daemon";
        manager->units.clear();
        manager->kills.clear();
        ASSERT_TRUE(ServiceMonitorRepository::shared().removeAll());
    }
    void TearDown() override
    {
        for (int pid : std::as_const(pids))
            ::kill(pid, SIGKILL);
    }

    int sleeper()
    {
        const int pid = FakeUserManager::startDetachedSleep();
        EXPECT_GT(pid, 0);
        pids.append(pid);
        return pid;
    }

    inline static FakeUserManager::Manager *manager = nullptr;
    inline static FakeUserManager::PrivateSessionBus *bus = nullptr;
    inline static bool busStarted = false;
    QList<int> pids;
};

} // namespace

TEST_F(ScopeAdoptionTest, FindsTheLatestRunningScopeOfEachServiceWithItsCommand)
{
    const int a1 = sleeper();
    const int a2 = sleeper();
    const int older = sleeper();
    manager->units = {
        { QStringLiteral("kelo-service-A-7.scope"), QStringLiteral("active"), { a1, a2 } },
        { QStringLiteral("kelo-service-A-6.scope"), QStringLiteral("active"), { older } },
        { QStringLiteral("kelo-service-B-1.scope"), QStringLiteral("failed"), {} },
        { QStringLiteral("kelo-service-C-2.scope"), QStringLiteral("active"), { 999999999 } },
        { QStringLiteral("other.scope"), QStringLiteral("active"), { older } },
    };
    // Off the main thread, as the program asks: the manager answers on this one.
    QFuture<QList<UserScope::RunningScope>> found = QtConcurrent::run(
        [] { return UserScope::findRunningScopes(*SystemdUserScope::sessionManager()); });
    ASSERT_TRUE(TestSupport::waitFor([&] { return found.isFinished(); }));
    EXPECT_EQ(found.result(),
        (QList<UserScope::RunningScope> { { QStringLiteral("A"),
            QStringLiteral("kelo-service-A-7.scope"), uint(std::min(a1, a2)) } }))
        << "C has no process left";

    // A unit the manager does not know has no process; it is not an unanswered question.
    QFuture<std::optional<QList<SystemdUserScope::UnitProcess>>> gone = QtConcurrent::run([] {
        return SystemdUserScope::sessionManager()->unitProcesses(
            QStringLiteral("kelo-service-X-1.scope"));
    });
    ASSERT_TRUE(TestSupport::waitFor([&] { return gone.isFinished(); }));
    ASSERT_TRUE(gone.result().has_value());
    EXPECT_TRUE(gone.result()->isEmpty());
}

TEST_F(ScopeAdoptionTest, TheFirstLoadTakesOverRunningScopesThatThenStopThroughTheManager)
{
    const int shell = sleeper();
    const int child = sleeper();
    const int unlisted = sleeper();
    const int leading = std::min(shell, child);
    ASSERT_TRUE(ServiceMonitorRepository::shared().insert(scopedRecord(QStringLiteral("A"))));
    ASSERT_TRUE(ServiceMonitorRepository::shared().insert(scopedRecord(QStringLiteral("B"))));
    manager->units = {
        { QStringLiteral("kelo-service-A-3.scope"), QStringLiteral("active"), { shell, child } },
        { QStringLiteral("kelo-service-B-1.scope"), QStringLiteral("failed"), {} },
        { QStringLiteral("kelo-service-GONE-2.scope"), QStringLiteral("active"), { unlisted } },
    };

    ServiceMonitorViewModel viewModel;
    QList<std::pair<QString, ToastKind>> toasts;
    viewModel.onShowToast = [&](const QString &message, ToastKind kind) {
        toasts.append({ message, kind });
    };
    viewModel.loadServices();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    const MonitoredService a = *viewModel.service(QStringLiteral("A"));
    EXPECT_EQ(a.status, ServiceRunStatus::running);
    EXPECT_EQ(a.pid, leading);
    ASSERT_TRUE(a.startTime.has_value());
    EXPECT_LE(*a.startTime, Date::now()) << "when its process started";
    EXPECT_EQ(viewModel.service(QStringLiteral("B"))->status, ServiceRunStatus::stopped);
    EXPECT_EQ(viewModel.processControl().ownRunningPid(QStringLiteral("A")), leading);
    EXPECT_TRUE(viewModel.processControl()
                    .logs(QStringLiteral("A"))
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("(PID: %1)").arg(leading)));
    std::optional<std::optional<ServiceStopConfirmation>> asked;
    viewModel.askBeforeStop(
        a, [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    ASSERT_TRUE(asked.has_value()) << "Kelo started it: nothing to look up";
    EXPECT_FALSE(asked->has_value()) << "Kelo started it";

    // The heartbeat's check keeps it running; a second load does not look again.
    viewModel.checkAllServices();
    viewModel.loadServices();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->status, ServiceRunStatus::running);
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->pid, leading);

    QSignalSpy finished(&viewModel, &ServiceMonitorViewModel::operationFinished);
    viewModel.stopService(*viewModel.service(QStringLiteral("A")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(manager->kills.value(0), QStringLiteral("kelo-service-A-3.scope %1").arg(SIGTERM));
    EXPECT_FALSE(ProcessSignals::isAlive(shell));
    EXPECT_FALSE(ProcessSignals::isAlive(child)) << "the whole scope";
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->status, ServiceRunStatus::stopped);
    EXPECT_EQ(
        toasts.last(), std::make_pair(QStringLiteral("已停止服务: 服务 A"), ToastKind::success));

    // What Kelo started is stopped even when its record is gone.
    ASSERT_TRUE(ProcessSignals::isAlive(unlisted));
    std::optional<bool> allStopped;
    viewModel.stopStartedServices([&](bool stopped) { allStopped = stopped; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return allStopped.has_value(); }));
    EXPECT_TRUE(*allStopped);
    EXPECT_FALSE(ProcessSignals::isAlive(unlisted));
    EXPECT_EQ(manager->kills.last(), QStringLiteral("kelo-service-GONE-2.scope %1").arg(SIGTERM));
}

TEST_F(ScopeAdoptionTest, AStartDecidedWhileScopesAreLookedForTakesTheRunningScopeOver)
{
    const int running = sleeper();
    ASSERT_TRUE(ServiceMonitorRepository::shared().insert(scopedRecord(QStringLiteral("A"))));
    manager->units
        = { { QStringLiteral("kelo-service-A-4.scope"), QStringLiteral("active"), { running } } };

    ServiceMonitorViewModel viewModel;
    // The search's question to the user manager and the start's wait for each other (whichever
    // comes first): the start is decided before the search ends, as when Start is clicked the
    // instant the page shows.
    struct Questions
    {
        std::mutex mutex;
        std::condition_variable asked;
        int count = 0;
    };
    auto questions = std::make_shared<Questions>();
    viewModel.processControl().setUserScopeDecision([questions] {
        std::unique_lock lock(questions->mutex);
        ++questions->count;
        questions->asked.notify_all();
        questions->asked.wait_for(
            lock, std::chrono::seconds(30), [&] { return questions->count > 1; });
        return true;
    });
    QSignalSpy finished(&viewModel, &ServiceMonitorViewModel::operationFinished);
    viewModel.loadServices();
    viewModel.startService(*viewModel.service(QStringLiteral("A")));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return finished.count() == 1 && viewModel.checksInFlight() == 0; }));
    const std::optional<int> own = viewModel.processControl().ownRunningPid(QStringLiteral("A"));
    if (own && *own != running)
        pids.append(-*own); // a second copy's process group, ended with the test

    EXPECT_EQ(questions->count, 2);
    EXPECT_EQ(own, running) << "the scope that still runs is taken over, not launched again";
    EXPECT_FALSE(viewModel.processControl()
                     .logs(QStringLiteral("A"))
                     .join(QLatin1Char('\n'))
                     .contains(QStringLiteral("正在启动服务")));
    const MonitoredService a = *viewModel.service(QStringLiteral("A"));
    EXPECT_EQ(a.status, ServiceRunStatus::running);
    EXPECT_EQ(a.pid, running);
}
