// The process listing over a stand-in process table: names, CPU shares between listings and the
// order.
#include "features/systeminfo/ProcessListing.h"

#include "StandInProcessTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ProcessListing;

namespace {

ProcessItem item(int pid, double cpu, quint64 memory)
{
    ProcessItem item;
    item.pid = pid;
    item.cpuPercent = cpu;
    item.memoryBytes = memory;
    return item;
}

} // namespace

TEST(ProcessListing, TheKeptRowsAreNamedAfterTheirApplicationElseTheirFullCommandName)
{
    QTemporaryDir dir;
    const QString applications = dir.filePath(QStringLiteral("applications"));
    QDir().mkpath(applications);
    const auto writeEntry = [&](const QString &name, const QByteArray &text) {
        QFile file(applications + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    writeEntry(QStringLiteral("org.gnome.Terminal.desktop"),
        "[Desktop Entry]\nName=Terminal\nName[zh_CN]=终端\n");
    writeEntry(QStringLiteral("code.desktop"), "[Desktop Entry]\nName=Visual Studio Code\n");

    StandInProcessTable table;
    table.rows = { { 10, 5, QStringLiteral("gnome-terminal-"), 90, 1, 10 },
        { 11, 10, QStringLiteral("bash"), 80, 1, 10 }, { 20, 5, QStringLiteral("gone"), 70, 1, 10 },
        { 30, 999, QStringLiteral("code"), 60, 1, 10 },
        { 40, 5, QStringLiteral("gnome-shell-cal"), 50, 1, 10 },
        { 50, 5, QStringLiteral("idle"), 0, 1, 10 } };
    table.unitIds = {
        { 10,
            { QStringLiteral("gnome-org.gnome.Terminal"), QStringLiteral("org.gnome.Terminal") } },
        { 20, { QStringLiteral("gnome-gone") } }, // its entry is not installed
        { 30, { QStringLiteral("code") } }
    };
    table.fullNames = { { 10, QStringLiteral("gnome-terminal-server") },
        { 40, QStringLiteral("gnome-shell-calendar-server") } };
    const QStringList folders { applications };

    EXPECT_EQ(applicationName(table, 10, 5, folders), QStringLiteral("终端"));
    EXPECT_EQ(applicationName(table, 20, 5, folders), QString());
    EXPECT_EQ(applicationName(table, 30, 999, folders), QStringLiteral("Visual Studio Code"));

    ProcessSampler sampler(100);
    sampler.next(table.rows, 1.0, 1000, 0);
    for (ProcessRow &row : table.rows)
        row.ticks *= 2;
    QList<ProcessItem> items
        = topProcesses(sampler.next(table.rows, 2.0, 1000, 0), ProcessSortOrder::cpu, 5);
    nameProcesses(items, table.rows, table, folders);
    QStringList names;
    for (const ProcessItem &item : items)
        names.append(item.name);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("终端"), QStringLiteral("bash"), QStringLiteral("gone"),
            QStringLiteral("Visual Studio Code"), QStringLiteral("gnome-shell-calendar-server") }));

    // One process by its pid (the ports' owners): the application's name, else the command
    // name; nothing for one gone.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(processName(table, 10), QStringLiteral("终端"));
    EXPECT_EQ(processName(table, 40), QStringLiteral("gnome-shell-calendar-server"));
    EXPECT_EQ(processName(table, 77), QString());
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
