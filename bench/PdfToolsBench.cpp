// The PDF tools against the command-line tools doing the same work, both sides as processes
// started from nothing (kelo-probe, which opens the PDF module as the window does, against qpdf
// or pdftoppm), in turn in each iteration, so that the machine's load falls on both. Each
// benchmark reports the medians of both sides' wall and processor time and their ratios:
// - Extract: the split tool opening a 300-page document and extracting 100 of its pages, until
//   the output is written (`kelo-probe pdftools split doc.pdf --early --range 1-100 --action
//   extractSelected`, whose first screen of thumbnails waits for the run) against `qpdf doc.pdf
//   --pages doc.pdf 1-100 -- out.pdf`; held to 3x in wall time. ExtractWithThumbnails is the same
//   with the first screen's thumbnails drawn first.
// - Split: every page of the 300 as a PDF of its own (`... --action splitSelectedEach`) against
//   `qpdf --split-pages`; held to 3x in wall time. SplitAfterAnotherProgramsWrites is the same
//   just after another program left 512 MiB unwritten on the same disk (a file written anew and
//   not synced before each run): the split syncs its own files only, so its wall time stays
//   within 1.3x of Split's.
// - Merge: 20 copies of a 40-page document (`kelo-probe pdftools merge ... --one-call`) against
//   `qpdf --empty --pages ... -- out.pdf`.
// - Pages to PNG: a 36-page document at 144 dpi (`kelo-probe pdftools to-images`) against
//   `pdftoppm -r 144 -png`.
// - Photos to PDF: 20 JPEGs of 24 megapixels into one PDF (`kelo-probe pdftools images-to-pdf`,
//   which shows no rows and so decodes no thumbnails) against img2pdf (python3-img2pdf, as
//   `python3 -m img2pdf`); both embed each JPEG as it is.
// The cores it may run on are printed first: pin it with taskset to compare runs.
// Run: taskset -c 2,3 build/bench/PdfToolsBench
#include "DrawnPhoto.h"
#include "ScratchHome.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// An A4 document of text and shapes, written once.
QString document(int pages)
{
    const QString path = folder().filePath(QStringLiteral("doc%1.pdf").arg(pages));
    if (QFile::exists(path))
        return path;
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setPen(Qt::black);
        for (int line = 0; line < 50; ++line) {
            painter.drawText(QPointF(40, 40 + line * 15),
                QStringLiteral(
                    "第 %1 页 第 %2 行：The quick brown fox jumps over the lazy dog 0123456789")
                    .arg(page + 1)
                    .arg(line + 1));
        }
        painter.fillRect(QRectF(300, 500, 200, 120), QColor(30, 120, 200));
        painter.drawEllipse(QRectF(80, 600, 180, 180));
    }
    return path;
}

QStringList copies(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString copy = folder().filePath(QStringLiteral("copy%1.pdf").arg(i));
        if (!QFile::exists(copy))
            QFile::copy(document(40), copy);
        files << copy;
    }
    return files;
}

// A folder emptied for each run's outputs (the probe's go to the scratch home's Downloads).
QString emptied(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

QString outputFolder()
{
    return emptied(folder().filePath(QStringLiteral("out")));
}

void emptyDownloads()
{
    emptied(QDir::home().filePath(QStringLiteral("Downloads")));
}

QString probe()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../kelo-probe");
}

struct Times
{
    double wall = 0;
    double cpu = 0;
};

double childrenCpuSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One run of program to its end, its output thrown away: its wall and processor seconds.
Times run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return { double(timer.nsecsElapsed()) / 1e9, childrenCpuSeconds() - cpuBefore };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// What another program leaves on the disk before each run, outside the timing.
using Before = std::function<void()>;

// The tool and its peer in turn, each prepared by reset (outputs cleared, outside the timing) and
// by before, when given.
void compare(benchmark::State &state, const QStringList &tool, const QString &peer,
    const std::function<QStringList()> &peerArguments, const Before &before = {})
{
    std::vector<double> toolWall, toolCpu, peerWall, peerCpu, wallRatio;
    for (auto _ : state) {
        state.PauseTiming();
        emptyDownloads();
        if (before)
            before();
        state.ResumeTiming();
        const Times a = run(probe(), tool);
        state.PauseTiming();
        const QStringList arguments = peerArguments();
        if (before)
            before();
        state.ResumeTiming();
        const Times b = run(peer, arguments);
        toolWall.push_back(a.wall);
        toolCpu.push_back(a.cpu);
        peerWall.push_back(b.wall);
        peerCpu.push_back(b.cpu);
        wallRatio.push_back(a.wall / b.wall);
    }
    state.counters["tool_wall_ms"] = median(toolWall) * 1000;
    state.counters["peer_wall_ms"] = median(peerWall) * 1000;
    state.counters["tool_cpu_ms"] = median(toolCpu) * 1000;
    state.counters["peer_cpu_ms"] = median(peerCpu) * 1000;
    // The median of the pairs' ratios, and the ratio of the processor times' medians.
    state.counters["ratio_wall"] = median(wallRatio);
    state.counters["ratio_cpu"] = median(toolCpu) / median(peerCpu);
}

