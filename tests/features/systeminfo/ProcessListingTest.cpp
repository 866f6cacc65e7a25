// The process listing: /proc/<pid>/stat rows, names, CPU shares between listings and the order.
#include "features/systeminfo/ProcessListing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace ProcessListing;

namespace {

// A stat line with the given command, ticks, start time and resident pages.
QByteArray statLine(int pid, const QByteArray &command, quint64 utime, quint64 stime, quint64 start,
    quint64 rssPages, int ppid = 1)
{
    return QByteArray::number(pid) + " (" + command + ") S " + QByteArray::number(ppid)
        + " 100 100 0 -1 4194560 500 0 0 0 " + QByteArray::number(utime) + ' '
        + QByteArray::number(stime) + " 0 0 20 0 1 0 " + QByteArray::number(start) + " 123456789 "
        + QByteArray::number(rssPages) + " 18446744073709551615 1 1 0 0 0\n";
}

ProcessItem item(int pid, double cpu, quint64 memory)
{
    ProcessItem item;
    item.pid = pid;
    item.cpuPercent = cpu;
    item.memoryBytes = memory;
    return item;
}

} // namespace

TEST(ProcessListing, StatLinesReadTheirCommandTicksStartAndResidentSize)
{
    struct Case
    {
        QByteArray stat;
        std::optional<ProcessRow> row;
    };
    const Case cases[] = {
        { statLine(42, "bash", 30, 12, 5000, 10, 7),
            ProcessRow { 42, 7, "bash", 42, 5000, 40960, 0, 'S' } },
        // A command may hold spaces and parentheses: it ends at the last ")".
        { statLine(43, "Web Content (x)", 1, 2, 3, 1),
            ProcessRow { 43, 1, "Web Content (x)", 3, 3, 4096, 0, 'S' } },
        { "44 (short) S 1 2 3\n", std::nullopt },
        { "garbage", std::nullopt },
        { "x (a) S 1 100 100 0 -1 4194560 500 0 0 0 1 2 0 0 20 0 1 0 3 4 5 6\n", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseStat(c.stat, 4096), c.row) << c.stat.toStdString();
}

TEST(ProcessListing, AKernelCutNameIsCompletedFromTheCommandLine)
{
    const std::tuple<const char *, QByteArray, const char *> cases[] = {
        { "gnome-shell-cal", QByteArray("/usr/libexec/gnome-shell-calendar-server\0--x\0", 45),
            "gnome-shell-calendar-server" },
        { "bash", QByteArray("/bin/bash\0", 10), "bash" },
        // Exactly 15 but argv[0] is another program (a renamed thread or an interpreter).
        { "ThreadPoolForeg", QByteArray("/opt/app/app\0", 13), "ThreadPoolForeg" },
        { "kworker/0:1-eve", QByteArray(), "kworker/0:1-eve" },
    };
    for (const auto &[comm, cmdline, name] : cases)
        EXPECT_EQ(processName(QLatin1String(comm), cmdline), QLatin1String(name)) << comm;
}

TEST(ProcessListing, ReadsEveryProcessFolder)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &relative, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("10/stat"), statLine(10, "gnome-shell-cal", 1, 1, 1, 1));
    write(
        QStringLiteral("10/cmdline"), QByteArray("/usr/libexec/gnome-shell-calendar-server\0", 41));
    write(QStringLiteral("10/comm"), "gnome-shell-cal\n");
    write(QStringLiteral("11/stat"), statLine(11, "sleep", 1, 1, 1, 1));
    write(QStringLiteral("11/comm"), "sleep\n");
    write(QStringLiteral("12/status"), "no stat: gone meanwhile\n");
    write(QStringLiteral("net/tcp"), "");

    QList<ProcessRow> rows = readAll(dir.path());
    std::sort(rows.begin(), rows.end(),
        [](const ProcessRow &a, const ProcessRow &b) { return a.pid < b.pid; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].name, QStringLiteral("gnome-shell-calendar-server"));
    EXPECT_EQ(rows[1].name, QStringLiteral("sleep"));
    EXPECT_EQ(processName(10, dir.path()), QStringLiteral("gnome-shell-calendar-server"));
    EXPECT_EQ(processName(99, dir.path()), QString());
}

