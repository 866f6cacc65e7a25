// Reading, filtering and counting 10,000 and 100,000 realistic memos (RealisticMemos.h) as the
// memos view model does, and `kelo-probe memos list` against the sqlite3 command-line tool on
// the same SELECT. Run: build/bench/MemosBench
// The ratios the probe is held to are printed after the table.
#include "RealisticMemos.h"
#include "ScratchHome.h"

#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatistics.h"
#include "features/memos/MemosViewModel.h"

#include "core/DatabaseManager.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Also the store size for every process benchmark, and the count printed in the heading above the
// ratios.
constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
// A word few memos hold, and one of the fifty tags.
const QString kRareWord = QStringLiteral("复盘计划");
const QString kTag = QStringLiteral("读书");
// Ends in WHERE 1=1 so that sqliteSelect can append either nothing or conditions that begin with
// AND, and the statement stays valid both ways.
const char kSelect[] = "SELECT id, content, images_json, tags_json, is_pinned, source_url, "
                       "created_at, updated_at FROM memos WHERE 1=1";
const char kOrder[] = " ORDER BY is_pinned DESC, created_at DESC;";

// The number of memos the store holds now. It starts at -1, which no requested count equals, so
// the first seed always fills the store.
int g_seeded = -1;

// Replaces the stored memos with count new ones, unless the store already holds that many. Callers
// run it before their timed loop, so filling is never measured. The small and large arguments
// alternate from one benchmark to the next and refill the store each time, while the process
// benchmarks, all at 10,000, share one filling.
void seed(int count)
{
    if (g_seeded == count)
        return;
    auto &database = DatabaseManager::shared();
    QDir(database.attachmentsDirectory()).removeRecursively();
    // Deleting and filling run in one block on the database queue, so no other work on that queue
    // sees the store empty between them.
    const bool ok = database.dbQueue.sync([&] {
        return database.execute(QStringLiteral("DELETE FROM memos;"))
            && RealisticMemos::seed(database.db(), count, database.attachmentsDirectory());
    });
    if (!ok) {
        std::fprintf(stderr, "seeding %d memos failed\n", count);
        // Ends the whole run, since figures taken over a partly filled store would mean nothing.
        std::exit(1);
    }
    // Set only once filling has succeeded, because a matching count makes the next call return
    // early.
    g_seeded = count;
}

// Counts the capacity reserved for each content string, not its length, at two bytes a QChar: room
// for 100 characters counts as 200 bytes. Tags, image names and other fields are left out.
qint64 textBytes(const QList<KeloMemo> &memos)
{
    qint64 bytes = 0;
    for (const KeloMemo &memo : memos)
        bytes += memo.content.capacity() * qint64(sizeof(QChar));
    return bytes;
}

