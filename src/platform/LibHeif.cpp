#include "platform/LibHeif.h"

#include "platform/SharedLibrary.h"

#include <QIODevice>

namespace LibHeif {

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libheif.so.1", "LibHeif", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.checkFiletype, "heif_check_filetype");
            resolve(f.contextAlloc, "heif_context_alloc");
            resolve(f.contextFree, "heif_context_free");
            resolve(f.readFromFile, "heif_context_read_from_file");
            resolve(f.readFromMemory, "heif_context_read_from_memory_without_copy");
            resolve(f.readFromReader, "heif_context_read_from_reader");
            resolve(f.primaryImageHandle, "heif_context_get_primary_image_handle");
            resolve(f.handleRelease, "heif_image_handle_release");
            resolve(f.handleWidth, "heif_image_handle_get_width");
            resolve(f.handleHeight, "heif_image_handle_get_height");
            resolve(f.decodeImage, "heif_decode_image");
            resolve(f.imageCreate, "heif_image_create");
            resolve(f.imageRelease, "heif_image_release");
            resolve(f.addPlane, "heif_image_add_plane");
            resolve(f.plane, "heif_image_get_plane");
            resolve(f.planeReadonly, "heif_image_get_plane_readonly");
            resolve(f.imageWidth, "heif_image_get_width");
            resolve(f.imageHeight, "heif_image_get_height");
            resolve(f.encoderForFormat, "heif_context_get_encoder_for_format");
            resolve(f.encoderRelease, "heif_encoder_release");
            resolve(f.setLossyQuality, "heif_encoder_set_lossy_quality");
            resolve(f.encodeImage, "heif_context_encode_image");
            resolve(f.write, "heif_context_write");
            resolve(f.metadataBlockCount, "heif_image_handle_get_number_of_metadata_blocks");
            resolve(f.metadataBlockIds, "heif_image_handle_get_list_of_metadata_block_IDs");
            resolve(f.metadataSize, "heif_image_handle_get_metadata_size");
            resolve(f.metadata, "heif_image_handle_get_metadata");
            resolve(f.addExifMetadata, "heif_context_add_exif_metadata");
            resolve(f.setRawColorProfile, "heif_image_set_raw_color_profile");
        });
    return loaded ? &*loaded : nullptr;
}

namespace {

int64_t devicePosition(void *source)
{
    return static_cast<DeviceSource *>(source)->device->pos();
}

int deviceRead(void *data, size_t size, void *source)
{
    QIODevice *device = static_cast<DeviceSource *>(source)->device;
    return device->read(static_cast<char *>(data), qint64(size)) == qint64(size) ? 0 : -1;
}

int deviceSeek(int64_t position, void *source)
{
    return static_cast<DeviceSource *>(source)->device->seek(position) ? 0 : -1;
}

heif_reader_grow_status deviceWaitForSize(int64_t target, void *source)
{
    return target <= static_cast<DeviceSource *>(source)->size
        ? heif_reader_grow_status_size_reached
        : heif_reader_grow_status_size_beyond_eof;
}

constexpr heif_reader kDeviceReader { 1, &devicePosition, &deviceRead, &deviceSeek,
    &deviceWaitForSize };

} // namespace

heif_error readFromDevice(
    const Functions &heif, heif_context *context, DeviceSource &source, QIODevice &device)
{
    if (!device.seek(0))
        return { heif_error_Input_does_not_exist, heif_suberror_Unspecified, "no device" };
    source = { &device, device.size() };
    return heif.readFromReader(context, &kDeviceReader, &source, nullptr);
}

} // namespace LibHeif
