// The monitor over a stand-in machine: cycles off the main thread, what a cycle publishes, the
// timer and the refreshing flag.
#include "features/systeminfo/SystemMonitorService.h"

#include "StandInMachine.h"
#include "StandInProcessTable.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh machine and builds its own monitor on the sources. Constructing the
// monitor already queues the first cycle, so everything that cycle should see must be set before.
// Fields are written directly only until then; afterwards the tests go through change(), because
// cycles read the machine off the main thread.
class SystemMonitorServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        machine->ticks = MachineMetrics::CpuTicks { 1000, 0, 1000, 8000 };
        MachineMetrics::MeminfoFields memory;
        // 1000 KiB in total with 750 available means 250 KiB used, a memory history point of 25.0.
        memory.total = 1000 * 1024;
        memory.available = 750 * 1024;
        machine->memory = memory;
        machine->loads = MachineMetrics::LoadAverages { 2.0, 1.0, 0.5 };
        machine->network = MachineMetrics::NetworkCounters { 5000, 1000 };
        // 1000 blocks of 4096 bytes make a total of 4'096'000. With 500 blocks free and 400
        // available, the history point is 500 / (500 + 400), about 55.6 %, so blocks that are free
        // but not available do not count towards the share.
        machine->blocks = MachineMetrics::FileSystemBlocks { 1000, 500, 400, 4096 };
        machine->facts.chipName = QStringLiteral("Stand-in CPU 9000");
        machine->facts.logicalCores = 8;
        machine->facts.physicalCores = 4;
        machine->facts.graphicsName = QStringLiteral("Stand-in GPU");
        // The pointer is shared, not the machine copied, so a later change() reaches the monitor
        // that was built from these sources.
        sources.machine = machine;
        sources.processes = std::make_shared<StandInProcessTable>();
        // An empty /proc stand-in: no socket listens.
        sources.ports = PortOwners::inFolder(m_dir.path());
    }

    // Waits until every queued cycle has been published.
    static bool settled(const SystemMonitorService &monitor)
    {
        // Counts sampling cycles only. The process and port listings have a counter of their own,
        // listingsInFlight(), so a test that depends on them must wait for that as well.
        return TestSupport::waitFor([&] { return monitor.cyclesInFlight() == 0; });
    }

    // The port source reads below this folder, so the folder has to last as long as the test; as a
    // member it is removed together with the fixture.
    QTemporaryDir m_dir;
    std::shared_ptr<StandInMachine> machine = std::make_shared<StandInMachine>();
    SystemMonitorService::Sources sources;
};

} // namespace

TEST_F(SystemMonitorServiceTest, TheFirstCyclePublishesAllButTheCpuFigures)
{
    SystemMonitorService monitor(sources);
    ASSERT_TRUE(settled(monitor));
    EXPECT_EQ(monitor.hardwareSummary().chipName, QStringLiteral("Stand-in CPU 9000"));
    EXPECT_EQ(monitor.hardwareSummary().physicalCoreCount, 4);
    EXPECT_EQ(monitor.hardwareSummary().gpuName, QStringLiteral("Stand-in GPU"));
    EXPECT_EQ(monitor.uptimeText(), QStringLiteral("0分钟")) << "an uptime that does not read";
    // No new cycle is started here, yet the text changes: the uptime is read when it is asked for
    // and is not part of what a cycle publishes.
    machine->change([](StandInMachine &m) { m.uptime = 2 * 86'400 + 5 * 3'600 + 60; });
    EXPECT_EQ(monitor.uptimeText(), QStringLiteral("2天 5小时"));

    // CPU usage is a difference between two tick readings, and there is only one so far, so the
    // record must still equal a default one, history included.
    EXPECT_EQ(monitor.cpuMetrics(), CPUMetrics {});
    EXPECT_EQ(monitor.memoryMetrics().usedBytes, 250 * 1024ULL);
    EXPECT_EQ(monitor.memoryMetrics().history.last(), 25.0);
    EXPECT_EQ(monitor.diskMetrics().totalBytes, 4'096'000u);
    EXPECT_EQ(monitor.networkMetrics().totalReceivedBytes, 5000u);
    // The totals are known at once, but a speed also needs an earlier reading to compare with, so
    // it stays at zero.
    EXPECT_EQ(monitor.networkMetrics().downloadSpeedBytes, 0.0);
    EXPECT_EQ(
        monitor.powerMetrics().powerSourceDescription, QStringLiteral("外接电源供电 (台式机)"))
        << "a machine that reports no battery";
    EXPECT_FALSE(monitor.powerMetrics().hasBattery);
    EXPECT_EQ(monitor.powerMetrics().batteryPercent, 100);
    // A one-minute load of 2.0 on this machine makes a history point of 50.0.
    EXPECT_EQ(monitor.powerMetrics().history.last(), 50.0);
    EXPECT_EQ(monitor.powerMetrics().history.size(), 24);

    // The second cycle compares with the first: the CPU record comes, with the package sensor's
    // temperature, one history point each.
    machine->change([](StandInMachine &m) {
        // Against the first reading the ticks grow by 100, 0, 100 and 800, 1000 together. The last
        // 800 are idle, which gives 80 % idle and 20 % in use.
        m.ticks = MachineMetrics::CpuTicks { 1100, 0, 1100, 8800 };
        // The drive's sensor comes first in the list, so 85.0 below shows that the sensor is
        // chosen by what it measures and not by its position.
        m.sensors = { { QStringLiteral("nvme"), QStringLiteral("Composite"), 40, {}, {} },
            { QStringLiteral("coretemp"), QStringLiteral("Package id 0"), 85, 90.0, 100.0 } };
    });
    // The spy is attached before the sampling call, as it counts only what is emitted after it is
    // made.
    QSignalSpy changes(&monitor, &SystemMonitorService::changed);
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    EXPECT_DOUBLE_EQ(monitor.cpuMetrics().totalUsage, 20.0);
    EXPECT_DOUBLE_EQ(monitor.cpuMetrics().idleUsage, 80.0);
    EXPECT_EQ(monitor.cpuMetrics().history.size(), 24);
    EXPECT_EQ(monitor.cpuMetrics().history.last(), 20.0);
    EXPECT_EQ(monitor.cpuMetrics().temperatureCelsius, 85.0);
    EXPECT_EQ(monitor.cpuMetrics().thermalLevel, ThermalLevel::fair);
    EXPECT_TRUE(monitor.cpuMetrics().gpuHistory.isEmpty()); // no graphics device
    // Memory has a point from each of the two cycles, while the CPU has only the second one's.
    EXPECT_EQ(monitor.memoryMetrics().history.mid(22), (QList<double> { 25.0, 25.0 }));
    // The number of signals per cycle is not fixed here; one is enough for a view to know that it
    // has to read again.
    EXPECT_GE(changes.count(), 1);
}

