#pragma once

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

// libexif, loaded on the first EXIF block a conversion carries over (see platform/SharedLibrary).
// Calls go through the table.
namespace LibExif {

struct Functions
{
    decltype(&::exif_data_new_from_data) newFromData;
    decltype(&::exif_data_unref) unref;
    decltype(&::exif_data_save_data) saveData;
    decltype(&::exif_data_get_byte_order) byteOrder;
    decltype(&::exif_content_get_entry) entry;
    decltype(&::exif_set_short) setShort;
};

// The functions, or null when the library or one of them cannot be loaded. Any thread.
const Functions *functions();

} // namespace LibExif
