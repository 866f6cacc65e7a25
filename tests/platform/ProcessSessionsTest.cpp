// The processes of a session and group: a real session's members from /proc, and the rows of a
// made-up /proc that count or not.
#include "platform/ProcessSessions.h"

#include "platform/ProcessSignals.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Checks the member listing against two sources: a session forked for the purpose and read through
// the real /proc, and a temporary folder of hand-written stat rows. The first test cross-checks
// the pids and start ticks it gets with ProcessSignals::read and groupOf, then kills the group and
// waits for the listing to empty. The second starts no process, so it can name the exact rows and
// their order.
TEST(ProcessSessions, ListsTheLiveMembersOfARealSessionOldestFirst)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t leader = ::fork();
    ASSERT_GE(leader, 0);
    if (leader == 0) {
        ::setsid();
        ::dup2(ready[1], 1);
        ::execl("/bin/sh", "sh", "-c", "sleep 30 & echo started; exec sleep 30",
            static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char line[16] = {};
    // Blocks until the shell echoes, which comes after setsid and after the background sleep was
    // forked, so from here on the session exists.
    ASSERT_GT(::read(ready[0], line, sizeof line), 0);
    ::close(ready[0]);

    QList<ProcessSessions::Member> members;
    ASSERT_TRUE(TestSupport::waitFor([&] {
        members = ProcessSessions::members(leader);
        return members.size() == 2;
    }));
    EXPECT_LE(members[0].startTicks, members[1].startTicks);
    for (const ProcessSessions::Member &member : members) {
        const auto info = ProcessSignals::read(member.pid);
        ASSERT_TRUE(info.has_value());
        // A pid can be reused; the same start time in both readings shows that they mean the same
        // process.
        EXPECT_EQ(info->startTime, member.startTicks);
        EXPECT_EQ(ProcessSessions::groupOf(member.pid), leader);
    }
    EXPECT_TRUE(std::any_of(members.cbegin(), members.cend(),
        [&](const ProcessSessions::Member &member) { return member.pid == leader; }));
    EXPECT_TRUE(ProcessSessions::members(1).isEmpty());
    EXPECT_TRUE(ProcessSessions::members(0).isEmpty());

    ::kill(-leader, SIGKILL);
    ::waitpid(leader, nullptr, 0);
    // Polled, since waitpid covers the leader only: the background sleep is no child of this
    // process.
    EXPECT_TRUE(TestSupport::waitFor([&] { return ProcessSessions::members(leader).isEmpty(); }));
    EXPECT_FALSE(ProcessSessions::groupOf(leader).has_value());
}

TEST(ProcessSessions, CountsTheGroupOrSessionOfLiveRowsOnly)
{
    QTemporaryDir proc;
    ASSERT_TRUE(proc.isValid());
    // pid: (comm) state ppid pgrp session ... starttime as field 22.
    const auto stat
        = [](const char *comm, const char *state, int group, int session, int startTicks) {
              QByteArray fields = QByteArray(comm) + ' ' + state + " 1 " + QByteArray::number(group)
                  + ' ' + QByteArray::number(session);
              // Fifteen zeros for fields 7 to 21, so startTicks lands in field 22. The pid, field
              // 1, is put in front when the file is written.
              for (int field = 7; field < 22; ++field)
                  fields += " 0";
              return fields + ' ' + QByteArray::number(startTicks) + " 0 0\n";
          };
    const struct
    {
        const char *entry;
        QByteArray text;
    } rows[] = {
        { "500", stat("(in group)", "S", 400, 1, 30) },
        { "501", stat("(in session) )", "R", 9, 400, 10) },
        { "502", stat("(zombie)", "Z", 400, 400, 5) },
        { "503", stat("(elsewhere)", "S", 9, 9, 1) },
        { "504", "(cut short) S 1 400" },
        { "self", stat("(not a pid)", "S", 400, 400, 1) },
        { "1", stat("(init)", "S", 400, 400, 1) },
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(QDir(proc.path()).mkpath(QString::fromLatin1(row.entry)));
        QFile file(proc.filePath(QString::fromLatin1(row.entry) + QStringLiteral("/stat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(row.entry) + ' ' + row.text);
    }
    // 501 belongs by its session and 500 by its group; 10 ticks sort before 30. Pid 1 is left out
    // although its row matches.
    EXPECT_EQ(ProcessSessions::members(400, proc.path()),
        (QList<ProcessSessions::Member> { { 501, 10 }, { 500, 30 } }));
}
