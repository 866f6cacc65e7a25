// The previews' opening work against the tools that do the same by hand, in the same run.
// PDF: opening a 100-page document and drawing page 1 at 150 dpi through the preview's session
// against `pdftoppm -r 150 -f 1 -l 1`; target within 1.5x. Documents: a first conversion of a
// .docx through OfficeDocumentConverter against the same `soffice --convert-to pdf` run by hand,
// target within 1.2x; a cached one, target under 50 ms. Images: a 24-megapixel JPEG decoded at
// full size through the image preview's session against a bare QImageReader read; target within
// 1.3x. Run: build/bench/PdfPreviewBench
#include "ScratchHome.h"

#include "core/documents/OfficeDocumentConverter.h"
#include "core/documents/PdfPreviewSession.h"
#include "features/previews/ImagePreviewSession.h"

#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

namespace {

// The scratch directory that the helpers below share. The static is made on the first call and
// lives until the process exits normally, when QTemporaryDir deletes it with its contents, so
// paths inside it hold for the whole run.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Blocks until the program ends, with no time limit (-1). A program that cannot start or exits
// with a non-zero code aborts the whole benchmark through qFatal, so a failed peer is not reported
// as a fast one.
void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
}

// An A4 report of text and shapes, written once.
QString report()
{
    const QString path = folder().filePath(QStringLiteral("report.pdf"));
    if (QFile::exists(path))
        return path;
    QPdfWriter writer(path);
    // At 72 dpi one painter unit is one PDF point, so A4 is about 595 × 842 units. The last line
    // of text sits at 40 + 49 * 15 = 775 and stays on the page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int page = 0; page < 100; ++page) {
        // The writer begins with a page already open, so 100 pages take 99 calls of newPage().
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 50; ++line) {
            painter.drawText(QPointF(40, 40 + line * 15),
                QStringLiteral("第 %1 页 第 %2 行：The quick brown fox jumps over the lazy dog")
                    .arg(page + 1)
                    .arg(line + 1));
        }
        painter.fillRect(QRectF(300, 500, 200, 120), QColor(30, 120, 200));
    }
    // Returning destroys the painter and then the writer, which completes the PDF before the
    // caller opens it.
    return path;
}

// The report is written before the loop and stays out of the timing; a new session in each
// iteration makes opening the document part of it.
void OpenAndDrawPageOneAt150Dpi(benchmark::State &state)
{
    const QString path = report();
    for (auto _ : state) {
        PdfPreviewSession session;
        session.open(path);
        EventWait::until([&] { return !session.isLoading(); }, 600000);
        // A point is 1/72 inch, so 150 dpi is a zoom of 150 / 72, about 2.08, and the A4 page
        // comes out about 1240 pixels wide.
        session.setFittedZoom(150.0 / 72.0);
        QImage page = session.pageImage(0);
        EventWait::until(
            [&] {
                // A null image means the page is not drawn yet, so the request is repeated until
                // one arrives.
                page = session.pageImage(0);
                return !page.isNull();
            },
            600000);
        benchmark::DoNotOptimize(page);
    }
}

// The time includes starting the process and encoding the PNG, which the session's side does not
// do.
void PdftoppmPageOneAt150Dpi(benchmark::State &state)
{
    const QString path = report();
    for (auto _ : state) {
        run(QStringLiteral("pdftoppm"),
            { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                QStringLiteral("-png"), path, folder().filePath(QStringLiteral("page")) });
    }
}

// A one-page word-processing document (the tests' fixture), copied anew so no cache serves it.
QString freshDocument(int round)
{
    const QString path = folder().filePath(QStringLiteral("doc%1.docx").arg(round));
    // QFile::copy does not overwrite, so a file already at this path has to go first.
    QFile::remove(path);
    QFile::copy(QStringLiteral(KELO_FIXTURES_DIR "/previews/report.docx"), path);
    return path;
}

// Turns the callback interface into a blocking call: the callback fills result, and the wait ends
// once it holds a value, be it a success or an error.
OfficeDocumentConverter::Result convert(OfficeDocumentConverter &converter, const QString &path)
{
    QObject context;
    std::optional<OfficeDocumentConverter::Result> result;
    converter.convert(
        path, &context, [&result](const OfficeDocumentConverter::Result &done) { result = done; });
    EventWait::until([&] { return result.has_value(); }, 600000);
    return *result;
}

