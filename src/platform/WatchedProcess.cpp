/*
 * Starts a program with its output on a pipe, or binds to a process already running, and wraps
 * either in one class. The end of the process is learned through its pidfd, the end of its output
 * through a reader thread on the pipe; the two are independent, as a descendant may hold the pipe
 * open after the process has ended. The destructor first stops the reader, then closes the pipe or
 * hands it to a drain, depending on whether the output had ended.
 */
#include "platform/WatchedProcess.h"

#include "platform/ProcessSignals.h"
#include "platform/SpawnSetup.h"

#include <QFile>
#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Closes outputFd.
void handToDrain(int outputFd)
{
    if (outputFd < 0)
        return;
    SpawnSetup setup(POSIX_SPAWN_SETSID);
    // The copy on descriptor 0 stays open across the exec, so cat holds the read end after ours is
    // closed below, and exits when the last writer is gone.
    posix_spawn_file_actions_adddup2(&setup.actions, outputFd, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    char cat[] = "/bin/cat";
    char *arguments[] = { cat, nullptr };
    pid_t pid = -1;
    setup.spawn(&pid, cat, arguments, environ);
    ::close(outputFd);
}

// Runs on the reader thread, and so do both callbacks. The WatchedProcess must not be destroyed
// from inside them, because its destructor joins this thread.
void readWatchedOutput(int outputFd, int stopReading, std::atomic<bool> *ended,
    const std::function<void(const QByteArray &)> &bytes, const std::function<void()> &finished)
{
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    pollfd entries[2] = { { outputFd, POLLIN, 0 }, { stopReading, POLLIN, 0 } };
    for (;;) {
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the pipe, so a request to stop wins even when output is waiting. ended
        // stays false, which makes the destructor start the drain.
        if (entries[1].revents != 0)
            return; // let go of: leave the pipe open and unread
        const ssize_t count = ::read(outputFd, buffer.data(), buffer.size());
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // End of file or a lasting read error. finished returns before ended is set, so whoever
        // sees outputEnded() true knows that the last callback is done.
        if (count <= 0) {
            if (finished)
                finished();
            *ended = true;
            return;
        }
        if (bytes)
            bytes(QByteArray(buffer.constData(), count));
    }
}

class PidfdProcess final : public WatchedProcess
{
public:
    PidfdProcess(pid_t pid, int pidfd, int outputFd, bool child)
        : m_pid(pid)
        , m_pidfd(pidfd)
        , m_outputFd(outputFd)
        , m_child(child)
    {
        // Without a pipe there is nothing to wait for, so the output counts as ended from the
        // start.
        m_outputEnded = outputFd < 0;
    }

    ~PidfdProcess() override
    {
        // The reader polls without a timeout; the write to the eventfd wakes it, or the join could
        // wait as long as the process stays silent.
        if (m_reader.joinable()) {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(m_stopReading, &one, sizeof one);
            m_reader.join();
        }
        // Decided after the join, when the reader can no longer change m_outputEnded. Output that
        // was never read also goes to the drain.
        if (m_outputFd >= 0) {
            if (m_outputEnded)
                ::close(m_outputFd);
            else
                handToDrain(m_outputFd);
        }
        if (m_stopReading >= 0)
            ::close(m_stopReading);
        // The notifier watches m_pidfd, so it goes before that descriptor is closed and its number
        // can be reused.
        delete m_notifier;
        if (m_pidfd >= 0)
            ::close(m_pidfd);
    }

    // A copy would close the same descriptors twice, and the reader holds a pointer to
    // m_outputEnded.
    PidfdProcess(const PidfdProcess &) = delete;
    PidfdProcess &operator=(const PidfdProcess &) = delete;

    int pid() const override { return m_pid; }

    bool runs() const override
    {
        // A zero timeout asks without waiting. Where no pidfd could be opened, the answer rests on
        // m_running, which changes once reap() succeeds.
        return m_running
            && (m_pidfd < 0 || !ProcessSignals::waitForEnd(m_pidfd, std::chrono::milliseconds(0)));
    }

    bool reap() override
    {
        if (!m_running)
            return true;
        // Only a parent can collect an exit status, so for a process found running the end is
        // noted and m_exitStatus stays -1.
        if (!m_child) {
            if (m_pidfd >= 0 && !ProcessSignals::waitForEnd(m_pidfd, std::chrono::milliseconds(0)))
                return false;
            m_running = false;
            return true;
        }
        int status = 0;
        // waitpid gives 0 while the child runs and -1 when there is no such child to wait for;
        // both return false here.
        if (::waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        m_running = false;
        // exit(3) gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
        m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status)
            : WIFSIGNALED(status)        ? 128 + WTERMSIG(status)
                                         : -1;
        return true;
    }

    int exitStatus() const override { return m_exitStatus; }

    void watchEnd(QObject *context, std::function<void()> ended) override
    {
        if (m_pidfd < 0 || m_notifier)
            return;
        m_notifier = new QSocketNotifier(m_pidfd, QSocketNotifier::Read);
        QObject::connect(
            m_notifier, &QSocketNotifier::activated, context, [this, ended = std::move(ended)] {
                // A pidfd stays readable after the end, so an enabled notifier would fire again
                // and again.
                m_notifier->setEnabled(false);
                if (!reap())
                    m_running = false; // reaped elsewhere
                if (ended)
                    ended();
            });
    }

    void readOutput(
        std::function<void(const QByteArray &)> bytes, std::function<void()> finished) override
    {
        if (m_outputFd < 0 || m_reader.joinable())
            return;
        // Made before the thread starts, since the reader receives the descriptor by value.
        m_stopReading = ::eventfd(0, EFD_CLOEXEC);
        m_reader = std::thread(readWatchedOutput, m_outputFd, m_stopReading, &m_outputEnded,
            std::move(bytes), std::move(finished));
    }

    bool outputEnded() const override { return m_outputEnded; }

private:
    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_outputFd = -1;
    int m_stopReading = -1; // an eventfd that tells the reader to let go of the pipe
    bool m_child = true;
    bool m_running = true;
    int m_exitStatus = -1;
    // Written by the reader thread and read from others, hence atomic.
    std::atomic<bool> m_outputEnded = false;
    std::thread m_reader;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace

WatchedProcess::Launched WatchedProcess::launch(const QString &program, const QStringList &argv,
    const QString &folder, const QStringList &environment)
{
    Launched launched;
    int pipeFds[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; a stray write end
    // there would hold the output open. The dup2 copies on 1 and 2 do not carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        launched.error = errno;
        return launched;
    }
    SpawnSetup setup(POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 2);
    const QByteArray folderBytes = QFile::encodeName(folder);
    posix_spawn_file_actions_addchdir_np(&setup.actions, folderBytes.constData());

    const QByteArray programBytes = QFile::encodeName(program);
    QList<QByteArray> argumentBytes;
    for (const QString &argument : argv)
        argumentBytes.append(argument.toLocal8Bit());
    SpawnStrings arguments(argumentBytes);
    QList<QByteArray> environmentBytes;
    for (const QString &entry : environment)
        environmentBytes.append(entry.toLocal8Bit());
    SpawnStrings envp(environmentBytes);

    pid_t pid = -1;
    // Our write end is closed right after, whether or not the start succeeded: while it was open,
    // the reader would never see end of file.
    const int result = setup.spawn(&pid, programBytes.constData(), arguments.data(), envp.data());
    ::close(pipeFds[1]);
    // posix_spawn returns its error number, so the result is stored and not errno.
    if (result != 0) {
        ::close(pipeFds[0]);
        launched.error = result;
        return launched;
    }
    // Our own unreaped child: its pid cannot change hands before this.
    launched.process
        = std::make_unique<PidfdProcess>(pid, ProcessSignals::openPidfd(pid), pipeFds[0], true);
    return launched;
}

std::unique_ptr<WatchedProcess> WatchedProcess::findRunning(int pid, quint64 startTicks)
{
    const int pidfd = ProcessSignals::openPidfd(pid, startTicks);
    if (pidfd < 0)
        return nullptr;
    // No output descriptor and not a child: readOutput() does nothing and reap() never calls
    // waitpid.
    return std::make_unique<PidfdProcess>(pid, pidfd, -1, false);
}
