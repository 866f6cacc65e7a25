// The process table: /proc/<pid>/stat rows, names the kernel cut, application units, a fixture
// folder laid out as /proc and the running system's table through libproc2.
#include "platform/ProcessTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <unistd.h>

using Process = ProcessTable::Process;

namespace {

// A stat line with the given command, ticks, start time and resident pages.
QByteArray statLine(int pid, const QByteArray &command, quint64 utime, quint64 stime, quint64 start,
    quint64 rssPages, int ppid = 1)
{
    // The fixed numbers fill the fields in between, so that utime and stime land in fields 14 and
    // 15, the start time in 22 and the resident pages in 24.
    return QByteArray::number(pid) + " (" + command + ") S " + QByteArray::number(ppid)
        + " 100 100 0 -1 4194560 500 0 0 0 " + QByteArray::number(utime) + ' '
        + QByteArray::number(stime) + " 0 0 20 0 1 0 " + QByteArray::number(start) + " 123456789 "
        + QByteArray::number(rssPages) + " 18446744073709551615 1 1 0 0 0\n";
}

// A temporary folder filled file by file to look like /proc. It is deleted together with the
// struct, so a table made with inFolder has to be used while the struct lives.
struct ProcFolder
{
    QTemporaryDir dir;

    void write(const QString &relative, const QByteArray &text)
    {
        // Makes the pid folder first, as QFile::open creates the file but not the folders above
        // it.
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

} // namespace

TEST(ProcessTable, StatLinesReadTheirCommandTicksStartAndResidentSize)
{
    struct Case
    {
        QByteArray stat;
        // Empty when the line must be rejected as a whole: too few fields, no command in
        // parentheses, or a pid that is no number.
        std::optional<Process> row;
    };
    // In the first row 30 + 12 give 42 ticks, and 10 pages of 4096 bytes give 40960 bytes
    // resident.
    const Case cases[] = {
        { statLine(42, "bash", 30, 12, 5000, 10, 7), Process { 42, 7, "bash", 42, 5000, 40960 } },
        // A command may hold spaces and parentheses: it ends at the last ")".
        { statLine(43, "Web Content (x)", 1, 2, 3, 1),
            Process { 43, 1, "Web Content (x)", 3, 3, 4096 } },
        { "44 (short) S 1 2 3\n", std::nullopt },
        { "garbage", std::nullopt },
        { "x (a) S 1 100 100 0 -1 4194560 500 0 0 0 1 2 0 0 20 0 1 0 3 4 5 6\n", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProcessTable::parseStat(c.stat, 4096), c.row) << c.stat.toStdString();
}

TEST(ProcessTable, AKernelCutNameIsCompletedFromTheCommandLine)
{
    // The lengths are given because the arguments are separated by NUL bytes, at which a plain C
    // string would end: 40 characters of path, a NUL, "--x" and a NUL make 45. A name is completed
    // only if it has the kernel's full 15 characters and the file name in argv[0] begins with it;
    // an empty command line leaves it as it is.
    const std::tuple<const char *, QByteArray, const char *> cases[] = {
        { "gnome-shell-cal", QByteArray("/usr/libexec/gnome-shell-calendar-server\0--x\0", 45),
            "gnome-shell-calendar-server" },
        { "bash", QByteArray("/bin/bash\0", 10), "bash" },
        // Exactly 15 but argv[0] is another program (a renamed thread or an interpreter).
        { "ThreadPoolForeg", QByteArray("/opt/app/app\0", 13), "ThreadPoolForeg" },
        { "kworker/0:1-eve", QByteArray(), "kworker/0:1-eve" },
    };
    for (const auto &[comm, cmdline, name] : cases)
        EXPECT_EQ(ProcessTable::completedName(QLatin1String(comm), cmdline), QLatin1String(name))
            << comm;
}

TEST(ProcessTable, AFolderListsEveryProcessFolderAndNamesOne)
{
    ProcFolder proc;
    // Process 10 has a cut name, a command line and parent 4; 11 has a short name and no command
    // line; 12 has no stat file; net is no process.
    proc.write(QStringLiteral("10/stat"), statLine(10, "gnome-shell-cal", 1, 1, 1, 1, 4));
    proc.write(
        QStringLiteral("10/cmdline"), QByteArray("/usr/libexec/gnome-shell-calendar-server\0", 41));
    proc.write(QStringLiteral("10/comm"), "gnome-shell-cal\n");
    proc.write(QStringLiteral("11/stat"), statLine(11, "sleep", 1, 1, 1, 1));
    proc.write(QStringLiteral("11/comm"), "sleep\n");
    proc.write(QStringLiteral("12/status"), "no stat: gone meanwhile\n");
    proc.write(QStringLiteral("net/tcp"), "");

    const std::shared_ptr<ProcessTable> table = ProcessTable::inFolder(proc.dir.path());
    QList<Process> rows = table->list();
    // Sorted by pid so that the checks by index do not depend on the order of the listing.
    std::sort(
        rows.begin(), rows.end(), [](const Process &a, const Process &b) { return a.pid < b.pid; });
    // Only 10 and 11 count: a folder without a readable stat is passed over, not listed half
    // empty.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, QStringLiteral("gnome-shell-cal")) << "the listing keeps short names";
    EXPECT_EQ(table->fullName(rows[0]), QStringLiteral("gnome-shell-calendar-server"));
    EXPECT_EQ(table->fullName(rows[1]), QStringLiteral("sleep"));
    EXPECT_EQ(table->commandName(10), QStringLiteral("gnome-shell-calendar-server"));
    // There is no folder 99, so the name is empty; 12 has a folder but no stat, so its parent is
    // unknown.
    EXPECT_EQ(table->commandName(99), QString());
    EXPECT_EQ(table->parentOf(10), 4);
    EXPECT_EQ(table->parentOf(12), std::nullopt);
}

TEST(ProcessTable, ApplicationUnitsNameTheirDesktopIds)
{
    const QString user = QStringLiteral("/user.slice/user-1000.slice/user@1000.service/app.slice/");
    // The first id is the unit name without "app-" and its ending; the second also drops the part
    // before the first "-", a possible launcher. That cut must not fall on an escaped "-":
    // "gnome-firefox\x2desr" gives "gnome-firefox-esr" and "firefox-esr", not "esr". A name
    // without a plain "-" gives one id, and a unit that does not start with "app-" gives none.
    const std::pair<QString, QStringList> cases[] = {
        { user + QStringLiteral("app-gnome-org.gnome.Terminal-2345.scope"),
            { QStringLiteral("gnome-org.gnome.Terminal"), QStringLiteral("org.gnome.Terminal") } },
        { user + QStringLiteral("app-org.kde.konsole-8f3a9c.scope"),
            { QStringLiteral("org.kde.konsole") } },
        { user + QStringLiteral("app-flatpak-org.mozilla.firefox-40321.scope"),
            { QStringLiteral("flatpak-org.mozilla.firefox"),
                QStringLiteral("org.mozilla.firefox") } },
        // The unit name's escape of a "-" inside the id.
        { user + QStringLiteral("app-gnome-firefox\\x2desr-77.scope"),
            { QStringLiteral("gnome-firefox-esr"), QStringLiteral("firefox-esr") } },
        { user
                + QStringLiteral(
                    "app-gnome-org.gnome.Evolution\\x2dalarm\\x2dnotify@autostart.service"),
            { QStringLiteral("gnome-org.gnome.Evolution-alarm-notify"),
                QStringLiteral("org.gnome.Evolution-alarm-notify") } },
        { user + QStringLiteral("app-code.service"), { QStringLiteral("code") } },
        { user + QStringLiteral("app-code.scope"), {} }, // a scope without its number
        { QStringLiteral("/user.slice/user-1000.slice/session-2.scope"), {} },
        { QStringLiteral("/system.slice/cron.service"), {} },
        { user + QStringLiteral("apps-x-1.scope"), {} },
        { QString(), {} },
    };
    for (const auto &[cgroup, ids] : cases)
        EXPECT_EQ(ProcessTable::applicationUnitIds(cgroup), ids) << cgroup.toStdString();

    EXPECT_EQ(ProcessTable::cgroupPath("0::/user.slice/a.scope\n"),
        QStringLiteral("/user.slice/a.scope"));
    // The "0::" line wins although it comes last and holds only "/"; the name=systemd line is used
    // when there is no "0::" line, as in the next check.
    EXPECT_EQ(ProcessTable::cgroupPath("12:cpu:/x\n1:name=systemd:/user.slice/b.scope\n0::/\n"),
        QStringLiteral("/"));
    EXPECT_EQ(ProcessTable::cgroupPath("12:cpu:/x\n1:name=systemd:/user.slice/b.scope\n"),
        QStringLiteral("/user.slice/b.scope"));
    EXPECT_EQ(ProcessTable::cgroupPath(""), QString());
}

TEST(ProcessTable, OnlyTheFirstProcessOfAnApplicationUnitHasItsIds)
{
    ProcFolder proc;
    // Processes 10 and 11 share this text, so only their parents can tell them apart.
    const QByteArray terminal = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                "app-gnome-org.gnome.Terminal-2345.scope\n";
    // The shell starts the terminal (its unit's first process), which starts a shell in it.
    proc.write(QStringLiteral("5/cgroup"), "0::/user.slice/user-1000.slice/session-2.scope\n");
    proc.write(QStringLiteral("10/cgroup"), terminal);
    proc.write(QStringLiteral("11/cgroup"), terminal);
    const std::shared_ptr<ProcessTable> table = ProcessTable::inFolder(proc.dir.path());
    // Parent 5 is in a session scope, not in this unit, so 10 is the unit's first process and gets
    // the ids.
    EXPECT_EQ(table->applicationIds(10, 5),
        (QStringList {
            QStringLiteral("gnome-org.gnome.Terminal"), QStringLiteral("org.gnome.Terminal") }));
    // Parent 10 is in the same unit, so 11 was started inside the application and gets none.
    EXPECT_EQ(table->applicationIds(11, 10), QStringList());
    EXPECT_EQ(table->applicationIds(10, 999), table->applicationIds(10, 5)) << "a parent gone";
    // Process 5 is in no application unit, and 77 has no folder at all; both give an empty list.
    EXPECT_EQ(table->applicationIds(5, 1), QStringList());
    EXPECT_EQ(table->applicationIds(77, 1), QStringList());
}

TEST(ProcessTable, TheRunningSystemsProcessesComeWithTheirTicksAndResidentSize)
{
    const std::shared_ptr<ProcessTable> table = ProcessTable::running();
    EXPECT_EQ(table->clockTicksPerSecond(), double(::sysconf(_SC_CLK_TCK)));
    // Twice: the second listing reuses the first one's buffers.
    for (int round = 0; round < 2; ++round) {
        const QList<Process> rows = table->list();
        const auto self = std::find_if(rows.cbegin(), rows.cend(),
            [](const Process &row) { return row.pid == int(::getpid()); });
        ASSERT_NE(self, rows.cend());
        EXPECT_EQ(self->ppid, int(::getppid()));
        // Also tells bytes from pages: with 4096-byte pages, a count left in pages would pass this
        // bound only from 4 GiB on.
        EXPECT_GT(self->rssBytes, 1024u * 1024);
        EXPECT_GT(self->startTime, 0u);
        // The kernel keeps 15 characters of the name. This ties the test to a program file called
        // kelo_tests_platform; renaming it means changing the names here.
        EXPECT_EQ(self->name, QStringLiteral("kelo_tests_plat"));
        // Its 15-character kernel name completed from argv[0].
        EXPECT_EQ(table->fullName(*self), QStringLiteral("kelo_tests_platform"));
        EXPECT_EQ(table->commandName(int(::getpid())), QStringLiteral("kelo_tests_platform"));
        EXPECT_EQ(table->parentOf(int(::getpid())), int(::getppid()));
        // Processes only: none of this process's threads (the test runner has a few) has a row.
        EXPECT_EQ(std::count_if(rows.cbegin(), rows.cend(),
                      [](const Process &row) { return row.pid == int(::getpid()); }),
            1);
        // The kernel lists this process's threads here by their ids. The main thread's id equals
        // the pid, so it is skipped below; the others must not turn up as rows.
        QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (task.toInt() != int(::getpid())) {
                EXPECT_FALSE(std::any_of(rows.cbegin(), rows.cend(), [&](const Process &row) {
                    return row.pid == task.toInt();
                })) << task.toStdString();
            }
        }
    }
}
