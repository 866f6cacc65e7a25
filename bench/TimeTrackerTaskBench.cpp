// The entry drawer's save at scale: a task of 500 segments. Targets: saveTask (all segments in one
// transaction, then the reload) within 2× of one bare transaction of the same 500 upserts through
// SqlStatement plus the same reload; while a segment runs, a tick with the drawer open repaints
// the header capsule and the running block and rebuilds no segment widget (segmentRebuilds
// counts the rebuilds over all ticks: 0).
// Run: build/bench/TimeTrackerTaskBench
#include "ScratchHome.h"

#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerRepository.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "state/KeloState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Compares saving a whole task through the view model with writing the same rows by hand, then
// times a tick while the drawer is open. The seed function must run first: it stores the segments
// and fills g_template, from which each benchmark takes its task. They share one database, so
// notes and billable flags written by one run are still there for the next.
constexpr int kSegments = 500;

// A copy of the newest seeded segment. It keeps its seeded values while the stored rows change,
// and it is blank until seed has run.
TimeEntry g_template;

void seed()
{
    const double now = double(QDateTime::currentSecsSinceEpoch());
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    TimeProject project = TimeProject::make(QStringLiteral("Kelo"), QStringLiteral("1976D2"), now);
    repository.saveProject(project);
    QList<TimeEntry> entries;
    for (int i = 0; i < kSegments; ++i) {
        // Starts lie one hour apart, from 2 hours ago (i = 0) to 501 hours ago (i = 499). Each
        // segment lasts half an hour, so none overlap and all have ended.
        TimeEntry entry = TimeEntry::make(now - 3600.0 * (i + 2));
        entry.description = QStringLiteral("接口联调与评审");
        entry.projectId = project.id;
        entry.tags = { QStringLiteral("后端"), QStringLiteral("评审") };
        entry.notes = QStringLiteral("## 进度\n- 登录接口\n- 权限校验");
        entry.endTime = entry.startTime + 1800;
        entry.duration = 1800;
        entries.append(entry);
    }
    repository.saveEntries(entries);
    g_template = entries.first();
}

void BM_SaveTask(benchmark::State &state)
{
    TimeTrackerViewModel viewModel;
    viewModel.loadData();
    int round = 0;
    for (auto _ : state) {
        // Each round writes new values: round 0 is billable with note 0, round 1 is not billable
        // with note 1. Description, project and tags stay as seeded, so g_template still describes
        // the task in the next round.
        TimeTrackerViewModel::TaskFields fields { g_template.description, g_template.projectId,
            g_template.tags, round % 2 == 0, QStringLiteral("备忘 %1").arg(round) };
        ++round;
        if (!viewModel.saveTask(g_template, fields, true))
            state.SkipWithError("saveTask failed");
    }
}
BENCHMARK(BM_SaveTask)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same 500 upserts in one bare transaction, then the same reload.
void BM_BareTransaction(benchmark::State &state)
{
    TimeTrackerViewModel viewModel;
    viewModel.loadData();
    // Read once, before timing. The ids already exist in the table, so the statement below takes
    // its update branch.
    const QList<TimeEntry> segments = viewModel.punchRecords(g_template);
    DatabaseManager &database = DatabaseManager::shared();
    // The inner SELECT turns an unknown project id into NULL. The update list leaves out
    // created_at, so an existing row keeps its own.
    const char sql[]
        = "INSERT INTO time_entries (id, project_id, description, notes, tags_json, is_billable, "
          "start_time, end_time, duration, created_at, updated_at)\n"
          "VALUES (?, (SELECT id FROM time_projects WHERE id = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
          "ON CONFLICT(id) DO UPDATE SET project_id = excluded.project_id, description = "
          "excluded.description, notes = excluded.notes, tags_json = excluded.tags_json, "
          "is_billable = "
          "excluded.is_billable, start_time = excluded.start_time, end_time = excluded.end_time, "
          "duration = "
          "excluded.duration, updated_at = excluded.updated_at;";
    int round = 0;
    for (auto _ : state) {
        // Seconds with a millisecond fraction, shared by all rows of the round as updated_at.
        const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const QString notes = QStringLiteral("备忘 %1").arg(round++);
        database.dbQueue.sync([&] {
            // Without the surrounding transaction SQLite would commit after every upsert, 500
            // times a round instead of once. IMMEDIATE takes the write lock at the start and not
            // at the first write.
            database.execute(QStringLiteral("BEGIN IMMEDIATE;"));
            for (const TimeEntry &segment : segments) {
                SqlStatement statement(database.db(), sql);
                // Positions follow the column list, with 2 feeding the inner SELECT. The tags are
                // bound as finished JSON, so no serialising is timed. The counter has already
                // moved on here: the first round writes note 0 with the flag false.
                statement.bind(1, segment.id)
                    .bind(2, segment.projectId)
                    .bind(3, segment.description)
                    .bind(4, notes)
                    .bind(5, "[\"后端\",\"评审\"]")
                    .bind(6, round % 2 == 0)
                    .bind(7, segment.startTime)
                    .bind(8, segment.endTime)
                    .bind(9, segment.duration)
                    .bind(10, segment.createdAt)
                    .bind(11, now);
                statement.execute();
            }
            database.execute(QStringLiteral("COMMIT;"));
        });
        viewModel.loadData();
    }
}
BENCHMARK(BM_BareTransaction)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A tick while a segment of the open task runs.
void BM_TickWithTheDrawerOpen(benchmark::State &state)
{
    KeloState keloState({ TimeTrackerFeature::model() });
    auto &viewModel = keloState.viewModel<TimeTrackerViewModel>();
    viewModel.loadData();
    // Uses the template's description, project and tags, so the running segment belongs to the
    // seeded task. It must come before the drawer is opened, because the running entry is
    // dereferenced there.
    viewModel.startTimer(g_template.description, g_template.projectId, g_template.tags, false);
    TimeTrackerMainView page(keloState);
    page.resize(1100, 800);
    page.show();
    viewModel.openDetailDrawer(*viewModel.runningTimeEntry());
    // Events, animations and the events those leave behind are worked off before the rebuild count
    // is taken, so opening the drawer adds neither time nor rebuilds to the result.
    QApplication::processEvents();
    page.finishAnimations();
    QApplication::processEvents();
    TimeEntryDetailDrawerView *drawer = page.drawer();
    const int rebuilds = drawer ? drawer->segmentRebuildCount() : 0;
    for (auto _ : state) {
        viewModel.tick();
        QApplication::processEvents();
    }
    // Only rebuilds since the loop began are counted. A value of -1 means the page had no drawer,
    // which keeps that case apart from a true 0.
    state.counters["segmentRebuilds"] = drawer ? drawer->segmentRebuildCount() - rebuilds : -1;
    // The library may call this function several times while it settles on an iteration count, so
    // the timer started above is dropped before the next call starts its own.
    viewModel.discardTimer();
}
BENCHMARK(BM_TickWithTheDrawerOpen)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, seed);
}
