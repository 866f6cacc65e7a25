// A made-up machine for the service monitor: a process table the test writes (pids, groups,
// sessions, start times, who ignores SIGTERM or outlives SIGKILL), commands "launched" into it
// whose output and end the test makes, listening ports, and a user manager with no scopes. Signals
// act on the table and are noted in calls, in order. Any thread; a launched process reports its end
// on its watcher's thread, later, as a real one does.
#pragma once

#include "platform/ProcessSessions.h"
#include "platform/ServiceMachine.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>

namespace StandIn {

// What a launched or found process shares with the machine that made it.
struct ProcessState
{
    std::atomic<bool> running = true;
    // Stays -1 until the end. It is written before running is cleared, so a reader that sees
    // running as false gets the final status.
    std::atomic<int> exitStatus = -1;
    // Starts out true for a process that was found and not launched, as there is no output to read
    // from it.
    std::atomic<bool> outputEnded = false;
    // The watcher's, set and read under the lock.
    std::mutex mutex;
    // Turns null when the watcher is destroyed, and an end is then posted to nobody.
    QPointer<QObject> context;
    std::function<void()> ended;
    std::function<void(const QByteArray &)> bytes;
    std::function<void()> finished;

    // Drops the callbacks, which may refer to objects of the watcher, and leaves running as it is:
    // the process outlives its handle, and findRunning can hand out a new one for it.
    void forget()
    {
        const std::lock_guard lock(mutex);
        ended = {};
        bytes = {};
        finished = {};
    }
};

// A handle on one process of the table. The state is shared with the machine, so the test can end
// the process or print for it while the code under test holds the handle. There is one set of
// callbacks per process: a second handle for the same pid replaces them, and destroying either
// handle clears them.
class Process final : public WatchedProcess
{
public:
    Process(int pid, std::shared_ptr<ProcessState> state)
        : m_pid(pid)
        , m_state(std::move(state))
    { }
    ~Process() override { m_state->forget(); }

    int pid() const override { return m_pid; }
    bool runs() const override { return m_state->running; }
    // There is no child to collect, so this just tells whether the process has ended and may be
    // asked repeatedly.
    bool reap() override { return !m_state->running; }
    int exitStatus() const override { return m_state->exitStatus; }
    void watchEnd(QObject *context, std::function<void()> ended) override
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->context = context;
        m_state->ended = std::move(ended);
    }
    void readOutput(
        std::function<void(const QByteArray &)> bytes, std::function<void()> finished) override
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->bytes = std::move(bytes);
        m_state->finished = std::move(finished);
    }
    bool outputEnded() const override { return m_state->outputEnded; }

private:
    int m_pid = 0;
    std::shared_ptr<ProcessState> m_state;
};

class UserManager final : public SystemdUserScope::Manager
{
public:
    std::optional<QString> version() override { return std::nullopt; }
    bool killUnit(const QString &, int) override { return false; }
    std::optional<QList<SystemdUserScope::UnitProcess>> unitProcesses(const QString &) override
    {
        // An empty list and not nullopt: the question was answered, and there are no processes.
        return QList<SystemdUserScope::UnitProcess> {};
    }
    QList<SystemdUserScope::UnitEntry> unitsByPatterns(const QStringList &) override { return {}; }
};

// One lock guards the table and the lists, and each process state has a lock of its own. Neither
// is recursive, so methods that call each other release the table lock first.
class Machine final : public ServiceMachine
{
public:
    // A row stays in the table after its process ends, with alive false. Looking up an unknown pid
    // with value() gives a default row, which is not alive either, so both read as no process.
    struct Row
    {
        int pid = 0;
        int group = 0;
        int session = 0;
        quint64 startTicks = 0;
        bool alive = false;
        bool ignoresTerm = false; // ends only on SIGKILL
        bool outlivesKill = false; // never ends
        QString command = QStringLiteral("sh");
        QByteArray mark; // the service's environment entry, when it carries one
    };

    bool scopesCanBeMade = true; // systemd-run is installed

