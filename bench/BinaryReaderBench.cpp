// The binary reader against the least any reader must do, in the same run.
//
// BM_ReadChunk: readChunk of 16 KiB at 1,000 random offsets of a 6 GiB sparse file, against bare
// stat + open + pread + close of the same windows. Target: readerVsBare <= 1.5. Its peak resident
// memory above where it started while reading the file's last page, against that for a 10 KB
// file. Target: lastPagePeakKB - smallFilePeakKB within 1024 (1 MB).
//
// BM_MainThreadPage: the main-thread work of a 16 KiB page of the preview: its kind, its strings,
// a 4-byte search and its hex dump. Target: pageMicroseconds < 2000.
//
// BM_HexDump: hexDump of a 16 KiB page against a plain snprintf("%02X") loop over the same bytes.
// Target: dumpVsSnprintf <= 4.
//
// Run: build/bench/BinaryReaderBench
#include "PeakMemory.h"
#include "ScratchHome.h"

#include "features/binary/BinaryPreviewModel.h"
#include "features/binary/BinaryReaderService.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kBigSize = qint64(6) << 30;
constexpr qint64 kSmallSize = 10 * 1000;
constexpr qint64 kWindow = 16 * 1024;
constexpr int kOffsets = 1000;

struct Files
{
    std::unique_ptr<QTemporaryDir> folder;
    QString big;
    QString small;
};

Files &files()
{
    static Files instance;
    return instance;
}

// What any reader of one window must do.
qint64 bareRead(const QByteArray &path, qint64 offset, char *buffer)
{
    struct stat status
    {
    };
    if (::stat(path.constData(), &status) != 0)
        return -1;
    const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    const ssize_t read = ::pread(descriptor, buffer, size_t(kWindow), off_t(offset));
    ::close(descriptor);
    return read;
}

std::vector<qint64> randomOffsets()
{
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<qint64> pick(0, kBigSize - kWindow);
    std::vector<qint64> offsets(kOffsets);
    for (qint64 &offset : offsets)
        offset = pick(random);
    return offsets;
}

void BM_ReadChunk(benchmark::State &state)
{
    const QString &path = files().big;
    const QByteArray nativePath = QFile::encodeName(path);
    const std::vector<qint64> offsets = randomOffsets();
    const std::unique_ptr<char[]> buffer(new char[size_t(kWindow)]);
    double bare = 0;
    double reader = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (qint64 offset : offsets)
            benchmark::DoNotOptimize(bareRead(nativePath, offset, buffer.get()));
        bare += double(timer.nsecsElapsed());
        timer.restart();
        for (qint64 offset : offsets) {
            const ChunkReadResult result = BinaryReaderService::readChunk(path, offset, kWindow);
            if (result.data.size() != kWindow) {
                state.SkipWithError("the reader failed");
                return;
            }
        }
        const double elapsed = double(timer.nsecsElapsed());
        reader += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }

    // The peak of reading a page: the file's last page, and all of a small file.
    const auto peakKb = [](const QString &file, qint64 offset) {
        const qint64 before = PeakMemory::startPeak();
        const ChunkReadResult result = BinaryReaderService::readChunk(file, offset, kWindow);
        benchmark::DoNotOptimize(result.data.data());
        return PeakMemory::peakAboveKb(before);
    };
    state.counters["readerVsBare"] = reader / bare;
    state.counters["lastPagePeakKB"] = double(peakKb(path, kBigSize - kWindow));
    state.counters["smallFilePeakKB"] = double(peakKb(files().small, 0));
}

QByteArray samplePage()
{
    QByteArray page(kWindow, Qt::Uninitialized);
    std::mt19937 random(7);
    for (qsizetype i = 0; i < page.size(); ++i)
        page[i] = char(random() % 4 == 0 ? 'a' + random() % 26 : random() % 256);
    page.replace(0, 8, "\x89PNG\r\n\x1A\n");
    return page;
}

void BM_MainThreadPage(benchmark::State &state)
{
    const QByteArray page = samplePage();
    BinaryPreviewModel model(BinaryFile { QStringLiteral("page.bin"), QString(), QString() },
        [page](const QString &, qint64, qint64) {
            return ChunkReadResult { page, kWindow, {} };
        });
    model.pageSizeChanged(PageSizeOption::kb16);
    EventWait::until([&model] { return !model.isReading(); }, 600000);
    model.toggleSearchMode();
    model.setSearchKeyword(QStringLiteral("4D 5A 90 00"));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(BinaryReaderService::detectSignature(page));
        benchmark::DoNotOptimize(BinaryReaderService::extractStrings(page, 0, 4, 500));
        model.performSearch();
        benchmark::DoNotOptimize(BinaryReaderService::hexDump(page, 0, 16));
        const double elapsed = double(timer.nsecsElapsed());
        total += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["pageMicroseconds"] = total / double(state.iterations()) / 1e3;
}

void BM_HexDump(benchmark::State &state)
{
    const QByteArray page = samplePage();
    double plain = 0;
    double dump = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::string text;
        text.reserve(size_t(page.size()) * 3);
        char pair[4];
        for (char byte : page) {
            std::snprintf(pair, sizeof pair, "%02X", unsigned(uchar(byte)));
            text.append(pair, 2);
        }
        benchmark::DoNotOptimize(text.data());
        plain += double(timer.nsecsElapsed());
        timer.restart();
        benchmark::DoNotOptimize(BinaryReaderService::hexDump(page, 0, 16));
        const double elapsed = double(timer.nsecsElapsed());
        dump += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["dumpVsSnprintf"] = dump / plain;
}

bool makeFiles()
{
    Files &made = files();
    made.folder = std::make_unique<QTemporaryDir>();
    made.big = made.folder->filePath(QStringLiteral("sparse-6GiB.bin"));
    made.small = made.folder->filePath(QStringLiteral("small-10KB.bin"));
    QFile big(made.big);
    QFile small(made.small);
    if (!big.open(QIODevice::WriteOnly) || !big.resize(kBigSize)
        || !small.open(QIODevice::WriteOnly)
        || small.write(QByteArray(kSmallSize, 'x')) != kSmallSize) {
        std::fprintf(
            stderr, "cannot write the test files in %s\n", qPrintable(made.folder->path()));
        return false;
    }
    return true;
}

} // namespace

BENCHMARK(BM_ReadChunk)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainThreadPage)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexDump)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, makeFiles, [] {
        files().folder.reset(); // deletes the files
    });
}