TEST(ProcessListing, TheRunningSystemsProcessesComeWithTheirTicksOwnerAndResidentSize)
{
    const QList<ProcessRow> rows = readAll();
    const auto self = std::find_if(rows.cbegin(), rows.cend(),
        [](const ProcessRow &row) { return row.pid == int(::getpid()); });
    ASSERT_NE(self, rows.cend());
    EXPECT_EQ(self->ppid, int(::getppid()));
    EXPECT_EQ(self->euid, uint(::geteuid()));
    EXPECT_EQ(self->state, 'R'); // it is reading the table
    EXPECT_GT(self->rssBytes, 1024u * 1024);
    EXPECT_GT(self->startTime, 0u);
    // Its 15-character kernel name completed from argv[0].
    EXPECT_EQ(self->name, QStringLiteral("kelo_tests_features_systeminfo"));
    // Processes only: none of this process's threads (the test runner has a few) has a row.
    EXPECT_EQ(std::count_if(rows.cbegin(), rows.cend(),
                  [](const ProcessRow &row) { return row.pid == int(::getpid()); }),
        1);
    QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (task.toInt() != int(::getpid())) {
            EXPECT_FALSE(std::any_of(rows.cbegin(), rows.cend(), [&](const ProcessRow &row) {
                return row.pid == task.toInt();
            })) << task.toStdString();
        }
    }
}

TEST(ProcessListing, ApplicationUnitsNameTheirDesktopIds)
{
    const QString user = QStringLiteral("/user.slice/user-1000.slice/user@1000.service/app.slice/");
    const std::pair<QString, QStringList> cases[] = {
        { user + QStringLiteral("app-gnome-org.gnome.Terminal-2345.scope"),
            { QStringLiteral("gnome-org.gnome.Terminal"), QStringLiteral("org.gnome.Terminal") } },
        { user + QStringLiteral("app-org.kde.konsole-8f3a9c.scope"),
            { QStringLiteral("org.kde.konsole") } },
        { user + QStringLiteral("app-flatpak-org.mozilla.firefox-40321.scope"),
            { QStringLiteral("flatpak-org.mozilla.firefox"),
                QStringLiteral("org.mozilla.firefox") } },
        // systemd's escape of a "-" inside the id.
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
        EXPECT_EQ(applicationUnitIds(cgroup), ids) << cgroup.toStdString();

    EXPECT_EQ(cgroupPath("0::/user.slice/a.scope\n"), QStringLiteral("/user.slice/a.scope"));
    EXPECT_EQ(
        cgroupPath("12:cpu:/x\n1:name=systemd:/user.slice/b.scope\n0::/\n"), QStringLiteral("/"));
    EXPECT_EQ(cgroupPath("12:cpu:/x\n1:name=systemd:/user.slice/b.scope\n"),
        QStringLiteral("/user.slice/b.scope"));
    EXPECT_EQ(cgroupPath(""), QString());
}

TEST(ProcessListing, TheFirstProcessOfAnApplicationUnitTakesTheApplicationsName)
{
    QTemporaryDir dir;
    const auto write = [&](const QString &relative, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).path());
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const QString proc = dir.filePath(QStringLiteral("proc"));
    const QStringList folders { dir.filePath(QStringLiteral("applications")) };
    write(QStringLiteral("applications/org.gnome.Terminal.desktop"),
        "[Desktop Entry]\nName=Terminal\nName[zh_CN]=终端\n");
    write(
        QStringLiteral("applications/code.desktop"), "[Desktop Entry]\nName=Visual Studio Code\n");
    const QByteArray terminal = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                "app-gnome-org.gnome.Terminal-2345.scope\n";
    const QByteArray code = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                            "app-gnome-code-99.scope\n";
    // The shell starts the terminal (its unit's first process), which starts a shell in it.
    write(QStringLiteral("proc/5/cgroup"), "0::/user.slice/user-1000.slice/session-2.scope\n");
    write(QStringLiteral("proc/10/cgroup"), terminal);
    write(QStringLiteral("proc/10/stat"), statLine(10, "gnome-terminal-", 1, 1, 1, 1, 5));
    write(QStringLiteral("proc/10/comm"), "gnome-terminal-\n");
    write(QStringLiteral("proc/11/cgroup"), terminal);
    write(QStringLiteral("proc/11/stat"), statLine(11, "bash", 1, 1, 1, 1, 10));
    write(QStringLiteral("proc/11/comm"), "bash\n");
    // An application whose entry is not installed, and one whose parent is gone.
    write(QStringLiteral("proc/20/cgroup"),
        "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-gone-1.scope\n");
    write(QStringLiteral("proc/20/stat"), statLine(20, "gone", 1, 1, 1, 1, 5));
    write(QStringLiteral("proc/30/cgroup"), code);
    write(QStringLiteral("proc/30/stat"), statLine(30, "code", 1, 1, 1, 1, 999));

    EXPECT_EQ(applicationName(10, 5, proc, folders), QStringLiteral("终端"));
    EXPECT_EQ(applicationName(11, 10, proc, folders), QString());
    EXPECT_EQ(applicationName(20, 5, proc, folders), QString());
    EXPECT_EQ(applicationName(30, 999, proc, folders), QStringLiteral("Visual Studio Code"));
    EXPECT_EQ(applicationName(5, 1, proc, folders), QString());

    QList<ProcessItem> items { item(11, 1, 1), item(10, 1, 1), item(20, 1, 1) };
    for (ProcessItem &i : items)
        i.name = QStringLiteral("kernel name");
    nameApplications(items, readAll(proc), proc, folders);
    EXPECT_EQ(items[0].name, QStringLiteral("kernel name"));
    EXPECT_EQ(items[1].name, QStringLiteral("终端"));
    EXPECT_EQ(items[2].name, QStringLiteral("kernel name"));

    // One process by its pid (the ports' owners): the application's name, else the short name's
    // rule.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(processName(10, proc), QStringLiteral("终端"));
    EXPECT_EQ(processName(11, proc), QStringLiteral("bash"));
    qunsetenv("XDG_DATA_HOME");
}