void BM_FirstRead(benchmark::State &state)
{
    seed(int(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        // A new view model each time, so no earlier read has left it memos to reuse.
        MemosViewModel viewModel;
        viewModel.loadMemos();
        bytes = textBytes(viewModel.allMemos());
        benchmark::DoNotOptimize(viewModel.allMemos().size());
    }
    // Taken from the last iteration; 3,145,728 bytes show as 3.
    state.counters["text_MiB"] = double(bytes) / (1 << 20);
}
BENCHMARK(BM_FirstRead)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// A reload after a write: the memos read again share the texts of the ones read before.
void BM_Reload(benchmark::State &state)
{
    seed(int(state.range(0)));
    MemosViewModel viewModel;
    // Loaded once untimed, so that even the first timed load is a reload.
    viewModel.loadMemos();
    for (auto _ : state) {
        viewModel.loadMemos();
        benchmark::DoNotOptimize(viewModel.allMemos().size());
    }
}
BENCHMARK(BM_Reload)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read at start: until the first screen is there, and until every memo is.
void BM_BackgroundFirstScreen(benchmark::State &state)
{
    seed(int(state.range(0)));
    double whole = 0;
    for (auto _ : state) {
        MemosViewModel viewModel;
        QElapsedTimer timer;
        timer.start();
        viewModel.loadMemosInBackground();
        EventWait::until([&viewModel] { return !viewModel.memos().isEmpty(); }, 600000);
        // Recorded before the second wait, so the reported time covers the first screen only.
        // SetIterationTime takes seconds, hence the division by 1e9.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Waits for the rest before the view model goes out of scope. The timer is not restarted,
        // so the figure for all memos includes the first screen.
        EventWait::until([&viewModel] { return viewModel.hasLoadedMemos(); }, 600000);
        whole = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["all_ms"] = whole;
}
BENCHMARK(BM_BackgroundFirstScreen)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Times setting one criterion and applying it, by search text or by tag.
void filterBenchmark(benchmark::State &state, bool bySearch)
{
    seed(int(state.range(0)));
    MemosViewModel viewModel;
    viewModel.loadMemos();
    for (auto _ : state) {
        if (bySearch) {
            viewModel.setMemoSearchText(kRareWord);
        } else {
            viewModel.setSelectedMemoTag(kTag);
        }
        viewModel.applyMemoFilter();
        benchmark::DoNotOptimize(viewModel.memos().size());
        // Both criteria are cleared outside the timing, so every iteration filters from the full
        // list and not from one already narrowed.
        state.PauseTiming();
        viewModel.setMemoSearchText(QString());
        viewModel.setSelectedMemoTag(std::nullopt);
        viewModel.applyMemoFilter();
        state.ResumeTiming();
    }
    // The loop leaves the filter cleared, so it is applied once more, untimed, to report how many
    // memos match.
    viewModel.setMemoSearchText(bySearch ? kRareWord : QString());
    viewModel.setSelectedMemoTag(bySearch ? std::nullopt : std::optional(kTag));
    viewModel.applyMemoFilter();
    state.counters["shown"] = double(viewModel.memos().size());
}

void BM_Search(benchmark::State &state)
{
    filterBenchmark(state, true);
}
BENCHMARK(BM_Search)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FilterByTag(benchmark::State &state)
{
    filterBenchmark(state, false);
}
BENCHMARK(BM_FilterByTag)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counted on a worker thread in the application; timed here directly.
void BM_Statistics(benchmark::State &state)
{
    seed(int(state.range(0)));
    const QList<KeloMemo> memos = MemoRepository::shared().fetchMemos();
    for (auto _ : state)
        benchmark::DoNotOptimize(MemoStatistics::compute(memos, 50, 90).totalWords);
}
BENCHMARK(BM_Statistics)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// Processes, each run to its end; stdout is read and thrown away. The median of each is kept
// for the ratios printed at the end.
std::map<std::string, std::vector<double>> g_processSeconds;

// Returns the wall time in seconds, from before the process is created until it has ended. A
// program that cannot start, runs past 120 seconds or exits with a nonzero code ends the whole
// benchmark run.
double runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

QString probe()
{
    // Relative to this executable, not to the working directory: build/bench/MemosBench leads to
    // build/kelo-probe.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../kelo-probe");
}

void processBenchmark(benchmark::State &state, const std::string &name, const QString &program,
    const QStringList &arguments)
{
    seed(kSmall);
    for (auto _ : state) {
        const double seconds = runProcess(program, arguments);
        state.SetIterationTime(seconds);
        // Kept under a name that printRatios must repeat exactly to find these runs.
        g_processSeconds[name].push_back(seconds);
    }
}

// Each value replaces the first question mark left, so values go in the order of their
// placeholders and there must be as many of them. " AND content LIKE ?" with %abc% becomes " AND
// content LIKE '%abc%'".
QString sqliteSelect(const QString &conditions, const QStringList &values)
{
    // sqlite3 has no parameters on its command line: the values, which hold no quote, are
    // written into the statement.
    QString sql = QString::fromLatin1(kSelect);
    QString rest = conditions;
    for (const QString &value : values)
        rest.replace(
            rest.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + value + QLatin1Char('\''));
    return sql + rest + QString::fromLatin1(kOrder);
}

void BM_ProbeList(benchmark::State &state)
{
    processBenchmark(
        state, "probe list", probe(), { QStringLiteral("memos"), QStringLiteral("list") });
}
BENCHMARK(BM_ProbeList)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_Sqlite3List(benchmark::State &state)
{
    processBenchmark(state, "sqlite3 list", QStringLiteral("sqlite3"),
        { QStringLiteral("-json"), DatabaseManager::shared().databaseURL(), sqliteSelect({}, {}) });
}
BENCHMARK(BM_Sqlite3List)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ProbeSearch(benchmark::State &state)
{
    processBenchmark(state, "probe search", probe(),
        { QStringLiteral("memos"), QStringLiteral("list"), QStringLiteral("--search"), kRareWord });
}
BENCHMARK(BM_ProbeSearch)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// Searches for the same word as the probe, with percent signs around it so that LIKE matches it
// anywhere in the content.
void BM_Sqlite3Search(benchmark::State &state)
{
    processBenchmark(state, "sqlite3 search", QStringLiteral("sqlite3"),
        { QStringLiteral("-json"), DatabaseManager::shared().databaseURL(),
            sqliteSelect(QStringLiteral(" AND content LIKE ?"),
                { QLatin1Char('%') + kRareWord + QLatin1Char('%') }) });
}
BENCHMARK(BM_Sqlite3Search)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// Has no sqlite3 counterpart; its median is set against the probe's unfiltered list.
void BM_ProbeTag(benchmark::State &state)
{
    processBenchmark(state, "probe tag", probe(),
        { QStringLiteral("memos"), QStringLiteral("list"), QStringLiteral("--tag"), kTag });
}
BENCHMARK(BM_ProbeTag)->Iterations(5)->Unit(benchmark::kMillisecond)->UseManualTime();

// Sorts its own copy, so the recorded runs keep their order. Five runs give the third smallest; an
// even number gives the upper of the middle two, and none gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRatios()
{
    // A name with no runs, as when a benchmark was filtered out on the command line, gives an
    // empty list and so a median of 0, and line then prints nothing for that pair.
    const auto seconds = [](const char *name) { return median(g_processSeconds[name]); };
    const auto line = [](const char *what, double a, double b) {
        if (a > 0 && b > 0)
            std::printf("  %-46s %7.3f s / %7.3f s = %5.2fx\n", what, a, b, a / b);
    };
    std::printf("\nkelo-probe memos list, %d memos (medians):\n", kSmall);
    line("list / sqlite3 -json (held to 3x)", seconds("probe list"), seconds("sqlite3 list"));
    line("list --search / sqlite3 -json LIKE", seconds("probe search"), seconds("sqlite3 search"));
    // Below 1x means that narrowing the list makes the probe finish sooner than printing every
    // memo.
    line("list --search / list (below 1x)", seconds("probe search"), seconds("probe list"));
    line("list --tag / list (below 1x)", seconds("probe tag"), seconds("probe list"));
}

} // namespace

int main(int argc, char **argv)
{
    // No preparation step is passed, because each benchmark seeds the count it needs.
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, {}, printRatios);
}
