// Real services started, watched and stopped: output, folders, early exits, whole groups, refusals.
#include "features/servicemonitor/ProcessControlService.h"

#include "features/servicemonitor/ServiceDemoFolder.h"
#include "features/servicemonitor/ServiceLauncher.h"
#include "features/servicemonitor/ServiceMonitorRepository.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "platform/ListeningSockets.h"
#include "platform/ProcessSignals.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProcessControlServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServiceMonitorRepository::shared().removeAll());
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
        QObject::connect(&viewModel, &ServiceMonitorViewModel::operationFinished, &viewModel,
            [this] { ++finished; });
    }
    void TearDown() override
    {
        for (const MonitoredService &service : viewModel.monitoredServices()) {
            if (viewModel.processControl().ownRunningPid(service.id))
                runToCompletion([&] { viewModel.stopService(service); });
        }
    }

    MonitoredService add(const QString &command, const QString &folder = QDir::homePath(),
        std::optional<qint64> port = std::nullopt)
    {
        MonitoredService service;
        service.name = QStringLiteral("测试服务");
        service.workingDirectory = folder;
        service.launchCommand = command;
        service.port = port;
        service.category = QStringLiteral("开发环境");
        service.colorHex = QStringLiteral("D97B29");
        EXPECT_TRUE(viewModel.addService(service));
        return viewModel.monitoredServices().last();
    }

    // Runs an operation and waits for its completion.
    void runToCompletion(const std::function<void()> &operation)
    {
        const int before = finished;
        operation();
        ASSERT_TRUE(TestSupport::waitFor([&] { return finished > before; }));
    }

    MonitoredService current(const QString &id) { return *viewModel.service(id); }
    QStringList logs(const QString &id) { return viewModel.processControl().logs(id); }
    bool logsContain(const QString &id, const QString &text)
    {
        return logs(id).join(QLatin1Char('\n')).contains(text);
    }

    ServiceMonitorViewModel viewModel;
    QList<std::pair<QString, ToastKind>> toasts;
    int finished = 0;
};

// A port nobody listens on now.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The whole answer to a GET of / on the loopback address.
QByteArray fetchIndex(int port)
{
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    QByteArray answer;
    if (::connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const QByteArray request = "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(connection, request.constData(), size_t(request.size())) == request.size()) {
            char buffer[4096];
            for (ssize_t count; (count = ::read(connection, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, count);
        }
    }
    ::close(connection);
    return answer;
}

} // namespace

TEST_F(ProcessControlServiceTest, RunsInItsFolderWithItsEnvironmentAndCapturesOutput)
{
    QDir(QDir::homePath()).mkpath(QStringLiteral("proj"));
    const MonitoredService service
        = add(QStringLiteral("pwd; echo \"env=$APP_ENV\"; printf 'a\\n\\nb\\n'; exec sleep 30"),
            QStringLiteral("~/proj"));
    runToCompletion([&] { viewModel.startService(service); });
    const MonitoredService running = current(service.id);
    EXPECT_EQ(running.status, ServiceRunStatus::running);
    ASSERT_TRUE(running.pid.has_value());
    EXPECT_EQ(viewModel.processControl().ownRunningPid(service.id), running.pid);
    EXPECT_EQ(toasts.last().first, QStringLiteral("已启动服务: 测试服务"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return logsContain(service.id, QStringLiteral("b")); }));
    const QStringList lines = logs(service.id);
    EXPECT_TRUE(lines.contains(QDir::homePath() + QStringLiteral("/proj")));
    EXPECT_TRUE(lines.contains(QStringLiteral("env=development")));
    EXPECT_EQ(lines.indexOf(QStringLiteral("b")) - lines.indexOf(QStringLiteral("a")), 1)
        << "the empty line is left out";
    EXPECT_TRUE(
        lines.contains(QStringLiteral("🟢 [Kelo] 正在启动服务: 测试服务 (PID: %1)")
                           .arg(*running.pid)));

    runToCompletion([&] { viewModel.stopService(running); });
    EXPECT_EQ(current(service.id).status, ServiceRunStatus::stopped);
    EXPECT_EQ(current(service.id).pid, std::nullopt);
    EXPECT_FALSE(ProcessSignals::isAlive(*running.pid));
    EXPECT_TRUE(lines.size() < logs(service.id).size());
    EXPECT_TRUE(logsContain(
        service.id, QStringLiteral("🔴 [Kelo] 正在停止服务 (PID: %1)...").arg(*running.pid)));
    EXPECT_EQ(toasts.last().first, QStringLiteral("已停止服务: 测试服务"));
}

