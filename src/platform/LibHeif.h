#pragma once

#include <libheif/heif.h>

#include <QtGlobal>

class QIODevice;

// libheif, and the codecs it pulls in (x265, aom, dav1d, de265), loaded on the first HEIF image
// read or written (see platform/SharedLibrary). Calls go through the table.
namespace LibHeif {

struct Functions
{
    decltype(&::heif_check_filetype) checkFiletype;
    decltype(&::heif_context_alloc) contextAlloc;
    decltype(&::heif_context_free) contextFree;
    decltype(&::heif_context_read_from_file) readFromFile;
    decltype(&::heif_context_read_from_memory_without_copy) readFromMemory;
    decltype(&::heif_context_read_from_reader) readFromReader;
    decltype(&::heif_context_get_primary_image_handle) primaryImageHandle;
    decltype(&::heif_image_handle_release) handleRelease;
    decltype(&::heif_image_handle_get_width) handleWidth;
    decltype(&::heif_image_handle_get_height) handleHeight;
    decltype(&::heif_decode_image) decodeImage;
    decltype(&::heif_image_create) imageCreate;
    decltype(&::heif_image_release) imageRelease;
    decltype(&::heif_image_add_plane) addPlane;
    decltype(&::heif_image_get_plane) plane;
    decltype(&::heif_image_get_plane_readonly) planeReadonly;
    decltype(&::heif_image_get_width) imageWidth;
    decltype(&::heif_image_get_height) imageHeight;
    decltype(&::heif_context_get_encoder_for_format) encoderForFormat;
    decltype(&::heif_encoder_release) encoderRelease;
    decltype(&::heif_encoder_set_lossy_quality) setLossyQuality;
    decltype(&::heif_context_encode_image) encodeImage;
    decltype(&::heif_context_write) write;
    // Metadata blocks (the EXIF of a photo) and colour profiles.
    decltype(&::heif_image_handle_get_number_of_metadata_blocks) metadataBlockCount;
    decltype(&::heif_image_handle_get_list_of_metadata_block_IDs) metadataBlockIds;
    decltype(&::heif_image_handle_get_metadata_size) metadataSize;
    decltype(&::heif_image_handle_get_metadata) metadata;
    decltype(&::heif_context_add_exif_metadata) addExifMetadata;
    decltype(&::heif_image_set_raw_color_profile) setRawColorProfile;
};

// The functions, or null when the library or one of them cannot be loaded (then no file reads or
// writes as HEIF). Any thread.
const Functions *functions();

// An opened device as libheif reads it: only the boxes it needs, from the file opened once
// (platform/RegularFile), never its path again.
struct DeviceSource
{
    QIODevice *device = nullptr;
    qint64 size = 0;
};
// Reads the device, from its start, into context; source must outlive the context.
heif_error readFromDevice(
    const Functions &heif, heif_context *context, DeviceSource &source, QIODevice &device);

} // namespace LibHeif
