// The PDF tools' heavy operations against the command-line tools doing the same, run in the same
// benchmark. Merge: 20 copies of a 40-page document into one through the PDF module's mergePdfs
// against `qpdf --empty --pages … -- out`; target within 1.5x. Pages to PNG: a 36-page document
// as one PNG per page at 144 dpi through its makeLongImage against
// `pdftoppm -r 144 -png`; target within 2x. Extract: the split tool opening a 300-page document
// and extracting 100 of its pages (its first screen of thumbnails drawn meanwhile) against
// `qpdf doc.pdf --pages doc.pdf 1-100 -- out`, both timed in each iteration; the counter
// ratio_extract (from choosing the file to the written output) should stay within 3;
// ratio_first_screen also waits for the first screen's thumbnails, drawn alongside.
// Run: build/bench/PdfToolsBench
#include "ScratchHome.h"

#include "features/pdftools/PdfProcessingModule.h"
#include "features/pdftools/PdfToolsViewModel.h"

#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A guard on the waits for the tool's work, which ends long before it.
constexpr int kPatienceMs = 600000;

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

QString outputFolder()
{
    const QString path = folder().filePath(QStringLiteral("out"));
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

void MergeTwentyCopiesOf40Pages(benchmark::State &state)
{
    const QStringList sources = copies(20);
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    if (!pdf) {
        state.SkipWithError("no PDF module");
        return;
    }
    for (auto _ : state) {
        const QString out = outputFolder();
        const PdfToolOutcome outcome = pdf->mergePdfs(sources, out, QStringLiteral("merged.pdf"));
        if (!outcome.ok())
            state.SkipWithError("merge failed");
    }
}

void QpdfMergesTheSameCopies(benchmark::State &state)
{
    const QStringList sources = copies(20);
    for (auto _ : state) {
        const QString out = outputFolder();
        run(QStringLiteral("qpdf"),
            QStringList { QStringLiteral("--empty"), QStringLiteral("--pages") } + sources
                + QStringList { QStringLiteral("--"), out + QStringLiteral("/merged.pdf") });
    }
}

void PagesToPngAt144Dpi(benchmark::State &state)
{
    const QString source = document(36);
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    if (!pdf) {
        state.SkipWithError("no PDF module");
        return;
    }
    for (auto _ : state) {
        const PdfToolOutcome outcome = pdf->makeLongImage(source, PdfImageMode::separateImages,
            PdfImageExportFormat::png, outputFolder(), QStringLiteral("doc"), {}, 2.0);
        if (outcome.files.size() != 36)
            state.SkipWithError("export failed");
    }
}

void PdftoppmTheSamePages(benchmark::State &state)
{
    const QString source = document(36);
    for (auto _ : state) {
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"), source,
                outputFolder() + QStringLiteral("/doc") });
    }
}

// Where the time of the split tool's hand goes, in milliseconds.
struct SplitPhases
{
    double opened = 0; // until the document is listed with its pages
    double written = 0; // until the extracted file is written
    double total = 0; // until the first screen's thumbnails are drawn too
};

// The whole hand of a user: open the document in the split tool, type the range, extract.
SplitPhases splitToolExtract(const QString &source)
{
    SplitPhases phases;
    QElapsedTimer timer;
    timer.start();
    PdfToolsViewModel vm;
    vm.onReveal = [](const QString &) {};
    vm.loadSplitSource(QUrl::fromLocalFile(source));
    EventWait::until([&vm] { return vm.splitSourceItem().has_value(); }, kPatienceMs);
    phases.opened = double(timer.nsecsElapsed()) / 1e6;
    vm.setSplitAction(SplitAction::extractSelected);
    vm.applyRangeText(QStringLiteral("1-100"));
    vm.runSplitAction();
    EventWait::until([&vm] { return !vm.isSplitting(); }, kPatienceMs);
    phases.written = double(timer.nsecsElapsed()) / 1e6;
    // Done when the file is written and the first screen's thumbnails are drawn.
    EventWait::until([&vm] { return vm.workInFlight() == 0; }, kPatienceMs);
    phases.total = double(timer.nsecsElapsed()) / 1e6;
    return phases;
}

void SplitToolExtracts100Of300PagesAgainstQpdf(benchmark::State &state)
{
    const QString source = document(300);
    double tool = 0, peer = 0, opened = 0, written = 0;
    for (auto _ : state) {
        const SplitPhases phases = splitToolExtract(source);
        tool += phases.total;
        opened += phases.opened;
        written += phases.written;
        QElapsedTimer timer;
        timer.start();
        run(QStringLiteral("qpdf"),
            { source, QStringLiteral("--pages"), source, QStringLiteral("1-100"),
                QStringLiteral("--"), outputFolder() + QStringLiteral("/extract.pdf") });
        peer += double(timer.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["tool_ms"] = tool / n;
    state.counters["opened_ms"] = opened / n;
    state.counters["written_ms"] = written / n;
    state.counters["qpdf_ms"] = peer / n;
    state.counters["ratio_extract"] = written / peer;
    state.counters["ratio_first_screen"] = tool / peer;
}

BENCHMARK(SplitToolExtracts100Of300PagesAgainstQpdf)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MergeTwentyCopiesOf40Pages)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QpdfMergesTheSameCopies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PagesToPngAt144Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdftoppmTheSamePages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
