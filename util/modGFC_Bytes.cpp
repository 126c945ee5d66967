/*
 * Converts between texts, arrays of values, byte vectors, hexadecimal and Base64, and computes CRC
 * checksums. Text becomes bytes through the CP1252 helper Ansi and comes back through
 * gfc_BytesATexto. Base64 encoding packs three bytes into four alphabet characters, and decoding
 * reverses that through a lookup table built on first use. The array helpers take bounds from
 * gfc_LimitesArray and, depending on the function, skip an element that fails, stop at it or let
 * its error propagate. gfc_Codificar, gfc_Decodificar and gfc_Base64Lineas are thin layers over
 * the Base64 and percent-decoding functions.
 */
#include "util/modGFC_Bytes.h"

#include <zlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/os/Paths.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/modGFC_Numeros.h"

namespace modGFC {

namespace {

constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHex[] = "0123456789ABCDEF";

// Value of each byte in the Base64 alphabet; -1 for bytes outside it.
const std::array<int, 256>& TablaDecodificar() {
    // Built once, on the first call, as a function-local static. Every byte outside kAlfabeto
    // stays -1, so '=' and line breaks look invalid here; the decoder deals with them before it
    // looks anything up.
    static const std::array<int, 256> tabla = [] {
        std::array<int, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlfabeto[i])] = i;
        return t;
    }();
    return tabla;
}

std::string Ansi(std::string_view texto) { return vb::ToCodePage(texto, vb::CodePage::Cp1252); }

// Only the low 8 bits are shown, so an element of 300 prints as "2C" and -1 prints as "FF".
std::string HexDos(std::int64_t v) {
    const auto b = static_cast<unsigned>(v & 0xFF);
    return {kHex[b >> 4], kHex[b & 0xF]};
}

// -1 marks a character that is not a hexadecimal digit. Callers test the sign to skip a pair or to
// reject an escape.
int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string SinCeros(std::int64_t v) {
    std::string r;
    auto u = static_cast<std::uint64_t>(v);
    // A negative value is cut to its low 32 bits, so -1 gives "FFFFFFFF" rather than sixteen F's.
    // The do-while makes 0 give "0".
    if (v < 0) u = static_cast<std::uint32_t>(v);  // as VB's Hex of a Long
    do {
        r.insert(r.begin(), kHex[u & 0xF]);
        u >>= 4;
    } while (u != 0);
    return r;
}

// Appends two digits and separador for each index up to superior. At i == n-2 the pair goes into
// ultimos_dos, and at i == n-1 the last pair is appended and the loop stops. For bytes 6F 00 90 00
// with n = 4 and separator " ", the text is "6F 00 90 00" and ultimos_dos is "9000". With n of 0
// or less no index matches, so the whole input is converted and ultimos_dos is left as it was.
template <class Elemento>
std::string BytesAHex(std::int32_t superior, Elemento elemento, std::int32_t n, std::string& ultimos_dos,
                      std::string_view separador) {
    std::string t;
    try {
        for (std::int32_t i = 0; i <= superior; ++i) {
            const std::string h = HexDos(elemento(i));
            t += h;
            t += separador;
            if (i == n - 2) ultimos_dos = h;
            if (i == n - 1) {
                ultimos_dos += h;
                break;
            }
        }
    } catch (const std::exception&) {
        // What was built so far is the answer.
    }
    // Trim removes the separator after the last element only when that separator is made of
    // blanks.
    return vb::Trim(t);
}

}  // namespace

// Both the loop and cuenta follow the source's upper bound. When the destination is shorter, its
// missing slots are skipped, yet cuenta still counts them.
void gfc_CopiarElementos(const vb::VArray& origen, vb::VArray& destino, std::int32_t& cuenta) {
    // A source with no dimensions gives -1, so nothing is copied and cuenta ends at 0.
    const std::int32_t superior = origen.Dimensions() > 0 ? origen.UBound() : -1;
    for (std::int32_t i = 0; i <= superior; ++i) {
        try {
            destino.At(i) = origen.At(i);
        } catch (const vb::VbError&) {
            // An element that cannot be stored is skipped.
        }
    }
    cuenta = superior + 1;
}

