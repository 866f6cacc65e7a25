// Giving back a reader's descriptor costs the same whatever else the process has open.
//
// BM_ReadsBesideOpenDescriptors: 2,000 small files read in turn by the binary inspector's page
// reader, the file hash and the bounded read of the text previews (each file by one of them), with
// the process's usual descriptors and again with 1,000 more open (descriptors of a file no
// connection holds, as a parent that leaves its descriptors open gives them); the program's own
// database is open meanwhile, as in the window. Target: withExtraVsWithout <= 1.2.
//
// Run: build/bench/ReadersWithOpenDescriptorsBench
#include "ScratchHome.h"

#include "features/binary/BinaryReaderService.h"
#include "features/devtools/DevToolsService.h"

#include "core/text/BoundedFileRead.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 2000;
constexpr int kExtraDescriptors = 1000;

struct Files
{
    std::unique_ptr<QTemporaryDir> folder;
    QStringList paths;
    sqlite3 *database = nullptr;
};

Files &files()
{
    static Files instance;
    return instance;
}

// Seconds for one round of reading every file.
double readEveryFile()
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files().paths.size(); ++i) {
        const QString &path = files().paths.at(i);
        switch (i % 3) {
        case 0:
            benchmark::DoNotOptimize(BinaryReaderService::readChunk(path, 0, 16 * 1024).data);
            break;
        case 1:
            benchmark::DoNotOptimize(DevToolsService::hashFile(path));
            break;
        default:
            benchmark::DoNotOptimize(BoundedFileRead::read(path, 4096));
            break;
        }
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_ReadsBesideOpenDescriptors(benchmark::State &state)
{
    double without = 0;
    double withExtra = 0;
    readEveryFile(); // the files in the page cache before either side is timed
    for (auto _ : state) {
        without += readEveryFile();
        std::vector<int> extra;
        const QByteArray someFile = QFile::encodeName(files().paths.first());
        for (int i = 0; i < kExtraDescriptors; ++i)
            extra.push_back(::open(someFile.constData(), O_RDONLY | O_CLOEXEC));
        const double round = readEveryFile();
        withExtra += round;
        for (const int descriptor : extra)
            ::close(descriptor);
        state.SetIterationTime(round);
    }
    state.counters["withoutSeconds"] = without / double(state.iterations());
    state.counters["withExtraSeconds"] = withExtra / double(state.iterations());
    state.counters["withExtraVsWithout"] = withExtra / without;
}

bool makeFiles()
{
    Files &made = files();
    made.folder = std::make_unique<QTemporaryDir>();
    const QDir folder(made.folder->path());
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder.filePath(QStringLiteral("file-%1.txt").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray("small file number ") + QByteArray::number(i)) <= 0) {
            std::fprintf(stderr, "cannot write the test files in %s\n", qPrintable(folder.path()));
            return false;
        }
        made.paths.append(path);
    }
    // The program's database, open in write-ahead mode as the window keeps it.
    const QByteArray database = QFile::encodeName(folder.filePath(QStringLiteral("kelo.sqlite")));
    return sqlite3_open(database.constData(), &made.database) == SQLITE_OK
        && sqlite3_exec(made.database, "PRAGMA journal_mode = WAL; CREATE TABLE t (x);", nullptr,
               nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace

BENCHMARK(BM_ReadsBesideOpenDescriptors)->UseManualTime()->Iterations(5)->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, makeFiles, [] {
        sqlite3_close(files().database);
        files().folder.reset();
    });
}
