// Loading, searching and tag filtering over 10,000 stored memos, as the memos view model does
// them. Run: build/bench/MemosBench
#include "features/memos/MemoRepository.h"
#include "features/memos/MemosViewModel.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Date.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kMemoCount = 10000;

void seed()
{
    auto &database = DatabaseManager::shared();
    database.dbQueue.sync([&] {
        database.execute(QStringLiteral("DELETE FROM memos; BEGIN;"));
        SqlStatement insert(database.db(),
            "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
            "source_url, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
        const double now = Date::now().secondsSince1970;
        const QStringList tags { QStringLiteral("工作"), QStringLiteral("生活"),
            QStringLiteral("阅读"), QStringLiteral("想法"), QStringLiteral("计划"),
            QStringLiteral("技巧") };
        for (int i = 0; i < kMemoCount; ++i) {
            insert.reset();
            const QString content = QStringLiteral(
                "第 %1 条笔记 #%2 今天整理了项目的架构设计，记录几个关键的取舍与后续计划。\n"
                "- [ ] 跟进评审意见\n- [x] 更新文档 deep work %1")
                                        .arg(i)
                                        .arg(tags.at(i % tags.size()));
            insert.bind(1, QStringLiteral("MEMO-%1").arg(i))
                .bind(2, content)
                .bind(3,
                    i % 7 == 0 ? QStringLiteral("[\"memo_20250307_142501_%1.png\"]").arg(i)
                               : QStringLiteral("[]"))
                .bind(4,
                    MemoRepository::encodeStringList(
                        { tags.at(i % tags.size()), tags.at((i + 1) % tags.size()) }))
                .bind(5, i % 50 == 0)
                .bind(6, i % 9 == 0 ? QStringLiteral("https://example.com/%1").arg(i) : QString())
                .bind(7, now - i * 900.0)
                .bind(8, now - i * 900.0);
            insert.execute();
        }
        database.execute(QStringLiteral("COMMIT;"));
    });
}

void BM_LoadMemos(benchmark::State &state)
{
    MemosViewModel viewModel;
    for (auto _ : state) {
        viewModel.loadMemos();
        benchmark::DoNotOptimize(viewModel.allMemos().size());
    }
    state.counters["memos"] = double(viewModel.allMemos().size());
}
BENCHMARK(BM_LoadMemos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SearchMemos(benchmark::State &state)
{
    MemosViewModel viewModel;
    viewModel.setMemoSearchText(QStringLiteral("deep work 12"));
    for (auto _ : state) {
        viewModel.loadMemos();
        benchmark::DoNotOptimize(viewModel.memos().size());
    }
    state.counters["shown"] = double(viewModel.memos().size());
}
BENCHMARK(BM_SearchMemos)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FilterByTag(benchmark::State &state)
{
    MemosViewModel viewModel;
    viewModel.setSelectedMemoTag(QStringLiteral("阅读"));
    for (auto _ : state) {
        viewModel.loadMemos();
        benchmark::DoNotOptimize(viewModel.memos().size());
    }
    state.counters["shown"] = double(viewModel.memos().size());
}
BENCHMARK(BM_FilterByTag)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FetchOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MemoRepository::shared().fetchMemos().size());
}
BENCHMARK(BM_FetchOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // A scratch home, so the user's own data is never touched.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kelo-bench-home-XXXXXX"));
    setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
    setenv("XDG_CONFIG_HOME",
        QFile::encodeName(home.path() + QStringLiteral("/.config")).constData(), 1);
    QCoreApplication app(argc, argv);
    seed();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
