#include "platform/LibZip.h"

#include "platform/SharedLibrary.h"

namespace LibZip {

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libzip.so.4", "LibZip", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.openFromSource, "zip_open_from_source");
            resolve(f.sourceFunctionCreate, "zip_source_function_create");
            resolve(f.sourceBufferCreate, "zip_source_buffer_create");
            resolve(f.sourceFree, "zip_source_free");
            resolve(f.discard, "zip_discard");
            resolve(f.numEntries, "zip_get_num_entries");
            resolve(f.name, "zip_get_name");
            resolve(f.externalAttributes, "zip_file_get_external_attributes");
            resolve(f.fopenIndex, "zip_fopen_index");
            resolve(f.fread, "zip_fread");
            resolve(f.fclose, "zip_fclose");
            resolve(f.error, "zip_get_error");
            resolve(f.fileError, "zip_file_get_error");
            resolve(f.strerror, "zip_strerror");
            resolve(f.fileStrerror, "zip_file_strerror");
            resolve(f.errorInit, "zip_error_init");
            resolve(f.errorInitWithCode, "zip_error_init_with_code");
            resolve(f.errorFini, "zip_error_fini");
            resolve(f.errorCodeZip, "zip_error_code_zip");
            resolve(f.errorStrerror, "zip_error_strerror");
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace LibZip
