// The first start asks whether a user manager answers off the main thread: a manager that answers
// on the main thread (as a desktop's may be busy) is still heard, and the window never waits for
// the question. Its own process: here the question is asked for the first time.
#include "FakeUserManager.h"

#include "features/servicemonitor/ProcessControlService.h"
#include "platform/ProcessSignals.h"
#include "platform/SystemdUserScope.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(UserScopeStart, TheFirstStartAsksForTheUserManagerOffTheMainThread)
{
    FakeUserManager::Manager manager;
    FakeUserManager::PrivateSessionBus bus;
    if (!bus.start(manager))
        GTEST_SKIP() << "no dbus-daemon";

    ProcessControlService processes;
    MonitoredService service;
    service.id = QStringLiteral("START");
    service.name = QStringLiteral("测试服务");
    service.workingDirectory = QDir::homePath();
    service.launchCommand = QStringLiteral("echo up; exec sleep 300");
    std::optional<bool> started;
    processes.startService(
        service, [&](bool success, const std::optional<QString> &, std::optional<int>) {
            started = success;
        });
    ASSERT_TRUE(TestSupport::waitFor([&] { return started.has_value(); }));
    EXPECT_TRUE(*started);
    EXPECT_TRUE(SystemdUserScope::userManagerAnswers())
        << "asked on the main thread, the manager could not have answered";
    // The launch went for a scope; systemd-run cannot make one with this manager, so the same
    // command runs as a process group.
    if (!QStandardPaths::findExecutable(QStringLiteral("systemd-run")).isEmpty()
        && !QFile::exists(
            qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/systemd/private"))) {
        EXPECT_TRUE(processes.logs(service.id)
                        .contains(QStringLiteral("⚠️ [Kelo] 无法创建 systemd "
                                                 "用户作用域，改为以进程组启动。")));
    }

    const std::optional<int> pid = processes.ownRunningPid(service.id);
    ASSERT_TRUE(pid.has_value());
    std::optional<bool> stopped;
    processes.stopService(
        service, [&](bool success, const std::optional<QString> &) { stopped = success; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return stopped.has_value(); }));
    EXPECT_TRUE(*stopped);
    EXPECT_FALSE(ProcessSignals::isAlive(*pid));
}
