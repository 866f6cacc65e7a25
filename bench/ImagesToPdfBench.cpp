// Images into one PDF: 50 photos (3000 × 2000 JPEGs) through the PDF module's
// createPdfFromImages against img2pdf (python3-img2pdf, run as Debian's python3 -m img2pdf),
// which also embeds each JPEG as it is, in the same run; target within 1.5x.
// Run: build/bench/ImagesToPdfBench
#include "ScratchHome.h"

#include "features/pdftools/PdfProcessingModule.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Photo-like JPEGs (gradients and shapes, quality 90), written once.
QStringList photos(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = folder().filePath(QStringLiteral("photo%1.jpg").arg(i));
        files << path;
        if (QFile::exists(path))
            continue;
        QImage image(3000, 2000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 3000, 2000);
        sky.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 120));
        sky.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 200, 230));
        painter.fillRect(image.rect(), sky);
        for (int s = 0; s < 300; ++s)
            painter.fillRect(QRect((s * 7919 + i * 31) % 3000, (s * 104729) % 2000, 90, 60),
                QColor::fromHsv((s * 13) % 360, 180, 200));
        painter.end();
        image.save(path, "JPEG", 90);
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

void CreatePdfFrom50Photos(benchmark::State &state)
{
    const QStringList sources = photos(50);
    const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
    if (!pdf) {
        state.SkipWithError("no PDF module");
        return;
    }
    for (auto _ : state) {
        const PdfToolOutcome outcome = pdf->createPdfFromImages(
            sources, PdfPageSizeOption::fitImage, outputFolder(), QStringLiteral("photos.pdf"));
        if (outcome.pageCount != 50)
            state.SkipWithError("not every photo became a page");
    }
}

void Img2pdfTheSamePhotos(benchmark::State &state)
{
    const QStringList sources = photos(50);
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
            QStringList { QStringLiteral("-m"), QStringLiteral("img2pdf"), QStringLiteral("-o"),
                outputFolder() + QStringLiteral("/photos.pdf") }
                + sources);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("img2pdf failed");
    }
}

BENCHMARK(CreatePdfFrom50Photos)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Img2pdfTheSamePhotos)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