void FirstDocumentConversion(benchmark::State &state)
{
    OfficeDocumentConverter converter;
    convert(converter, freshDocument(0)); // LibreOffice's profile made once, as after a first use
    int round = 1;
    for (auto _ : state) {
        // The warm-up used round 0, so three iterations take doc1 to doc3. Copying the fixture is
        // timed here and in SofficeByHand alike.
        if (!convert(converter, freshDocument(round++)).error.isEmpty())
            state.SkipWithError("conversion failed");
    }
}

void SofficeByHand(benchmark::State &state)
{
    // UserInstallation takes a URL, not a plain path. A profile in the scratch folder keeps these
    // runs apart from the user's own LibreOffice.
    const QString profile = QUrl::fromLocalFile(folder().filePath(QStringLiteral("profile")))
                                .toString(QUrl::FullyEncoded);
    const QString out = folder().filePath(QStringLiteral("by-hand"));
    int round = 100;
    // An untimed run that creates the profile, so the timed ones, from round 101, find it in
    // place.
    run(QStringLiteral("soffice"),
        { QStringLiteral("--headless"), QStringLiteral("--norestore"),
            QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
            QStringLiteral("pdf"), QStringLiteral("--outdir"), out, freshDocument(round++) });
    for (auto _ : state) {
        run(QStringLiteral("soffice"),
            { QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("--nolockcheck"), QStringLiteral("--nologo"),
                QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
                QStringLiteral("pdf"), QStringLiteral("--outdir"), out, freshDocument(round++) });
    }
}

void CachedDocumentPreview(benchmark::State &state)
{
    OfficeDocumentConverter converter;
    const QString path = freshDocument(1000);
    // Fills the cache, so the loop times a repeated conversion of the same path plus loading its
    // PDF.
    convert(converter, path);
    for (auto _ : state) {
        PdfPreviewSession session;
        session.open(convert(converter, path).pdfPath);
        EventWait::until([&] { return !session.isLoading(); }, 600000);
        if (session.pageCount() != 1)
            state.SkipWithError("no pages");
    }
}

// A 24-megapixel photograph-like JPEG (6000 × 4000), written once.
QString photo()
{
    const QString path = folder().filePath(QStringLiteral("photo.jpg"));
    if (QFile::exists(path))
        return path;
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 6000, 4000);
    sky.setColorAt(0, QColor(0x1E, 0x3C, 0x72));
    sky.setColorAt(1, QColor(0xF2, 0x8C, 0x38));
    painter.fillRect(image.rect(), sky);
    // Multiplying by primes and wrapping at the image's size scatters the rectangles the same way
    // every run: i = 1 lands at (1919, 729).
    for (int i = 0; i < 400; ++i)
        painter.fillRect(QRect((i * 7919) % 6000, (i * 104729) % 4000, 120, 80),
            QColor::fromHsv(i % 360, 180, 200));
    // Painting has to be finished before the image is saved.
    painter.end();
    image.save(path, "JPEG", 90);
    return path;
}

void ImagePreviewOf24Megapixels(benchmark::State &state)
{
    const QString path = photo();
    for (auto _ : state) {
        ImagePreviewSession session;
        session.open(path);
        EventWait::until([&] { return !session.isLoading(); }, 600000);
        // Catches a decode at reduced size as well as a failed one, whose null image has width 0.
        if (session.image().width() != 6000)
            state.SkipWithError("not decoded at full size");
    }
}

void QImageReaderOf24Megapixels(benchmark::State &state)
{
    const QString path = photo();
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image);
    }
}

// Fixed iteration counts replace the library's own choice and keep the slow conversions to three.
// Each preview is registered next to its peer, so the two run close together.
BENCHMARK(OpenAndDrawPageOneAt150Dpi)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PdftoppmPageOneAt150Dpi)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(FirstDocumentConversion)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SofficeByHand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CachedDocumentPreview)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ImagePreviewOf24Megapixels)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(QImageReaderOf24Megapixels)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Drawing text into the PDF needs fonts, hence QGuiApplication and not QCoreApplication.
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv);
}