TEST_F(SystemMonitorServiceTest, EachCpuRecordReadsTheGraphicsDevicesBusyCounter)
{
    GraphicsDevice gpu;
    gpu.name = QStringLiteral("Stand-in GPU");
    gpu.hasBusyPercent = true;
    machine->gpu = gpu;
    // A reading of 30 is there for the first cycle but never gets into the history, since points
    // are added together with a CPU record and that cycle has none.
    machine->gpuBusy = 30;

    SystemMonitorService monitor(sources);
    ASSERT_TRUE(settled(monitor));
    EXPECT_TRUE(
        monitor.cpuMetrics().gpuHistory.isEmpty()); // the first cycle publishes no CPU record

    machine->change([](StandInMachine &m) {
        m.ticks = MachineMetrics::CpuTicks { 1100, 0, 1100, 8800 };
        m.gpuBusy = 55;
    });
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    const QList<double> history = monitor.cpuMetrics().gpuHistory;
    // The history goes from empty to full length with its first point: zeros in front, then 55.
    // The zero just before it confirms that the 30 was not kept.
    ASSERT_EQ(history.size(), kHistoryLength);
    EXPECT_EQ(history.last(), 55.0);
    EXPECT_EQ(history.at(kHistoryLength - 2), 0.0);
}

TEST_F(SystemMonitorServiceTest, CyclesQueuedBehindEachOtherEachAddAPoint)
{
    SystemMonitorService monitor(sources);
    // Five calls on top of the constructor's own cycle make six. None is merged with another, so
    // the last six of the 24 points, from index 18, are 50.0 and index 17 is still an initial
    // zero.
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
    // Waiting for the listings too means all the work of the first cycle is over before the
    // records are copied and the machine changes.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; }));
    const MemoryMetrics memory = monitor.memoryMetrics();
    const NetworkMetrics network = monitor.networkMetrics();
    machine->change([](StandInMachine &m) {
        // An empty optional is how the machine says that a source could not be read, as opposed to
        // a reading of zero.
        m.memory.reset();
        m.network.reset();
    });
    monitor.sampleAll();
    ASSERT_TRUE(settled(monitor));
    // The whole record is compared, so the history must not have gained a point either: a failed
    // reading leaves a pause in the curve, not a drop to zero.
    EXPECT_EQ(monitor.memoryMetrics(), memory);
    EXPECT_EQ(monitor.networkMetrics(), network);
}

TEST_F(SystemMonitorServiceTest, TheTimerFollowsTheIntervalAndPause)
{
    SystemMonitorService monitor(sources);
    EXPECT_EQ(monitor.refreshInterval(), SystemMonitorInterval::normal);
    EXPECT_TRUE(monitor.isTimerRunning());
    EXPECT_EQ(monitor.timerIntervalMs(), 3000);

    // An unset optional means that this setting is left alone in the step. The timer runs only
    // when the monitor is not paused and the interval is not the paused one; either is enough to
    // stop it.
    struct Step
    {
        std::optional<SystemMonitorInterval> interval;
        std::optional<bool> paused;
        bool running;
        int intervalMs;
    };
    // The steps build on each other, so their order matters. The slow interval set during the
    // pause starts nothing but is remembered, which is why resuming gives 5000 ms.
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
        // The interval of a stopped timer is not checked; the zeros in the table are only fillers.
        if (step.running) {
            EXPECT_EQ(monitor.timerIntervalMs(), step.intervalMs);
        }
    }
}

