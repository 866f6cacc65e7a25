#include "platform/LibExif.h"

#include "platform/SharedLibrary.h"

namespace LibExif {

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libexif.so.12", "LibExif", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.newFromData, "exif_data_new_from_data");
            resolve(f.unref, "exif_data_unref");
            resolve(f.saveData, "exif_data_save_data");
            resolve(f.byteOrder, "exif_data_get_byte_order");
            resolve(f.entry, "exif_content_get_entry");
            resolve(f.setShort, "exif_set_short");
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace LibExif
