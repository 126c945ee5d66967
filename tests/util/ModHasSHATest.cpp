/*
 * These tests check that `SHA1_Texto` and `SHA1_Bytes` return the SHA-1 digest as 40 uppercase hex
 * digits. The results are compared with fixed digests and with OpenSSL's `SHA1` on random data of
 * lengths 0 to 299. A further test shows that text is hashed as its Windows-1252 bytes, not as
 * UTF-8.
 */
#include "util/ModHasSHA.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>

namespace {

// Each of the 20 digest bytes becomes two uppercase hex digits, high nibble first; for example,
// 0xDA gives `DA`.
std::string ReferenciaOpenSSL(const std::string& bytes) {
    unsigned char d[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : d) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

// The cases cover empty input, short input, a 56-byte input and a million-byte input.
TEST(ModHasSHA, PublishedExampleDigests) {
    struct Caso {
        std::string texto;
        const char* digest;
    };
    const Caso casos[] = {
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    for (const auto& c : casos) EXPECT_EQ(ModHasSHA::SHA1_Texto(c.texto), c.digest) << c.texto.size();
}

TEST(ModHasSHA, MatchesOpenSSLOnRandomBytesOfEveryPaddingLength) {
    // The fixed seed makes any failing length reproducible.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    // Lengths around the 55/56/64-byte padding boundaries and some longer ones.
    for (std::size_t largo = 0; largo < 300; ++largo) {
        std::string bytes;
        for (std::size_t i = 0; i < largo; ++i) bytes.push_back(static_cast<char>(byte(gen)));
        ASSERT_EQ(ModHasSHA::SHA1_Bytes(bytes), ReferenciaOpenSSL(bytes)) << largo;
    }
}

TEST(ModHasSHA, TextIsHashedAsItsWindows1252Bytes) {
    // "é" is the single byte 0xE9, "€" is 0x80: not their UTF-8 forms.
    EXPECT_EQ(ModHasSHA::SHA1_Texto("café €"), ReferenciaOpenSSL("caf\xE9 \x80"));
    // Hashing the UTF-8 bytes of the same text gives a different digest.
    EXPECT_NE(ModHasSHA::SHA1_Texto("café"), ReferenciaOpenSSL("café"));
    // A character outside the code page hashes as its replacement.
    EXPECT_EQ(ModHasSHA::SHA1_Texto("a\xE4\xB8\xAD"), ReferenciaOpenSSL("a?"));
}

}  // namespace
