// The PDF tools' heavy operations against the command-line tools doing the same, run in the same
// benchmark. Merge: 20 copies of a 40-page document into one through PdfProcessingService::mergePdfs
// against `qpdf --empty --pages … -- out`; target within 1.5x. Pages to PNG: a 36-page document
// as one PNG per page at 144 dpi through PdfProcessingService::makeLongImage against
// `pdftoppm -r 144 -png`; target within 2x. Run: build/bench/PdfToolsBench
#include "ScratchHome.h"

#include "features/pdftools/PdfProcessingService.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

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
                QStringLiteral("第 %1 页 第 %2 行：The quick brown fox jumps over the lazy dog 0123456789")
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
    for (auto _ : state) {
        const QString out = outputFolder();
        const PdfToolOutcome outcome
            = PdfProcessingService::mergePdfs(sources, out, QStringLiteral("merged.pdf"));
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
    for (auto _ : state) {
        const PdfToolOutcome outcome = PdfProcessingService::makeLongImage(source,
            PdfImageMode::separateImages, PdfImageExportFormat::png, outputFolder(),
            QStringLiteral("doc"), {}, 2.0);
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

BENCHMARK(MergeTwentyCopiesOf40Pages)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QpdfMergesTheSameCopies)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PagesToPngAt144Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdftoppmTheSamePages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
