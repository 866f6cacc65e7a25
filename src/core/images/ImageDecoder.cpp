#include "core/images/ImageDecoder.h"

#include <QFile>
#include <QImageReader>

#include <libheif/heif.h>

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
    heif_context *context = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    ~HeifContext()
    {
        if (image)
            heif_image_release(image);
        if (handle)
            heif_image_handle_release(handle);
        heif_context_free(context);
    }
    bool open(const QString &path)
    {
        if (!context)
            return false;
        const QByteArray name = QFile::encodeName(path);
        if (heif_context_read_from_file(context, name.constData(), nullptr).code != heif_error_Ok)
            return false;
        return heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok;
    }
};

QSize heifSize(const QString &path)
{
    HeifContext heif;
    if (!heif.open(path))
        return {};
    return QSize(
        heif_image_handle_get_width(heif.handle), heif_image_handle_get_height(heif.handle));
}

QImage decodeHeif(const QString &path, const QSize &maxPixelSize)
{
    HeifContext heif;
    if (!heif.open(path))
        return {};
    const QSize size(
        heif_image_handle_get_width(heif.handle), heif_image_handle_get_height(heif.handle));
    if (size.isEmpty() || qint64(size.width()) * size.height() * 4 > allocationLimitBytes())
        return {};
    if (heif_decode_image(
            heif.handle, &heif.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code
        != heif_error_Ok)
        return {};
    int stride = 0;
    const uint8_t *data
        = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int height = heif_image_get_height(heif.image, heif_channel_interleaved);
    if (!data || width <= 0 || height <= 0)
        return {};
    // Wraps libheif's buffer only while copying it out.
    QImage image = QImage(data, width, height, stride, QImage::Format_RGBA8888).copy();
    const QSize target = fitted(image.size(), maxPixelSize);
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool swapsSides(QImageIOHandler::Transformations transformation)
{
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

} // namespace

namespace ImageDecoder {

bool isHeif(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64);
    if (head.size() < 12)
        return false;
    const auto result = heif_check_filetype(
        reinterpret_cast<const uint8_t *>(head.constData()), int(head.size()));
    return result == heif_filetype_yes_supported || result == heif_filetype_maybe;
}

QSize readSize(const QString &path)
{
    QImageReader reader(path);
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
    QImageReader reader(path);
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

} // namespace ImageDecoder