TEST_F(ProcessControlServiceTest, StopReachesEveryProcessOfTheService)
{
    const MonitoredService service = add(QStringLiteral("sleep 300 & echo \"child=$!\"; wait"));
    runToCompletion([&] { viewModel.startService(service); });
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return logsContain(service.id, QStringLiteral("child=")); }));
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("child=(\\d+)")).match(logs(service.id).join(' '));
    const int child = match.captured(1).toInt();
    ASSERT_GT(child, 1);
    EXPECT_TRUE(ProcessSignals::isAlive(child));
    runToCompletion([&] { viewModel.stopService(current(service.id)); });
    EXPECT_FALSE(ProcessSignals::isAlive(child)) << "the shell's child stops with it";
}

TEST_F(ProcessControlServiceTest, ADaemonThatForkedIsFollowedAsTheServiceKeloStarted)
{
    // Without a port: the shell ends at once, the process it left runs on.
    const MonitoredService quiet = add(QStringLiteral("sleep 300 & echo \"child=$!\"; exit 0"));
    runToCompletion([&] { viewModel.startService(quiet); });
    ASSERT_EQ(current(quiet.id).status, ServiceRunStatus::running)
        << current(quiet.id).lastError.value_or(QString()).toStdString();
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return logsContain(quiet.id, QStringLiteral("child=")); }));
    const int child = QRegularExpression(QStringLiteral("child=(\\d+)"))
                          .match(logs(quiet.id).join(' '))
                          .captured(1)
                          .toInt();
    EXPECT_EQ(current(quiet.id).pid, child);
    EXPECT_EQ(viewModel.processControl().ownRunningPid(quiet.id), child);
    EXPECT_EQ(toasts.last().first, QStringLiteral("已启动服务: 测试服务"));
    runToCompletion([&] { viewModel.stopService(current(quiet.id)); });
    EXPECT_FALSE(ProcessSignals::isAlive(child));

    // With a port: the forked child holds the listener; no question before its stop.
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "needs python3";
    const int port = freePort();
    const MonitoredService daemon
        = add(QStringLiteral("python3 -c \"import os, socket, time\n"
                             "s = socket.socket()\n"
                             "s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)\n"
                             "s.bind(('127.0.0.1', %1))\n"
                             "s.listen()\n"
                             "os._exit(0) if os.fork() else time.sleep(300)\"")
                  .arg(port),
            QDir::homePath(), port);
    runToCompletion([&] { viewModel.startService(daemon); });
    ASSERT_EQ(current(daemon.id).status, ServiceRunStatus::running)
        << logs(daemon.id).join('\n').toStdString();
    const std::optional<ListeningSockets::Listener> listener = ListeningSockets::findListener(port);
    ASSERT_TRUE(listener && listener->pid);
    EXPECT_EQ(current(daemon.id).pid, *listener->pid);
    EXPECT_EQ(viewModel.processControl().ownRunningPid(daemon.id), *listener->pid);
    ASSERT_TRUE(current(daemon.id).startTime.has_value());
    EXPECT_LT(Date::now().secondsSince(*current(daemon.id).startTime), 5);
    std::optional<std::optional<ServiceStopConfirmation>> asked;
    viewModel.askBeforeStop(current(daemon.id),
        [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked.has_value(); }));
    EXPECT_FALSE(asked->has_value()) << "Kelo started it: nothing to ask";
    runToCompletion([&] { viewModel.stopService(current(daemon.id)); });
    EXPECT_FALSE(ListeningSockets::findListener(port).has_value());
}

