#include "platform/LibCrypto.h"

#include "platform/Log.h"

#include <openssl/opensslv.h>

#include <dlfcn.h>

#include <optional>

namespace LibCrypto {
namespace {

// The headers above describe this major version; its library has this name.
static_assert(OPENSSL_VERSION_MAJOR == 3, "the library name below must match the headers");
constexpr const char *kLibrary = "libcrypto.so.3";

template<typename Function>
bool resolve(void *library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<Functions> load()
{
    // Found the way the dynamic linker finds the libraries the program names.
    void *library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *error = dlerror();
        Log::warning(QStringLiteral("LibCrypto"),
            QStringLiteral("无法加载 %1: %2")
                .arg(QLatin1String(kLibrary), QString::fromLocal8Bit(error ? error : "")));
        return std::nullopt;
    }
    Functions functions {};
    const bool complete = resolve(library, "EVP_Q_digest", functions.qDigest)
        && resolve(library, "EVP_Q_mac", functions.qMac)
        && resolve(library, "EVP_MD_CTX_new", functions.mdContextNew)
        && resolve(library, "EVP_MD_CTX_free", functions.mdContextFree)
        && resolve(library, "EVP_MD_fetch", functions.mdFetch)
        && resolve(library, "EVP_MD_free", functions.mdFree)
        && resolve(library, "EVP_DigestInit_ex2", functions.digestInit)
        && resolve(library, "EVP_DigestUpdate", functions.digestUpdate)
        && resolve(library, "EVP_DigestFinal_ex", functions.digestFinal);
    if (!complete) {
        Log::warning(QStringLiteral("LibCrypto"),
            QStringLiteral("%1 缺少所需的函数").arg(QLatin1String(kLibrary)));
        dlclose(library);
        return std::nullopt;
    }
    return functions;
}

} // namespace

const Functions *functions()
{
    static const std::optional<Functions> loaded = load();
    return loaded ? &*loaded : nullptr;
}

} // namespace LibCrypto
