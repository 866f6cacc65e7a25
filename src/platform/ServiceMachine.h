#pragma once

#include "platform/Date.h"
#include "platform/ListeningSockets.h"
#include "platform/ProcessSessions.h"
#include "platform/ProcessSignals.h"
#include "platform/SystemdUserScope.h"
#include "platform/WatchedProcess.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// The machine as the service monitor reads and drives it: commands launched and watched, the
// processes and process groups of /proc, signals, the listening sockets and the systemd user
// manager. ServiceMachine::system() is this machine; tests give a stand-in. Every call but
// launch and findRunning may block briefly and is made from any thread: use them off the main
// thread. Stand-ins hold no service logic.
class ServiceMachine
{
public:
    virtual ~ServiceMachine() = default;

    // This machine, through the platform's own calls.
    static std::shared_ptr<ServiceMachine> system();

    struct Launch
    {
        QString shell; // the shell that runs command with "-c"
        QString command;
        QString folder;
        QStringList environment; // "NAME=value", exactly these
        QString scopeUnit; // a user scope to run in, empty for the process group alone
    };
    struct Launched
    {
        std::unique_ptr<WatchedProcess> process; // null when it could not be started
        int error = 0; // errno of a failed start
        bool scoped = false; // launched to make the scope (systemd-run): it may fail to
    };
    // The shell running command, Kelo's child in a session of its own; in the scope unit through
    // systemd-run when a unit is given and systemd-run is installed, which then becomes the shell
    // (the pid stays the same).
    virtual Launched launch(const Launch &launch) = 0;
    // The process pid while it is the one that started at startTicks; null otherwise.
    virtual std::unique_ptr<WatchedProcess> findRunning(int pid, quint64 startTicks) = 0;

    virtual std::optional<ProcessSignals::ProcessInfo> process(int pid) = 0;
    virtual bool isAlive(int pid) = 0;
    // When a process that started startTicks clock ticks after boot started.
    virtual Date startDateOfTicks(quint64 startTicks) = 0;
    // The kernel's id of the current boot; empty when unreadable.
    virtual QString bootId() = 0;
    // The live processes of Kelo's user in the process group or session leader led, oldest first.
    virtual QList<ProcessSessions::Member> sessionMembers(int leader) = 0;
    // The live processes of Kelo's user, Kelo aside, whose environment holds entry, oldest first.
    virtual QList<ProcessSessions::Member> processesWith(const QByteArray &environmentEntry) = 0;
    virtual bool groupHasMembers(int group) = 0;
    virtual std::optional<int> groupOf(int pid) = 0;

    // Whether Kelo may signal pid; SIGTERM then SIGKILL after grace, to a process or a whole
    // process group, as ProcessSignals does. The stops block for up to about twice grace.
    virtual ProcessSignals::Permission mayStop(int pid) = 0;
    virtual ProcessSignals::StopOutcome terminate(int pid, std::chrono::milliseconds grace) = 0;
    virtual ProcessSignals::StopOutcome terminateGroup(int group, std::chrono::milliseconds grace)
        = 0;

    // The loopback port accepts connections; its first listener; the first owner of a listener.
    virtual bool acceptsConnections(int port) = 0;
    virtual std::optional<ListeningSockets::Listener> listener(int port) = 0;
    virtual std::optional<int> findListeningPid(int port) = 0;

    // Whether the user's systemd manager answers (asked once, then the same answer), and the
    // manager.
    virtual bool userManagerAnswers() = 0;
    virtual SystemdUserScope::Manager &userManager() = 0;
};