TEST_F(ProcessControlServiceTest, FailedStartsSayWhy)
{
    const MonitoredService missing
        = add(QStringLiteral("true"), QDir::homePath() + QStringLiteral("/no/such/folder"));
    runToCompletion([&] { viewModel.startService(missing); });
    EXPECT_EQ(current(missing.id).status, ServiceRunStatus::error);
    EXPECT_EQ(current(missing.id).lastError,
        QStringLiteral("工作目录不存在: ") + QDir::homePath() + QStringLiteral("/no/such/folder"));
    EXPECT_TRUE(logs(missing.id).isEmpty());
    EXPECT_EQ(toasts.last().second, ToastKind::warning);

    const MonitoredService misspelt = add(QStringLiteral("no_such_program_kelo_test"));
    runToCompletion([&] { viewModel.startService(misspelt); });
    EXPECT_EQ(current(misspelt.id).status, ServiceRunStatus::error);
    EXPECT_EQ(current(misspelt.id).lastError,
        QStringLiteral("服务启动后立即退出了，请查看运行日志获取详情。"));
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return logsContain(misspelt.id, QStringLiteral("no_such_program_kelo_test"));
    })) << "the shell's complaint is in the log";
}

TEST_F(ProcessControlServiceTest, RestartStartsAfterTheStopHasEnded)
{
    const MonitoredService service = add(QStringLiteral("exec sleep 300"));
    runToCompletion([&] { viewModel.startService(service); });
    const int first = *current(service.id).pid;
    const int before = finished;
    viewModel.restartService(current(service.id));
    ASSERT_TRUE(TestSupport::waitFor([&] { return finished >= before + 2; }));
    const MonitoredService restarted = current(service.id);
    EXPECT_EQ(restarted.status, ServiceRunStatus::running);
    ASSERT_TRUE(restarted.pid.has_value());
    EXPECT_NE(*restarted.pid, first);
    EXPECT_EQ(viewModel.processControl().ownRunningPid(service.id), restarted.pid)
        << "the new process stays tracked";
    EXPECT_FALSE(ProcessSignals::isAlive(first));
}

TEST_F(ProcessControlServiceTest, APortServedByAnotherProcessIsRunningAndAsksBeforeAStop)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // Each check's connection waits in the queue of a listener that never accepts: room for all.
    ASSERT_EQ(::listen(listener, SOMAXCONN), 0);
    const int port = ntohs(address.sin_port);

    const MonitoredService service = add(QStringLiteral("exec sleep 300"), QDir::homePath(), port);
    runToCompletion([&] { viewModel.startService(service); });
    EXPECT_EQ(current(service.id).status, ServiceRunStatus::running);
    EXPECT_EQ(current(service.id).pid, int(getpid()));
    EXPECT_FALSE(viewModel.processControl().ownRunningPid(service.id)) << "nothing launched";

    std::optional<std::optional<ServiceStopConfirmation>> asked;
    viewModel.askBeforeStop(current(service.id),
        [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked.has_value(); }));
    const std::optional<ServiceStopConfirmation> &confirmation = *asked;
    ASSERT_TRUE(confirmation.has_value());
    EXPECT_EQ(confirmation->title, QStringLiteral("确定停止该进程吗？"));
    EXPECT_TRUE(confirmation->message.startsWith(QStringLiteral("端口 :%1 由进程「").arg(port)));
    EXPECT_TRUE(confirmation->message.contains(QStringLiteral("(PID: %1)").arg(getpid())));
    // This test's own process: refused, and left running.
    runToCompletion([&] { viewModel.stopService(current(service.id)); });
    EXPECT_EQ(toasts.last().second, ToastKind::warning);
    EXPECT_TRUE(toasts.last().first.startsWith(QStringLiteral("无法停止服务 测试服务: ")));
    EXPECT_EQ(current(service.id).status, ServiceRunStatus::running);

    // Removing it still tries the stop: the refusal shows after the removal's toast.
    viewModel.deleteService(service.id);
    EXPECT_EQ(toasts.last().first, QStringLiteral("已移除监控服务: 测试服务"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return toasts.last().second == ToastKind::warning; }));
    EXPECT_TRUE(toasts.last().first.startsWith(QStringLiteral("无法停止服务 测试服务: ")));
    ::close(listener);
}

