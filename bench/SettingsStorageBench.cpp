// The storage card's figure: the size of a data folder of 20,000 files in nested folders, as
// DatabaseManager::storageSizeOf walks it, against `du -sb` over the same folder in the same
// run (both from the page cache after a first walk); target within 1.5x of du. Run:
// build/bench/SettingsStorageBench
#include "ScratchHome.h"

#include "core/DatabaseManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// 20,000 small files: 20 folders of 10 folders of 100 files, sizes 0 to 4 KiB.
QString dataFolder()
{
    static const QString root = [] {
        const QString path = folder().filePath(QStringLiteral("Kelo"));
        const QByteArray bytes(4096, 'k');
        int made = 0;
        for (int outer = 0; outer < 20; ++outer) {
            for (int inner = 0; inner < 10; ++inner) {
                const QString leaf
                    = QStringLiteral("%1/group-%2/set-%3").arg(path).arg(outer).arg(inner);
                QDir().mkpath(leaf);
                for (int file = 0; file < 100; ++file, ++made) {
                    QFile out(QStringLiteral("%1/item-%2.json").arg(leaf).arg(file));
                    out.open(QIODevice::WriteOnly);
                    out.write(bytes.left(made % 4097));
                }
            }
        }
        DatabaseManager::storageSizeOf(path);
        return path;
    }();
    return root;
}

void StorageSizeOf20000Files(benchmark::State &state)
{
    const QString root = dataFolder();
    for (auto _ : state)
        benchmark::DoNotOptimize(DatabaseManager::storageSizeOf(root));
}

void DuOfTheSameFolder(benchmark::State &state)
{
    const QString root = dataFolder();
    for (auto _ : state) {
        QProcess du;
        du.start(QStringLiteral("du"), { QStringLiteral("-sb"), root });
        du.waitForFinished(-1);
        benchmark::DoNotOptimize(du.readAllStandardOutput());
    }
}

BENCHMARK(StorageSizeOf20000Files)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(DuOfTheSameFolder)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv);
}
