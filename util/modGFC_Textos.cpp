/*
 * Text helpers built on the 1-based, case-ignoring string functions of platform/vb.
 * gfc_ExtraerEntre is the core reader: it finds a value between two markers, reports where it
 * ended and what surrounded it, and can convert it; gfc_ValorTrasClave and gfc_ExtraerYQuitar only
 * call it with fixed options. The other functions stand alone: separator and icon-tag parsing,
 * code-point filters for the touch keyboard, the next article code, a duration text and a
 * file-size test.
 */
#include "util/modGFC_Textos.h"

#include <cmath>
#include <filesystem>
#include <random>

#include "platform/os/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace modGFC {

namespace {

constexpr auto kTexto = vb::CompareMethod::Text;

// A start beyond length + 1 gives 0 without calling InStr, so callers may pass the position just
// past a marker that ends the text.
std::int64_t Buscar(std::int64_t desde, std::string_view texto, std::string_view aguja) {
    if (desde > static_cast<std::int64_t>(vb::Len(texto)) + 1) return 0;
    return vb::InStr(desde, texto, aguja, kTexto);
}

bool EsDigito(char32_t c) { return c >= U'0' && c <= U'9'; }

// Letters a to z in either case, including the Latin-1 letters with accents, which the
// Spanish collation sorts inside those ranges.
bool EsLetra(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    // 0xD7 and 0xF7 are the multiplication and division signs, the only non-letters from 0xC0 to
    // 0xFF.
    return c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7;
}

bool EsSimboloPermitido(char32_t c) {
    // The range "!" to "," already holds '"', "&" and "%", and also "'", "(", ")", "*" and "+".
    return (c >= U'!' && c <= U',') || c == U'&' || c == U'%' || c == U'?' || c == U'_' || c == U'"' ||
           c == U'ñ' || c == U'Ñ';
}

std::string TextoNumero(double v) {
    // Whole numbers below 9e15 go through std::to_string, free of locale grouping, so 1000.0
    // becomes "1000".
    if (std::fabs(v) < 9e15 && v == std::floor(v)) return std::to_string(static_cast<std::int64_t>(v));
    return vb::CStr(vb::Variant(v), vb::Locale::Current());
}

template <class Pasa>
std::string Filtrar(std::string_view texto, Pasa pasa) {
    std::u32string r;
    // Filtering works on code points, so a character made of several bytes is kept or dropped as a
    // whole.
    for (char32_t c : vb::ToCodePoints(texto)) {
        if (pasa(c)) r += c;
    }
    return vb::FromCodePoints(r);
}

}  // namespace

vb::Variant gfc_ExtraerEntre(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                             std::string_view marca_fin, std::string_view defecto, bool* encontrado,
                             std::int64_t* posicion_fin, std::int32_t tipo, std::string* antes,
                             std::string* despues, bool hasta_el_final) {
    bool hallado = false;
    vb::Variant valor{std::string()};
    std::int64_t fin = 0;
    const std::int64_t largo = static_cast<std::int64_t>(vb::Len(texto));
    const std::int64_t p = Buscar(inicio <= 0 ? 1 : inicio, texto, marca_inicio);
    if (p == 0) {
        if (antes) *antes = std::string(texto);
    } else {
        const std::int64_t v = p + static_cast<std::int64_t>(vb::Len(marca_inicio));
        // An empty end marker puts e one past the end, taking the rest of the text; with an empty
        // start marker v equals p, so the end marker is searched from p + 1.
        const std::int64_t e =
            marca_fin.empty() ? largo + 1 : Buscar(marca_inicio.empty() ? p + 1 : v, texto, marca_fin);
        if (e > 0) {
            valor = vb::Variant(vb::Mid(texto, v, e - v));
            if (antes) *antes = vb::Left(texto, p - 1);
            if (despues) *despues = vb::Mid(texto, e + static_cast<std::int64_t>(vb::Len(marca_fin)));
            hallado = true;
            fin = e;
        } else if (hasta_el_final) {
            fin = largo + 1;
            valor = vb::Variant(vb::Mid(texto, v));
            if (antes) *antes = vb::Left(texto, p - 1);
            hallado = true;
        }
    }
    if (!hallado) valor = vb::Variant(std::string(defecto));
    if (encontrado) *encontrado = hallado;
    if (posicion_fin) *posicion_fin = fin;
    // Example: tipo 3 on "12abc" fails CLng and stays text, then is not numeric and becomes its
    // leading-number reading 12; tipo 5 on "3,5" becomes 3.5.
    if (tipo != 8) {
        const vb::Locale& loc = vb::Locale::Current();
        try {
            if (tipo == 2) valor = vb::Variant(vb::CInt(valor, loc));
            if (tipo == 3) valor = vb::Variant::Long(vb::CLng(valor, loc));
            if (tipo == 5 || tipo == 6) valor = vb::Variant(vb::Val(vb::Replace(vb::CStr(valor, loc), ",", ".")));
        } catch (const std::exception&) {
            // A value that does not convert stays as it was.
        }
        try {
            if (!vb::IsNumeric(valor, loc)) valor = vb::Variant(vb::Val(valor));
        } catch (const std::exception&) {
            // If even the leading-number reading raises, the value is 0.
            valor = vb::Variant(0.0);
        }
    }
    return valor;
}