    // A process in the table (not launched by Kelo), started after every one before it. One
    // added to the group of a process with a mark was forked from it and carries that mark.
    int add(int group, int session, bool ignoresTerm = false)
    {
        const std::lock_guard lock(m_mutex);
        Row row;
        // The group id is the pid of its leader, so the leader's row has the mark to copy.
        if (group)
            row.mark = m_rows.value(group).mark;
        row.pid = m_nextPid++;
        row.group = group ? group : row.pid;
        row.session = session ? session : row.pid;
        row.startTicks = m_nextTicks++;
        row.alive = true;
        row.ignoresTerm = ignoresTerm;
        m_rows.insert(row.pid, row);
        return row.pid;
    }
    // The edit runs under the table lock and must not call the machine. A pid that is not in the
    // table gets a blank row.
    void change(int pid, const std::function<void(Row &)> &edit)
    {
        const std::lock_guard lock(m_mutex);
        edit(m_rows[pid]);
    }
    // The launched command with pid prints text.
    void print(int pid, const QByteArray &text)
    {
        // A process made by add has no state until findRunning is asked for it, and printing for
        // it does nothing until then.
        if (const auto state = stateOf(pid)) {
            // The callback runs under this lock, on the caller's thread. It must not destroy its
            // handle or set new callbacks, as both take the same lock.
            const std::lock_guard lock(state->mutex);
            if (state->bytes)
                state->bytes(text);
        }
    }
    // It ends by itself with exitStatus, its output closed.
    void exit(int pid, int exitStatus)
    {
        {
            // Released before ended, which takes the same lock through stateOf.
            const std::lock_guard lock(m_mutex);
            m_rows[pid].alive = false;
        }
        ended(pid, exitStatus);
    }

    QList<Launch> launches() const
    {
        const std::lock_guard lock(m_mutex);
        return m_launches;
    }
    QStringList calls() const
    {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }

    Launched launch(const Launch &launch) override
    {
        // add takes the table lock itself, so it has to come before the lock below.
        const int pid = add(0, 0);
        const std::lock_guard lock(m_mutex);
        for (const QString &entry : launch.environment) {
            // The whole entry is kept, name and value, because processesWith compares whole
            // entries.
            if (entry.startsWith(QLatin1String("KELO_SERVICE_ID=")))
                m_rows[pid].mark = entry.toUtf8();
        }
        m_launches.append(launch);
        auto state = std::make_shared<ProcessState>();
        m_states.insert(pid, state);
        return { std::make_unique<Process>(pid, state), 0,
            scopesCanBeMade && !launch.scopeUnit.isEmpty() };
    }
    std::unique_ptr<WatchedProcess> findRunning(int pid, quint64 startTicks) override
    {
        const std::lock_guard lock(m_mutex);
        const Row row = m_rows.value(pid);
        // Pid and start ticks both have to fit: pid 100 with ticks 1000 is found, and with 1001 it
        // is a different process.
        if (!row.alive || row.startTicks != startTicks)
            return nullptr;
        auto state = m_states.value(pid);
        // A launched process keeps its state, so an end made by the test also reaches a handle
        // obtained here.
        if (!state) {
            state = std::make_shared<ProcessState>();
            state->outputEnded = true;
            m_states.insert(pid, state);
        }
        return std::make_unique<Process>(pid, state);
    }

    std::optional<ProcessSignals::ProcessInfo> process(int pid) override
    {
        const std::lock_guard lock(m_mutex);
        const Row row = m_rows.value(pid);
        if (!row.alive)
            return std::nullopt;
        // The user id is that of the test's own user, so a check of ownership passes.
        return ProcessSignals::ProcessInfo { pid, ProcessSessions::userId(), row.startTicks,
            row.command, false };
    }
    bool isAlive(int pid) override
    {
        const std::lock_guard lock(m_mutex);
        return m_rows.value(pid).alive;
    }
    // Ticks are taken as seconds since 1970, so a process with ticks 1000 started at second 1000
    // and tests can work out the date.
    Date startDateOfTicks(quint64 startTicks) override { return Date { double(startTicks) }; }
    QString bootId() override { return QStringLiteral("stand-in-boot"); }
    QList<ProcessSessions::Member> sessionMembers(int leader) override
    {
        const std::lock_guard lock(m_mutex);
        QList<ProcessSessions::Member> members;
        for (const Row &row : std::as_const(m_rows)) {
            // Either match is enough, so a process that moved to another group but stayed in the
            // session is still listed.
            if (row.alive && (row.group == leader || row.session == leader))
                members.append({ row.pid, row.startTicks });
        }
        // The hash has no order of its own; sorting puts the oldest process first.
        std::sort(members.begin(), members.end(),
            [](const auto &a, const auto &b) { return a.startTicks < b.startTicks; });
        return members;
    }
    QList<ProcessSessions::Member> processesWith(const QByteArray &environmentEntry) override
    {
        const std::lock_guard lock(m_mutex);
        QList<ProcessSessions::Member> members;
        for (const Row &row : std::as_const(m_rows)) {
            // Without the check for an empty mark, an empty entry would match the processes that
            // carry none.
            if (row.alive && !row.mark.isEmpty() && row.mark == environmentEntry)
                members.append({ row.pid, row.startTicks });
        }
        std::sort(members.begin(), members.end(),
            [](const auto &a, const auto &b) { return a.startTicks < b.startTicks; });
        return members;
    }
    bool groupHasMembers(int group) override
    {
        const std::lock_guard lock(m_mutex);
        return std::any_of(m_rows.cbegin(), m_rows.cend(),
            [&](const Row &row) { return row.alive && row.group == group; });
    }
    std::optional<int> groupOf(int pid) override
    {
        const std::lock_guard lock(m_mutex);
        const Row row = m_rows.value(pid);
        return row.alive ? std::optional<int>(row.group) : std::nullopt;
    }

