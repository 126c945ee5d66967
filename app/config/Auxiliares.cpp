/*
 * Small string helpers for the settings code: a check for valid path characters, a file-extension
 * test, a path localiser that returns its input, Base64 over OpenSSL's EVP block functions with
 * CP1252 conversion for text, and a repeating-key XOR.
 */
#include "app/config/Auxiliares.h"

#include <openssl/evp.h>

#include <vector>

#include "platform/vb/CodePage.h"

namespace config_aux {

bool RutaValida(std::string_view ruta) {
    if (ruta.empty()) return false;
    for (unsigned char c : ruta) {
        // Bytes at or above 128 pass, so UTF-8 paths are accepted.
        if (c < 32 || c == '<' || c == '>' || c == '|' || c == '"' || c == '*' || c == '?') return false;
    }
    return true;
}

bool TieneExtension(std::string_view ruta) {
    std::size_t corte = ruta.find_last_of("/\\");
    std::string_view ultimo = corte == std::string_view::npos ? ruta : ruta.substr(corte + 1);
    return ultimo.find('.') != std::string_view::npos;
}

std::string RutaLocal(std::string_view ruta) { return std::string(ruta); }

std::string Base64DeBytes(std::string_view bytes) {
    // EVP_EncodeBlock writes 4 characters per 3 bytes plus a terminating NUL: 5 bytes take 4*2+1 =
    // 9, and n = 8 trims the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string BytesDeBase64(std::string_view base64) {
    std::string limpio;
    for (char c : base64)
        if (c != '\r' && c != '\n' && c != ' ') limpio += c;
    // EVP_DecodeBlock needs whole 4-character groups; any other length is treated as malformed.
    if (limpio.empty() || limpio.size() % 4 != 0) return {};
    std::vector<unsigned char> out(limpio.size() / 4 * 3 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(limpio.data()),
                            static_cast<int>(limpio.size()));
    if (n < 0) return {};
    // EVP_DecodeBlock counts padding as zero bytes, so "TWE=" returns 3 and one '=' trims it to 2
    // bytes.
    std::size_t relleno = (limpio.back() == '=') + (limpio[limpio.size() - 2] == '=');
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(n) - relleno);
}

std::string CodificarBase64(std::string_view texto) {
    return Base64DeBytes(vb::ToCodePage(texto, vb::CodePage::Cp1252));
}

std::string DecodificarBase64(std::string_view base64) {
    return vb::FromCodePage(BytesDeBase64(base64), vb::CodePage::Cp1252);
}

std::string CifrarClaveXOR(std::string_view texto, std::string_view clave) {
    // An empty key gives an empty result and avoids the modulo by zero below.
    if (clave.empty()) return {};
    std::string t = vb::ToCodePage(texto, vb::CodePage::Cp1252);
    std::string k = vb::ToCodePage(clave, vb::CodePage::Cp1252);
    // The key repeats: with key "ab", byte 2 of the text uses 'a' again.
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char>(t[i] ^ k[i % k.size()]);
    return vb::FromCodePage(t, vb::CodePage::Cp1252);
}

}  // namespace config_aux
