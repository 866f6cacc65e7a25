#include "core/images/ImageDecoder.h"

#include "platform/LibHeif.h"
#include "platform/RegularFile.h"
#include "platform/SystemMemory.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QMutex>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The limit QImageReader applies (bytes of a 32-bit image).
qint64 allocationLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 ? std::numeric_limits<qint64>::max() : qint64(megabytes) * 1024 * 1024;
}

qint64 pixelsOf(const QSize &size)
{
    return size.isEmpty() ? 0 : qint64(size.width()) * size.height();
}

// Whether a picture that declares this size may be decoded: within QImageReader's limit, or
// past it when it stays within the bound and the machine has memory for it and a working copy.
// A file that declares more is refused before any pixel is decoded.
bool mayAllocate(const QSize &declared)
{
    const qint64 pixels = pixelsOf(declared);
    if (pixels == 0)
        return false;
    if (pixels * 4 <= allocationLimitBytes())
        return true;
    if (pixels > ImageDecoder::kMostPixels)
        return false;
    const std::optional<qint64> available = SystemMemory::availableBytes();
    return !available || pixels * 4 * 2 <= *available;
}

// Reads with QImageReader's allocation limit raised to what a picture of the declared size needs
// (8 bytes a pixel, for 16-bit formats). The limit belongs to the process: such reads take turns
// and put it back; reads running beside them see it raised at most to the bound's size.
QImage readRaised(const QSize &declared, const std::function<QImage()> &read)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    const int before = QImageReader::allocationLimit();
    const qint64 needed = ((pixelsOf(declared) * 8) >> 20) + 1;
    if (before > 0 && before < needed)
        QImageReader::setAllocationLimit(int(needed));
    QImage image = read();
    QImageReader::setAllocationLimit(before);
    return image;
}

