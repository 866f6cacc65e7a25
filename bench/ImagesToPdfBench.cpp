// Images into one PDF as a user makes it: 50 photos of 24 megapixels (6000 × 4000 JPEGs, each
// with the small EXIF thumbnail a camera writes) added to the images-to-PDF list while the PDF
// tools page shows it (1200 × 760), and written into one PDF, against img2pdf
// (python3-img2pdf, run as Debian's python3 -m img2pdf), which also embeds each JPEG as it is.
// Adding reads each photo's header only; the page asks for the thumbnails of the rows in view,
// which are decoded on workers while the PDF is written. One round is timed from the adding
// until the PDF is written and every row in view shows its thumbnail, so the thumbnails in view
// count, the page's painting too; rows out of view are never decoded. Both run alternately in
// each iteration; the counters ratio_cpu (this process's processor time against img2pdf's) and
// ratio_wall should stay within 1.5. The same for photos without an embedded thumbnail, whose
// thumbnails in view are decoded at their size, is ...NoExifThumbnail. The waits sleep in the
// event loop until something arrives: no polling counts as work.
// Run: build/bench/ImagesToPdfBench
#include "DrawnPhoto.h"
#include "ScratchHome.h"

#include "features/pdftools/PdfToolsFeature.h"
#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/ImageToPdfView.h"
#include "features/pdftools/views/PdfToolsMainView.h"
#include "state/KeloState.h"

#include "platform/EventWait.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/resource.h>

#include <algorithm>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

