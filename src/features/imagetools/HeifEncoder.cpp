/*
 * Encodes a QImage to HEIC in memory through libheif's C functions, reached by a table of function
 * pointers. The pixels are converted to 8-bit interleaved RGB or RGBA, copied into a libheif
 * image, encoded, given the EXIF block and written into a byte array. Each step depends on the one
 * before, and a failing step falls through to the shared release code at the end with the result
 * still absent.
 */
#include "features/imagetools/HeifEncoder.h"

#include "platform/LibHeif.h"

#include <QColorSpace>

#include <cstring>

namespace HeifEncoder {
namespace {

// libheif hands over the finished file through this callback, with userdata being the QByteArray
// passed to write. It appends, so output arriving in several pieces is joined in order.
heif_error appendBytes(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), qsizetype(size));
    return { heif_error_Ok, heif_suberror_Unspecified, "" };
}

} // namespace

std::optional<QByteArray> encode(const QImage &source, int quality, const QByteArray &exif)
{
    const LibHeif::Functions *library = LibHeif::functions();
    if (!library || source.isNull())
        return std::nullopt;
    const LibHeif::Functions &heif = *library;
    const bool alpha = source.hasAlphaChannel();
    // The format must match the chroma chosen below: four bytes a pixel with alpha, three without.
    // The target format is not premultiplied, so premultiplied sources are converted back here.
    const QImage pixels
        = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = pixels.width();
    const int height = pixels.height();

    heif_context *context = heif.contextAlloc();
    // These pointers start as null so that the release code can tell which objects were created,
    // wherever the chain stopped.
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    heif_image_handle *handle = nullptr;
    std::optional<QByteArray> result;
    const auto ok = [](heif_error error) { return error.code == heif_error_Ok; };
    // The && chain stops at the first failure, so no call gets an encoder or image that an earlier
    // one did not deliver.
    if (context && ok(heif.encoderForFormat(context, heif_compression_HEVC, &encoder))
        && ok(heif.setLossyQuality(encoder, quality))
        && ok(heif.imageCreate(width, height, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image))
        && ok(heif.addPlane(image, heif_channel_interleaved, width, height, 8))) {
        int stride = 0;
        uint8_t *plane = heif.plane(image, heif_channel_interleaved, &stride);
        const size_t rowBytes = size_t(width) * (alpha ? 4 : 3);
        // Taken from the source image; one without a valid colour space is written without a
        // profile.
        const QByteArray icc
            = source.colorSpace().isValid() ? source.colorSpace().iccProfile() : QByteArray();
        if (!icc.isEmpty())
            heif.setRawColorProfile(image, "prof", icc.constData(), size_t(icc.size()));
        if (plane) {
            // Rows are copied one at a time because both sides may pad them: at a width of 5, an
            // RGB row has 15 bytes of pixels but takes 16 in the QImage, and libheif reports its
            // own stride.
            for (int y = 0; y < height; ++y)
                std::memcpy(plane + qsizetype(y) * stride, pixels.constScanLine(y), rowBytes);
            // EXIF is attached to the handle that the encoding returns, so it can't be added
            // earlier. If attaching it fails, the whole encode gives no result.
            if (ok(heif.encodeImage(context, image, encoder, nullptr, &handle))
                && (exif.isEmpty()
                    || ok(heif.addExifMetadata(
                        context, handle, exif.constData(), int(exif.size()))))) {
                QByteArray bytes;
                heif_writer writer {};
                writer.writer_api_version = 1;
                writer.write = appendBytes;
                if (ok(heif.write(context, &writer, &bytes)) && !bytes.isEmpty())
                    result = bytes;
            }
        }
    }
    // Success and failure both pass here; the context goes last, after the objects obtained while
    // working with it.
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
