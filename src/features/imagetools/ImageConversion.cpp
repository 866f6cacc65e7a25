// Batch conversion of the image service: reading what the queue shows of a file, and converting
// one file (decode upright, resize, encode, write under a name no other file has).
#include "features/imagetools/ImageProcessingService.h"

#include "core/OutputFiles.h"
#include "core/images/ImageDecoder.h"
#include "features/imagetools/HeifEncoder.h"
#include "features/imagetools/ImageMetadata.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const QString kDomain = QStringLiteral("ImageProcessingService");

ImageProcessingService::Error serviceError(int code, const QString &description)
{
    return { kDomain, code, description };
}

ImageProcessingService::Error encodeFailure()
{
    return serviceError(500, QStringLiteral("图像转码导出失败"));
}

// The pixels alone, in sRGB: no text keys, resolution or colour profile of the source. The
// writers would otherwise carry the source's comments and dpi into the output; a source in
// another colour space is converted first, so its colours stay without its profile.
QImage withoutMetadata(const QImage &source)
{
    QImage image = source;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    QImage fresh(image.size(), image.format());
    if (fresh.isNull())
        return fresh;
    fresh.setColorTable(image.colorTable());
    const qsizetype rowBytes = std::min(fresh.bytesPerLine(), image.bytesPerLine());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(fresh.scanLine(y), image.constScanLine(y), size_t(rowBytes));
    return fresh;
}

// The format the item is written in and its file extension.
struct Output
{
    TargetImageFormat format;
    QString extension;
};

Output resolveOutput(const ImageBatchItem &item)
{
    if (item.targetFormat != TargetImageFormat::keep)
        return { item.targetFormat, EnumText::text(item.targetFormat) };
    const auto format = EnumText::value<TargetImageFormat>(item.originalFormat.toLower());
    if (!format)
        return { TargetImageFormat::png, QStringLiteral("png") };
    if (*format != TargetImageFormat::keep)
        return { *format, EnumText::text(*format) };
    // "original": the source's own extension, written in the format it names (PNG bytes are
    // never written under another format's extension).
    const QString extension = QFileInfo(RegularFile::localPath(item.fileURL)).suffix();
    const auto named = EnumText::value<TargetImageFormat>(extension.toLower());
    if (!named || *named == TargetImageFormat::keep)
        return { TargetImageFormat::png, QStringLiteral("png") };
    return { *named, extension };
}

// The name of an output inside the run's folder: the rename text's path separators become
// "_", so "../x" or "a/b" never reach another folder. The source's name is what the writer
// shortens when the whole is too long; the rename text's suffix or number and the extension are
// kept (the writer also drops leading dots, so no output is a hidden file).
OutputFiles::OutputName outputName(
    const QString &base, const QString &extension, const BatchProcessOptions &options, int index)
{
    QString text = options.renameText;
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.remove(QChar(0));
    const QString dotted = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    OutputFiles::OutputName name(base, dotted);
    switch (options.renameRule) {
    case BatchRenameRule::keep:
        break;
    case BatchRenameRule::addPrefix:
        name.stem = text + base;
        break;
    case BatchRenameRule::addSuffix:
        name.tail = text + dotted;
        break;
    case BatchRenameRule::sequential:
        name.stem = text.isEmpty() ? QStringLiteral("image") : text;
        name.tail = QLatin1Char('_')
            + QStringLiteral("%1").arg(
                qint64(options.sequenceStart) + index, 3, 10, QLatin1Char('0'))
            + dotted;
        break;
    }
    // Nothing but dots before the extension: without its leading dots it would be lost too.
    const QString whole = name.stem + name.tail;
    qsizetype dots = 0;
    while (dots < whole.size() && whole.at(dots) == QLatin1Char('.'))
        ++dots;
    if (dots == whole.size() || QStringView(whole).mid(dots) == extension)
        return { QStringLiteral("image"), dotted };
    return name;
}

