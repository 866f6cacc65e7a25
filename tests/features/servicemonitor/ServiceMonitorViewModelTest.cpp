// The view model's list: loads that carry run state over, check results merged by id, toasts.
#include "features/servicemonitor/ServiceMonitorViewModel.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace {

using Answer = ServiceStatusCheck::Answer;

MonitoredService record(const QString &id, std::optional<qint64> port = std::nullopt)
{
    MonitoredService service;
    service.id = id;
    service.name = QStringLiteral("服务 ") + id;
    service.workingDirectory = QStringLiteral("~");
    service.launchCommand = QStringLiteral("true");
    service.port = port;
    service.category = QStringLiteral("开发环境");
    service.colorHex = QStringLiteral("D97B29");
    return service;
}

// Probes of a made-up machine: these ports answer, with these listeners. It counts the probes
// made on the main thread, and its ports can be held: a probe then waits until they are let go.
struct FakeMachine
{
    QSet<int> openPorts;
    QHash<int, int> listeners;
    QHash<int, uint> portOwners; // the user of a port's socket
    QHash<int, Date> starts; // when a pid started
    std::atomic<int> mainThreadProbes = 0;

    void hold()
    {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void letGo()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_released.notify_all();
    }

    ServiceStatusCheck::Probes probes()
    {
        return { [](int) { return false; },
            [this](int port) {
                probed();
                return openPorts.contains(port);
            },
            [this](int port) {
                probed();
                return listeners.contains(port) ? std::optional<int>(listeners.value(port))
                                                : std::nullopt;
            },
            [this](int port) {
                return portOwners.contains(port) ? std::optional<uint>(portOwners.value(port))
                                                 : std::nullopt;
            },
            [this](int pid) {
                return starts.contains(pid) ? std::optional<Date>(starts.value(pid)) : std::nullopt;
            } };
    }

private:
    void probed()
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++mainThreadProbes;
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return !m_held; });
    }

    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
};

class ServiceMonitorViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::allowWrites("monitored_services");
        ASSERT_TRUE(repository.removeAll());
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
    }
    void TearDown() override
    {
        machine.letGo();
        TestSupport::allowWrites("monitored_services");
    }

    void loadAndSettle()
    {
        viewModel.loadServices();
        ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    }

    ServiceMonitorRepository &repository = ServiceMonitorRepository::shared();
    FakeMachine machine;
    ServiceMonitorViewModel viewModel { repository, machine.probes() };
    QList<std::pair<QString, ToastKind>> toasts;
};

} // namespace

TEST_F(ServiceMonitorViewModelTest, LoadPublishesAtOnceThenChecksPortsInTheBackground)
{
    machine.openPorts = { 8080, 9090 };
    machine.listeners = { { 8080, 4242 } };
    ASSERT_TRUE(repository.insert(record(QStringLiteral("A"), 8080)));
    ASSERT_TRUE(repository.insert(record(QStringLiteral("B"), 9090)));
    ASSERT_TRUE(repository.insert(record(QStringLiteral("C"))));
    viewModel.loadServices();
    ASSERT_EQ(viewModel.monitoredServices().size(), 3) << "the rows, before any check";
    EXPECT_EQ(viewModel.monitoredServices()[0].status, ServiceRunStatus::stopped);
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    const auto &services = viewModel.monitoredServices();
    EXPECT_EQ(services[0].status, ServiceRunStatus::running);
    EXPECT_EQ(services[0].pid, 4242);
    EXPECT_TRUE(services[0].startTime.has_value());
    EXPECT_EQ(services[1].status, ServiceRunStatus::running);
    EXPECT_EQ(services[1].pid, std::nullopt) << "listener not visible, no pid known";
    EXPECT_EQ(services[2].status, ServiceRunStatus::stopped) << "no port, not started by Kelo";
    EXPECT_EQ(viewModel.runningCount(), 2);

    // A reload carries the run state over by id, and a port that closed is seen at the next check.
    const Date started = *services[0].startTime;
    machine.openPorts = { 8080 };
    loadAndSettle();
    EXPECT_EQ(viewModel.monitoredServices()[0].startTime, started);
    EXPECT_EQ(viewModel.monitoredServices()[1].status, ServiceRunStatus::stopped);
    EXPECT_EQ(viewModel.monitoredServices()[1].startTime, std::nullopt);
}

TEST_F(ServiceMonitorViewModelTest, MergeLeavesServicesChangedMeanwhileAsTheyAre)
{
    for (const char *id : { "keep", "settled", "gone" })
        ASSERT_TRUE(repository.insert(record(QString::fromLatin1(id), 8080)));
    loadAndSettle();
    const QList<MonitoredService> copy = viewModel.monitoredServices();
    QHash<QString, quint64> revisions;
    for (const MonitoredService &service : copy)
        revisions.insert(service.id, 0);

    // Meanwhile: "settled" finished a start or stop, "gone" was removed, "new" came.
    ASSERT_TRUE(repository.remove(QStringLiteral("gone")));
    ASSERT_TRUE(repository.insert(record(QStringLiteral("new"), 8080)));
    viewModel.loadServices();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    revisions[QStringLiteral("settled")] = 99; // the copy was taken before its last change
    const QList<Answer> running(copy.size(), Answer { true, 77 });
    QList<MonitoredService> checked = copy;
    EXPECT_TRUE(viewModel.mergeCheck(checked, running, revisions));
    for (const MonitoredService &service : viewModel.monitoredServices()) {
        const bool applied = service.id == QStringLiteral("keep");
        EXPECT_EQ(service.status == ServiceRunStatus::running, applied) << service.id.toStdString();
    }
    // The same answers again change nothing: nothing to publish.
    EXPECT_FALSE(viewModel.mergeCheck(checked, running, revisions));
}

