/*
 * Answers questions about processes, sockets and the systemd user manager by passing them on to
 * the platform's own functions. Only launch() decides something itself: whether the shell starts
 * directly or through systemd-run. The object holds nothing but the manager, and system() hands
 * the same object to every caller.
 */
#include "platform/ServiceMachine.h"

namespace {

class SystemServiceMachine final : public ServiceMachine
{
public:
    Launched launch(const Launch &launch) override
    {
        QString program = launch.shell;
        // The list starts with the program's own name: shell /bin/sh with command "make run" gives
        // /bin/sh, -c, make run. The command stays one argument, which the shell splits and
        // expands.
        QStringList argv { launch.shell, QStringLiteral("-c"), launch.command };
        // Empty when no unit is asked for or launcherProgram() gives none; either way the plain
        // shell launch set up above stands, so a missing systemd-run is no error here.
        const QString systemdRun
            = launch.scopeUnit.isEmpty() ? QString() : SystemdUserScope::launcherProgram();
        if (!systemdRun.isEmpty()) {
            program = systemdRun;
            argv
                = SystemdUserScope::launchArguments(launch.scopeUnit, launch.shell, launch.command);
        }
        WatchedProcess::Launched started
            = WatchedProcess::launch(program, argv, launch.folder, launch.environment);
        // The last value tells which way was tried, not that it worked: after a launch through
        // systemd-run it is true even when process is null.
        return { std::move(started.process), started.error, !systemdRun.isEmpty() };
    }

    std::unique_ptr<WatchedProcess> findRunning(int pid, quint64 startTicks) override
    {
        return WatchedProcess::findRunning(pid, startTicks);
    }

    std::optional<ProcessSignals::ProcessInfo> process(int pid) override
    {
        return ProcessSignals::read(pid);
    }
    bool isAlive(int pid) override { return ProcessSignals::isAlive(pid); }
    Date startDateOfTicks(quint64 startTicks) override
    {
        return ProcessSessions::startDateOfTicks(startTicks);
    }
    QString bootId() override { return ProcessSignals::bootId(); }
    QList<ProcessSessions::Member> sessionMembers(int leader) override
    {
        return ProcessSessions::members(leader);
    }
    QList<ProcessSessions::Member> processesWith(const QByteArray &environmentEntry) override
    {
        return ProcessSessions::withEnvironmentEntry(environmentEntry);
    }
    bool groupHasMembers(int group) override { return ProcessSignals::groupHasMembers(group); }
    std::optional<int> groupOf(int pid) override { return ProcessSessions::groupOf(pid); }

    ProcessSignals::Permission mayStop(int pid) override { return ProcessSignals::mayStop(pid); }
    ProcessSignals::StopOutcome terminate(int pid, std::chrono::milliseconds grace) override
    {
        return ProcessSignals::terminate(pid, grace);
    }
    ProcessSignals::StopOutcome terminateGroup(int group, std::chrono::milliseconds grace) override
    {
        return ProcessSignals::terminateGroup(group, grace);
    }

    bool acceptsConnections(int port) override
    {
        return ListeningSockets::acceptsConnections(port);
    }
    std::optional<ListeningSockets::Listener> listener(int port) override
    {
        return ListeningSockets::findListener(port);
    }
    std::optional<int> findListeningPid(int port) override
    {
        return ListeningSockets::findListeningPid(port);
    }

    bool userManagerAnswers() override { return SystemdUserScope::userManagerAnswers(); }
    SystemdUserScope::Manager &userManager() override { return *m_manager; }

private:
    // Holds nothing between calls: one serves every thread.
    const std::unique_ptr<SystemdUserScope::Manager> m_manager = SystemdUserScope::sessionManager();
};

} // namespace

std::shared_ptr<ServiceMachine> ServiceMachine::system()
{
    // Built on the first call, and only once even when several threads make that call together, as
    // C++ guarantees for a local static.
    static const std::shared_ptr<ServiceMachine> machine = std::make_shared<SystemServiceMachine>();
    return machine;
}
