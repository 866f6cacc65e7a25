// The report service: the fast stage at once, the 5 s rule on an injected clock, overlapping
// loads, the order in which observers see a load, and a service going while a tool hangs.
#include "features/systeminfo/DetailedSystemReportService.h"

#include "features/systeminfo/SystemReportInventory.h"
#include "platform/BoundedCommand.h"
#include "support/StoredRows.h"
#include "support/Waiting.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// A slow stage that waits until the test lets it go, and says which load it was.
class Gate
{
public:
    DetailedSystemReportService::SlowStage pass()
    {
        std::unique_lock lock(m_mutex);
        const int number = ++m_started;
        m_wake.wait(lock, [&] { return m_opened >= number; });
        DetailedSystemReportService::SlowStage stage;
        stage.devTools
            = { DevToolReportItem { QStringLiteral("load %1").arg(number), {}, {}, {} } };
        stage.profilerData.software = nlohmann::ordered_json { { "kernel_version", "Linux 6.1" } };
        return stage;
    }
    void open(int count = 1)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_opened += count;
        }
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_started = 0;
    int m_opened = 0;
};

struct Fixture
{
    Gate gate;
    QDateTime clock = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    int localStages = 0;
    std::unique_ptr<DetailedSystemReportService> service;

    Fixture()
    {
        DetailedSystemReportService::Options options;
        options.localSources = SystemReportLocalInfo::Sources {};
        options.localSources.thermalLevel = [this] {
            ++localStages;
            return ThermalLevel::nominal;
        };
        options.inventory
            = [this](const DetailedSystemReport &, const QList<SystemReportLocalInfo::Screen> &,
                  const BoundedCommand::Cancellation &) { return gate.pass(); };
        options.now = [this] { return clock; };
        service = std::make_unique<DetailedSystemReportService>(options);
    }

    ~Fixture()
    {
        gate.open(1000);
        service.reset();
    }

    void completeLoads(int count)
    {
        gate.open(count);
        ASSERT_TRUE(TestSupport::waitFor([&] { return service->loadsInFlight() == 0; }));
    }
};

} // namespace

TEST(DetailedSystemReportService, StartsWithTheLocalValuesAndNoLoad)
{
    Fixture f;
    EXPECT_EQ(f.localStages, 1);
    EXPECT_EQ(f.service->report().thermalState, QStringLiteral("正常 (Nominal)"));
    EXPECT_FALSE(f.service->isLoading());
    EXPECT_FALSE(f.service->lastUpdated());

    QList<QString> seen;
    QObject::connect(f.service.get(), &DetailedSystemReportService::loadingChanged, f.service.get(),
        [&](bool loading) {
            seen << (loading ? QStringLiteral("loading") : QStringLiteral("idle"));
        });
    QObject::connect(
        f.service.get(), &DetailedSystemReportService::reportChanged, f.service.get(), [&] {
            seen << (f.service->report().devTools.isEmpty() ? QStringLiteral("local")
                                                            : QStringLiteral("merged"));
        });
    f.service->loadReport(false);
    EXPECT_TRUE(f.service->isLoading());
    EXPECT_EQ(f.localStages, 2);
    f.completeLoads(1);
    EXPECT_EQ(seen, (QList<QString> { "loading", "local", "merged", "idle" }));
    EXPECT_FALSE(f.service->isLoading());
    EXPECT_EQ(f.service->lastUpdated(), f.clock);
    EXPECT_EQ(f.service->report().darwinKernel, QStringLiteral("Linux 6.1"));
}

TEST(DetailedSystemReportService, ReloadsOnlyFiveSecondsAfterTheLastCompletionUnlessForced)
{
    Fixture f;
    f.service->loadReport(false);
    f.completeLoads(1);
    const QDateTime finished = f.clock;

    struct Step
    {
        int secondsAfter;
        bool force;
        bool loads;
    };
    const Step steps[] = {
        { 3, false, false }, { 4, true, true }, // forced: always
    };
    QSignalSpy changes(f.service.get(), &DetailedSystemReportService::changed);
    for (const Step &step : steps) {
        f.clock = finished.addSecs(step.secondsAfter);
        changes.clear();
        f.service->loadReport(step.force);
        EXPECT_EQ(f.service->isLoading(), step.loads) << step.secondsAfter;
        EXPECT_EQ(changes.isEmpty(), !step.loads) << step.secondsAfter;
        if (step.loads)
            f.completeLoads(1);
    }
    // The forced load completed at +4 s: +8.999 s is within 5 s of it, +9 s is not.
    f.clock = finished.addMSecs(8999);
    f.service->loadReport(false);
    EXPECT_FALSE(f.service->isLoading());
    f.clock = finished.addSecs(9);
    f.service->loadReport(false);
    EXPECT_TRUE(f.service->isLoading());
    f.completeLoads(1);

    // The clock set back: nothing until it has passed the last completion by 5 s.
    const QDateTime last = *f.service->lastUpdated();
    for (int seconds : { -60, -1, 0, 4 }) {
        f.clock = last.addSecs(seconds);
        f.service->loadReport(false);
        EXPECT_FALSE(f.service->isLoading()) << seconds;
    }
    f.clock = last.addSecs(5);
    f.service->loadReport(false);
    EXPECT_TRUE(f.service->isLoading());
    f.completeLoads(1);
}

