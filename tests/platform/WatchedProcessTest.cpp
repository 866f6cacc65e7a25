// Real commands launched and watched: their folder, environment and output, their end and exit
// status, the session of their own that is stopped whole, a process found running bound to the one
// seen, and the drain that takes over the output of a process let go.
#include "platform/WatchedProcess.h"

#include "platform/ProcessSessions.h"
#include "platform/ProcessSignals.h"
#include "platform/ServiceMachine.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QObject>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// What a watched process reported.
struct Reports
{
    std::mutex mutex;
    QByteArray output;
    int finished = 0;
    int ended = 0;

    QByteArray text()
    {
        const std::lock_guard lock(mutex);
        return output;
    }
};

std::unique_ptr<WatchedProcess> launchShell(const QString &script, QObject *context,
    const std::shared_ptr<Reports> &reports, const QString &folder = QDir::homePath())
{
    WatchedProcess::Launched launched = WatchedProcess::launch(QStringLiteral("/bin/sh"),
        { QStringLiteral("sh"), QStringLiteral("-c"), script }, folder,
        { QStringLiteral("KELO_TEST=1"), QStringLiteral("PATH=/usr/bin:/bin") });
    EXPECT_TRUE(launched.process) << launched.error;
    if (!launched.process)
        return nullptr;
    launched.process->readOutput(
        [reports](const QByteArray &bytes) {
            const std::lock_guard lock(reports->mutex);
            reports->output += bytes;
        },
        [reports] {
            const std::lock_guard lock(reports->mutex);
            ++reports->finished;
        });
    launched.process->watchEnd(context, [reports] { ++reports->ended; });
    return std::move(launched.process);
}

} // namespace

TEST(WatchedProcess, RunsInItsFolderWithItsEnvironmentAndReportsItsOutputAndEnd)
{
    QObject context;
    QDir(QDir::homePath()).mkpath(QStringLiteral("folder"));
    const QString folder = QDir::homePath() + QStringLiteral("/folder");
    struct Case
    {
        const char *script;
        int exitStatus;
    };
    const Case cases[] = {
        { "pwd; echo \"$KELO_TEST${HOME:-no home}\"; echo oops >&2; exit 3", 3 },
        { "pwd; echo \"$KELO_TEST${HOME:-no home}\"; echo oops >&2; kill -KILL $$", 128 + SIGKILL },
    };
    for (const Case &c : cases) {
        const auto reports = std::make_shared<Reports>();
        const auto process = launchShell(QString::fromLatin1(c.script), &context, reports, folder);
        ASSERT_TRUE(process);
        EXPECT_EQ(ProcessSessions::groupOf(process->pid()), process->pid())
            << "it leads a group (and session) of its own";
        ASSERT_TRUE(TestSupport::waitFor([&] { return reports->ended == 1; })) << c.script;
        EXPECT_FALSE(process->runs());
        EXPECT_TRUE(process->reap());
        EXPECT_EQ(process->exitStatus(), c.exitStatus) << c.script;
        ASSERT_TRUE(TestSupport::waitFor([&] { return process->outputEnded(); }));
        EXPECT_EQ(reports->text(), (folder + QStringLiteral("\n1no home\noops\n")).toUtf8())
            << "exactly the environment given, stderr on the same pipe";
        EXPECT_EQ(reports->finished, 1);
        EXPECT_FALSE(ProcessSignals::read(process->pid()).has_value()) << "reaped, no zombie";
    }

    const WatchedProcess::Launched missing = WatchedProcess::launch(
        QStringLiteral("/no/such/program"), { QStringLiteral("x") }, folder, {});
    EXPECT_FALSE(missing.process);
    EXPECT_EQ(missing.error, ENOENT);
}