void Extract100Of300PagesAgainstQpdf(benchmark::State &state)
{
    const QString source = document(300);
    compare(state,
        { QStringLiteral("pdftools"), QStringLiteral("split"), source, QStringLiteral("--early"),
            QStringLiteral("--range"), QStringLiteral("1-100"), QStringLiteral("--action"),
            QStringLiteral("extractSelected") },
        QStringLiteral("qpdf"), [source] {
            return QStringList { source, QStringLiteral("--pages"), source, QStringLiteral("1-100"),
                QStringLiteral("--"), outputFolder() + QStringLiteral("/extract.pdf") };
        });
}

void ExtractWithThumbnailsAgainstQpdf(benchmark::State &state)
{
    const QString source = document(300);
    compare(state,
        { QStringLiteral("pdftools"), QStringLiteral("split"), source, QStringLiteral("--range"),
            QStringLiteral("1-100"), QStringLiteral("--action"),
            QStringLiteral("extractSelected") },
        QStringLiteral("qpdf"), [source] {
            return QStringList { source, QStringLiteral("--pages"), source, QStringLiteral("1-100"),
                QStringLiteral("--"), outputFolder() + QStringLiteral("/extract.pdf") };
        });
}

void Split300PagesAgainstQpdf(benchmark::State &state)
{
    const QString source = document(300);
    compare(state,
        { QStringLiteral("pdftools"), QStringLiteral("split"), source, QStringLiteral("--early"),
            QStringLiteral("--action"), QStringLiteral("splitSelectedEach") },
        QStringLiteral("qpdf"), [source] {
            return QStringList { QStringLiteral("--split-pages"), source,
                outputFolder() + QStringLiteral("/page.pdf") };
        });
}

// 512 MiB written by another program into a file on the disk of the outputs and not synced: the
// kernel holds it unwritten (below its background threshold) until the file is removed, before
// the next run writes it anew.
void leaveUnwrittenData()
{
    static const QString path = QDir::home().filePath(QStringLiteral("other-program.bin"));
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    const QByteArray chunk(1 << 20, 'x');
    for (int i = 0; i < 512; ++i) {
        if (file.write(chunk) != chunk.size())
            qFatal("cannot write %s", qPrintable(path));
    }
}

void SplitAfterAnotherProgramsWrites(benchmark::State &state)
{
    const QString source = document(300);
    compare(
        state,
        { QStringLiteral("pdftools"), QStringLiteral("split"), source, QStringLiteral("--early"),
            QStringLiteral("--action"), QStringLiteral("splitSelectedEach") },
        QStringLiteral("qpdf"),
        [source] {
            return QStringList { QStringLiteral("--split-pages"), source,
                outputFolder() + QStringLiteral("/page.pdf") };
        },
        leaveUnwrittenData);
    QFile::remove(QDir::home().filePath(QStringLiteral("other-program.bin")));
}

void MergeTwentyCopiesOf40PagesAgainstQpdf(benchmark::State &state)
{
    const QStringList sources = copies(20);
    compare(state,
        QStringList { QStringLiteral("pdftools"), QStringLiteral("merge") } + sources
            + QStringList { QStringLiteral("--one-call") },
        QStringLiteral("qpdf"), [sources] {
            return QStringList { QStringLiteral("--empty"), QStringLiteral("--pages") } + sources
                + QStringList { QStringLiteral("--"),
                      outputFolder() + QStringLiteral("/merged.pdf") };
        });
}

void PagesToPngAt144DpiAgainstPdftoppm(benchmark::State &state)
{
    const QString source = document(36);
    compare(state,
        { QStringLiteral("pdftools"), QStringLiteral("to-images"), source,
            QStringLiteral("--scale"), QStringLiteral("retina") },
        QStringLiteral("pdftoppm"), [source] {
            return QStringList { QStringLiteral("-r"), QStringLiteral("144"),
                QStringLiteral("-png"), source, outputFolder() + QStringLiteral("/doc") };
        });
}

// Photo-like JPEGs of 24 megapixels (gradients and shapes, quality 90), drawn once.
QStringList photos(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = folder().filePath(QStringLiteral("photo%1.jpg").arg(i));
        files << path;
        if (QFile::exists(path))
            continue;
        const QImage image = drawnPhoto(i);
        if (!image.save(path, "JPEG", 90))
            qFatal("cannot write %s", qPrintable(path));
    }
    return files;
}

void TwentyPhotosToPdfAgainstImg2pdf(benchmark::State &state)
{
    const QStringList sources = photos(20);
    compare(state,
        QStringList { QStringLiteral("pdftools"), QStringLiteral("images-to-pdf") } + sources
            + QStringList { QStringLiteral("--one-call") },
        QStringLiteral("/usr/bin/python3"), [sources] {
            return QStringList { QStringLiteral("-m"), QStringLiteral("img2pdf"),
                QStringLiteral("-o"), outputFolder() + QStringLiteral("/photos.pdf") }
            + sources;
        });
}

BENCHMARK(Extract100Of300PagesAgainstQpdf)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(ExtractWithThumbnailsAgainstQpdf)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(Split300PagesAgainstQpdf)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(SplitAfterAnotherProgramsWrites)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(MergeTwentyCopiesOf40PagesAgainstQpdf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PagesToPngAt144DpiAgainstPdftoppm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TwentyPhotosToPdfAgainstImg2pdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The processors this run may use, as taskset gives them.
void printCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    QStringList cores;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set))
            cores << QString::number(cpu);
    }
    std::printf("cores: %s\n", qPrintable(cores.join(QLatin1Char(','))));
}

} // namespace

int main(int argc, char **argv)
{
    printCores();
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
