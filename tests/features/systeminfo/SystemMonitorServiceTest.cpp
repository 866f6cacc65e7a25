// The monitor over fixture /proc and /sys folders: cycles off the main thread, what a cycle
// publishes, the timer and the refreshing flag.
#include "features/systeminfo/SystemMonitorService.h"

#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class SystemMonitorServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(QStringLiteral("proc/stat"), "cpu  1000 0 1000 8000 0 0 0 0 0 0\n");
        writeFile(QStringLiteral("proc/meminfo"), "MemTotal: 1000 kB\nMemAvailable: 750 kB\n");
        writeFile(QStringLiteral("proc/loadavg"), "2.00 1.00 0.50 1/100 42\n");
        writeFile(QStringLiteral("net/eth0/statistics/rx_bytes"), "5000\n");
        writeFile(QStringLiteral("net/eth0/statistics/tx_bytes"), "1000\n");
        QDir(m_dir.path()).mkpath(QStringLiteral("power"));
        const QString proc = m_dir.filePath(QStringLiteral("proc"));
        // This machine's hardware facts, but the fixture's graphics devices.
        sources.machine = MachineMetrics::inFolders({ QString(), proc,
            m_dir.filePath(QStringLiteral("net")), m_dir.filePath(QStringLiteral("power")),
            m_dir.path(), m_dir.filePath(QStringLiteral("drm")) });
        sources.processes = ProcessTable::inFolder(proc);
        sources.ports = PortOwners::inFolder(proc);
    }

    void writeFile(const QString &relative, const QByteArray &text)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Waits until every queued cycle has been published.
    static bool settled(const SystemMonitorService &monitor)
    {
        return TestSupport::waitFor([&] { return monitor.cyclesInFlight() == 0; });
    }

    QTemporaryDir m_dir;
    SystemMonitorService::Sources sources;
};

} // namespace

TEST_F(SystemMonitorServiceTest, TheFirstCyclePublishesAllButTheCpuFigures)
{
    SystemMonitorService monitor(sources);
    EXPECT_FALSE(monitor.hardwareSummary().chipName.isEmpty());
    ASSERT_TRUE(settled(monitor));

    EXPECT_EQ(monitor.cpuMetrics(), CPUMetrics {});
    EXPECT_EQ(monitor.memoryMetrics().usedBytes, 250 * 1024ULL);
    EXPECT_EQ(monitor.memoryMetrics().history.last(), 25.0);
    EXPECT_GT(monitor.diskMetrics().totalBytes, 0u);
    EXPECT_EQ(monitor.networkMetrics().totalReceivedBytes, 5000u);
    EXPECT_EQ(monitor.networkMetrics().downloadSpeedBytes, 0.0);
    EXPECT_EQ(monitor.powerMetrics().powerSourceDescription, QStringLiteral("不可用"))
        << "an empty power supply folder says nothing of the power";
    EXPECT_EQ(monitor.powerMetrics().history.last(), 50.0);
    EXPECT_EQ(monitor.powerMetrics().history.size(), 24);

    // The second cycle compares with the first: the CPU record comes, one history point each.
    writeFile(QStringLiteral("proc/stat"), "cpu  1100 0 1100 8800 0 0 0 0 0 0\n");
    QSignalSpy changes(&monitor, &SystemMonitorService::changed);
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    EXPECT_DOUBLE_EQ(monitor.cpuMetrics().totalUsage, 20.0);
    EXPECT_DOUBLE_EQ(monitor.cpuMetrics().idleUsage, 80.0);
    EXPECT_EQ(monitor.cpuMetrics().history.size(), 24);
    EXPECT_EQ(monitor.cpuMetrics().history.last(), 20.0);
    EXPECT_TRUE(monitor.cpuMetrics().gpuHistory.isEmpty()); // no graphics device
    EXPECT_EQ(monitor.memoryMetrics().history.mid(22), (QList<double> { 25.0, 25.0 }));
    EXPECT_GE(changes.count(), 1);
}

TEST_F(SystemMonitorServiceTest, TheSummaryNamesTheGraphicsDeviceAndEachCpuRecordReadsItsCounter)
{
    // card0 of a PCI device whose driver counts how busy it is.
    const QString hardware = m_dir.filePath(QStringLiteral("devices/0000:03:00.0"));
    QDir().mkpath(hardware);
    QDir().mkpath(m_dir.filePath(QStringLiteral("bus/pci")));
    ASSERT_TRUE(QFile::link(
        m_dir.filePath(QStringLiteral("bus/pci")), hardware + QStringLiteral("/subsystem")));
    writeFile(QStringLiteral("devices/0000:03:00.0/vendor"), "0x1002\n");
    writeFile(QStringLiteral("devices/0000:03:00.0/device"), "0x73bf\n");
    writeFile(QStringLiteral("devices/0000:03:00.0/gpu_busy_percent"), "30\n");
    QDir().mkpath(m_dir.filePath(QStringLiteral("drm/card0")));
    ASSERT_TRUE(QFile::link(hardware, m_dir.filePath(QStringLiteral("drm/card0/device"))));

    SystemMonitorService monitor(sources);
    ASSERT_TRUE(settled(monitor));
    EXPECT_EQ(monitor.hardwareSummary().gpuName,
        QStringLiteral(
            "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"));
    EXPECT_TRUE(
        monitor.cpuMetrics().gpuHistory.isEmpty()); // the first cycle publishes no CPU record

    writeFile(QStringLiteral("proc/stat"), "cpu  1100 0 1100 8800 0 0 0 0 0 0\n");
    writeFile(QStringLiteral("devices/0000:03:00.0/gpu_busy_percent"), "55\n");
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    const QList<double> history = monitor.cpuMetrics().gpuHistory;
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(history.last(), 55.0);
    EXPECT_EQ(history.at(kHistoryLength - 2), 0.0);
}