double cpuMs(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

void putBigEndian16(QByteArray &bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

void putBigEndian32(QByteArray &bytes, quint32 value)
{
    putBigEndian16(bytes, int(value >> 16));
    putBigEndian16(bytes, int(value & 0xFFFF));
}

// An APP1 EXIF segment as a camera writes one: IFD0 (orientation 1) and IFD1 holding a 160 × 107
// JPEG thumbnail of the photo.
QByteArray exifSegment(const QImage &photo)
{
    QByteArray thumbnail;
    QBuffer buffer(&thumbnail);
    buffer.open(QIODevice::WriteOnly);
    photo.scaled(160, 107, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(&buffer, "JPEG", 85);
    QByteArray tiff("MM\0\x2A", 4);
    putBigEndian32(tiff, 8); // IFD0
    putBigEndian16(tiff, 1);
    putBigEndian16(tiff, 0x0112); // orientation, SHORT, 1
    putBigEndian16(tiff, 3);
    putBigEndian32(tiff, 1);
    putBigEndian32(tiff, 1u << 16);
    const quint32 ifd1 = quint32(tiff.size()) + 4;
    putBigEndian32(tiff, ifd1);
    putBigEndian16(tiff, 2);
    const quint32 data = ifd1 + 2 + 2 * 12 + 4;
    putBigEndian16(tiff, 0x0201); // JPEGInterchangeFormat, LONG
    putBigEndian16(tiff, 4);
    putBigEndian32(tiff, 1);
    putBigEndian32(tiff, data);
    putBigEndian16(tiff, 0x0202); // JPEGInterchangeFormatLength, LONG
    putBigEndian16(tiff, 4);
    putBigEndian32(tiff, 1);
    putBigEndian32(tiff, quint32(thumbnail.size()));
    putBigEndian32(tiff, 0);
    tiff += thumbnail;
    QByteArray segment("\xFF\xE1", 2);
    putBigEndian16(segment, int(tiff.size()) + 8);
    segment += QByteArray("Exif\0\0", 6);
    return segment + tiff;
}

// Photo-like JPEGs (gradients and shapes, quality 90), ten drawn and copied to the count, written
// once per kind.
QList<QUrl> photos(int count, bool exifThumbnail)
{
    const QString kind = exifThumbnail ? QStringLiteral("exif") : QStringLiteral("plain");
    QList<QUrl> files;
    for (int i = 0; i < count; ++i) {
        const QString path = folder().filePath(QStringLiteral("%1%2.jpg").arg(kind).arg(i));
        files << QUrl::fromLocalFile(path);
        if (QFile::exists(path))
            continue;
        if (i >= 10) {
            QFile::copy(folder().filePath(QStringLiteral("%1%2.jpg").arg(kind).arg(i % 10)), path);
            continue;
        }
        const QImage image = drawnPhoto(i);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        if (exifThumbnail)
            jpeg.insert(2, exifSegment(image)); // right after SOI, where cameras put it
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    return files;
}

// Whether every row the list shows has its thumbnail (or says why it has none).
bool rowsInViewShowThumbnails(PdfToolsViewModel &vm, const PdfToolsMainView &page)
{
    const auto *view = qobject_cast<const ImageToPdfView *>(page.tool());
    if (!view)
        qFatal("the images-to-PDF tab is not shown");
    int shown = 0;
    for (const ImageToPdfItem &item : vm.imageToPdfItems()) {
        const PdfListRow *row = view->list()->rowOf(item.id);
        if (!row || !row->isVisible())
            continue;
        ++shown;
        if (!item.thumbnail && item.problem.isEmpty())
            return false;
    }
    return shown > 0;
}

// Adds the photos to the images-to-PDF list the page shows and writes the PDF, as a user does;
// the thumbnails made.
int addAndWrite(PdfToolsViewModel &vm, const PdfToolsMainView &page, const QList<QUrl> &sources)
{
    QString written;
    vm.onReveal = [&](const QString &path) { written = path; };
    bool added = false;
    vm.addImageToPdfItems(sources, [&](int) { added = true; });
    EventWait::until([&] { return added; }, 600000);
    if (vm.imageToPdfItems().size() != sources.size())
        qFatal("not every photo was added");
    vm.createPdfFromImages();
    EventWait::until(
        [&] {
            return !vm.isCreatingPdfFromImages() && vm.workInFlight() == 0
                && rowsInViewShowThumbnails(vm, page);
        },
        600000);
    if (written.isEmpty())
        qFatal("no PDF written");
    QFile::remove(written);
    return int(std::count_if(vm.imageToPdfItems().cbegin(), vm.imageToPdfItems().cend(),
        [](const ImageToPdfItem &item) { return bool(item.thumbnail); }));
}

void img2pdf(const QList<QUrl> &sources)
{
    const QString out = folder().filePath(QStringLiteral("img2pdf.pdf"));
    QStringList arguments { QStringLiteral("-m"), QStringLiteral("img2pdf"), QStringLiteral("-o"),
        out };
    for (const QUrl &url : sources)
        arguments << url.toLocalFile();
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("img2pdf failed");
    QFile::remove(out);
}

void addAndWriteAgainstImg2pdf(benchmark::State &state, bool exifThumbnail)
{
    const QList<QUrl> sources = photos(50, exifThumbnail);
    KeloState kelo { { PdfToolsFeature::model() } };
    PdfToolsViewModel &vm = kelo.viewModel<PdfToolsViewModel>();
    vm.setSelectedTab(PdfToolTab::imageToPdf);
    PdfToolsMainView page(kelo);
    page.resize(1200, 760);
    page.show();
    QCoreApplication::processEvents();
    double toolCpu = 0, toolWall = 0, peerCpu = 0, peerWall = 0;
    int thumbnails = 0;
    for (auto _ : state) {
        vm.setImageToPdfItems({});
        QCoreApplication::processEvents();
        double cpu = cpuMs(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        thumbnails = addAndWrite(vm, page, sources);
        toolWall += double(timer.nsecsElapsed()) / 1e6;
        toolCpu += cpuMs(RUSAGE_SELF) - cpu;
        cpu = cpuMs(RUSAGE_CHILDREN);
        timer.start();
        img2pdf(sources);
        peerWall += double(timer.nsecsElapsed()) / 1e6;
        peerCpu += cpuMs(RUSAGE_CHILDREN) - cpu;
    }
    const double n = double(state.iterations());
    state.counters["tool_cpu_ms"] = toolCpu / n;
    state.counters["img2pdf_cpu_ms"] = peerCpu / n;
    state.counters["tool_wall_ms"] = toolWall / n;
    state.counters["img2pdf_wall_ms"] = peerWall / n;
    state.counters["ratio_cpu"] = toolCpu / peerCpu;
    state.counters["ratio_wall"] = toolWall / peerWall;
    state.counters["thumbnails_made"] = thumbnails; // the rows in view, of 50
}

void Add50PhotosAndWriteAgainstImg2pdf(benchmark::State &state)
{
    addAndWriteAgainstImg2pdf(state, true);
}

void Add50PhotosAndWriteAgainstImg2pdfNoExifThumbnail(benchmark::State &state)
{
    addAndWriteAgainstImg2pdf(state, false);
}

BENCHMARK(Add50PhotosAndWriteAgainstImg2pdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Add50PhotosAndWriteAgainstImg2pdfNoExifThumbnail)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
