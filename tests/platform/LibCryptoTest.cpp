#include "platform/LibCrypto.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

namespace {

bool libCryptoIsMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcrypto.so");
}

// The library is opened on first use, not when the program starts (this file runs in a process
// of its own, which links what the application links), and its functions work through the table.
TEST(LibCryptoTest, LoadsOnFirstUseAndDigests)
{
    EXPECT_FALSE(libCryptoIsMapped());
    const LibCrypto::Functions *crypto = LibCrypto::functions();
    ASSERT_NE(crypto, nullptr);
    EXPECT_TRUE(libCryptoIsMapped());
    EXPECT_EQ(LibCrypto::functions(), crypto); // loaded once

    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    ASSERT_TRUE(crypto->qDigest(nullptr, "SHA256", nullptr, "abc", 3, out, &length));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(out), qsizetype(length)).toHex(),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A digest fed in two pieces gives the same as one call.
    EVP_MD_CTX *context = crypto->mdContextNew();
    EVP_MD *md = crypto->mdFetch(nullptr, "SHA256", nullptr);
    ASSERT_TRUE(context && md && crypto->digestInit(context, md, nullptr));
    crypto->digestUpdate(context, "a", 1);
    crypto->digestUpdate(context, "bc", 2);
    unsigned char pieces[EVP_MAX_MD_SIZE];
    unsigned int piecesLength = 0;
    ASSERT_TRUE(crypto->digestFinal(context, pieces, &piecesLength));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(pieces), piecesLength),
        QByteArray(reinterpret_cast<const char *>(out), qsizetype(length)));
    crypto->mdContextFree(context);
    crypto->mdFree(md);
}

} // namespace
