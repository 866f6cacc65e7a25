// The requirements board at scale: 10,000 issues in two projects, 20 categories of 5
// subcategories each. Targets: loadIssues with a one-letter search (it runs per keystroke, on
// the main thread) within 2× of the same SELECT stepped through SqlStatement alone, and under
// 16 ms; buildRows in category grouping, all expanded, within 2× of one pass that copies every
// issue into a vector.
// The statements run on the database queue's thread (the load makes its records on the main
// thread meanwhile), so the CPU column (the benchmark's own thread) misses them: compare the wall
// times, or process_cpu_ms, the CPU time of every thread of the process per iteration (steadier
// on a loaded machine).
// Run: build/bench/RequirementsBench
#include "ScratchHome.h"

#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"
#include "features/requirements/RequirementsViewModel.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kIssueCount = 10000;
constexpr int kCategoryCount = 20;
constexpr int kSubcategoryCount = 5;

void seed()
{
    DatabaseManager &database = DatabaseManager::shared();
    const double now = Date::now().secondsSince1970;
    database.dbQueue.sync([&] {
        database.execute(QStringLiteral("BEGIN;"));
        for (int p = 0; p < 2; ++p) {
            SqlStatement project(database.db(),
                "INSERT INTO projects (id, key, name, sort_order, created_at, updated_at) VALUES "
                "(?, ?, ?, ?, ?, ?);");
            project.bind(1, QStringLiteral("p%1").arg(p)).bind(2, QStringLiteral("K%1").arg(p));
            project.bind(3, QStringLiteral("项目 %1").arg(p)).bind(4, p).bind(5, now).bind(6, now);
            project.execute();
            for (int c = 0; c < kCategoryCount; ++c) {
                SqlStatement category(database.db(),
                    "INSERT INTO categories (id, project_id, parent_id, name, sort_order, "
                    "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);");
                const QString id = QStringLiteral("c%1-%2").arg(p).arg(c);
                category.bind(1, id).bind(2, QStringLiteral("p%1").arg(p)).bindNull(3);
                category.bind(4, QStringLiteral("分类 %1").arg(c))
                    .bind(5, c)
                    .bind(6, now)
                    .bind(7, now);
                category.execute();
                for (int s = 0; s < kSubcategoryCount; ++s) {
                    SqlStatement sub(database.db(),
                        "INSERT INTO categories (id, project_id, parent_id, name, sort_order, "
                        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?);");
                    sub.bind(1, id + QStringLiteral("-%1").arg(s))
                        .bind(2, QStringLiteral("p%1").arg(p));
                    sub.bind(3, id).bind(4, QStringLiteral("子分类 %1").arg(s)).bind(5, s);
                    sub.bind(6, now).bind(7, now);
                    sub.execute();
                }
            }
        }
        SqlStatement issue(database.db(),
            "INSERT INTO issues (id, project_id, category_id, subcategory_id, identifier, "
            "issue_number, title, description_markdown, status, priority, created_at, updated_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
        static const char *statuses[]
            = { "backlog", "todo", "in_progress", "in_review", "done", "canceled" };
        static const char *priorities[] = { "urgent", "high", "medium", "low", "none" };
        for (int i = 0; i < kIssueCount; ++i) {
            const int p = i % 2;
            const int number = i / 2 + 1;
            const int c = (i / 2) % kCategoryCount;
            const int s = (i / 2 / kCategoryCount) % (kSubcategoryCount + 1);
            const QString category = QStringLiteral("c%1-%2").arg(p).arg(c);
            issue.reset();
            issue.bind(1, QStringLiteral("i%1").arg(i)).bind(2, QStringLiteral("p%1").arg(p));
            issue.bind(3, category);
            if (s < kSubcategoryCount)
                issue.bind(4, category + QStringLiteral("-%1").arg(s));
            else
                issue.bindNull(4);
            issue.bind(5, QStringLiteral("K%1-%2").arg(p).arg(number)).bind(6, number);
            issue.bind(7, QStringLiteral("需求 %1：界面与存储的改进").arg(number));
            issue.bind(8, QStringLiteral("### 目标\n描述第 %1 项需求的验收标准。").arg(number));
            issue.bind(9, statuses[i % 6])
                .bind(10, priorities[i % 5])
                .bind(11, now)
                .bind(12, now + i);
            issue.execute();
        }
        database.execute(QStringLiteral("COMMIT;"));
    });
}

double processCpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Reports the process's CPU time per iteration of the loop it spans.
struct ProcessCpu
{
    benchmark::State &state;
    double start = processCpuMilliseconds();
    ~ProcessCpu()
    {
        state.counters["process_cpu_ms"] = benchmark::Counter(
            processCpuMilliseconds() - start, benchmark::Counter::kAvgIterations);
    }
};

void BM_LoadIssuesOneLetterSearch(benchmark::State &state)
{
    RequirementsViewModel viewModel;
    viewModel.loadProjects();
    viewModel.setSelectedProjectId(std::nullopt);
    viewModel.setSearchText(QStringLiteral("需"));
    viewModel.loadIssues();
    ProcessCpu cpu { state };
    for (auto _ : state) {
        viewModel.loadIssues();
        benchmark::DoNotOptimize(viewModel.issues().size());
    }
}
BENCHMARK(BM_LoadIssuesOneLetterSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the SELECT the board's load runs for that search (every issue of every
// project), bound and stepped through SqlStatement on the database queue's thread as the
// repository's is, each column read once.
void BM_BareSelect(benchmark::State &state)
{
    DatabaseManager &database = DatabaseManager::shared();
    const IssueRepository::Query query = IssueRepository::boardQuery(
        std::nullopt, std::nullopt, std::nullopt, QStringLiteral("需"));
    // id, project_id, category_id, subcategory_id, identifier, issue_number, title, status,
    // priority, assignee, estimate_points, due_date, sort_order, created_at, updated_at
    ProcessCpu cpu { state };
    for (auto _ : state) {
        const size_t rows = database.dbQueue.sync([&] {
            SqlStatement statement(database.db(), query.sql);
            for (qsizetype i = 0; i < query.values.size(); ++i)
                statement.bind(int(i + 1), query.values[i]);
            size_t count = 0;
            while (statement.step()) {
                for (int column : { 0, 1, 2, 3, 4, 6, 7, 8, 9 })
                    benchmark::DoNotOptimize(statement.text(column));
                for (int column : { 5, 10, 12 })
                    benchmark::DoNotOptimize(statement.integer(column));
                for (int column : { 11, 13, 14 })
                    benchmark::DoNotOptimize(statement.real(column));
                ++count;
            }
            return count;
        });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_BareSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildRowsCategoryExpanded(benchmark::State &state)
{
    RequirementsViewModel viewModel;
    viewModel.loadProjects();
    viewModel.setSelectedProjectId(std::nullopt);
    viewModel.loadIssues();
    for (auto _ : state) {
        const auto rows = viewModel.buildRows();
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_BuildRowsCategoryExpanded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyEveryIssue(benchmark::State &state)
{
    RequirementsViewModel viewModel;
    viewModel.loadProjects();
    viewModel.setSelectedProjectId(std::nullopt);
    viewModel.loadIssues();
    for (auto _ : state) {
        std::vector<Issue> copies;
        copies.reserve(size_t(viewModel.issues().size()));
        for (const Issue &issue : viewModel.issues())
            copies.push_back(issue);
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_CopyEveryIssue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, seed);
}
