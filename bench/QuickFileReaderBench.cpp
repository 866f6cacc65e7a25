// The quick file reader on a 500 MB log, in UTF-8 and in GB18030, against the least any reader
// must do in the same process: read the first 20 MiB and decode them once with ICU in the known
// encoding. Targets: readFile within 1.5x of that; time and peak memory for the 500 MB file equal
// those for its 20 MiB prefix (the lines the reader shows of it, as a file of its own). The reader
// is not told the encoding: beyond the baseline it counts the lines and detects the encoding (for
// GB18030 a strict UTF-8 attempt that fails at the first Chinese line and a UTF-8 tally that
// gives up after a part of the text, before the GB18030 decoding).
//
// The files are made in a temporary folder when the bench starts (mixed Chinese and English log
// lines, the same every run) and deleted when it ends. Each iteration times the baseline and the
// reader on both files one after the other, so all see the same load. Counters: the wall times,
// their ratios (bigVsBaseline <= 1.5, bigVsPrefix about 1; also in thread CPU time), and the
// reader's peak resident memory above where it started, bigPeakMB = prefixPeakMB (VmHWM after
// resetting it through /proc/self/clear_refs, freed heap given back first; BM_PeakCalibration
// shows 32 MiB reading as 32).
// Run: build/bench/QuickFileReaderBench
#include "PeakMemory.h"
#include "ScratchHome.h"

#include "features/quickview/QuickFileReaderService.h"
#include "features/quickview/QuickViewViewModel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <unicode/ucnv.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 kLimit = QuickViewViewModel::readLimitBytes; // 20 MiB
constexpr qint64 kBigSize = 500LL * 1000 * 1000;

enum Encoding { kUtf8, kGb18030 };
enum Size { kBig, kPrefix };

const char *icuName(Encoding encoding)
{
    return encoding == kUtf8 ? "UTF-8" : "gb18030";
}

struct Files
{
    std::unique_ptr<QTemporaryDir> folder;
    QString path[2][2]; // [Encoding][Size]
};

Files &files()
{
    static Files instance;
    return instance;
}

// About 4 MiB of log lines: timestamps, levels, threads, Chinese and English messages.
QString makeLogBlock()
{
    static const char16_t *const messages[] = {
        u"用户 %1 登录成功，来源 IP 10.0.%2.%3",
        u"request GET /api/v1/orders?page=%1 done in %2 ms status=200 bytes=%3",
        u"订单 #%1 已提交，金额 ¥%2.%3，等待支付回调",
        u"upstream timeout after %2 ms, retry %3/3 (#%1) — 上游服务超时",
        u"缓存命中率 %1%，淘汰 %2 条记录，当前容量 %3 MB",
        u"scheduled job sync-inventory finished: %1 items, %2 skipped, %3 failed",
        u"数据库连接池已满（%2/%3），请求 #%1 排队中",
        u"received message from queue orders.created offset=%1 partition=%2 lag=%3",
    };
    static const char *const levels[] = { "INFO ", "DEBUG", "WARN ", "ERROR" };
    QString text;
    text.reserve(2 * 1024 * 1024 + 256);
    for (int i = 0; text.size() < 2 * 1024 * 1024; ++i) {
        const QString message = QString::fromUtf16(messages[i % 8])
                                    .arg(i * 37 % 100000)
                                    .arg(i * 13 % 1000)
                                    .arg(i % 256);
        text += QStringLiteral("2026-12-17 %1:%2:%3.%4 %5 [工作线程-%6] ")
                    .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                    .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i % 1000, 3, 10, QLatin1Char('0'))
                    .arg(QLatin1String(levels[i % 4]))
                    .arg(i % 16)
            + message + u'\n';
    }
    return text;
}

QByteArray encode(const QString &text, Encoding encoding)
{
    if (encoding == kUtf8)
        return text.toUtf8();
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(icuName(encoding), &error);
    QByteArray bytes(text.size() * 4 + 16, Qt::Uninitialized);
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), int32_t(bytes.size()),
        reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &error);
    ucnv_close(converter);
    if (U_FAILURE(error))
        qFatal("cannot encode the log block: %s", u_errorName(error));
    bytes.truncate(length);
    return bytes;
}

