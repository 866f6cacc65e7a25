// The image service against the floor of each job, in the same run:
// - processBatchItem of a 6000 × 4000 JPEG to JPEG fitting 1920 px, against the bare sequence
//   (ImageDecoder::decode, smooth scaled, QImageWriter at 85): within 1.3×;
// - stitch of eight 3000 × 2000 images vertically, against drawing them scaled into one canvas
//   with a bare QPainter: within 1.5×;
// - the blur of a 4000 × 3000 image at σ 64 against σ 6: within 1.3× (the cost does not grow
//   with σ);
// - smartCollageLayout of 60 ratios against 30: within 12× (the search remembers each group).
// Run: build/bench/ImageProcessingBench
#include "ScratchHome.h"

#include "core/Fonts.h"
#include "core/images/ImageDecoder.h"
#include "features/imagetools/ImageProcessingService.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Each channel follows a different pattern, so neighbouring pixels differ and the codec and scaler
// get no flat areas. Pixel (700, 130) has red 100 + 10 = 110, green 938 % 256 = 170 and blue 1090
// % 256 = 66. At the largest size used, x * y stays near 24 million, well within an int.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x / 7 + y / 13) % 256, (x * y / 97) % 256, (x + 3 * y) % 256);
    }
    return image;
}

// The temporary folder deletes itself with this object, so the path is valid only as long as the
// Photo lives.
struct Photo
{
    QTemporaryDir folder;
    QString path;
    Photo()
    {
        path = folder.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(90);
        writer.write(photo(6000, 4000));
    }
};

// Built on the first call and kept until exit. Both JPEG benchmarks call it before their loops, so
// drawing and encoding the source is never timed, and both read the same file.
const Photo &sharedPhoto()
{
    static const Photo file;
    return file;
}

void BM_ProcessBatchItem(benchmark::State &state)
{
    const Photo &source = sharedPhoto();
    QTemporaryDir out;
    ImageBatchItem item;
    item.fileURL = QUrl::fromLocalFile(source.path);
    item.originalFormat = QStringLiteral("JPG");
    item.targetFormat = TargetImageFormat::jpeg;
    BatchProcessOptions options;
    options.resizeMode = ResizeMode::fitBounds;
    options.maxBoundLength = 1920;
    options.targetFormat = TargetImageFormat::jpeg;
    // Rises with every iteration, so each call gets a new sequence number. The output folder is
    // removed when the function returns.
    int index = 0;
    for (auto _ : state) {
        options.renameRule = BatchRenameRule::sequential;
        const auto outcome = ImageProcessingService::shared().processBatchItem(
            item, options, QUrl::fromLocalFile(out.path()), index++);
        benchmark::DoNotOptimize(outcome.outputSize);
    }
}
BENCHMARK(BM_ProcessBatchItem)->Unit(benchmark::kMillisecond);

void BM_BareDecodeScaleEncode(benchmark::State &state)
{
    const Photo &source = sharedPhoto();
    QTemporaryDir out;
    int index = 0;
    for (auto _ : state) {
        const QImage image = ImageDecoder::decode(source.path);
        // 1920 / 6000 = 0.32 and 4000 × 0.32 = 1280, so the fixed size already keeps the 3:2 shape
        // and ignoring the aspect ratio distorts nothing. A change to the source size or to the
        // 1920 bound above has to be carried over here.
        const QImage scaled
            = image.scaled(1920, 1280, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImageWriter writer(out.filePath(QStringLiteral("bare_%1.jpg").arg(index++)), "jpeg");
        writer.setQuality(85);
        benchmark::DoNotOptimize(writer.write(scaled));
    }
}
BENCHMARK(BM_BareDecodeScaleEncode)->Unit(benchmark::kMillisecond);

QList<StitchImageItem> stitchItems()
{
    QList<StitchImageItem> items;
    for (int i = 0; i < 8; ++i) {
        StitchImageItem item;
        // A separate call for each item gives eight buffers of 24 MB rather than one implicitly
        // shared image, so each draw reads its own memory.
        item.image = photo(3000, 2000);
        item.originalDimensions = QSizeF(3000, 2000);
        items.append(item);
    }
    return items;
}

void BM_StitchVertical(benchmark::State &state)
{
    const QList<StitchImageItem> items = stitchItems();
    StitchOptions options;
    options.direction = StitchLayoutDirection::vertical;
    for (auto _ : state) {
        const auto result = ImageProcessingService::shared().stitch(items, options);
        benchmark::DoNotOptimize(result->image.constBits());
    }
}
BENCHMARK(BM_StitchVertical)->Unit(benchmark::kMillisecond);

void BM_BarePainterCanvas(benchmark::State &state)
{
    const QList<StitchImageItem> items = stitchItems();
    for (auto _ : state) {
        // Width is 3000 plus a margin of 20 on each side. Height is 40 for the margins, 16000 for
        // the images and 112 for seven gaps of 16, in all 16152. The last image starts at 20 + 7 ×
        // 2016 = 14132 and ends at 16132, leaving the bottom margin.
        QImage canvas(3040, 20 * 2 + 8 * 2000 + 7 * 16, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        qreal y = 20;
        for (const StitchImageItem &item : items) {
            painter.drawImage(QRectF(20, y, 3000, 2000), item.image);
            y += 2016;
        }
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_BarePainterCanvas)->Unit(benchmark::kMillisecond);

void BM_Blur(benchmark::State &state)
{
    // Made once, outside the timing. Each pass blurs this same sharp image into a new one, so
    // blurs do not build up over the iterations.
    const QImage image = photo(4000, 3000);
    for (auto _ : state) {
        const QImage blurred = ImageProcessingService::shared().makeFilteredImage(
            image, qreal(state.range(0)), EditorToolType::blur);
        benchmark::DoNotOptimize(blurred.constBits());
    }
}
BENCHMARK(BM_Blur)->Arg(6)->Arg(64)->Unit(benchmark::kMillisecond);

// The ratios repeat seven values from 0.5 to 2.72, so the list is the same on every run and the
// 30-ratio list is the start of the 60-ratio one.
void BM_SmartCollageLayout(benchmark::State &state)
{
    QList<qreal> ratios;
    for (int i = 0; i < state.range(0); ++i)
        ratios.append(0.5 + 0.37 * (i % 7));
    for (auto _ : state) {
        const QList<QRectF> cells = ImageProcessingService::shared().smartCollageLayout(
            ratios, QRectF(20, 20, 2008, 2008), 16);
        benchmark::DoNotOptimize(cells.constData());
    }
}
BENCHMARK(BM_SmartCollageLayout)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

// No widgets are made here, so QGuiApplication is enough; fonts and text drawn with QPainter need
// at least that.
int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv, Fonts::install);
}
