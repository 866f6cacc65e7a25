#include "features/imagetools/HeifEncoder.h"

#include <QLibrary>

#include <libheif/heif.h>

#include <cstring>
#include <type_traits>

namespace HeifEncoder {
namespace {

struct Library
{
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_get_encoder_for_format) encoderForFormat = nullptr;
    decltype(&heif_encoder_release) encoderRelease = nullptr;
    decltype(&heif_encoder_set_lossy_quality) setLossyQuality = nullptr;
    decltype(&heif_image_create) imageCreate = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_add_plane) addPlane = nullptr;
    decltype(&heif_image_get_plane) plane = nullptr;
    decltype(&heif_context_encode_image) encodeImage = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_context_write) write = nullptr;

    bool isLoaded() const { return write != nullptr; }

    static const Library &shared()
    {
        static const Library library = load();
        return library;
    }

private:
    static Library load()
    {
        QLibrary library(QStringLiteral("heif"), 1);
        Library heif;
        if (!library.load())
            return heif;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
            return function != nullptr;
        };
        const bool complete = resolve(heif.contextAlloc, "heif_context_alloc")
            && resolve(heif.contextFree, "heif_context_free")
            && resolve(heif.encoderForFormat, "heif_context_get_encoder_for_format")
            && resolve(heif.encoderRelease, "heif_encoder_release")
            && resolve(heif.setLossyQuality, "heif_encoder_set_lossy_quality")
            && resolve(heif.imageCreate, "heif_image_create")
            && resolve(heif.imageRelease, "heif_image_release")
            && resolve(heif.addPlane, "heif_image_add_plane")
            && resolve(heif.plane, "heif_image_get_plane")
            && resolve(heif.encodeImage, "heif_context_encode_image")
            && resolve(heif.handleRelease, "heif_image_handle_release")
            && resolve(heif.write, "heif_context_write");
        return complete ? heif : Library();
    }
};

heif_error appendBytes(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return { heif_error_Ok, heif_suberror_Unspecified, "" };
}

} // namespace

std::optional<QByteArray> encode(const QImage &source, int quality)
{
    const Library &heif = Library::shared();
    if (!heif.isLoaded() || source.isNull())
        return std::nullopt;
    const bool alpha = source.hasAlphaChannel();
    const QImage pixels
        = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = pixels.width();
    const int height = pixels.height();

    heif_context *context = heif.contextAlloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    heif_image_handle *handle = nullptr;
    std::optional<QByteArray> result;
    const auto ok = [](heif_error error) { return error.code == heif_error_Ok; };
    if (context && ok(heif.encoderForFormat(context, heif_compression_HEVC, &encoder))
        && ok(heif.setLossyQuality(encoder, quality))
        && ok(heif.imageCreate(width, height, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image))
        && ok(heif.addPlane(image, heif_channel_interleaved, width, height, 8))) {
        int stride = 0;
        uint8_t *plane = heif.plane(image, heif_channel_interleaved, &stride);
        const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
        if (plane) {
            for (int y = 0; y < height; ++y)
                std::memcpy(plane + qsizetype(y) * stride, pixels.constScanLine(y), rowBytes);
            if (ok(heif.encodeImage(context, image, encoder, nullptr, &handle))) {
                QByteArray bytes;
                heif_writer writer {};
                writer.writer_api_version = 1;
                writer.write = appendBytes;
                if (ok(heif.write(context, &writer, &bytes)) && !bytes.isEmpty())
                    result = bytes;
            }
        }
    }
    if (handle)
        heif.handleRelease(handle);
    if (image)
        heif.imageRelease(image);
    if (encoder)
        heif.encoderRelease(encoder);
    if (context)
        heif.contextFree(context);
    return result;
}

} // namespace HeifEncoder