bool writeFiles(const QString &folder, Encoding encoding, const QByteArray &block, Files &into)
{
    const QString name = QString::fromLatin1(icuName(encoding));
    const QString bigPath = folder + u'/' + name + QStringLiteral("-500MB.log");
    QFile big(bigPath);
    if (!big.open(QIODevice::WriteOnly))
        return false;
    for (qint64 written = 0; written < kBigSize;) {
        const qint64 part = std::min<qint64>(block.size(), kBigSize - written);
        if (big.write(block.constData(), part) != part)
            return false;
        written += part;
    }
    // On disk before the bench starts: no writeback of a gigabyte while it measures.
    if (!big.flush() || ::fsync(big.handle()) != 0)
        return false;
    big.close();
    // The prefix: the first 20 MiB up to and with their last line feed.
    QFile bigAgain(bigPath);
    if (!bigAgain.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = bigAgain.read(kLimit);
    head.truncate(head.lastIndexOf('\n') + 1);
    const QString prefixPath = folder + u'/' + name + QStringLiteral("-prefix.log");
    QFile prefixFile(prefixPath);
    if (!prefixFile.open(QIODevice::WriteOnly) || prefixFile.write(head) != head.size())
        return false;
    into.path[encoding][kBig] = bigPath;
    into.path[encoding][kPrefix] = prefixPath;
    return true;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What any reader of the file must do: read its first 20 MiB and decode the lines in them once.
qsizetype baselineRead(const QString &path, Encoding encoding)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    // Buffers left uninitialised, as the reader's are.
    const std::unique_ptr<char[]> bytes(new char[size_t(kLimit)]);
    size_t filled = 0;
    while (filled < size_t(kLimit)) {
        const ssize_t read = ::read(descriptor, bytes.get() + filled, size_t(kLimit) - filled);
        if (read <= 0)
            break;
        filled += size_t(read);
    }
    ::close(descriptor);
    const QByteArrayView view(bytes.get(), qsizetype(filled));
    const qsizetype end = view.lastIndexOf('\n');
    UErrorCode error = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(icuName(encoding), &error);
    const std::unique_ptr<UChar[]> text(new UChar[size_t(end) + 16]);
    const int32_t length = ucnv_toUChars(
        converter, text.get(), int32_t(end) + 16, view.data(), int32_t(end), &error);
    ucnv_close(converter);
    return U_SUCCESS(error) ? length : -1;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
    double peakMb = 0;
};

// Runs work once, adding its wall and thread CPU time; with measurePeak, also its peak resident
// memory above where it started.
template<typename Work> auto timed(Timing &timing, bool measurePeak, Work &&work)
{
    const qint64 before = measurePeak ? PeakMemory::startPeak() : 0;
    QElapsedTimer timer;
    timer.start();
    const double cpu = threadCpuSeconds();
    auto result = work();
    timing.cpu += threadCpuSeconds() - cpu;
    timing.wall += double(timer.nsecsElapsed()) / 1e9;
    if (measurePeak)
        timing.peakMb = std::max(timing.peakMb, double(PeakMemory::peakAboveKb(before)) / 1024.0);
    return result;
}

// One encoding: each iteration runs the baseline, the reader on the 500 MB file and the reader on
// its prefix, one after the other, so all three see the same load. The iteration time is the
// reader's on the 500 MB file.
void BM_ReadFile(benchmark::State &state)
{
    const auto encoding = Encoding(state.range(0));
    const QString &bigPath = files().path[encoding][kBig];
    const QString &prefixPath = files().path[encoding][kPrefix];
    // Warm the page cache, so the disk is out of the comparison.
    baselineRead(bigPath, encoding);
    QuickFileReaderService::readFile(bigPath, kLimit);
    QuickFileReaderService::readFile(prefixPath, kLimit);

    Timing baseline, big, prefix;
    qint64 lines[2] = {};
    QString encodingName;
    for (auto _ : state) {
        if (timed(baseline, false, [&] { return baselineRead(bigPath, encoding); }) <= 0) {
            state.SkipWithError("the baseline could not decode the file");
            return;
        }
        const double bigBefore = big.wall;
        for (const Size size : { kBig, kPrefix }) {
            const QuickFileReadResult result = timed(size == kBig ? big : prefix, true, [&] {
                return QuickFileReaderService::readFile(files().path[encoding][size], kLimit);
            });
            if (result.error || result.content.isEmpty()) {
                state.SkipWithError("the reader failed");
                return;
            }
            lines[size] = result.lineCount;
            encodingName = result.encodingName;
        }
        state.SetIterationTime(big.wall - bigBefore);
    }
    const double n = double(state.iterations());
    state.counters["baselineMs"] = baseline.wall / n * 1e3;
    state.counters["bigMs"] = big.wall / n * 1e3;
    state.counters["prefixMs"] = prefix.wall / n * 1e3;
    state.counters["bigVsBaseline"] = big.wall / baseline.wall;
    state.counters["bigVsBaselineCpu"] = big.cpu / baseline.cpu;
    state.counters["prefixVsBaseline"] = prefix.wall / baseline.wall;
    state.counters["bigVsPrefix"] = big.wall / prefix.wall;
    state.counters["bigVsPrefixCpu"] = big.cpu / prefix.cpu;
    state.counters["bigPeakMB"] = big.peakMb;
    state.counters["prefixPeakMB"] = prefix.peakMb;
    state.counters["lines"] = double(lines[kBig]);
    if (lines[kBig] != lines[kPrefix])
        state.SkipWithError("the 500 MB file and its prefix showed different lines");
    state.SetLabel(encodingName.toStdString());
}

// Calibration of the peak measurement: 32 MiB allocated, touched and freed show as about 32.
void BM_PeakCalibration(benchmark::State &state)
{
    double peakMb = 0;
    for (auto _ : state) {
        const qint64 before = PeakMemory::startPeak();
        {
            QByteArray block(32 * 1024 * 1024, 'x');
            benchmark::DoNotOptimize(block.data());
        }
        peakMb = double(PeakMemory::peakAboveKb(before)) / 1024.0;
    }
    state.counters["peakAboveStartMB"] = peakMb;
}

// The test files of both encodings in a temporary folder; false (said on stderr) where they
// cannot be made.
bool makeFiles()
{
    // Big blocks come from and go back to the system at once, so resident memory shows them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    Files &made = files();
    made.folder = std::make_unique<QTemporaryDir>(
        QDir::tempPath() + QStringLiteral("/kelo-reader-bench-XXXXXX"));
    if (!made.folder->isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    const QString block = makeLogBlock();
    for (const Encoding encoding : { kUtf8, kGb18030 }) {
        if (!writeFiles(made.folder->path(), encoding, encode(block, encoding), made)) {
            std::fprintf(
                stderr, "cannot write the test files in %s\n", qPrintable(made.folder->path()));
            return false;
        }
    }
    std::fprintf(stderr, "made 2 x 500 MB in %.1f s\n", double(timer.elapsed()) / 1e3);
    return true;
}

} // namespace

BENCHMARK(BM_PeakCalibration)->Iterations(1);
BENCHMARK(BM_ReadFile)
    ->Arg(kUtf8)
    ->Arg(kGb18030)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QCoreApplication>(argc, argv, makeFiles, [] {
        files().folder.reset(); // deletes the files
    });
}