TEST_F(SystemMonitorServiceTest, CyclesQueuedBehindEachOtherEachAddAPoint)
{
    SystemMonitorService monitor(sources);
    for (int i = 0; i < 5; ++i)
        monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    const QList<double> history = monitor.powerMetrics().history;
    EXPECT_EQ(history.mid(18), QList<double>(6, 50.0));
    EXPECT_EQ(history.at(17), 0.0);
}

TEST_F(SystemMonitorServiceTest, AnUnreadableSourceLeavesItsRecordAsItWas)
{
    SystemMonitorService monitor(sources);
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; }));
    const MemoryMetrics memory = monitor.memoryMetrics();
    const NetworkMetrics network = monitor.networkMetrics();
    QFile::remove(m_dir.filePath(QStringLiteral("proc/meminfo")));
    QDir(m_dir.filePath(QStringLiteral("net"))).removeRecursively();
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    EXPECT_EQ(monitor.memoryMetrics(), memory);
    EXPECT_EQ(monitor.networkMetrics(), network);
}

TEST_F(SystemMonitorServiceTest, TheTimerFollowsTheIntervalAndPause)
{
    SystemMonitorService monitor(sources);
    EXPECT_EQ(monitor.refreshInterval(), SystemMonitorInterval::normal);
    EXPECT_TRUE(monitor.isTimerRunning());
    EXPECT_EQ(monitor.timerIntervalMs(), 3000);
    monitor.setPageShown(true);

    struct Step
    {
        std::optional<SystemMonitorInterval> interval;
        std::optional<bool> paused;
        bool running;
        int intervalMs;
    };
    const Step steps[] = {
        { SystemMonitorInterval::fast, {}, true, 1000 },
        { {}, true, false, 0 },
        { SystemMonitorInterval::slow, {}, false, 0 }, // still paused
        { {}, false, true, 5000 },
        { SystemMonitorInterval::paused, {}, false, 0 },
        { {}, false, false, 0 }, // the paused interval keeps it stopped
        { SystemMonitorInterval::normal, {}, true, 3000 },
        { SystemMonitorInterval::fast, {}, true, 1000 },
    };
    for (const Step &step : steps) {
        if (step.interval)
            monitor.setRefreshInterval(*step.interval);
        if (step.paused)
            monitor.setPaused(*step.paused);
        EXPECT_EQ(monitor.isTimerRunning(), step.running);
        if (step.running) {
            EXPECT_EQ(monitor.timerIntervalMs(), step.intervalMs);
        }
    }
    // With its page gone the load is read every 3 s whatever the interval, and not while paused.
    monitor.setPageShown(false);
    EXPECT_EQ(monitor.timerIntervalMs(), SystemMonitorService::kHiddenIntervalMs);
    monitor.setPaused(true);
    EXPECT_FALSE(monitor.isTimerRunning());
}

TEST_F(SystemMonitorServiceTest, WithItsPageHiddenATickReadsTheLoadAloneAndShowingItSamplesAll)
{
    SystemMonitorService monitor(sources);
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; }));
    const MemoryMetrics memory = monitor.memoryMetrics();
    QSignalSpy sampled(&monitor, &SystemMonitorService::sampled);
    QSignalSpy listed(&monitor, &SystemMonitorService::listed);
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return sampled.count() >= 1; }, SystemMonitorService::kHiddenIntervalMs * 2));
    EXPECT_EQ(listed.count(), 0) << "no process or port listing while hidden";
    EXPECT_EQ(monitor.memoryMetrics().history, memory.history) << "nor any other record";

    monitor.setPageShown(true);
    EXPECT_TRUE(monitor.isRefreshing());
    ASSERT_TRUE(TestSupport::waitFor([&] { return listed.count() == 2; }));
    ASSERT_TRUE(settled(monitor));
    EXPECT_NE(monitor.memoryMetrics().history, memory.history);
}

TEST_F(SystemMonitorServiceTest, ATickSamplesAndRefreshingEndsByItself)
{
    SystemMonitorService monitor(sources);
    monitor.setPageShown(true);
    EXPECT_TRUE(monitor.isRefreshing());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !monitor.isRefreshing(); }));
    ASSERT_TRUE(settled(monitor));

    monitor.setRefreshInterval(SystemMonitorInterval::fast);
    QSignalSpy sampled(&monitor, &SystemMonitorService::sampled);
    ASSERT_TRUE(TestSupport::waitFor([&] { return sampled.count() >= 1; }));
}

TEST_F(SystemMonitorServiceTest, APortListingThatFoundNothingIsToldFromOneStillRunning)
{
    // The stand-in /proc lists no socket.
    SystemMonitorService monitor(sources);
    EXPECT_FALSE(monitor.portsListed());
    monitor.refreshListeningPorts();
    ASSERT_TRUE(TestSupport::waitFor([&] { return monitor.portsListed(); }));
    EXPECT_TRUE(monitor.listeningPorts().isEmpty());
}
