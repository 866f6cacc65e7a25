#pragma once

#include <openssl/evp.h>

// libcrypto's digest functions, loaded the first time a feature asks for them rather than when
// the program starts: the library is large and only the developer tools' hashes use it.
// Types and constants come from <openssl/evp.h> as usual; calls go through the table.
namespace LibCrypto {

struct Functions
{
    decltype(&::EVP_Q_digest) qDigest;
    decltype(&::EVP_Q_mac) qMac;
    decltype(&::EVP_MD_CTX_new) mdContextNew;
    decltype(&::EVP_MD_CTX_free) mdContextFree;
    decltype(&::EVP_MD_fetch) mdFetch;
    decltype(&::EVP_MD_free) mdFree;
    decltype(&::EVP_DigestInit_ex2) digestInit;
    decltype(&::EVP_DigestUpdate) digestUpdate;
    decltype(&::EVP_DigestFinal_ex) digestFinal;
};

// The functions, or null when the library or one of them cannot be loaded (logged once). Any
// thread; the library is loaded once and stays.
const Functions *functions();

} // namespace LibCrypto