TEST(WatchedProcess, ItsProgramGetsNoDescriptorButItsStandardThree)
{
    // What a library opens without close-on-exec (procps keeps /proc/stat and /proc/meminfo so)
    // and a plain pipe: neither reaches the program.
    const int leaked = ::open("/proc/meminfo", O_RDONLY);
    ASSERT_GE(leaked, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    QObject context;
    const auto reports = std::make_shared<Reports>();
    const auto process = launchShell(QStringLiteral("ls /proc/$$/fd; :"), &context, reports);
    ASSERT_TRUE(process);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return reports->ended == 1 && process->outputEnded(); }));
    EXPECT_EQ(reports->text(), QByteArray("0\n1\n2\n"));
    ::close(leaked);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST(WatchedProcess, ItsSessionIsStoppedWholeAndKilledWhenItIgnoresTermination)
{
    QObject context;
    const auto machine = ServiceMachine::system();
    for (const bool ignoresTerm : { false, true }) {
        const auto reports = std::make_shared<Reports>();
        const auto process
            = launchShell(QStringLiteral("%1sleep 300 & echo \"child=$!\"; wait")
                              .arg(ignoresTerm ? QStringLiteral("trap '' TERM; ") : QString()),
                &context, reports);
        ASSERT_TRUE(process);
        ASSERT_TRUE(TestSupport::waitFor([&] { return reports->text().contains('\n'); }));
        const int child = reports->text().trimmed().mid(6).toInt();
        ASSERT_GT(child, 1);
        EXPECT_EQ(machine->groupOf(child), process->pid());
        const QList<ProcessSessions::Member> members = machine->sessionMembers(process->pid());
        EXPECT_EQ(members.size(), 2);

        const ProcessSignals::StopOutcome outcome = machine->terminateGroup(process->pid(), 300ms);
        EXPECT_TRUE(outcome.ended) << ignoresTerm;
        EXPECT_EQ(outcome.killed, ignoresTerm);
        ASSERT_TRUE(TestSupport::waitFor([&] { return reports->ended == 1; }));
        EXPECT_EQ(process->exitStatus(), 128 + (ignoresTerm ? SIGKILL : SIGTERM));
        EXPECT_FALSE(ProcessSignals::isAlive(child)) << "the shell's child stops with it";
    }
}

TEST(WatchedProcess, AProcessFoundRunningIsTheOneSeenAndHasNoOutput)
{
    QObject context;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "300", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return ProcessSignals::read(child).has_value(); }));
    const quint64 startTicks = ProcessSignals::read(child)->startTime;
    EXPECT_FALSE(WatchedProcess::findRunning(child, startTicks + 1)) << "a later process";

    const auto found = WatchedProcess::findRunning(child, startTicks);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid(), child);
    EXPECT_TRUE(found->runs());
    EXPECT_FALSE(found->reap());
    EXPECT_TRUE(found->outputEnded());
    int ended = 0;
    found->watchEnd(&context, [&] { ++ended; });
    ::kill(child, SIGTERM);
    ASSERT_TRUE(TestSupport::waitFor([&] { return ended == 1; }));
    EXPECT_FALSE(found->runs());
    EXPECT_EQ(found->exitStatus(), -1) << "not ours to reap";
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(WatchedProcess, OutputLetGoOfGoesToADrainSoTheProcessWritesOn)
{
    QObject context;
    const QString marker = QDir::homePath() + QStringLiteral("/written");
    const auto reports = std::make_shared<Reports>();
    // Far more than a pipe holds, after it was let go.
    auto process = launchShell(
        QStringLiteral("echo first; sleep 0.3; head -c 2000000 /dev/zero; echo done > '%1'")
            .arg(marker),
        &context, reports);
    ASSERT_TRUE(process);
    ASSERT_TRUE(TestSupport::waitFor([&] { return reports->text() == "first\n"; }));
    const int pid = process->pid();
    process.reset();
    int status = -1;
    ASSERT_TRUE(TestSupport::waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no SIGPIPE, never blocked";
    EXPECT_TRUE(QFile::exists(marker));
}
