/*
 * Spawns a program in its own process group, collects its standard output through a pipe and then
 * reaps it. runUntil does the work for both run and runAll: it polls the pipe together with the
 * cancellation's eventfd, then leaves the exit code or the kill to reap. A Cancellation may be
 * shared by several threads and must outlive the calls using it.
 */
#include "platform/BoundedCommand.h"

#include "platform/SpawnSetup.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace BoundedCommand {

Cancellation::Cancellation()
    : m_descriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

Cancellation::~Cancellation()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void Cancellation::cancel()
{
    // The flag is set before the descriptor is written, so a thread woken by poll already sees
    // isCancelled() as true. Later calls return here.
    if (m_cancelled.exchange(true))
        return;
    if (m_descriptor >= 0) {
        const eventfd_t one = 1;
        // The eventfd is not read back in this code, so it stays readable and one write wakes all
        // the threads polling it.
        while (::write(m_descriptor, &one, sizeof one) < 0 && errno == EINTR) { }
    }
}

namespace {

constexpr int kReapPollMs = 5;

bool isCancelled(const Cancellation *cancellation)
{
    return cancellation && cancellation->isCancelled();
}

// Waits for the child until the deadline or the cancellation; kills its group then. True when it
// ended by itself.
bool reap(
    pid_t pid, const QDeadlineTimer &deadline, const Cancellation *cancellation, int *exitCode)
{
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // An exit with status 3 gives 3; death by a signal leaves -1 but still counts as ending by
        // itself.
        if (done == pid) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return true;
        }
        if (done < 0 && errno != EINTR)
            return true; // not ours to wait for any more
        if (deadline.hasExpired() || isCancelled(cancellation)) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            // Collects the killed child so that no zombie stays behind; its status is dropped and
            // exitCode keeps its -1.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
            return false;
        }
        ::usleep(kReapPollMs * 1000);
    }
}

Result runUntil(
    const Command &command, const QDeadlineTimer &deadline, const Cancellation *cancellation)
{
    Result result;
    if (isCancelled(cancellation)) {
        result.cancelled = true;
        return result;
    }
    int pipeEnds[2];
    // Close-on-exec matters when runAll spawns in parallel: a sibling inheriting this write end
    // would hold back the end of output until it exited too.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;

    pid_t pid = -1;
    int spawned = 0;
    {
        SpawnSetup setup(POSIX_SPAWN_SETPGROUP);
        posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&setup.actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
        // Group 0 makes the child leader of a new group numbered like its pid, which is what lets
        // reap kill the group through -pid.
        posix_spawnattr_setpgroup(&setup.attributes, 0);
        QList<QByteArray> words { command.program.toLocal8Bit() };
        for (const QString &argument : command.arguments)
            words.append(argument.toLocal8Bit());
        const SpawnStrings argv(words);
        spawned = setup.spawn(
            &pid, argv.first(), argv.data(), environ, !command.program.contains(QLatin1Char('/')));
    }
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return result;
    }
    result.started = true;

    pollfd watched[2] = { { pipeEnds[0], POLLIN, 0 },
        { cancellation ? cancellation->descriptor() : -1, POLLIN, 0 } };
    char buffer[16384];
    for (;;) {
        // A null cancellation leaves descriptor -1 in the second entry, which poll ignores. The
        // remaining time is taken anew each round, so output arriving in pieces does not restart
        // the limit.
        const int ready = ::poll(watched, 2, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || watched[1].revents != 0 || isCancelled(cancellation))
            break; // the deadline passed or the cancellation came
        const ssize_t count = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break; // end of output
        result.output.append(buffer, count);
    }
    ::close(pipeEnds[0]);
    if (!reap(pid, deadline, cancellation, &result.exitCode)) {
        // Cancellation wins when the deadline has passed as well, so timedOut and cancelled are
        // not both set. Output read before the kill is kept.
        result.cancelled = isCancelled(cancellation);
        result.timedOut = !result.cancelled;
    }
    return result;
}

} // namespace

Result run(const Command &command, int timeoutMs, const Cancellation *cancellation)
{
    return runUntil(command, QDeadlineTimer(timeoutMs), cancellation);
}

QList<Result> runAll(
    const QList<Command> &commands, int timeoutMs, const Cancellation *cancellation)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Sized before the threads start: each writes its own slot, so no lock is needed and results
    // keep the order of the commands.
    std::vector<Result> results(size_t(commands.size()));
    std::vector<std::thread> threads;
    threads.reserve(commands.size());
    for (qsizetype i = 0; i < commands.size(); ++i)
        threads.emplace_back(
            [&, i] { results[size_t(i)] = runUntil(commands.at(i), deadline, cancellation); });
    // The threads refer to locals of this function, so they must all end before it returns.
    for (std::thread &thread : threads)
        thread.join();
    return QList<Result>(results.begin(), results.end());
}

} // namespace BoundedCommand
