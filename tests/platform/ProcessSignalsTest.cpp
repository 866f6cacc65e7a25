// Stopping other processes: only allowed ones, only the process looked at, SIGKILL after a grace.
#include "platform/ProcessSignals.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Stops real children of the test and judges the result from two sides: the StopOutcome that the
// call returns and the wait status that the kernel reports. A forked child needs a moment to
// become its program, so the tests poll ProcessSignals::read before they act on it. Where a stop
// has to wait for the end, it may run on a second thread while the test thread reaps the child.
// The last test is about SIGXFSZ in the process itself and forks its own children under a file
// size limit.
extern char **environ;

namespace {

using namespace std::chrono_literals;

// Short, because the child that ignores SIGTERM makes its test sit through all of it. Where
// SIGTERM has to be enough the tests pass 5s, so that a slow machine does not turn a polite end
// into a kill.
constexpr auto kGrace = 300ms;

// A child of the test; ignoresTerm makes it survive SIGTERM; ownGroup makes it lead a new group.
pid_t startChild(const char *script, bool ignoresTerm = false, bool ownGroup = false)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so the shell and the sleep that replaces it
        // both keep ignoring SIGTERM. A handler would be reset to the default.
        if (ignoresTerm)
            ::signal(SIGTERM, SIG_IGN);
        if (ownGroup)
            ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", script, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Without the parent's call the caller could address the group before the child had made it.
    // If the child has already called exec, this call fails, but by then the child has set the
    // group itself.
    if (ownGroup)
        ::setpgid(pid, pid); // either side may set it first
    return pid;
}

// Blocks until the child has ended and returns the raw status for the WIF... macros. It also frees
// the pid, so checks that need the child's /proc entry come before it.
int reap(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

TEST(ProcessSignals, RefusesReservedOwnAndOtherUsersProcesses)
{
    EXPECT_EQ(ProcessSignals::mayStop(0).refusal, ProcessSignals::Refusal::ReservedPid);
    EXPECT_EQ(ProcessSignals::mayStop(1).refusal, ProcessSignals::Refusal::ReservedPid);
    // To kill(), 0 means the caller's own group and -5 means group 5, so neither may pass as the
    // pid of one process.
    EXPECT_EQ(ProcessSignals::mayStop(-5).refusal, ProcessSignals::Refusal::ReservedPid);
    EXPECT_EQ(ProcessSignals::mayStop(int(getpid())).refusal, ProcessSignals::Refusal::OwnProcess);
    EXPECT_EQ(ProcessSignals::terminate(int(getpid()), kGrace).refusal,
        ProcessSignals::Refusal::OwnProcess);
    // The test's own group contains the test, so stopping it would stop the caller too.
    EXPECT_EQ(ProcessSignals::terminateGroup(getpgrp(), kGrace).refusal,
        ProcessSignals::Refusal::OwnProcess);

    // A process of another user: made by the test when it may change users, else none to try.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to start a process of another user";
    const pid_t other = fork();
    if (other == 0) {
        if (::setuid(65534) != 0)
            ::_exit(1);
        ::execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Waits for the user as well as the command: between fork and setuid the child still runs as
    // root, the test's own user, and would not be the case meant here.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const auto info = ProcessSignals::read(other);
        return info && info->realUid == 65534 && info->command == QStringLiteral("sleep");
    }));
    const ProcessSignals::StopOutcome refused = ProcessSignals::terminate(other, kGrace);
    EXPECT_EQ(refused.refusal, ProcessSignals::Refusal::OtherUser);
    ASSERT_TRUE(refused.process.has_value());
    EXPECT_EQ(refused.process->realUid, uid_t(65534));
    EXPECT_TRUE(ProcessSignals::isAlive(other)) << "a refusal sends nothing";
    ::kill(other, SIGKILL);
    reap(other);
}

TEST(ProcessSignals, TerminatesThenKillsAfterTheGrace)
{
    const pid_t polite = startChild("exec sleep 30");
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const auto info = ProcessSignals::read(polite);
        return info && info->command == QStringLiteral("sleep");
    }));
    // terminate waits for the end of the process, so it runs on a second thread while this one
    // collects the child's status.
    auto outcome
        = std::async(std::launch::async, [&] { return ProcessSignals::terminate(polite, 5s); });
    const int status = reap(polite);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    const ProcessSignals::StopOutcome politeOutcome = outcome.get();
    EXPECT_TRUE(politeOutcome.ended);
    EXPECT_FALSE(politeOutcome.killed);

    const pid_t stubborn = startChild("exec sleep 30", /*ignoresTerm=*/true);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const auto info = ProcessSignals::read(stubborn);
        return info && info->command == QStringLiteral("sleep");
    }));
    // Unreaped, the ended child is a zombie: it counts as ended all the same.
    const ProcessSignals::StopOutcome stubbornOutcome = ProcessSignals::terminate(stubborn, kGrace);
    EXPECT_TRUE(stubbornOutcome.ended);
    EXPECT_TRUE(stubbornOutcome.killed);
    EXPECT_FALSE(ProcessSignals::isAlive(stubborn));
    const int killedStatus = reap(stubborn);
    EXPECT_TRUE(WIFSIGNALED(killedStatus) && WTERMSIG(killedStatus) == SIGKILL);
}