// A port held by a process Kelo did not start (pid 1 here: a stop is refused before any signal).
TEST_F(ServiceMonitorViewModelTest, StartsStopsAndTheQuestionBeforeAStopProbeOffTheMainThread)
{
    machine.openPorts = { 8080 };
    machine.listeners = { { 8080, 1 } };
    ASSERT_TRUE(repository.insert(record(QStringLiteral("A"), 8080)));
    ASSERT_TRUE(repository.insert(record(QStringLiteral("B"), 9090)));
    loadAndSettle();
    QSignalSpy finished(&viewModel, &ServiceMonitorViewModel::operationFinished);

    std::optional<std::optional<ServiceStopConfirmation>> asked;
    viewModel.askBeforeStop(*viewModel.service(QStringLiteral("A")),
        [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    EXPECT_FALSE(asked.has_value()) << "the sheet waits for its facts";
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked.has_value(); }));
    ASSERT_TRUE(asked->has_value());
    EXPECT_EQ((*asked)->title, QStringLiteral("确定停止该进程吗？"));
    EXPECT_TRUE((*asked)->message.startsWith(QStringLiteral("端口 :8080 由进程「")));
    EXPECT_TRUE((*asked)->message.contains(QStringLiteral("(PID: 1)")));
    asked.reset();
    viewModel.askBeforeStop(*viewModel.service(QStringLiteral("B")),
        [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked.has_value(); }));
    EXPECT_FALSE(asked->has_value()) << "nothing listens: nothing to ask";

    viewModel.stopService(*viewModel.service(QStringLiteral("A")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(toasts.last(),
        std::make_pair(
            QStringLiteral("无法停止服务 服务 A: 进程 1 是系统进程"), ToastKind::warning));
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->status, ServiceRunStatus::running);

    viewModel.startService(*viewModel.service(QStringLiteral("A")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 2; }));
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->status, ServiceRunStatus::running);
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->pid, 1) << "found at its port, not launched";
    EXPECT_FALSE(viewModel.processControl().ownRunningPid(QStringLiteral("A")));

    viewModel.stopService(*viewModel.service(QStringLiteral("B")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 3; }));
    EXPECT_EQ(viewModel.service(QStringLiteral("B"))->status, ServiceRunStatus::stopped);
    EXPECT_EQ(machine.mainThreadProbes, 0);
}

