// The time tracker at scale: 20,000 entries over two years on 12 projects. Targets: loadData plus
// every figure the reports page reads within 3× of reading the same rows in a bare SqlStatement
// loop (tags parsed with nlohmann, no records made); a tick of the running clock while the log is
// shown (with the event loop's repaints) under 1/20 of one loadData.
// Run: build/bench/TimeTrackerBench
#include "ScratchHome.h"

#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerRepository.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "state/KeloState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

namespace {

// Times the time tracker on a seeded log, through the view model, through bare SQL and through a
// shown page. The seed function writes projects, finished entries and one running entry to the
// shared repository, and the three benchmarks then read that database. The first two give the cost
// of a load and the floor to hold it against. The third ticks the clock while a page is on screen.
constexpr int kEntryCount = 20000;
constexpr int kProjectCount = 12;
constexpr double kTwoYears = 2 * 365 * 86400.0;

void seed()
{
    const double now = double(QDateTime::currentSecsSinceEpoch());
    TimeTrackerRepository &repository = TimeTrackerRepository::shared();
    QStringList projectIds;
    for (int i = 0; i < kProjectCount; ++i) {
        TimeProject project
            = TimeProject::make(QStringLiteral("项目 %1").arg(i), QStringLiteral("1976D2"), now);
        project.client = QStringLiteral("客户 %1").arg(i % 4);
        project.sortOrder = i;
        repository.saveProject(project);
        projectIds << project.id;
    }
    QList<TimeEntry> entries;
    for (int i = 0; i < kEntryCount; ++i) {
        // The product is worked out in double, so the step keeps its fraction. The extra 7,200
        // seconds keep finished entries out of the future: the longest lasts 4,200 seconds, and
        // entry 0 ends 5,400 seconds before now.
        TimeEntry entry = TimeEntry::make(now - kTwoYears * i / kEntryCount - 7200);
        entry.description = QStringLiteral("第 %1 项工作：接口联调与评审").arg(i % 300);
        // Entries 0, 7, 14 and so on stay without a project, which is why the bare query needs a
        // LEFT JOIN to return them too.
        if (i % 7 != 0)
            entry.projectId = projectIds.at(i % kProjectCount);
        entry.tags = { QStringLiteral("工作"), QStringLiteral("Feature") };
        entry.isBillable = i % 2 == 0;
        // Lengths cycle through 1800, 2400, 3000, 3600 and 4200 seconds. The stored duration has
        // to agree with end minus start, so it is derived from them.
        entry.endTime = entry.startTime + 1800 + (i % 5) * 600;
        entry.duration = *entry.endTime - entry.startTime;
        entries.append(entry);
    }
    repository.saveEntries(entries);
    // No end time is set here: this is the entry whose clock runs during the tick benchmark.
    TimeEntry running = TimeEntry::make(now - 600);
    running.description = QStringLiteral("进行中");
    repository.saveEntry(running);
}

void readFigures(const TimeTrackerViewModel &viewModel)
{
    // DoNotOptimize keeps the compiler from dropping results nobody uses. The figures reflect the
    // last loadData, so the caller loads first.
    benchmark::DoNotOptimize(viewModel.todayTotalDuration());
    benchmark::DoNotOptimize(viewModel.thisWeekTotalDuration());
    benchmark::DoNotOptimize(viewModel.thisMonthTotalDuration());
    benchmark::DoNotOptimize(viewModel.lastSevenDaysBars());
    benchmark::DoNotOptimize(viewModel.projectDurationItems());
    benchmark::DoNotOptimize(viewModel.groupedTimeEntries().size());
}

void BM_LoadAndReports(benchmark::State &state)
{
    // Built outside the loop, so the time covers repeated loads into one view model and not its
    // construction.
    TimeTrackerViewModel viewModel;
    for (auto _ : state) {
        viewModel.loadData();
        readFigures(viewModel);
    }
}
BENCHMARK(BM_LoadAndReports)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_BareRead(benchmark::State &state)
{
    DatabaseManager &database = DatabaseManager::shared();
    const char sql[] = "SELECT e.id, e.project_id, e.description, e.tags_json, e.is_billable,\n"
                       "       e.start_time, e.end_time, e.duration, e.created_at, e.updated_at,\n"
                       "       p.name, p.color_hex, p.client, e.notes\n"
                       "FROM time_entries e\n"
                       "LEFT JOIN time_projects p ON e.project_id = p.id\n"
                       "ORDER BY e.start_time DESC;";
    for (auto _ : state) {
        // The statement lives and ends inside the queued block; only the row count leaves it.
        const size_t count = database.dbQueue.sync([&] {
            SqlStatement statement(database.db(), sql);
            size_t rows = 0;
            while (statement.step()) {
                // SQLite owns this text and may free it at the next step, so it is parsed before
                // the loop moves on. Asking for the byte count after the text gives its UTF-8
                // length. The final false makes malformed JSON yield a discarded value instead of
                // an exception.
                const auto *tags
                    = reinterpret_cast<const char *>(sqlite3_column_text(statement.handle(), 3));
                const auto json = nlohmann::json::parse(
                    tags, tags + sqlite3_column_bytes(statement.handle(), 3), nullptr, false);
                benchmark::DoNotOptimize(json.size());
                benchmark::DoNotOptimize(statement.text(0));
                benchmark::DoNotOptimize(statement.text(2));
                benchmark::DoNotOptimize(statement.real(5));
                ++rows;
            }
            return rows;
        });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_TickWithTheLogShown(benchmark::State &state)
{
    KeloState keloState({ TimeTrackerFeature::model() });
    TimeTrackerMainView page(keloState);
    page.resize(1000, 760);
    page.show();
    // Handles the events of the first show before timing starts. The call inside the loop is
    // timed, so that repaints queued by a tick count towards it.
    QApplication::processEvents();
    auto &viewModel = keloState.viewModel<TimeTrackerViewModel>();
    for (auto _ : state) {
        viewModel.tick();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TickWithTheLogShown)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, seed);
}