TEST(ProcessSignals, NeverSignalsAProcessThatReplacedTheOneSeen)
{
    const pid_t child = startChild("exec sleep 30");
    ASSERT_TRUE(TestSupport::waitFor([&] { return ProcessSignals::read(child).has_value(); }));
    const auto info = ProcessSignals::read(child);
    ASSERT_TRUE(info.has_value());
    // One tick off stands for a reused pid: the number fits, the start time does not, and no
    // descriptor is given out.
    EXPECT_EQ(ProcessSignals::openPidfd(child, info->startTime + 1), -1);
    const int pidfd = ProcessSignals::openPidfd(child, info->startTime);
    ASSERT_GE(pidfd, 0);
    // With a zero timeout this is only a look: the child still runs, so the answer is false.
    EXPECT_FALSE(ProcessSignals::waitForEnd(pidfd, 0ms));
    ::kill(child, SIGKILL);
    // Returns as soon as the child has ended, though it is reaped only below; the 60s are just an
    // upper bound.
    EXPECT_TRUE(ProcessSignals::waitForEnd(pidfd, 60s));
    ::close(pidfd);
    reap(child);

    // Ended and reaped: nothing left to stop.
    const ProcessSignals::StopOutcome gone = ProcessSignals::terminate(child, kGrace);
    // A process that is already gone counts as ended, not as a refusal, and nothing had to be
    // killed.
    EXPECT_TRUE(gone.ended);
    EXPECT_FALSE(gone.killed);
}

TEST(ProcessSignals, TerminatesAWholeGroup)
{
    // The leader and a grandchild that the leader does not wait for.
    const pid_t leader = startChild("sleep 30 & exec sleep 31", false, /*ownGroup=*/true);
    // The shell becomes sleep only after it has forked the background one, so once the leader
    // reads "sleep" both members are in the group.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const auto info = ProcessSignals::read(leader);
        return info && info->command == QStringLiteral("sleep");
    }));
    auto outcome = std::async(
        std::launch::async, [&] { return ProcessSignals::terminateGroup(leader, 5s); });
    // Only the leader can be reaped here; the grandchild is not this process's child.
    reap(leader);
    const ProcessSignals::StopOutcome stopped = outcome.get();
    EXPECT_TRUE(stopped.ended);
    EXPECT_FALSE(stopped.killed);
    // The group has no running member left, which again counts as ended.
    EXPECT_TRUE(ProcessSignals::terminateGroup(leader, kGrace).ended);
}

TEST(ProcessSignals, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProcess)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("big.bin")));
    // A child with a 64 KiB limit writes 1 MiB: ended by SIGXFSZ, or told EFBIG (exit 0).
    const auto run = [&path](bool survive) {
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit limit { 64 * 1024, 64 * 1024 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (survive)
                ProcessSignals::surviveFileSizeLimit();
            const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            static char block[64 * 1024];
            // The first 64 KiB block fills the file exactly to the limit; the second starts at the
            // limit and meets SIGXFSZ or EFBIG. Exit code 2 means another write error, 1 that all
            // 16 blocks went through.
            for (int i = 0; i < 16; ++i) {
                if (::write(file, block, sizeof block) < 0)
                    ::_exit(errno == EFBIG ? 0 : 2);
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    };
    const int unguarded = run(false);
    EXPECT_TRUE(WIFSIGNALED(unguarded) && WTERMSIG(unguarded) == SIGXFSZ) << "what it guards";
    const int guarded = run(true);
    EXPECT_TRUE(WIFEXITED(guarded) && WEXITSTATUS(guarded) == 0) << guarded;

    // A program it starts gets the signal at its default again.
    ProcessSignals::surviveFileSizeLimit();
    // Reads the present disposition back without changing it. On exec a caught signal returns to
    // its default, while an ignored one stays ignored.
    struct sigaction inherited
    {
    };
    ::sigaction(SIGXFSZ, nullptr, &inherited);
    EXPECT_NE(inherited.sa_handler, SIG_IGN) << "caught, not ignored (an ignored one is inherited)";
    // The disposition belongs to the whole process, so it is put back for the tests that run after
    // this one.
    signal(SIGXFSZ, SIG_DFL);
}
