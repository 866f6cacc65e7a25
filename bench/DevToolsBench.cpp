// The developer tools' heavy operations against their floors. File hash: the four rows of a
// 1 GiB file (read from the page cache) against `sha256sum` of the same file; target at most
// 1.1x its time. JSON: formatJson of a 10 MB document against nlohmann parse plus dump(2) of
// it in this process; target within 2x. Run: build/bench/DevToolsBench
#include "ScratchHome.h"

#include "features/devtools/DevToolsService.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A 1 GiB file of random bytes, written once and read once so it lies in the page cache.
QString bigFile()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("big.bin"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        QRandomGenerator random(1217);
        for (int i = 0; i < 1024; ++i) {
            random.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
            out.write(chunk);
        }
        out.close();
        DevToolsService::hashFile(file);
        return file;
    }();
    return path;
}

// About 10 MB of records with strings, numbers, nested arrays and objects.
const QString &bigJson()
{
    static const QString text = [] {
        nlohmann::json records = nlohmann::json::array();
        for (int i = 0; records.dump().size() < 10'000'000 && i < 200000; i += 1000) {
            for (int j = 0; j < 1000; ++j) {
                records.push_back({ { "id", i + j }, { "name", "记录 " + std::to_string(i + j) },
                    { "path", "/data/items/" + std::to_string(j) }, { "score", (i + j) * 0.5 },
                    { "tags", { "alpha", "beta", "gamma" } }, { "active", (j % 2) == 0 },
                    { "nested", { { "x", j }, { "y", nullptr } } } });
            }
        }
        return QString::fromStdString(records.dump());
    }();
    return text;
}

void FileHashFourRows(benchmark::State &state)
{
    const QString file = bigFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(DevToolsService::hashFile(file));
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t(1) << 30));
}

void Sha256sumOfTheSameFile(benchmark::State &state)
{
    const QString file = bigFile();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("sha256sum"), { file });
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * (int64_t(1) << 30));
}

void FormatJson10MB(benchmark::State &state)
{
    const QString &text = bigJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(DevToolsService::formatJson(text, 2));
}

void NlohmannParseAndDump10MB(benchmark::State &state)
{
    const QByteArray bytes = bigJson().toUtf8();
    for (auto _ : state) {
        const auto value = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        benchmark::DoNotOptimize(value.dump(2));
    }
}

BENCHMARK(FileHashFourRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sha256sumOfTheSameFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FormatJson10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NlohmannParseAndDump10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv);
}