vb::Variant gfc_ValorTrasClave(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                               std::string_view marca_fin, std::string_view defecto, bool* encontrado,
                               std::int64_t* posicion_fin, std::int32_t tipo, std::string* antes,
                               std::string* despues) {
    return gfc_ExtraerEntre(inicio, texto, marca_inicio, marca_fin, defecto, encontrado, posicion_fin, tipo, antes,
                            despues, true);
}

std::string gfc_ExtraerYQuitar(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                               std::string_view marca_fin, std::string& resto, bool& encontrado) {
    std::string antes, despues;
    const vb::Variant v =
        gfc_ExtraerEntre(inicio, texto, marca_inicio, marca_fin, "", &encontrado, nullptr, 8, &antes, &despues, true);
    // With the start marker missing, antes is the whole text and despues stays empty, so resto is
    // the unchanged text; when the value runs to the end, resto is just the text before the start
    // marker.
    resto = antes + despues;
    return vb::NzStr(v);
}

std::string gfc_TextoEntreSeparadores(std::int64_t posicion, std::string_view texto, std::string_view separador,
                                      bool en_separador) {
    // A negative position raises 5 whatever en_separador is.
    if (posicion < 0) vb::Raise(vb::err::kInvalidProcedureCall);
    std::int64_t a = posicion;
    if (!en_separador) {
        a = Buscar(posicion == 0 ? 1 : posicion, texto, separador);
        if (a == 0) return {};
    }
    const std::int64_t c = a == 0 ? 1 : a + static_cast<std::int64_t>(vb::Len(separador));
    const std::int64_t b = Buscar(c, texto, separador);
    if (b == 0) return {};
    // Example: "a|b|c" with "|" from position 1: the opening "|" is at 2, the value starts at 3
    // and the closing "|" is at 4, giving "b".
    return vb::Mid(texto, c, b - c);
}

std::string gfc_CentrarTexto(std::string_view texto, std::int64_t ancho, std::string_view relleno) {
    std::string t = vb::Left(texto, std::max<std::int64_t>(ancho, 0));
    const std::int64_t d = ancho - static_cast<std::int64_t>(vb::Len(t));
    if (d > 0) {
        const std::string_view r = relleno.empty() ? std::string_view(" ") : relleno;
        // Example: "ab", width 5, fill "*": d is 3, one "*" goes left and two right, giving
        // "*ab**". A negative width gives "", since Left takes nothing and d is not positive.
        t = vb::String(d / 2, r) + t + vb::String(d / 2 + d % 2, r);
    }
    return t;
}

