#include "platform/LibCrypto.h"

#include "platform/SharedLibrary.h"

#include <openssl/opensslv.h>

namespace LibCrypto {
namespace {

// The headers above describe this major version; its library has this name.
static_assert(OPENSSL_VERSION_MAJOR == 3, "the library name below must match the headers");

} // namespace

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libcrypto.so.3", "LibCrypto", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.qDigest, "EVP_Q_digest");
            resolve(f.qMac, "EVP_Q_mac");
            resolve(f.mdContextNew, "EVP_MD_CTX_new");
            resolve(f.mdContextFree, "EVP_MD_CTX_free");
            resolve(f.mdFetch, "EVP_MD_fetch");
            resolve(f.mdFree, "EVP_MD_free");
            resolve(f.digestInit, "EVP_DigestInit_ex2");
            resolve(f.digestUpdate, "EVP_DigestUpdate");
            resolve(f.digestFinal, "EVP_DigestFinal_ex");
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace LibCrypto