TEST(DetailedSystemReportService, OverlappingLoadsBothApplyInCompletionOrder)
{
    Fixture f;
    f.service->loadReport(false);
    f.service->loadReport(false); // no completion yet: the rule lets it through
    EXPECT_EQ(f.service->loadsInFlight(), 2);

    f.gate.open(1);
    ASSERT_TRUE(TestSupport::waitFor([&] { return f.service->loadsInFlight() == 1; }));
    EXPECT_FALSE(f.service->isLoading()) << "the first completion clears the flag";
    EXPECT_EQ(f.service->report().devTools.first().name, QStringLiteral("load 1"));
    EXPECT_TRUE(f.service->lastUpdated());

    f.completeLoads(1);
    EXPECT_EQ(f.service->report().devTools.first().name, QStringLiteral("load 2"));
    EXPECT_FALSE(f.service->isLoading());
}

TEST(DetailedSystemReportService, KeptByItsOwnerOnceForItsLife)
{
    QObject monitor;
    DetailedSystemReportService &first = DetailedSystemReportService::keptBy(monitor);
    EXPECT_EQ(&DetailedSystemReportService::keptBy(monitor), &first);
    EXPECT_EQ(first.parent(), &monitor);
}

TEST(DetailedSystemReportService, GoingWhileAToolHangsKillsItAtOnceAndAppliesNothing)
{
    // A developer tool that starts a sleeper and waits for it, under a limit far past the test's.
    QTemporaryDir dir;
    const QString pidFile = dir.path() + QStringLiteral("/hanging.pid");
    const QString tool = dir.path() + QStringLiteral("/hangs");
    {
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 600 &\necho $! > '" + pidFile.toUtf8() + ".part'\nmv '"
            + pidFile.toUtf8() + ".part' '" + pidFile.toUtf8() + "'\necho v1\nwait\n");
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    std::atomic<bool> gaveUpEmpty = false;
    DetailedSystemReportService::Options options;
    options.localSources = SystemReportLocalInfo::Sources {};
    options.inventory = [&](const DetailedSystemReport &,
                            const QList<SystemReportLocalInfo::Screen> &,
                            const BoundedCommand::Cancellation &cancellation) {
        SystemReportInventory::Input input;
        input.root = dir.path();
        input.runsSystemTools = false;
        input.asksSystemBus = false;
        input.timeoutMs = 3600 * 1000;
        input.tools = { { QStringLiteral("Hangs"), { tool }, QStringLiteral("--version"), {} } };
        input.cancellation = &cancellation;
        const SystemReportInventory::Result result = SystemReportInventory::run(input);
        gaveUpEmpty = result.devTools.isEmpty() && result.output.is_null();
        return DetailedSystemReportService::SlowStage { parseSystemProfilerOutput(result.output),
            result.devTools };
    };
    auto service = std::make_unique<DetailedSystemReportService>(options);
    bool completed = false;
    QObject::connect(
        service.get(), &DetailedSystemReportService::loaded, [&] { completed = true; });
    service->loadReport(true);
    ASSERT_TRUE(TestSupport::waitFor([&] { return QFile::exists(pidFile); }));
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    const int sleeper = pid.readAll().trimmed().toInt();
    ASSERT_GT(sleeper, 0);

    service.reset(); // returns once the slow stage has given up, not at the tool's limit
    EXPECT_TRUE(gaveUpEmpty) << "the slow stage ended without reading or merging anything";
    // The tool went with what it started: gone, or a zombie waiting for init to reap it.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(sleeper));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    }));
    EXPECT_TRUE(TestSupport::settle());
    EXPECT_FALSE(completed);
}
