#pragma once

#include <zip.h>

// libzip (and libcrypto, which it links), loaded the first time an archive is read (see
// platform/SharedLibrary). Calls go through the table.
namespace LibZip {

struct Functions
{
    decltype(&::zip_open_from_source) openFromSource;
    // reads the file already opened (and checked) through the program's own callback
    decltype(&::zip_source_function_create) sourceFunctionCreate;
    decltype(&::zip_source_buffer_create) sourceBufferCreate;
    decltype(&::zip_source_free) sourceFree;
    decltype(&::zip_discard) discard;
    decltype(&::zip_get_num_entries) numEntries;
    decltype(&::zip_get_name) name;
    decltype(&::zip_file_get_external_attributes) externalAttributes;
    decltype(&::zip_fopen_index) fopenIndex;
    decltype(&::zip_fread) fread;
    decltype(&::zip_fclose) fclose;
    decltype(&::zip_get_error) error;
    decltype(&::zip_file_get_error) fileError;
    decltype(&::zip_strerror) strerror;
    decltype(&::zip_file_strerror) fileStrerror;
    decltype(&::zip_error_init) errorInit;
    decltype(&::zip_error_init_with_code) errorInitWithCode;
    decltype(&::zip_error_fini) errorFini;
    decltype(&::zip_error_code_zip) errorCodeZip;
    decltype(&::zip_error_strerror) errorStrerror;
};

// The functions, or null when the library or one of them cannot be loaded (logged once). Any
// thread.
const Functions *functions();

} // namespace LibZip
