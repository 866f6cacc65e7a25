#include "core/images/ImageDecoder.h"

#include "platform/LibHeif.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <memory>

namespace {

// The limit QImageReader applies, used for HEIF too (bytes of a 32-bit image).
qint64 allocationLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes <= 0 ? std::numeric_limits<qint64>::max() : qint64(megabytes) * 1024 * 1024;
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
    QSize handleSize() const { return QSize(heif->handleWidth(handle), heif->handleHeight(handle)); }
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
    const QSize size = heif.handleSize();
    if (size.isEmpty() || qint64(size.width()) * size.height() * 4 > allocationLimitBytes())
        return {};
    const LibHeif::Functions &library = *heif.heif;
    if (library.decodeImage(heif.handle, &heif.image, heif_colorspace_RGB,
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
    const auto result = heif->checkFiletype(
        reinterpret_cast<const uint8_t *>(head.constData()), int(std::min<qsizetype>(head.size(), 64)));
    return result == heif_filetype_yes_supported || result == heif_filetype_maybe;
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

namespace ImageDecoder {

bool isHeif(const QString &path)
{
    const RegularFile::Opened opened = RegularFile::open(path);
    return opened.file && looksLikeHeif(opened.file->read(64));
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
    const RegularFile::Opened opened = RegularFile::open(path);
    if (!opened.file)
        return {};
    QImageReader reader(opened.file.get());
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid() && !maxPixelSize.isEmpty()) {
            // The scaled size applies before the orientation turns the image.
            const bool swapped = swapsSides(reader.transformation());
            QSize upright = swapped ? size.transposed() : size;
            QSize target = fitted(upright, maxPixelSize);
            if (target != upright)
                reader.setScaledSize(swapped ? target.transposed() : target);
        }
        QImage image = reader.read();
        if (!image.isNull()) {
            const QSize target = fitted(image.size(), maxPixelSize);
            if (target != image.size())
                image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return image;
        }
    }
    if (isHeif(path))
        return decodeHeif(path, maxPixelSize);
    return {};
}

QImage decodeData(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    if (looksLikeHeif(bytes.left(64))) {
        HeifContext heif;
        if (heif.openData(bytes))
            return decodeOpenHeif(heif, QSize());
    }
    return {};
}

} // namespace ImageDecoder
