// The settings laboratory at scale, over the window's state with every feature that offers a
// laboratory part. Targets: "clear all" over a store holding 100,000 memos (12 % with pictures)
// and 100,000 time entries within 1.5x of the least that work is, run through the SQLite C API on
// the same connection in the same run (counter "ratio"): the memos' picture names read, the same
// DELETE statements, and each of those pictures unlinked. The pictures are put back before every
// round, so both remove them each time. "seed all" under 200 ms (counter "milliseconds").
// Run: build/bench/LaboratoryBench
#include "RealisticMemos.h"
#include "ScratchHome.h"

#include "features/calendar/CalendarFeature.h"
#include "features/database/DatabaseFeature.h"
#include "features/flowchart/FlowchartFeature.h"
#include "features/memos/MemosFeature.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/quickview/QuickViewFeature.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerRepository.h"
#include "features/todos/TodosFeature.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/whiteboard/WhiteboardFeature.h"

#include "core/DatabaseManager.h"
#include "state/KeloState.h"
#include "state/Laboratory.h"

#include "platform/WorkerPool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>

#include <unistd.h>

namespace {

constexpr int kMemoCount = 100000;
constexpr int kEntryCount = 100000;
constexpr int kProjectCount = 12;

QList<FeatureModel> laboratoryFeatures()
{
    return { MemosFeature::model(), TodosFeature::model(), CalendarFeature::model(),
        RequirementsFeature::model(), MindMapFeature::model(), FlowchartFeature::model(),
        TimeTrackerFeature::model(), WhiteboardFeature::model(), UIDesignFeature::model(),
        QuickViewFeature::model(), ServiceMonitorFeature::model(), DatabaseFeature::model() };
}

bool execute(const char *sql)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        char *error = nullptr;
        const int result = sqlite3_exec(database.db(), sql, nullptr, nullptr, &error);
        if (result != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
        return result == SQLITE_OK;
    });
}

// The rows once, kept in tables of their own, so every round refills the same rows quickly.
bool prepare()
{
    auto &database = DatabaseManager::shared();
    const bool memos = database.dbQueue.sync([&] {
        return RealisticMemos::seed(database.db(), kMemoCount, database.attachmentsDirectory());
    });
    const double now = double(QDateTime::currentSecsSinceEpoch());
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    QStringList projectIds;
    bool projects = true;
    for (int i = 0; i < kProjectCount; ++i) {
        TimeProject project
            = TimeProject::make(QStringLiteral("项目 %1").arg(i), QStringLiteral("1976D2"), now);
        projects = repository.saveProject(project) && projects;
        projectIds << project.id;
    }
    QList<TimeEntry> entries;
    entries.reserve(kEntryCount);
    for (int i = 0; i < kEntryCount; ++i) {
        TimeEntry entry = TimeEntry::make(now - 600.0 * i - 7200);
        entry.description = QStringLiteral("第 %1 项工作：接口联调与评审").arg(i % 300);
        entry.projectId = projectIds.at(i % kProjectCount);
        entry.tags = { QStringLiteral("工作") };
        entry.endTime = entry.startTime + 1800;
        entry.duration = 1800;
        entries.append(entry);
    }
    const bool ok = memos && projects && repository.saveEntries(entries)
        && execute("CREATE TABLE bench_memos AS SELECT * FROM memos;"
                   "CREATE TABLE bench_time_projects AS SELECT * FROM time_projects;"
                   "CREATE TABLE bench_time_entries AS SELECT * FROM time_entries;");
    if (!ok)
        std::fprintf(stderr, "filling the store failed\n");
    return ok;
}

QString attachment(const QString &name)
{
    return DatabaseManager::shared().attachmentsDirectory() + QLatin1Char('/') + name;
}

// Every picture the stored memos name, as the round starts.
QStringList storedPictureNames()
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] {
        QStringList names;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(database.db(),
            "SELECT image.value FROM memos, json_each(memos.images_json) AS image;", -1, &statement,
            nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            names << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return names;
    });
}

const QStringList &pictures()
{
    static const QStringList names = [] {
        execute("DELETE FROM memos; INSERT INTO memos SELECT * FROM bench_memos;");
        return storedPictureNames();
    }();
    return names;
}

void refill()
{
    // The pictures a clear removed come back with their memos.
    const QString sample = attachment(QStringLiteral(".bench-sample.png"));
    for (const QString &name : pictures()) {
        if (!QFile::exists(attachment(name)))
            QFile::copy(sample, attachment(name));
    }
    execute("DELETE FROM memos; DELETE FROM time_entries; DELETE FROM time_projects;"
            "BEGIN; INSERT INTO memos SELECT * FROM bench_memos;"
            "INSERT INTO time_projects SELECT * FROM bench_time_projects;"
            "INSERT INTO time_entries SELECT * FROM bench_time_entries; COMMIT;");
}

// Work the last run left off the main thread (the memos' reload) is over.
void settle()
{
    WorkerPool::shared()->waitForDone();
    QApplication::processEvents();
}

double elapsedMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_ClearAllAgainstBareDeletes(benchmark::State &state)
{
    KeloState keloState(laboratoryFeatures());
    Laboratory laboratory(keloState);
    settle();
    double lab = 0;
    double bare = 0;
    for (auto _ : state) {
        refill();
        settle();
        // The statements the memos' and the time tracker's clears run, on the same connection,
        // and the pictures of the memos removed.
        bare += elapsedMs([] {
            const QStringList pictures = storedPictureNames();
            execute("DELETE FROM memos;");
            execute("BEGIN; DELETE FROM time_entries; DELETE FROM time_projects; COMMIT;");
            for (const QString &name : pictures)
                ::unlink(QFile::encodeName(attachment(name)).constData());
        });
        refill();
        settle();
        bool finished = false;
        const double ms = elapsedMs([&] { laboratory.clearAll([&finished] { finished = true; }); });
        if (!finished)
            state.SkipWithError("clear all did not finish on the main thread");
        lab += ms;
        state.SetIterationTime(ms / 1e3);
        settle();
    }
    state.counters["bareMilliseconds"] = bare / double(state.iterations());
    state.counters["ratio"] = lab / bare; // target <= 1.5
}
BENCHMARK(BM_ClearAllAgainstBareDeletes)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_SeedAll(benchmark::State &state)
{
    KeloState keloState(laboratoryFeatures());
    Laboratory laboratory(keloState);
    settle();
    double total = 0;
    for (auto _ : state) {
        laboratory.clearAll();
        settle();
        const double ms = elapsedMs([&] { laboratory.seedAll(); });
        total += ms;
        state.SetIterationTime(ms / 1e3);
        settle();
    }
    state.counters["milliseconds"] = total / double(state.iterations()); // target < 200
}
BENCHMARK(BM_SeedAll)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, prepare);
}