std::string gfc_TextoBotonOkCancelar(bool activo, bool mostrar_inactivo) {
    if (activo) return "#i:OK#";
    return mostrar_inactivo ? "#i:CANCELAR#" : "";
}

std::string gfc_TagIcono(std::string_view nombre) {
    if (nombre.empty()) return {};
    return "#i:" + vb::UCase(vb::Trim(nombre)) + "#";
}

std::string gfc_NombreIcono(std::string_view caption) {
    const std::int64_t a = vb::InStr(caption, "#I:", kTexto);
    if (a == 0) return {};
    // The closing "#" is searched from a + 1 to skip the opening one; in "Pagar #i:ok#" a is 7, b
    // is 12 and the name is the 2 characters from 10, "ok".
    const std::int64_t b = Buscar(a + 1, caption, "#");
    if (b == 0) return {};
    return vb::Mid(caption, a + 3, b - a - 3);
}

std::string gfc_QuitarControles(std::string_view texto) {
    std::string r;
    for (char c : texto) {
        if (c != '\n' && c != '\r' && c != 27 && c != 0 && c != 1 && c != '"' && c != '\'') r += c;
    }
    return r;
}

std::string gfc_FiltrarCaracteres(std::string_view texto, bool juego_permitido, bool puntos_y_comas) {
    return Filtrar(texto, [&](char32_t c) {
        // Dots and commas are tested first, so they pass even when juego_permitido is false.
        if (puntos_y_comas && (c == U'.' || c == U',')) return true;
        if (juego_permitido) return EsDigito(c) || EsLetra(c) || EsSimboloPermitido(c);
        return EsDigito(c);
    });
}

std::string gfc_FiltrarLetras(std::string_view texto) {
    return Filtrar(texto, [](char32_t c) { return EsLetra(c) || EsSimboloPermitido(c) || c == U'-'; });
}

std::string gfc_SiguienteCodigo(std::string_view codigo) {
    const std::int64_t n = static_cast<std::int64_t>(vb::Len(codigo));
    if (n >= 14) {
        // A new engine seeded from random_device is made on each call.
        std::mt19937 azar(std::random_device{}());
        return std::to_string(std::uniform_int_distribution<int>(0, 9999999)(azar));
    }
    if (n == 0) vb::Raise(vb::err::kTypeMismatch, "Código vacío");
    const vb::Locale& loc = vb::Locale::Current();
    try {
        if (n < 4) return TextoNumero(vb::CDbl(vb::Variant(codigo), loc) + 1);
        return TextoNumero(vb::CDbl(vb::Variant(vb::Left(codigo, n - 2)), loc) + 1) + "00";
    } catch (const vb::VbError&) {
        // The retry runs inside the handler, outside the try, so "12A" gives "13", while a code
        // with no leading digits such as "ABCD" shrinks to "" and the 13 from that call reaches
        // the caller.
        return gfc_SiguienteCodigo(vb::Left(codigo, n - 1));
    }
}

// Each unit is written only when reached, so a duration under a day starts with a space: 3600
// gives " 1 hr. 0 s.".
std::string gfc_TextoDuracion(std::int64_t segundos) {
    std::string t;
    if (segundos >= 86400) {
        t = std::to_string(segundos / 86400) + " Dias";
        segundos %= 86400;
    }
    if (segundos >= 3600) {
        t += " " + std::to_string(segundos / 3600) + " hr.";
        segundos %= 3600;
    }
    if (segundos >= 60) {
        t += " " + std::to_string(segundos / 60) + " mn.";
        segundos %= 60;
    }
    return t + " " + std::to_string(segundos) + " s.";
}

bool gfc_ArchivoConDatos(std::string_view ruta) {
    std::error_code ec;
    const std::filesystem::path p = os::ResolveExisting(ruta);
    const auto tamano = std::filesystem::file_size(p, ec);
    // file_size reports failure through ec; any error, a non-regular file or a size of 0 gives
    // false.
    return !ec && std::filesystem::is_regular_file(p, ec) && tamano > 0;
}

}  // namespace modGFC
