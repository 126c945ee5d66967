/*
 * Builds and checks the hashed form "pbkdf2$<iterations>$<salt>$<hash>" with OpenSSL. Proteger
 * draws a 16-byte random salt and derives a 32-byte PBKDF2-HMAC-SHA256 key. Analizar splits a
 * stored text back into its parts. Coincide then derives again with the stored salt, iteration
 * count and hash length, and compares in constant time. Because the count is read from the stored
 * text, changing kIteraciones leaves older stored values checkable.
 */
#include "app/config/Secretos.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vb/Strings.h"

namespace Secretos {
namespace {

// Access codes are short; the iteration count keeps a stolen file from giving them away
// at a glance without making each check at the till noticeably slow.
constexpr int kIteraciones = 20000;
constexpr std::size_t kSal = 16;
constexpr std::size_t kHash = 32;

std::string Base64(const unsigned char* datos, std::size_t n) {
    // Four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock writes.
    // For 16 bytes that is 25, and 24 characters remain after the resize; 32 bytes give 44.
    std::string out(4 * ((n + 2) / 3) + 1, '\0');
    int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), datos, static_cast<int>(n));
    out.resize(static_cast<std::size_t>(len));
    return out;
}

bool DeBase64(std::string_view texto, std::vector<unsigned char>& out) {
    // Only whole groups of four characters are accepted. An empty text fails too, so an empty salt
    // or hash is never parsed.
    if (texto.empty() || texto.size() % 4 != 0) return false;
    out.assign(texto.size() / 4 * 3 + 1, 0);
    int len = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(texto.data()),
                              static_cast<int>(texto.size()));
    if (len < 0) return false;
    // EVP_DecodeBlock counts '=' padding as zero bytes in its length, so the padding is
    // subtracted: 24 characters ending in "==" decode to 18 bytes, of which 16 are kept.
    std::size_t relleno = 0;
    if (texto.back() == '=') ++relleno;
    if (texto.size() >= 2 && texto[texto.size() - 2] == '=') ++relleno;
    out.resize(static_cast<std::size_t>(len) - relleno);
    return true;
}

bool Derivar(std::string_view clara, const unsigned char* sal, std::size_t nsal, int iteraciones,
             unsigned char* hash, std::size_t nhash) {
    return PKCS5_PBKDF2_HMAC(clara.data(), static_cast<int>(clara.size()), sal, static_cast<int>(nsal), iteraciones,
                             EVP_sha256(), static_cast<int>(nhash), hash) == 1;
}

struct Partes {
    int iteraciones = 0;
    std::vector<unsigned char> sal, hash;
};

bool Analizar(std::string_view texto, Partes& p) {
    auto trozos = vb::Split(texto, "$");
    // Exactly four '$'-separated parts are needed, the first being "pbkdf2".
    if (trozos.size() != 4 || trozos[0] != "pbkdf2") return false;
    try {
        std::size_t usado = 0;
        // stoi throws on text that is not a number or that overflows int. The usado check rejects
        // trailing characters such as "20000x".
        p.iteraciones = std::stoi(trozos[1], &usado);
        if (usado != trozos[1].size() || p.iteraciones < 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return DeBase64(trozos[2], p.sal) && DeBase64(trozos[3], p.hash) && !p.sal.empty() && !p.hash.empty();
}

}  // namespace

std::string Proteger(std::string_view clara) {
    unsigned char sal[kSal];
    unsigned char hash[kHash];
    // Throws instead of returning a value when either the random source or the derivation fails.
    if (RAND_bytes(sal, sizeof sal) != 1 || !Derivar(clara, sal, sizeof sal, kIteraciones, hash, sizeof hash))
        throw std::runtime_error("no se pudo proteger la clave");
    return "pbkdf2$" + std::to_string(kIteraciones) + "$" + Base64(sal, sizeof sal) + "$" + Base64(hash, sizeof hash);
}

bool EsProtegida(std::string_view texto) {
    Partes p;
    return Analizar(texto, p);
}

bool Coincide(std::string_view almacenada, std::string_view tecleada) {
    Partes p;
    // A text that is not in the hashed form is taken as a clear code. Equal lengths are required
    // before CRYPTO_memcmp, which then compares the whole length in constant time.
    if (!Analizar(almacenada, p)) {
        return almacenada.size() == tecleada.size() &&
               CRYPTO_memcmp(almacenada.data(), tecleada.data(), almacenada.size()) == 0;
    }
    // The derived length follows the stored hash, so a stored hash of other than 32 bytes is still
    // compared over its full size.
    std::vector<unsigned char> hash(p.hash.size());
    if (!Derivar(tecleada, p.sal.data(), p.sal.size(), p.iteraciones, hash.data(), hash.size())) return false;
    return CRYPTO_memcmp(hash.data(), p.hash.data(), hash.size()) == 0;
}

std::filesystem::path RutaSecretos(const std::filesystem::path& ini) {
    std::filesystem::path s = ini;
    // Replaces the last extension, or appends one when the name has none: "rovor.ini" gives
    // "rovor.secretos".
    s.replace_extension(".secretos");
    return s;
}

}  // namespace Secretos