TEST_F(ServiceMonitorViewModelTest, AFoundServiceKeepsItsOwnStartAndAnotherAccountsPortFailsAStart)
{
    const Date started { 1'700'000'000 };
    machine.openPorts = { 8080, 9090 };
    machine.listeners = { { 8080, 4242 }, { 9090, 4343 } };
    machine.starts = { { 4242, started }, { 4343, started } };
    machine.portOwners = { { 8080, uint(::getuid()) }, { 9090, uint(::getuid()) + 1 } };
    ASSERT_TRUE(repository.insert(record(QStringLiteral("A"), 8080)));
    ASSERT_TRUE(repository.insert(record(QStringLiteral("B"), 9090)));
    loadAndSettle();
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->startTime, started)
        << "the uptime counts from the listener's start, not from the check";
    QSignalSpy finished(&viewModel, &ServiceMonitorViewModel::operationFinished);

    viewModel.startService(*viewModel.service(QStringLiteral("A")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(toasts.last(),
        std::make_pair(QStringLiteral("服务已处于运行中 (PID: 4242)"), ToastKind::success));
    EXPECT_EQ(viewModel.service(QStringLiteral("A"))->startTime, started);

    // Another account's process holds the port: nothing is launched, the start failed.
    viewModel.startService(*viewModel.service(QStringLiteral("B")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished.count() == 2; }));
    const MonitoredService failed = *viewModel.service(QStringLiteral("B"));
    EXPECT_EQ(failed.status, ServiceRunStatus::error);
    EXPECT_EQ(toasts.last().second, ToastKind::warning);
    EXPECT_TRUE(
        toasts.last().first.startsWith(QStringLiteral("服务启动失败: 端口 :9090 已被用户 ")))
        << toasts.last().first.toStdString();
    EXPECT_EQ(failed.lastError, toasts.last().first);
    EXPECT_FALSE(viewModel.processControl().ownRunningPid(QStringLiteral("B")));
}

TEST_F(ServiceMonitorViewModelTest, TheFolderOfAServiceWhoseFolderIsGoneSaysSo)
{
    MonitoredService service = record(QStringLiteral("A"));
    service.workingDirectory = QStringLiteral("~/deleted-project");
    viewModel.openServiceFolder(service);
    EXPECT_EQ(toasts.last(),
        std::make_pair(QStringLiteral("项目目录不存在: ") + QDir::homePath()
                + QStringLiteral("/deleted-project"),
            ToastKind::warning));
}

TEST_F(ServiceMonitorViewModelTest, TheQuestionBeforeAStopIsDroppedWhenTheServiceChangedMeanwhile)
{
    machine.openPorts = { 8080, 8081 };
    machine.listeners = { { 8080, 1 }, { 8081, 1 } };
    ASSERT_TRUE(repository.insert(record(QStringLiteral("A"), 8080)));
    loadAndSettle();

    int answers = 0;
    std::optional<ServiceStopConfirmation> question;
    const auto ask = [&] {
        viewModel.askBeforeStop(*viewModel.service(QStringLiteral("A")),
            [&](const std::optional<ServiceStopConfirmation> &asked) {
                ++answers;
                question = asked;
            });
    };
    machine.hold();
    ask();
    // Its port is edited while the listener is looked for: those facts are of the old port.
    MonitoredService edited = *viewModel.service(QStringLiteral("A"));
    edited.port = 8081;
    ASSERT_TRUE(viewModel.updateService(edited));
    machine.letGo();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    EXPECT_EQ(answers, 0);

    ask();
    ASSERT_TRUE(TestSupport::waitFor([&] { return answers == 1; }));
    ASSERT_TRUE(question.has_value());
    EXPECT_TRUE(question->message.startsWith(QStringLiteral("端口 :8081 ")));

    // Removed meanwhile: nothing to ask about.
    machine.hold();
    ask();
    viewModel.deleteService(QStringLiteral("A"));
    machine.letGo();
    ASSERT_TRUE(TestSupport::waitFor([&] { return viewModel.checksInFlight() == 0; }));
    EXPECT_EQ(answers, 1);
}

TEST_F(ServiceMonitorViewModelTest, WithNoServicesAHeartbeatChecksNothing)
{
    loadAndSettle();
    viewModel.checkAllServices();
    EXPECT_EQ(viewModel.checksInFlight(), 0);
}

TEST_F(ServiceMonitorViewModelTest, AddUpdateAndDeleteReportTheirOutcome)
{
    EXPECT_TRUE(viewModel.addService(record(QString())));
    ASSERT_EQ(viewModel.monitoredServices().size(), 1);
    MonitoredService added = viewModel.monitoredServices().first();
    EXPECT_FALSE(added.id.isEmpty());
    EXPECT_EQ(added.sortOrder, 1);

    TestSupport::failWrites("monitored_services", "INSERT");
    EXPECT_FALSE(viewModel.addService(record(QString())));
    TestSupport::failWrites("monitored_services", "UPDATE");
    added.name = QStringLiteral("改名");
    EXPECT_FALSE(viewModel.updateService(added));
    TestSupport::allowWrites("monitored_services");
    EXPECT_TRUE(viewModel.updateService(added));
    viewModel.deleteService(QStringLiteral("unlisted"));
    viewModel.deleteService(added.id);
    EXPECT_TRUE(viewModel.monitoredServices().isEmpty());

    const QList<std::pair<QString, ToastKind>> expected {
        { QStringLiteral("已添加监控服务: 服务 "), ToastKind::success },
        { QStringLiteral("添加监控服务失败"), ToastKind::warning },
        { QStringLiteral("保存监控服务失败"), ToastKind::warning },
        { QStringLiteral("已更新监控服务: 改名"), ToastKind::success },
        { QStringLiteral("已移除监控服务: 服务"), ToastKind::success },
        { QStringLiteral("已移除监控服务: 改名"), ToastKind::success },
    };
    EXPECT_EQ(toasts, expected);
}

TEST_F(ServiceMonitorViewModelTest, LogsSheetReadsOnlyWhenAsked)
{
    ASSERT_TRUE(repository.insert(record(QStringLiteral("A"))));
    loadAndSettle();
    viewModel.refreshServiceLogs();
    EXPECT_TRUE(viewModel.selectedServiceLogs().isEmpty());
    viewModel.processControl().appendLog(QStringLiteral("A"), QStringLiteral("one\ntwo\n"));
    viewModel.showServiceLogs(viewModel.monitoredServices().first());
    EXPECT_TRUE(viewModel.isShowingServiceLogsSheet());
    EXPECT_EQ(viewModel.selectedServiceLogs(), (QStringList { "one", "two" }));
    viewModel.processControl().appendLog(QStringLiteral("A"), QStringLiteral("three"));
    EXPECT_EQ(viewModel.selectedServiceLogs().size(), 2);
    viewModel.refreshServiceLogs();
    EXPECT_EQ(viewModel.selectedServiceLogs().size(), 3);
    viewModel.clearServiceLogs();
    EXPECT_TRUE(viewModel.selectedServiceLogs().isEmpty());
    EXPECT_TRUE(viewModel.processControl().logs(QStringLiteral("A")).isEmpty());
}