QSize fitted(const QSize &size, const QSize &maxPixelSize)
{
    if (maxPixelSize.isEmpty()
        || (size.width() <= maxPixelSize.width() && size.height() <= maxPixelSize.height()))
        return size;
    return size.scaled(maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

struct HeifContext
{
    // Without the library no file reads as HEIF.
    const LibHeif::Functions *heif = LibHeif::functions();
    heif_context *context = heif ? heif->contextAlloc() : nullptr;
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    ~HeifContext()
    {
        if (image)
            heif->imageRelease(image);
        if (handle)
            heif->handleRelease(handle);
        if (context)
            heif->contextFree(context);
    }
    bool open(const QString &path)
    {
        if (!context)
            return false;
        const QByteArray name = QFile::encodeName(path);
        if (heif->readFromFile(context, name.constData(), nullptr).code != heif_error_Ok)
            return false;
        return heif->primaryImageHandle(context, &handle).code == heif_error_Ok;
    }
    // The bytes must outlive the context.
    bool openData(const QByteArray &bytes)
    {
        if (!context)
            return false;
        if (heif->readFromMemory(context, bytes.constData(), size_t(bytes.size()), nullptr).code
            != heif_error_Ok)
            return false;
        return heif->primaryImageHandle(context, &handle).code == heif_error_Ok;
    }
    QSize handleSize() const
    {
        return QSize(heif->handleWidth(handle), heif->handleHeight(handle));
    }
};

QSize heifSize(const QString &path)
{
    HeifContext heif;
    if (!heif.open(path))
        return {};
    return heif.handleSize();
}

QImage decodeOpenHeif(HeifContext &heif, const QSize &maxPixelSize);

QImage decodeHeif(const QString &path, const QSize &maxPixelSize)
{
    HeifContext heif;
    if (!heif.open(path))
        return {};
    return decodeOpenHeif(heif, maxPixelSize);
}

QImage decodeOpenHeif(HeifContext &heif, const QSize &maxPixelSize)
{
    if (!mayAllocate(heif.handleSize()))
        return {};
    const LibHeif::Functions &library = *heif.heif;
    if (library
            .decodeImage(heif.handle, &heif.image, heif_colorspace_RGB,
                heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return {};
    int stride = 0;
    const uint8_t *data = library.planeReadonly(heif.image, heif_channel_interleaved, &stride);
    const int width = library.imageWidth(heif.image, heif_channel_interleaved);
    const int height = library.imageHeight(heif.image, heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // Wraps libheif's buffer only while copying it out.
    QImage image = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    const QSize target = fitted(image.size(), maxPixelSize);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool looksLikeHeif(const QByteArray &head)
{
    if (head.size() < 12)
        return false;
    const LibHeif::Functions *heif = LibHeif::functions();
    if (!heif)
        return false;
    const auto result = heif->checkFiletype(reinterpret_cast<const uint8_t *>(head.constData()),
        int(std::min<qsizetype>(head.size(), 64)));
    return result == heif_filetype_yes_supported || result == heif_filetype_maybe;
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The image as its orientation says it is shown, with its colour space.
QImage upright(QImage image, QImageIOHandler::Transformations turn)
{
    if (image.isNull() || turn == QImageIOHandler::TransformationNone)
        return image;
    const QColorSpace space = image.colorSpace();
    if (turn == QImageIOHandler::TransformationRotate270) {
        image = image.transformed(QTransform().rotate(270));
    } else {
        image = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
            turn.testFlag(QImageIOHandler::TransformationFlip));
        if (turn.testFlag(QImageIOHandler::TransformationRotate90))
            image = image.transformed(QTransform().rotate(90));
    }
    image.setColorSpace(space);
    return image;
}

// A reader and the device it reads (which outlives it): bytes in memory or a regular file. No
// reader when the file could not be opened.
struct Source
{
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QFile> file;
    std::unique_ptr<QImageReader> reader;
};

// Reads with Qt's image readers, upright, scaled down to fit within maxPixelSize (JPEG and PNG
// decode at that size); a picture past QImageReader's allocation limit is read again with the
// limit raised when mayAllocate allows its declared size. Null when no reader can read it.
QImage readWithQt(const std::function<Source()> &open, const QSize &maxPixelSize)
{
    QSize declared;
    const auto read = [&] {
        const Source source = open();
        if (!source.reader)
            return QImage();
        QImageReader &reader = *source.reader;
        if (!reader.canRead())
            return QImage();
        const QSize size = reader.size();
        declared = size;
        const QByteArray format = reader.format();
        if (!size.isEmpty() && !maxPixelSize.isEmpty() && (format == "svg" || format == "svgz")) {
            // A drawing is drawn at the size asked, larger than its own one too, never scaled up.
            reader.setScaledSize(
                size.scaled(maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
            return reader.read();
        }
        if (size.isValid() && !maxPixelSize.isEmpty()) {
            // The scaled size applies before the orientation turns the image.
            const bool swapped = swapsSides(reader.transformation());
            const QSize upright = swapped ? size.transposed() : size;
            const QSize target = fitted(upright, maxPixelSize);
            if (target != upright)
                reader.setScaledSize(swapped ? target.transposed() : target);
        }
        // Turned here rather than by the reader, whose turn drops the colour profile.
        const QImageIOHandler::Transformations turn = reader.transformation();
        reader.setAutoTransform(false);
        QImage image = upright(reader.read(), turn);
        const QSize target = fitted(image.size(), maxPixelSize);
        if (!image.isNull() && target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    QImage image = read();
    // Refused by the limit (up to 8 bytes a pixel for 16-bit formats): once more, raised.
    if (image.isNull() && pixelsOf(declared) * 8 > allocationLimitBytes() && mayAllocate(declared))
        image = readRaised(declared, read);
    return image;
}

} // namespace

namespace ImageDecoder {

bool isHeif(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    return opened.file && looksLikeHeif(opened.file->read(64));
}

bool isDrawing(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return false;
    QImageReader reader(opened.file.get());
    const QByteArray format = reader.format();
    return format == "svg" || format == "svgz";
}

QSize readSize(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return {};
    QImageReader reader(opened.file.get());
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        QSize size = reader.size();
        if (size.isValid()) {
            if (swapsSides(reader.transformation()))
                size.transpose();
            return size;
        }
    }
    if (isHeif(path))
        return heifSize(path);
    return {};
}

QImage decode(const QString &path, const QSize &maxPixelSize)
{
    QImage image = readWithQt(
        [&path] {
            Source source;
            source.file = RegularFile::open(path).file;
            if (source.file)
                source.reader = std::make_unique<QImageReader>(source.file.get());
            return source;
        },
        maxPixelSize);
    if (image.isNull() && isHeif(path))
        return decodeHeif(path, maxPixelSize);
    return image;
}

QImage decodeWhole(const QString &path, const QSize &drawingBox)
{
    return decode(path, isDrawing(path) ? drawingBox : QSize());
}

QImage decodeData(const QByteArray &bytes)
{
    QImage image = readWithQt(
        [&bytes] {
            Source source;
            source.buffer = std::make_unique<QBuffer>();
            source.buffer->setData(bytes);
            source.buffer->open(QIODevice::ReadOnly);
            source.reader = std::make_unique<QImageReader>(source.buffer.get());
            return source;
        },
        QSize());
    if (!image.isNull())
        return image;
    if (looksLikeHeif(bytes.left(64))) {
        HeifContext heif;
        if (heif.openData(bytes))
            return decodeOpenHeif(heif, QSize());
    }
    return {};
}

} // namespace ImageDecoder