std::optional<QByteArray> writeWithQt(const QImage &image, const char *format, int quality)
{
    if (!QImageWriter::supportedImageFormats().contains(format))
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// One page of the image's pixel size in points, no margins.
std::optional<QByteArray> writePdf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        pdf.setCreator(QString());
        const QPageSize page(
            QSizeF(image.size()), QPageSize::Point, QString(), QPageSize::ExactMatch);
        if (!pdf.setPageSize(page) || !pdf.setPageMargins(QMarginsF()))
            return std::nullopt;
        QPainter painter;
        if (!painter.begin(&pdf))
            return std::nullopt;
        painter.drawImage(QRectF(0, 0, image.width(), image.height()), image);
        if (!painter.end())
            return std::nullopt;
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> encodePixels(
    const QImage &image, TargetImageFormat format, int lossy, const QByteArray &exif)
{
    switch (format) {
    case TargetImageFormat::keep:
    case TargetImageFormat::png:
        return writeWithQt(image, "png", -1);
    case TargetImageFormat::jpeg:
        return writeWithQt(image, "jpeg", lossy);
    case TargetImageFormat::webp:
        return writeWithQt(image, "webp", lossy);
    case TargetImageFormat::tiff:
        return writeWithQt(image, "tiff", -1);
    case TargetImageFormat::heic:
        return HeifEncoder::encode(image, lossy, exif);
    case TargetImageFormat::pdf:
        break;
    }
    return writePdf(image);
}

// The image encoded with the EXIF block (empty: none); its colour profile goes with its colour
// space.
std::optional<QByteArray> encode(
    const QImage &image, TargetImageFormat format, double quality, const QByteArray &exif)
{
    const int lossy = int(std::round(std::clamp(quality, 0.0, 1.0) * 100));
    std::optional<QByteArray> bytes = encodePixels(image, format, lossy, exif);
    if (bytes)
        *bytes = ImageMetadata::withExif(*bytes, format, exif);
    return bytes;
}

// The path with its links and dots resolved, by its bytes (a name may be no UTF-8); empty when
// nothing is there.
QString canonical(const QString &path)
{
    char *resolved = ::realpath(RegularFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonicalPath = RegularFile::decodeName(QByteArray(resolved));
    std::free(resolved);
    return canonicalPath;
}

QString canonicalTarget(const QString &folder, const QString &name)
{
    const QString canonicalFolder = canonical(folder);
    return QDir(canonicalFolder.isEmpty() ? folder : canonicalFolder).filePath(name);
}

} // namespace

std::optional<ImageProcessingService::LoadedItem> ImageProcessingService::loadBatchItem(
    const QUrl &fileURL) const
{
    const QString path = RegularFile::localPath(fileURL);
    const QSize size = ImageDecoder::readSize(path);
    if (!size.isValid())
        return std::nullopt;
    const QFileInfo info(path);
    LoadedItem item;
    item.pixelSize = QSizeF(size);
    item.format = info.suffix().isEmpty() ? QStringLiteral("IMAGE") : info.suffix().toUpper();
    item.byteSize = RegularFile::sizeOf(path);
    item.thumbnail = ImageDecoder::decode(path, QSize(200, 200));
    return item;
}

QSizeF ImageProcessingService::targetPixelSize(
    qreal width, qreal height, const BatchProcessOptions &options)
{
    if (!(width > 0) || !(height > 0))
        return { width, height };
    QSizeF size;
    switch (options.resizeMode) {
    case ResizeMode::none:
        return { width, height };
    case ResizeMode::scale: {
        const qreal factor = std::max(options.scalePercentage / 100.0, 0.05);
        size = { std::round(width * factor), std::round(height * factor) };
        break;
    }
    case ResizeMode::fitBounds: {
        const qreal bound = options.maxBoundLength < 32 ? 32 : options.maxBoundLength;
        const qreal longer = std::max(width, height);
        if (longer <= bound)
            return { width, height };
        const qreal factor = bound / longer;
        size = { std::round(width * factor), std::round(height * factor) };
        break;
    }
    case ResizeMode::fixed:
        size = { options.fixedWidth, options.fixedHeight };
        break;
    }
    // A side that is not a number stays so, for the bounds check to refuse it.
    const auto atLeastOne = [](qreal side) { return side < 1 ? 1.0 : side; };
    return { atLeastOne(size.width()), atLeastOne(size.height()) };
}

bool ImageProcessingService::fitsOutputBounds(QSizeF size)
{
    return outputBoundProblem(size).isEmpty();
}

QString ImageProcessingService::outputBoundProblem(QSizeF size)
{
    const qreal w = std::trunc(size.width());
    const qreal h = std::trunc(size.height());
    if (std::isnan(w) || std::isnan(h) || w < 1 || h < 1)
        return QStringLiteral("目标尺寸无效");
    if (w > ImageDecoder::kLongestSide || h > ImageDecoder::kLongestSide)
        return QStringLiteral("目标尺寸超出上限（单边最多 %1 像素）")
            .arg(ImageDecoder::kLongestSide);
    if (w * h > qreal(ImageDecoder::kMostPixels))
        return QStringLiteral("目标尺寸超出上限（最多 %1 亿像素）")
            .arg(ImageDecoder::kMostPixels / 100'000'000);
    return {};
}

namespace {

// WebP holds at most this many pixels a side.
constexpr int kWebpLongestSide = 16383;

} // namespace

ImageProcessingService::BatchOutcome ImageProcessingService::processBatchItem(
    const ImageBatchItem &item, const BatchProcessOptions &options, const QUrl &outputFolder,
    int index) const
{
    BatchOutcome outcome;
    const QString source = RegularFile::localPath(item.fileURL);
    // Every bound is checked from the header, before a pixel is decoded: the source's, the
    // output's and its format's. A drawing's size is the one it is drawn at.
    const QSize declared = ImageDecoder::readSize(source);
    if (!declared.isValid()) {
        const QString reason = RegularFile::check(source);
        outcome.error = serviceError(404,
            reason == RegularFile::notRegularFileText()
                ? QStringLiteral("无法解析源图像（%1）").arg(reason)
                : QStringLiteral("无法解析源图像"));
        return outcome;
    }
    if (const QString bound = ImageDecoder::boundProblem(declared); !bound.isEmpty()) {
        outcome.error = serviceError(413, bound);
        return outcome;
    }
    const QSizeF target = targetPixelSize(declared.width(), declared.height(), options);
    if (const QString bound = outputBoundProblem(target); !bound.isEmpty()) {
        outcome.error = serviceError(500, bound);
        return outcome;
    }
    const Output output = resolveOutput(item);
    if (output.format == TargetImageFormat::webp
        && std::max(target.width(), target.height()) > kWebpLongestSide) {
        outcome.error = serviceError(500,
            QStringLiteral("目标尺寸超出 WebP 上限（单边最多 %1 像素）").arg(kWebpLongestSide));
        return outcome;
    }
    // A drawing is drawn at the output's size; pixels are decoded whole and resized.
    const ImageDecoder::Decoded decoded = ImageDecoder::decodeWholeChecked(
        source, QSize(int(target.width()), int(target.height())));
    if (decoded.problem == ImageDecoder::Decoded::Problem::incomplete) {
        outcome.error = serviceError(422, decoded.message);
        return outcome;
    }
    if (decoded.image.isNull()) {
        const bool tooLarge = decoded.problem == ImageDecoder::Decoded::Problem::tooLarge;
        outcome.error = tooLarge ? serviceError(413, decoded.message)
                                 : serviceError(404, QStringLiteral("无法解析源图像"));
        return outcome;
    }
    QImage image = decoded.image;
    const QSize pixels(int(target.width()), int(target.height()));
    if (pixels != image.size()) {
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (image.isNull()) {
            outcome.error = serviceError(500, QStringLiteral("生成缩放图像失败"));
            return outcome;
        }
    }

    const QString base = QFileInfo(source).completeBaseName();
    OutputFiles::OutputName name = outputName(base, output.extension, options, index);
    const QString folder = RegularFile::localPath(outputFolder);
    // The source is never written over, also when the folder is reached through a link.
    if (canonicalTarget(folder, name.stem + name.tail) == canonical(source))
        name = { base,
            QStringLiteral("_optimized")
                + (output.extension.isEmpty() ? QString() : QLatin1Char('.') + output.extension) };

    // Kept metadata: the source's EXIF (with its GPS) set upright, as the pixels are, and its
    // colour profile; stripped, the pixels alone in sRGB.
    const QByteArray exif = options.stripExifMetadata
        ? QByteArray()
        : ImageMetadata::uprightExif(ImageMetadata::readExif(source));
    const auto bytes = encode(options.stripExifMetadata ? withoutMetadata(image) : image,
        output.format, options.compressionQuality, exif);
    if (!bytes) {
        outcome.error = encodeFailure();
        return outcome;
    }
    // Whole under a free name, or nothing at all: no half-written output is ever listed.
    const WholeFile::Result written = OutputFiles::writeNewFile(folder, name, *bytes);
    if (!written.ok()) {
        outcome.error = Error { QStringLiteral("FileSystem"), written.errorCode,
            QStringLiteral("写入输出文件失败: ") + written.error };
        return outcome;
    }
    outcome.outputURL = RegularFile::fileUrl(written.path);
    outcome.outputSize = RegularFile::sizeOf(written.path);
    return outcome;
}