TEST_F(ProcessControlServiceTest, AConfirmedStopStopsOnlyTheProcessTheQuestionNamed)
{
    // A listener of another process (a child that binds its own socket and waits).
    int ports[2];
    ASSERT_EQ(::pipe(ports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0
            || ::listen(listener, SOMAXCONN) != 0)
            ::_exit(1);
        const int port = ntohs(address.sin_port);
        if (::write(ports[1], &port, sizeof port) != sizeof port)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ports[1]);
    int port = 0;
    ASSERT_EQ(::read(ports[0], &port, sizeof port), ssize_t(sizeof port));
    ::close(ports[0]);

    const MonitoredService service = add(QStringLiteral("exec sleep 300"), QDir::homePath(), port);
    runToCompletion([&] { viewModel.startService(service); });
    ASSERT_EQ(current(service.id).pid, int(child));
    std::optional<std::optional<ServiceStopConfirmation>> asked;
    viewModel.askBeforeStop(current(service.id),
        [&](const std::optional<ServiceStopConfirmation> &question) { asked = question; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return asked.has_value(); }));
    ASSERT_TRUE(asked->has_value());
    EXPECT_EQ((*asked)->pid, int(child));

    // Agreed to stop another process than the one holding the port now: nothing is stopped.
    runToCompletion([&] { viewModel.stopService(current(service.id), int(child) + 1); });
    EXPECT_EQ(toasts.last().second, ToastKind::warning);
    EXPECT_TRUE(toasts.last().first.contains(QStringLiteral("现由另一进程 (PID: %1)").arg(child)))
        << toasts.last().first.toStdString();
    EXPECT_TRUE(ProcessSignals::isAlive(child));

    runToCompletion([&] { viewModel.stopService(current(service.id), int(child)); });
    EXPECT_EQ(current(service.id).status, ServiceRunStatus::stopped);
    EXPECT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST_F(ProcessControlServiceTest, TheHttpSampleServesItsOwnFolderOnTheLoopbackOnly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "needs python3";
    ASSERT_TRUE(ServiceMonitorRepository::shared().seedSampleServices());
    viewModel.loadServices();
    MonitoredService sample = viewModel.monitoredServices().first();
    ASSERT_EQ(sample.name, QStringLiteral("本地 HTTP 调试服务"));
    EXPECT_EQ(sample.workingDirectory, ServiceDemoFolder::path());
    EXPECT_NE(QDir(sample.workingDirectory), QDir::home());
    QFile index(QDir(sample.workingDirectory).filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QByteArray page = index.readAll();

    // Its own command, on a port that is free on this machine.
    ASSERT_TRUE(sample.launchCommand.contains(QStringLiteral(" 8080 ")));
    const int port = freePort();
    sample.launchCommand.replace(QStringLiteral(" 8080 "), QStringLiteral(" %1 ").arg(port));
    sample.port = port;
    ASSERT_TRUE(viewModel.updateService(sample));
    runToCompletion([&] { viewModel.startService(current(sample.id)); });
    std::optional<ListeningSockets::Listener> listener;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        listener = ListeningSockets::findListener(port);
        return listener.has_value();
    })) << logs(sample.id).join('\n').toStdString();
    EXPECT_EQ(listener->socket.address, QStringLiteral("127.0.0.1")) << "never every interface";
    const QByteArray answer = fetchIndex(port);
    EXPECT_TRUE(answer.startsWith("HTTP/1.0 200")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.endsWith(page))
        << "the demonstration page, not a listing of the home folder";
    runToCompletion([&] { viewModel.stopService(current(sample.id)); });
    EXPECT_FALSE(ListeningSockets::findListener(port).has_value());
}

TEST(ServiceLauncher, SearchPathPutsTheUsualFoldersFirst)
{
    const QString home = QDir::homePath();
    const QString fixed = home
        + QStringLiteral("/.local/bin:/home/linuxbrew/.linuxbrew/bin:/home/linuxbrew/.linuxbrew/"
                         "sbin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin");
    EXPECT_EQ(ServiceLauncher::searchPath(QString()), fixed);
    EXPECT_EQ(
        ServiceLauncher::searchPath(QStringLiteral("/opt/x")), fixed + QStringLiteral(":/opt/x"));
}
