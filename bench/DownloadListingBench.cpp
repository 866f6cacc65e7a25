// The downloads browser's listing and sorted list against the least any browser must do, in the
// same run, over a folder of 20,000 files.
//
// BM_Listing: DownloadManagerService::listFolder against a bare QDirIterator walk with one
// QFileInfo stat per entry (directory flag, size, dates). Target: listingVsBare <= 2.
//
// BM_NameSortedList: the view model's first read of its list sorted by name after a listing,
// against sorting the same names' QCollatorSortKeys once; then a read with nothing changed.
// Targets: firstReadVsKeySort <= 2, cachedReadMicroseconds < 1000.
//
// Run: build/bench/DownloadListingBench
#include "ScratchHome.h"

#include "features/downloads/DownloadManagerService.h"
#include "features/downloads/DownloadsViewModel.h"

#include "platform/EventWait.h"

#include <QCollator>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Times two operations on one shared folder of small files, each next to a plain baseline. main
// passes makeFiles to the runner to fill the folder and a lambda that resets it. Both benchmarks
// take the path from folder(), so the folder must exist before either starts. Each benchmark keeps
// its own clock, adds up nanoseconds over its iterations and reports the ratios as counters.
constexpr int kFiles = 20000;

// Owns the folder for the whole process. Resetting the pointer destroys the QTemporaryDir, which
// deletes the files.
std::unique_ptr<QTemporaryDir> &folder()
{
    static std::unique_ptr<QTemporaryDir> instance;
    return instance;
}

// Returns false at the first file that cannot be opened, so true means that all kFiles exist, the
// count BM_Listing checks against.
bool makeFiles()
{
    folder() = std::make_unique<QTemporaryDir>();
    // The fixed seed gives the same names, and so the same sorting work, on every run.
    std::mt19937 random(7);
    for (int i = 0; i < kFiles; ++i) {
        // The random number may repeat, but the index i keeps each name unique, so no file
        // overwrites another.
        QFile file(folder()->filePath(
            QStringLiteral("File %1 report-%2.txt").arg(random() % 100000).arg(i)));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("x");
    }
    return true;
}

qint64 bareWalk(const QString &path)
{
    qint64 sum = 0;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Adding every value into the returned sum makes the walk really read each one.
        sum += info.isDir() + info.size() + info.lastModified().toSecsSinceEpoch()
            + info.birthTime().toSecsSinceEpoch() + info.fileName().size() + info.suffix().size();
    }
    return sum;
}

void BM_Listing(benchmark::State &state)
{
    const QString path = folder()->path();
    double listing = 0;
    double bare = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(bareWalk(path));
        bare += double(timer.nsecsElapsed());
        timer.restart();
        const QList<DownloadItem> items = DownloadManagerService::listFolder(path);
        listing += double(timer.nsecsElapsed());
        if (items.size() != kFiles)
            state.SkipWithError("the listing missed files");
        // Only the listing counts as the iteration's time; the bare walk shows up in the ratio
        // alone.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["listingVsBare"] = listing / bare;
}

void BM_NameSortedList(benchmark::State &state)
{
    double firstRead = 0;
    double keySort = 0;
    double cachedRead = 0;
    for (auto _ : state) {
        DownloadsViewModel::Services services = DownloadsViewModel::Services::system();
        const QString path = folder()->path();
        // The lambda holds its own copy of path, so it stays valid after services is moved into
        // the view model.
        services.rootFolder = [path] { return path; };
        // A new view model per iteration keeps the first read from reusing a list sorted in an
        // earlier one.
        DownloadsViewModel viewModel(std::move(services));
        viewModel.setDownloadSortOption(DownloadSortOption::name);
        viewModel.loadDownloads();
        EventWait::until([&viewModel] { return !viewModel.isBusy(); }, 600000);

        QElapsedTimer timer;
        timer.start();
        const QList<DownloadItem> sorted = viewModel.filteredDownloadFiles();
        const double read = double(timer.nsecsElapsed());
        firstRead += read;
        timer.restart();
        benchmark::DoNotOptimize(viewModel.filteredDownloadFiles().size());
        cachedRead += double(timer.nsecsElapsed());

        QCollator collator(QLocale(QLocale::English));
        // Digits compare as numbers, so "File 9" sorts before "File 10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(sorted.size()));
        for (const DownloadItem &item : viewModel.downloadFiles())
            keys.push_back(collator.sortKey(item.name));
        // The keys are already built here, so keySort covers the sort alone.
        timer.restart();
        std::sort(keys.begin(), keys.end(),
            [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; });
        keySort += double(timer.nsecsElapsed());
        state.SetIterationTime(read / 1e9);
    }
    state.counters["firstReadVsKeySort"] = firstRead / keySort;
    // Total nanoseconds become microseconds per read: 2,000,000 ns over 5 iterations gives 400.
    state.counters["cachedReadMicroseconds"] = cachedRead / double(state.iterations()) / 1e3;
}

} // namespace

BENCHMARK(BM_Listing)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameSortedList)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(
        argc, argv, makeFiles, [] { folder().reset(); });
}