TEST(ProcessListing, CpuSharesAreTheTicksOfTheSameProcessOverTheWallTime)
{
    ProcessSampler sampler(100); // 100 ticks a second
    const auto row = [](int pid, quint64 ticks, quint64 start, quint64 rss) {
        return ProcessRow { pid, 1, QStringLiteral("p%1").arg(pid), ticks, start, rss };
    };
    const QList<ProcessItem> first = sampler.next(
        { row(1, 100, 5, 1000), row(2, 50, 7, 3000), row(3, 10, 9, 0) }, 10.0, 4000, 2);
    ASSERT_EQ(first.size(), 3);
    for (const ProcessItem &item : first)
        EXPECT_EQ(item.cpuPercent, 0.0) << item.pid;
    EXPECT_DOUBLE_EQ(first[0].memoryPercent, 25.0);
    EXPECT_EQ(first[1].isCurrentApp, true);
    EXPECT_EQ(first[0].isCurrentApp, false);

    // Half a second later: 1 ran 50 ticks (one CPU), 2 ran 100 (two CPUs), 3 is a new process
    // under an old pid, 4 is new.
    const QList<ProcessItem> second = sampler.next(
        { row(1, 150, 5, 1000), row(2, 150, 7, 3000), row(3, 40, 11, 0), row(4, 9, 12, 0) }, 10.5,
        4000, 2);
    const std::pair<int, double> shares[] = { { 1, 100.0 }, { 2, 200.0 }, { 3, 0.0 }, { 4, 0.0 } };
    ASSERT_EQ(second.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(second[i].pid, shares[i].first);
        EXPECT_DOUBLE_EQ(second[i].cpuPercent, shares[i].second) << shares[i].first;
    }
}

TEST(ProcessListing, TheBusiestThirtyByCpuOrMemoryWithPidOnTies)
{
    QList<ProcessItem> items;
    for (int pid = 100; pid > 60; --pid)
        items.append(item(pid, pid % 2 ? 5.0 : 10.0, quint64(pid) * 1024));
    items.append(item(7, 50.0, 1));

    const QList<ProcessItem> byCpu = topProcesses(items, ProcessSortOrder::cpu);
    ASSERT_EQ(byCpu.size(), 30);
    EXPECT_EQ(byCpu[0].pid, 7);
    EXPECT_EQ(byCpu[1].pid, 62); // the ties at 10 % by pid
    EXPECT_EQ(byCpu[20].pid, 100);
    EXPECT_EQ(byCpu[21].pid, 61);

    const QList<ProcessItem> byMemory = topProcesses(items, ProcessSortOrder::memory);
    ASSERT_EQ(byMemory.size(), 30);
    EXPECT_EQ(byMemory.first().pid, 100);
    EXPECT_EQ(byMemory.last().pid, 71);

    const QList<ProcessItem> few
        = topProcesses({ item(3, 1, 1), item(2, 1, 1) }, ProcessSortOrder::cpu);
    ASSERT_EQ(few.size(), 2);
    EXPECT_EQ(few[0].pid, 2);
}
