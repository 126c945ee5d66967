/*
 * Computes SHA-1 over a byte string. Full 64-byte blocks go straight to the compression step, then
 * the tail is padded in a local buffer of one or two blocks, and the five state words are written
 * out as hexadecimal. SHA1_Texto converts the text to CP1252 before hashing.
 */
#include "util/ModHasSHA.h"

#include <array>
#include <cstdint>

#include "platform/vb/CodePage.h"

namespace ModHasSHA {

namespace {

// n is only 1, 5 or 30 here, so neither shift reaches 32.
constexpr std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Bloque(std::array<std::uint32_t, 5>& h, const unsigned char* p) {
    std::uint32_t w[80];
    // Each block is read as 16 big-endian words.
    for (int t = 0; t < 16; ++t)
        w[t] = (std::uint32_t(p[4 * t]) << 24) | (std::uint32_t(p[4 * t + 1]) << 16) |
               (std::uint32_t(p[4 * t + 2]) << 8) | std::uint32_t(p[4 * t + 3]);
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int t = 0; t < 80; ++t) {
        std::uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        std::uint32_t temp = Rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    // The block's result is added to the running state, wrapping modulo 2^32.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

}  // namespace

std::string SHA1_Bytes(std::string_view bytes) {
    std::array<std::uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t n = bytes.size();
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) Bloque(h, data + i);

    // Padding: 0x80, zeros up to 56 mod 64, then the bit count big-endian.
    unsigned char cola[128] = {};
    std::size_t resto = n - i;
    for (std::size_t j = 0; j < resto; ++j) cola[j] = data[i + j];
    cola[resto] = 0x80;
    // Example: n = 60 leaves resto 60, and with 0x80 at position 60 the 8 length bytes cannot fit
    // before 64, so a second block is used (largo 128); n = 3 needs one block.
    std::size_t largo = resto < 56 ? 64 : 128;
    std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    // The bit count fills the last 8 bytes of the final block, lowest byte last.
    for (int j = 0; j < 8; ++j) cola[largo - 1 - j] = static_cast<unsigned char>(bits >> (8 * j));
    Bloque(h, cola);
    if (largo == 128) Bloque(h, cola + 64);

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(40);
    // Each word gives 8 digits, most significant first, so the output is always 40 characters.
    for (std::uint32_t palabra : h)
        for (int s = 28; s >= 0; s -= 4) out.push_back(kHex[(palabra >> s) & 0xF]);
    return out;
}

std::string SHA1_Texto(std::string_view texto) { return SHA1_Bytes(vb::ToCodePage(texto, vb::CodePage::Cp1252)); }

}  // namespace ModHasSHA