    ProcessSignals::Permission mayStop(int pid) override
    {
        // process takes the table lock, so this method must not hold it.
        const auto info = process(pid);
        return { info ? ProcessSignals::Refusal::None : ProcessSignals::Refusal::NoProcess, info };
    }
    // The waiting time is ignored, as the outcome is settled at once. The call is noted as, for
    // example, terminate 100.
    ProcessSignals::StopOutcome terminate(int pid, std::chrono::milliseconds) override
    {
        return stop(QStringLiteral("terminate %1").arg(pid),
            [pid](const Row &row) { return row.pid == pid; });
    }
    ProcessSignals::StopOutcome terminateGroup(int group, std::chrono::milliseconds) override
    {
        return stop(QStringLiteral("terminateGroup %1").arg(group),
            [group](const Row &row) { return row.group == group; });
    }

    // No port answers and none has a listener, so a service here can be judged by its processes
    // alone.
    bool acceptsConnections(int) override { return false; }
    std::optional<ListeningSockets::Listener> listener(int) override { return std::nullopt; }
    std::optional<int> findListeningPid(int) override { return std::nullopt; }

    bool userManagerAnswers() override { return false; }
    SystemdUserScope::Manager &userManager() override { return m_manager; }

private:
    // Takes the table lock, so callers must not hold it. The shared pointer keeps the state alive
    // after the lock is released.
    std::shared_ptr<ProcessState> stateOf(int pid) const
    {
        const std::lock_guard lock(m_mutex);
        return m_states.value(pid);
    }

    // Its end, reported on its watcher's thread later, as a pidfd's notifier does.
    void ended(int pid, int exitStatus)
    {
        const auto state = stateOf(pid);
        // A process ends once. A further call changes nothing, so the first exit status stands.
        if (!state || !state->running)
            return;
        state->exitStatus = exitStatus;
        state->running = false;
        const std::lock_guard lock(state->mutex);
        if (!state->outputEnded) {
            // Called under the state's lock on the caller's thread, and before the end is posted,
            // so the watcher hears that the output is over first.
            if (state->finished)
                state->finished();
            state->outputEnded = true;
        }
        if (state->context)
            QMetaObject::invokeMethod(
                state->context.data(),
                [state] {
                    // The callback is fetched on delivery, so a handle destroyed in between
                    // cancels it. It is copied and called without the lock because it may destroy
                    // the handle, whose destructor takes that lock.
                    std::function<void()> ended;
                    {
                        const std::lock_guard lock(state->mutex);
                        ended = state->ended;
                    }
                    if (ended)
                        ended();
                },
                Qt::QueuedConnection);
    }

    // SIGTERM, then SIGKILL to those that ignore it, to the rows that match.
    ProcessSignals::StopOutcome stop(
        const QString &call, const std::function<bool(const Row &)> &hit)
    {
        ProcessSignals::StopOutcome outcome;
        // Stays true when no row matches: nothing to stop counts as ended.
        outcome.ended = true;
        QList<std::pair<int, int>> endedRows;
        {
            const std::lock_guard lock(m_mutex);
            // Noted even when no process matches, so a test sees each attempt.
            m_calls.append(call);
            for (Row &row : m_rows) {
                if (!row.alive || !hit(row))
                    continue;
                if (row.ignoresTerm)
                    outcome.killed = true;
                if (row.outlivesKill) {
                    // One survivor is enough to make the whole stop count as not ended, while the
                    // other rows that match still end.
                    outcome.ended = false;
                    continue;
                }
                row.alive = false;
                // The shell's way of giving a death by signal: 128 + 15 is 143 for SIGTERM, 128 +
                // 9 is 137 for SIGKILL.
                endedRows.append({ row.pid, 128 + (row.ignoresTerm ? SIGKILL : SIGTERM) });
            }
        }
        // The ends are reported after the table lock is released, as ended takes it again for each
        // process.
        for (const auto &[pid, status] : endedRows)
            ended(pid, status);
        return outcome;
    }

    mutable std::mutex m_mutex;
    // Rows are not removed and pids count upwards, so a pid made by add is not used twice.
    QHash<int, Row> m_rows;
    QHash<int, std::shared_ptr<ProcessState>> m_states;
    QList<Launch> m_launches;
    QStringList m_calls;
    int m_nextPid = 100;
    quint64 m_nextTicks = 1000;
    UserManager m_manager;
};

} // namespace StandIn
