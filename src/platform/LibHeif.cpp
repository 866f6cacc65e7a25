#include "platform/LibHeif.h"

#include "platform/SharedLibrary.h"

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

} // namespace LibHeif
