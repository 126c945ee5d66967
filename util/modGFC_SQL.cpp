/*
 * Builds pieces of SQL text: search text with quote and wildcard characters removed, the operator
 * and literal of one grid filter condition, the database's GUID literal, and new random GUIDs. The
 * private helpers serve the public functions: Operador and DoblarComillas build
 * gfc_SQLComparacion's text, and EsHex with TieneFormaGuid check gfc_GuidSQL's result. No state is
 * kept between calls.
 */
#include "util/modGFC_SQL.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/modGFC_Numeros.h"

namespace modGFC {

namespace {

// Each "'" is written twice, so "O'Hara" becomes "O''Hara" and the value cannot close the literal
// that holds it.
std::string DoblarComillas(std::string_view t) {
    std::string r;
    r.reserve(t.size() + 2);
    for (char c : t) {
        r += c;
        if (c == '\'') r += '\'';
    }
    return r;
}

// Codes 3 and 8, like any unlisted code, give "Like"; this switch and gfc_NombreComparacion must
// list the same codes so the shown name matches the operator used.
std::string Operador(std::int32_t codigo) {
    switch (codigo) {
        case kCompMayor: return ">";
        case kCompMenor: return "<";
        case kCompIgual: return "=";
        case kCompMayorIgual: return ">=";
        case kCompMenorIgual: return "<=";
        case kCompDistinto: return "<>";
        case kCompNoComo: return "Not Like";
        default: return "Like";
    }
}

bool EsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Positions 8, 13, 18 and 23 (counted from 0) must be "-" and the other 32 must be hexadecimal
// digits: the 8-4-4-4-12 form in 36 characters.
bool TieneFormaGuid(std::string_view g) {
    if (g.size() != 36) return false;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const bool guion = i == 8 || i == 13 || i == 18 || i == 23;
        if (guion ? g[i] != '-' : !EsHex(g[i])) return false;
    }
    return true;
}

}  // namespace

// Characters are dropped, not escaped: "50% O'Neil" becomes "50 ONeil".
std::string gfc_LimpiarTextoSQL(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        if (c != '\'' && c != '%' && c != '"' && c != '*') r += c;
    }
    return r;
}

std::string gfc_NombreComparacion(std::int32_t codigo) {
    switch (codigo) {
        case kCompMayor: return "Mayor";
        case kCompMenor: return "Menor";
        case kCompIgual: return "Igual";
        case kCompMayorIgual: return "Mayor o igual";
        case kCompMenorIgual: return "Menor o igual";
        case kCompDistinto: return "Distinto";
        case kCompNoComo: return "No Como";
        default: return "Como";
    }
}

std::string gfc_SQLComparacion(std::int32_t codigo, const vb::Variant& valor, std::int32_t tipo) {
    if (valor.IsObject()) vb::Raise(vb::err::kTypeMismatch);
    const std::string op = Operador(codigo);
    if (tipo == 7) return op + " '#" + DoblarComillas(vb::CStr(valor, vb::Locale::Current())) + "#'";
    if (tipo != 8) {
        // A bare value must be a number; the check of gfc_NumeroTexto refuses anything else.
        try {
            // Only a type-mismatch error from the number writer falls through to the quoted form
            // below; any other error reaches the caller.
            return op + " " + gfc_NumeroTexto(valor);
        } catch (const vb::VbError& e) {
            if (e.Number() != vb::err::kTypeMismatch) throw;
        }
    }
    return op + " '" + DoblarComillas(vb::CStr(valor, vb::Locale::Current())) + "'";
}

vb::Variant gfc_GuidSQL(std::string_view texto) {
    // Every "{guid {" is removed whatever its case; the loop then keeps only hexadecimal digits
    // and "-", which also drops braces, spaces and anything else.
    std::string t = vb::Replace(texto, "{guid {", "", 1, -1, vb::CompareMethod::Text);
    std::string g;
    for (char c : t) {
        if (EsHex(c) || c == '-') g += c;
    }
    // A text with no hexadecimal digit or "-" at all, such as "" or "{}", gives the empty GUID
    // instead of an error.
    if (g.empty()) return vb::Variant(std::string(kGuidVacio));
    if (!TieneFormaGuid(g)) {
        vb::Raise(vb::err::kInvalidProcedureCall, "GUID no válido: " + std::string(texto));
    }
    return vb::Variant("{guid {" + g + "}}");
}

std::string gfc_NuevoGUID(bool con_llaves) {
    std::array<std::uint8_t, 16> b{};
    std::random_device rd;
    for (std::size_t i = 0; i < b.size(); i += 4) {
        const std::uint32_t r = rd();
        std::memcpy(&b[i], &r, 4);
    }
    // Random GUID: version 4, variant 10xx.
    b[7] = static_cast<std::uint8_t>((b[7] & 0x0F) | 0x40);
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);
    if (con_llaves) {
        // The first three groups are little-endian fields, as the system writes GUIDs.
        char s[40];
        // Bytes 0-3, 4-5 and 6-7 are printed in reverse order, so the version nibble set in b[7]
        // becomes the first digit of the third group.
        std::snprintf(s, sizeof s, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      b[3], b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13],
                      b[14], b[15]);
        return s;
    }
    std::string r;
    for (std::size_t i = 0; i < b.size(); i += 4) {
        // Each four bytes are read low byte first and cast to signed, so a group whose last byte
        // is 0x80 or more is written with a leading "-".
        const std::uint32_t u = static_cast<std::uint32_t>(b[i]) | static_cast<std::uint32_t>(b[i + 1]) << 8 |
                                static_cast<std::uint32_t>(b[i + 2]) << 16 |
                                static_cast<std::uint32_t>(b[i + 3]) << 24;
        r += std::to_string(static_cast<std::int32_t>(u));
    }
    return r;
}

}  // namespace modGFC
