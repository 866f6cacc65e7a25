// Ending processes through the monitor: a polite child, one that ignores SIGTERM, one already
// gone, and the processes Kelo refuses to signal.
#include "features/systeminfo/SystemMonitorService.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child that waits for a signal; with ignoreTerm it outlives SIGTERM. Returns once the child
// is ready (its signal disposition set).
pid_t spawnChild(bool ignoreTerm)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (ignoreTerm)
            ::signal(SIGTERM, SIG_IGN);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    if (pid > 0 && ::read(ready[0], &byte, 1) != 1)
        return -1;
    ::close(ready[0]);
    ::close(ready[1]);
    return pid;
}

class ProcessTerminationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty /proc stand-in: the cycles of the monitor read nothing of this machine.
        sources.machine = MachineMetrics::inFolders(
            { m_dir.path(), m_dir.path(), m_dir.path(), m_dir.path(), m_dir.path(), m_dir.path() });
        sources.processes = ProcessTable::inFolder(m_dir.path());
        sources.ports = PortOwners::inFolder(m_dir.path());
        monitor = std::make_unique<SystemMonitorService>(sources);
        monitor->onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
    }

    ProcessTermination terminate(int pid)
    {
        std::optional<ProcessTermination> result;
        monitor->terminateProcess(pid, [&](const ProcessTermination &done) { result = done; });
        EXPECT_TRUE(TestSupport::waitFor([&] { return result.has_value(); }));
        return result.value_or(ProcessTermination {});
    }

    QTemporaryDir m_dir;
    SystemMonitorService::Sources sources;
    std::unique_ptr<SystemMonitorService> monitor;
    QList<std::pair<QString, ToastKind>> toasts;
};

} // namespace

TEST_F(ProcessTerminationTest, APoliteProcessEndsOnSigterm)
{
    const pid_t child = spawnChild(false);
    ASSERT_GT(child, 0);
    const ProcessTermination result = terminate(child);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(result.outcome, ProcessTermination::Outcome::terminated);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(toasts[0].first.startsWith(QStringLiteral("已向进程 [")));
    EXPECT_TRUE(toasts[0].first.endsWith(QStringLiteral(" (PID: %1)] 发送终止信号").arg(child)));
    EXPECT_EQ(toasts[0].second, ToastKind::success);
}

TEST_F(ProcessTerminationTest, AProcessIgnoringSigtermIsKilled)
{
    const pid_t child = spawnChild(true);
    ASSERT_GT(child, 0);
    const ProcessTermination result = terminate(child);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(result.outcome, ProcessTermination::Outcome::killed);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Both lists were asked for again.
    EXPECT_TRUE(TestSupport::waitFor([&] { return monitor->listingsInFlight() == 0; }));
}

TEST_F(ProcessTerminationTest, NothingIsSentToAProcessAlreadyGone)
{
    const pid_t child = spawnChild(false);
    ASSERT_GT(child, 0);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const ProcessTermination result = terminate(child);
    EXPECT_EQ(result.outcome, ProcessTermination::Outcome::alreadyGone);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_FALSE(toasts[0].first.contains(QStringLiteral("发送终止信号")));
    EXPECT_EQ(toasts[0].second, ToastKind::warning);
}

TEST_F(ProcessTerminationTest, ReservedPidsAndKeloItselfAreRefusedWithTheirReason)
{
    const std::pair<int, const char *> cases[] = {
        { 1, "系统进程" },
        { 0, "系统进程" },
        { -7, "系统进程" },
        { int(::getpid()), "Kelo 自身" },
    };
    for (const auto &[pid, reason] : cases) {
        toasts.clear();
        const ProcessTermination result = terminate(pid);
        EXPECT_EQ(result.outcome, ProcessTermination::Outcome::refused) << pid;
        EXPECT_TRUE(result.reason.contains(QString::fromUtf8(reason))) << pid;
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts[0].second, ToastKind::warning);
        EXPECT_TRUE(toasts[0].first.startsWith(QStringLiteral("无法终止进程 ")));
        EXPECT_TRUE(
            toasts[0].first.endsWith(QStringLiteral(" (PID: %1): ").arg(pid) + result.reason))
            << toasts[0].first.toStdString();
    }
}

TEST_F(ProcessTerminationTest, TheConfirmationNamesTheProcess)
{
    const ProcessTerminationConfirmation confirmation
        = monitor->terminationConfirmation(int(::getpid()));
    EXPECT_FALSE(confirmation.title.isEmpty());
    EXPECT_TRUE(confirmation.message.contains(QStringLiteral("(PID: %1)").arg(::getpid())));
}