bool gfc_ArrayConElementos(const vb::Variant& valor, std::int32_t n, bool al_menos) {
    std::int32_t inf = 0, sup = -1;
    if (!gfc_LimitesArray(valor, inf, sup)) return false;
    // The count is computed in 64 bits, so extreme bounds cannot overflow. Bounds 0 and -1 count
    // as 0 elements.
    const std::int64_t cuenta = static_cast<std::int64_t>(sup) - inf + 1;
    return al_menos ? cuenta >= n : cuenta == n;
}

Bytes gfc_TextoABytes(std::string_view texto, std::int32_t n) {
    if (n < 1) vb::Raise(vb::err::kSubscriptOutOfRange);
    const std::string ansi = Ansi(texto);
    // The result always holds exactly n bytes: a longer text is cut at n and a shorter one is
    // padded. "AB" with n = 4 gives 65 66 0 0.
    Bytes r(static_cast<std::size_t>(n), 0);
    for (std::size_t k = 0; k < r.size() && k < ansi.size(); ++k) r[k] = static_cast<std::uint8_t>(ansi[k]);
    return r;
}

std::string gfc_BytesATexto(const Bytes& bytes) {
    return vb::FromCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            vb::CodePage::Cp1252);
}

std::string gfc_BytesATexto(const vb::Variant& array) {
    Bytes b;
    std::int32_t inf = 0, sup = -1;
    if (gfc_LimitesArray(array, inf, sup)) {
        const vb::VArray& a = array.AsArray();
        // Starts at the larger of the lower bound and 0, so elements at negative indices are never
        // read.
        for (std::int32_t i = std::max(inf, 0); i <= sup; ++i) {
            const vb::Variant& e = a.At(i);
            // IsNumber accepts Booleans, so they are rejected explicitly. The first element that
            // is not a byte value ends the text, so [72, 105, "x", 33] gives "Hi".
            if (!e.IsNumber() || e.Type() == vb::VarType::Boolean) break;
            const double v = vb::CDbl(e);
            if (v < 0 || v > 255 || v != static_cast<int>(v)) break;
            b.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return gfc_BytesATexto(b);
}

Bytes gfc_ArrayABytes(const vb::Variant& array, std::int32_t& n) {
    // n is written back as 0 before the error is raised, so a caller that catches the error still
    // sees 0.
    if (n <= 0) {
        n = 0;
        vb::Raise(vb::err::kSubscriptOutOfRange);
    }
    Bytes r(static_cast<std::size_t>(n), 0);
    std::int32_t inf = 0, sup = -1;
    if (gfc_LimitesArray(array, inf, sup)) {
        const vb::VArray& a = array.AsArray();
        // Elements at index n or above, or below 0, are ignored. A value CByte cannot convert
        // raises, and that error is not caught here.
        for (std::int32_t k = std::max(inf, 0); k <= sup && k < n; ++k) r[static_cast<std::size_t>(k)] = vb::CByte(a.At(k));
    }
    return r;
}

void gfc_CopiarArray(const vb::Variant& origen, vb::VArray& destino, std::int32_t inicio_origen,
                     std::int32_t inicio_destino, std::int32_t cuenta) {
    // Any value that is not an array is read as text. If the text conversion throws, destino is
    // left untouched.
    const bool es_texto = !origen.IsArray();
    std::string ansi;
    if (es_texto) {
        try {
            ansi = Ansi(vb::CStr(origen));
        } catch (const std::exception&) {
            return;
        }
    }
    for (std::int32_t i = inicio_origen; i < inicio_origen + cuenta; ++i) {
        try {
            vb::Variant v;
            if (es_texto) {
                // Text positions count from 1, so i = 1 reads ansi[0]. Positions outside the text
                // write nothing.
                if (i < 1 || static_cast<std::size_t>(i) > ansi.size()) continue;
                // The byte is widened through unsigned char, so character code 233 is stored as
                // 233, not -23.
                v = vb::Variant(static_cast<std::int16_t>(static_cast<unsigned char>(ansi[static_cast<std::size_t>(i - 1)])));
            } else {
                v = origen.AsArray().At(i);
            }
            // The destination index moves by the same offset as the source: source 5..7 copied to
            // a destination starting at 0 fills 0..2. Only VbError is caught, so other exceptions
            // reach the caller.
            destino.At(inicio_destino + i - inicio_origen) = v;
        } catch (const vb::VbError&) {
            // Elements that fail are skipped.
        }
    }
}

vb::Variant gfc_Bloque16Bytes(const vb::Variant& valor) {
    try {
        // Only element 0's type is checked. When reading it raises VbError, the value falls
        // through to the conversion below.
        if (valor.IsArray() && valor.AsArray().At(0).Type() == vb::VarType::Byte) return valor;
    } catch (const vb::VbError&) {
        // Element 0 unreadable: convert below.
    }
    try {
        // With both flags false, every element goes through CByte. A failure caught as
        // std::exception, including error 9 from an array without elements, gives Empty.
        return vb::Variant(gfc_UnirArrays(false, false, {valor}));
    } catch (const std::exception&) {
        return vb::Variant();
    }
}

// Pointers into lista are collected first so the result size is known before the array is created.
// They stay valid because lista outlives the call.
vb::VArray gfc_UnirArrays(bool desde_hex, bool a_texto, const std::vector<vb::Variant>& lista) {
    std::vector<const vb::Variant*> elementos;
    for (const vb::Variant& e : lista) {
        std::int32_t inf = 0, sup = -1;
        if (e.IsArray()) {
            if (gfc_LimitesArray(e, inf, sup)) {
                // Only one level is expanded. An array nested inside an element is then passed
                // whole to the conversion below.
                for (std::int32_t i = inf; i <= sup; ++i) elementos.push_back(&e.AsArray().At(i));
            }
        } else {
            elementos.push_back(&e);
        }
    }
    if (elementos.empty()) vb::Raise(vb::err::kSubscriptOutOfRange);
    vb::VArray r(0, static_cast<std::int32_t>(elementos.size()) - 1);
    for (std::size_t i = 0; i < elementos.size(); ++i) {
        const vb::Variant& e = *elementos[i];
        vb::Variant v;
        // Equal flags mean no change of base: both true stores text, both false stores bytes.
        if (desde_hex == a_texto) {
            v = a_texto ? vb::Variant(vb::CStr(e)) : vb::Variant(vb::CByte(e));
        } else if (desde_hex) {
            // The "&H" prefix makes Val read the element as hexadecimal, so "1F" gives 31. CByte
            // then raises for results above 255.
            v = vb::Variant(vb::CByte(vb::Variant(vb::Val(std::string_view("&H" + vb::CStr(e))))));
        } else {
            // CLng followed by SinCeros writes hexadecimal without leading zeros: 10 gives "A" and
            // 255 gives "FF".
            v = vb::Variant(SinCeros(vb::CLng(e)));
        }
        r.At(static_cast<std::int32_t>(i)) = std::move(v);
    }
    return r;
}

Bytes gfc_HexABytes(std::string_view texto, std::int32_t& n) {
    if (n <= 0) {
        // Round sends halves to even and counts blanks too. Five characters give 2, seven give 4,
        // and a single character gives 0, which raises like an empty text.
        n = static_cast<std::int32_t>(vb::Round(static_cast<double>(vb::Len(texto)) / 2.0));
        if (n <= 0) vb::Raise(vb::err::kSubscriptOutOfRange);
    }
    std::string limpio;
    for (char c : texto) {
        if (c != ' ') limpio += c;
    }
    Bytes r(static_cast<std::size_t>(n), 0);
    // Pair k is read from characters 2k and 2k+1 of the text with blanks removed. A bad first
    // digit leaves the byte at 0. A bad or missing second digit keeps only the first digit's
    // value, so "A" and "AG" both give 10. "1A 2" with n = 2 gives 26 and 2.
    for (std::size_t k = 0; k < r.size() && 2 * k < limpio.size(); ++k) {
        const int alto = ValorHex(limpio[2 * k]);
        if (alto < 0) continue;
        const int bajo = 2 * k + 1 < limpio.size() ? ValorHex(limpio[2 * k + 1]) : -1;
        r[k] = static_cast<std::uint8_t>(bajo < 0 ? alto : alto * 16 + bajo);
    }
    return r;
}

std::string gfc_BytesAHex(const Bytes& bytes, std::int32_t n, std::string& ultimos_dos, std::string_view separador) {
    return BytesAHex(static_cast<std::int32_t>(bytes.size()) - 1, [&](std::int32_t i) { return bytes[static_cast<std::size_t>(i)]; },
                     n, ultimos_dos, separador);
}

std::string gfc_BytesAHex(const vb::Variant& array, std::int32_t n, std::string& ultimos_dos,
                          std::string_view separador) {
    std::int32_t inf = 0, sup = -1;
    if (!gfc_LimitesArray(array, inf, sup)) return {};
    // Each element goes through CLng, so values above 255 print only their low byte. A conversion
    // that throws ends the text at what was built so far.
    return BytesAHex(sup, [&](std::int32_t i) -> std::int64_t { return vb::CLng(array.AsArray().At(i)); }, n,
                     ultimos_dos, separador);
}

std::string gfc_Base64Bytes(const Bytes& bytes, bool saltos, std::int32_t cuenta) {
    std::size_t total = bytes.size();
    // cuenta limits the input only when it is positive and below the byte count.
    if (cuenta > 0 && static_cast<std::size_t>(cuenta) < total) total = static_cast<std::size_t>(cuenta);
    if (total == 0) return {};
    std::string r;
    r.reserve((total + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= total; i += 3) {
        // Three bytes are packed into 24 bits, and each 6-bit slice indexes the alphabet. The
        // bytes 77 97 110 give "TWFu".
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        r += kAlfabeto[v >> 18];
        r += kAlfabeto[(v >> 12) & 63];
        r += kAlfabeto[(v >> 6) & 63];
        r += kAlfabeto[v & 63];
    }
    // Two leftover bytes give three characters and one '='. One leftover byte gives two characters
    // and "==".
    if (total - i == 2) {
        const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
        r += kAlfabeto[v >> 18];
        r += kAlfabeto[(v >> 12) & 63];
        r += kAlfabeto[(v >> 6) & 63];
        r += '=';
    } else if (total - i == 1) {
        const unsigned v = bytes[i] << 16;
        r += kAlfabeto[v >> 18];
        r += kAlfabeto[(v >> 12) & 63];
        r += "==";
    }
    constexpr std::size_t kLinea = 76;
    if (!saltos || r.size() <= kLinea) return r;
    std::string partido;
    partido.reserve(r.size() + r.size() / kLinea * 2);
    for (std::size_t p = 0; p < r.size(); p += kLinea) {
        partido.append(r, p, kLinea);
        // CR LF follows only a complete 76-character run. 152 characters end with CR LF; 100
        // characters end with their last 24 and no break.
        if (p + kLinea <= r.size()) partido += "\r\n";
    }
    return partido;
}

std::optional<Bytes> gfc_Base64ABytes(std::string_view texto) {
    const auto& tabla = TablaDecodificar();
    std::vector<int> valores;
    valores.reserve(texto.size());
    std::size_t relleno = 0;
    for (char c : texto) {
        // Whitespace is skipped anywhere, even after '=', so padding split across lines is still
        // accepted.
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
        if (c == '=') {
            ++relleno;
            continue;
        }
        const int v = tabla[static_cast<unsigned char>(c)];
        if (v < 0 || relleno > 0) return std::nullopt;  // outside the alphabet, or data after "="
        valores.push_back(v);
    }
    // A single leftover value cannot hold a byte, so a value count of 1 modulo 4 is rejected.
    if (relleno > 2 || valores.size() % 4 == 1) return std::nullopt;
    // Padded input must fill whole quartets. Unpadded input is accepted when its value count is 2
    // or 3 modulo 4, so "TWE" and "TWE=" both decode to 77 97.
    if (relleno > 0 && (valores.size() + relleno) % 4 != 0) return std::nullopt;
    Bytes r;
    r.reserve(valores.size() / 4 * 3 + 2);
    std::size_t i = 0;
    for (; i + 4 <= valores.size(); i += 4) {
        const unsigned v = valores[i] << 18 | valores[i + 1] << 12 | valores[i + 2] << 6 | valores[i + 3];
        r.push_back(static_cast<std::uint8_t>(v >> 16));
        r.push_back(static_cast<std::uint8_t>(v >> 8));
        r.push_back(static_cast<std::uint8_t>(v));
    }
    const std::size_t resto = valores.size() - i;
    if (resto >= 2) {
        // Two or three trailing values give one or two bytes. The low bits of the last value are
        // dropped without any check.
        const unsigned v = valores[i] << 18 | valores[i + 1] << 12 | (resto == 3 ? valores[i + 2] << 6 : 0);
        r.push_back(static_cast<std::uint8_t>(v >> 16));
        if (resto == 3) r.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return r;
}

std::string gfc_Codificar(std::string_view texto, std::int32_t modo, bool saltos) {
    if (texto.empty() || modo != 0) return {};
    const std::string ansi = Ansi(texto);
    return gfc_Base64Bytes(Bytes(ansi.begin(), ansi.end()), saltos);
}

std::string gfc_Decodificar(std::string_view texto, std::int32_t modo) {
    if (texto.empty()) return {};
    if (modo == 0) {
        const auto bytes = gfc_Base64ABytes(texto);
        // Invalid Base64 gives "", the same result as input that decodes to nothing.
        return bytes ? gfc_BytesATexto(*bytes) : std::string();
    }
    if (modo == 1) return gfc_DecodificarPorcentaje(texto).value_or(std::string());
    return {};
}

std::optional<std::string> gfc_DecodificarPorcentaje(std::string_view texto) {
    std::string r;
    std::string escapados;  // a run of escaped bytes, read as a whole
    // Escaped bytes collect until a literal character or the end of the text, and the run is
    // judged as a whole. "%C3%A9" stays as those two UTF-8 bytes, while a lone "%E9" is converted
    // as CP1252.
    auto cerrar = [&] {
        if (escapados.empty()) return;
        r += vb::IsValidUtf8(escapados) ? escapados : vb::FromCodePage(escapados, vb::CodePage::Cp1252);
        escapados.clear();
    };
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '%') {
            const int alto = i + 1 < texto.size() ? ValorHex(texto[i + 1]) : -1;
            const int bajo = i + 2 < texto.size() ? ValorHex(texto[i + 2]) : -1;
            // A '%' without two hexadecimal digits after it rejects the whole text, as in "50%" or
            // "%2G".
            if (alto < 0 || bajo < 0) return std::nullopt;
            escapados += static_cast<char>(alto * 16 + bajo);
            i += 2;
            continue;
        }
        cerrar();
        // Only a literal '+' becomes a blank; escaped bytes never reach this line.
        r += c == '+' ? ' ' : c;
    }
    cerrar();
    return r;
}

void gfc_Base64Lineas(std::string_view texto, std::vector<std::string>& lineas, std::int32_t& cuenta) {
    // Raised here because gfc_Codificar would quietly return "" for an empty text.
    if (texto.empty()) vb::Raise(vb::err::kSubscriptOutOfRange);
    lineas = vb::Split(gfc_Codificar(texto, 0, true), "\r\n");
    cuenta = static_cast<std::int32_t>(lineas.size());
}

std::int32_t gfc_CRC16(std::string_view texto) {
    const std::string ansi = Ansi(texto);
    // The limit applies to the CP1252 bytes, one per character.
    if (ansi.size() > 32767) vb::Raise(vb::err::kOverflow);
    std::uint32_t crc = 0;
    for (unsigned char c : ansi) {
        // Works bit by bit, most significant first. It compares the CRC's top bit with the next
        // data bit, shifts, and applies the polynomial when they differ; the mask keeps 16 bits.
        // "123456789" gives 12739.
        for (int j = 7; j >= 0; --j) {
            const bool x = ((crc >> 15) & 1) != ((c >> j) & 1);
            crc = (crc << 1) & 0xFFFF;
            if (x) crc ^= 0x1021;
        }
    }
    return static_cast<std::int32_t>(crc);
}

std::int32_t gfc_CRC32Archivo(std::string_view ruta) {
    const std::string limpia = vb::Trim(ruta);
    if (limpia.empty()) return 0;
    const std::filesystem::path p = os::ResolveExisting(std::string_view(limpia));
    std::error_code ec;
    // On failure file_size sets ec and does not return 0, so the ec test catches files whose size
    // cannot be read.
    if (!std::filesystem::is_regular_file(p, ec) || std::filesystem::file_size(p, ec) == 0 || ec) return 0;
    std::ifstream f(p, std::ios::binary);
    std::string datos((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Reaching the end sets eof and is not an error. Any other stream failure raises 75 with the
    // path.
    if (!f.good() && !f.eof()) vb::Raise(75, "No se puede leer el archivo " + p.string());
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32(0, Z_NULL, 0) gives zlib's starting value. crc32_z takes a size_t length, so the whole
    // file goes in one call.
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(datos.data()), datos.size());
    // Cast through 32 bits unsigned, so values above 2^31 come out negative: "123456789" gives
    // -873187034.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

}  // namespace modGFC
