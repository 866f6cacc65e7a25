// The developer tools' heavy operations against their floors. File hash: the four rows of a
// 1 GiB file (read from the page cache) against `sha256sum` of the same file; target at most
// 1.1x its time. JSON: formatJson of a 10 MB document against nlohmann parse plus dump(2) of
// it in this process; target within 2x. Base64: a 100 MiB file to its Base64 (and that Base64
// back to bytes), streamed to /dev/null, against the `base64` tool doing the same to the same
// files; target at most 2x. Shown beside: the codec alone on bytes in memory, and the text
// path the tool's panes take (a 100 MiB text to Base64 text and back). Run:
// build/bench/DevToolsBench --benchmark_filter=Base64
#include "ScratchHome.h"

#include "features/devtools/DevToolsService.h"
#include "features/devtools/DevToolsText.h"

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
        const auto value
            = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
        benchmark::DoNotOptimize(value.dump(2));
    }
}

// 100 MiB of random bytes and their Base64, written once (and read once, into the page cache).
struct Base64Files
{
    QString plain;
    QString encoded;
};

const Base64Files &base64Files()
{
    static const Base64Files files = [] {
        Base64Files made { folder().filePath(QStringLiteral("plain.bin")),
            folder().filePath(QStringLiteral("encoded.txt")) };
        QByteArray bytes(100 << 20, Qt::Uninitialized);
        QRandomGenerator random(1218);
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QFile plain(made.plain);
        plain.open(QIODevice::WriteOnly);
        plain.write(bytes);
        QFile encoded(made.encoded);
        encoded.open(QIODevice::WriteOnly);
        encoded.write(bytes.toBase64());
        return made;
    }();
    return files;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void runBase64Tool(const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("base64"), arguments);
    process.waitForFinished(-1);
}

void Base64EncodeFile100MiB(benchmark::State &state)
{
    const QString path = base64Files().plain;
    for (auto _ : state)
        DevToolsService::base64EncodeFile(path, QProcess::nullDevice(), false);
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

void Base64ToolEncode100MiB(benchmark::State &state)
{
    const QString path = base64Files().plain;
    for (auto _ : state)
        runBase64Tool({ QStringLiteral("-w"), QStringLiteral("0"), path });
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

void Base64DecodeFile100MiB(benchmark::State &state)
{
    const QString path = base64Files().encoded;
    for (auto _ : state)
        DevToolsService::base64DecodeFile(path, QProcess::nullDevice(), false);
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

void Base64ToolDecode100MiB(benchmark::State &state)
{
    const QString path = base64Files().encoded;
    for (auto _ : state)
        runBase64Tool({ QStringLiteral("-d"), path });
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

// The codec alone, on bytes in memory.
void Base64EncodeOnly100MiB(benchmark::State &state)
{
    const QByteArray bytes = readAll(base64Files().plain);
    for (auto _ : state)
        benchmark::DoNotOptimize(DevToolsService::base64EncodeBytes(bytes, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

void Base64DecodeOnly100MiB(benchmark::State &state)
{
    const QByteArray text = readAll(base64Files().encoded);
    for (auto _ : state)
        benchmark::DoNotOptimize(DevToolsService::base64DecodeBytes(text, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * (100 << 20));
}

// What the text panes do: a 100 MiB text (ASCII) to its Base64 text and back.
void Base64TextRoundTrip100MiB(benchmark::State &state)
{
    const QString text = QString::fromLatin1(readAll(base64Files().encoded).left(100 << 20));
    for (auto _ : state) {
        const QString encoded = DevToolsText::encodeBase64Text(text, false);
        benchmark::DoNotOptimize(DevToolsService::base64Decode(encoded, false));
    }
}

BENCHMARK(Base64EncodeFile100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64ToolEncode100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64DecodeFile100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64ToolDecode100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64EncodeOnly100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64DecodeOnly100MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Base64TextRoundTrip100MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FileHashFourRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sha256sumOfTheSameFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FormatJson10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NlohmannParseAndDump10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv);
}