TEST_F(SystemMonitorServiceTest, EveryCycleSamplesTheFiguresAndListsTheProcessesAndThePorts)
{
    // No page is shown: nothing but the monitor's own cycles lists anything.
    SystemMonitorService monitor(sources);
    QSignalSpy listed(&monitor, &SystemMonitorService::listed);
    // Both listings already count as in flight when the constructor returns, so the spy, although
    // attached after it, still sees both results.
    EXPECT_EQ(monitor.listingsInFlight(), 2) << "the first cycle lists both";
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; }));
    EXPECT_EQ(listed.count(), 2);
    EXPECT_TRUE(monitor.portsListed());

    monitor.setRefreshInterval(SystemMonitorInterval::fast);
    // Attached after the first cycle has ended, so it counts only the cycles that follow.
    QSignalSpy sampled(&monitor, &SystemMonitorService::sampled);
    for (int tick = 1; tick <= 2; ++tick) {
        machine->change([tick](StandInMachine &m) {
            // Only the first figure grows, by 100 each time, with no idle ticks in between, so
            // both cycles show 100 % usage. The quint64 cast also avoids a narrowing conversion
            // inside the braces.
            m.ticks = MachineMetrics::CpuTicks { 1000 + 100 * quint64(tick), 0, 1000, 8000 };
            // Available memory falls to 500 and then 250 KiB, so with the first cycle's point the
            // history ends in 25, 50, 75.
            m.memory->available = (750 - 250 * quint64(tick)) * 1024;
            m.network->received += 1024 * 1024;
            m.loads->oneMinute = tick;
        });
        // The machine must not change again before the timer's cycle has read it, so each round
        // waits for its own signal. Five seconds leave room for the one-second interval.
        ASSERT_TRUE(TestSupport::waitFor([&] { return sampled.count() >= tick; }, 5000)) << tick;
        // The process listing, then the port listing, behind each cycle.
        ASSERT_TRUE(TestSupport::waitFor([&] { return listed.count() >= 2 + 2 * tick; }, 5000))
            << tick;
    }

    // Every figure went on, each history still 24 points long.
    const QList<QList<double>> histories = { monitor.cpuMetrics().history,
        monitor.memoryMetrics().history, monitor.diskMetrics().history,
        monitor.networkMetrics().history, monitor.powerMetrics().history };
    for (const QList<double> &history : histories)
        EXPECT_EQ(history.size(), kHistoryLength);
    // Two points are checked here and three below, because the first cycle adds to all the other
    // histories but not to the CPU's.
    EXPECT_EQ(monitor.cpuMetrics().history.mid(22), (QList<double> { 100.0, 100.0 }));
    EXPECT_EQ(monitor.memoryMetrics().history.mid(21), (QList<double> { 25.0, 50.0, 75.0 }));
    EXPECT_EQ(monitor.diskMetrics().history.mid(21), QList<double>(3, 500.0 / 900 * 100));
    // The speed depends on the time that really passed between two cycles, so only its sign can be
    // checked, not 1 MiB/s.
    EXPECT_GT(monitor.networkMetrics().history.last(), 0.0);
    EXPECT_EQ(monitor.powerMetrics().history.mid(21), (QList<double> { 50.0, 25.0, 50.0 }));
}

TEST_F(SystemMonitorServiceTest, ATickSamplesAndRefreshingEndsByItself)
{
    SystemMonitorService monitor(sources);
    // The flag is already up when the constructor returns and must go down without another call.
    EXPECT_TRUE(monitor.isRefreshing()) << "the first cycle's";
    ASSERT_TRUE(TestSupport::waitFor([&] { return !monitor.isRefreshing(); }));
    ASSERT_TRUE(settled(monitor));

    // The fast interval brings the next tick after one second instead of three. The first cycle is
    // settled by now and sampleAll() is not called in this test.
    monitor.setRefreshInterval(SystemMonitorInterval::fast);
    QSignalSpy sampled(&monitor, &SystemMonitorService::sampled);
    ASSERT_TRUE(TestSupport::waitFor([&] { return sampled.count() >= 1; }));
}

TEST_F(SystemMonitorServiceTest, APortListingThatFoundNothingIsToldFromOneStillRunning)
{
    SystemMonitorService monitor(sources);
    // The list of ports is empty both before a listing has ended and after one that found nothing;
    // only portsListed() tells these apart, which is why it must be false here and true below.
    EXPECT_FALSE(monitor.portsListed());
    monitor.refreshListeningPorts();
    ASSERT_TRUE(TestSupport::waitFor([&] { return monitor.portsListed(); }));
    EXPECT_TRUE(monitor.listeningPorts().isEmpty());
}
