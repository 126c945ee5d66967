/*
 * Packs name/value pairs into one text packet and reads values back by name. Writing always
 * produces the "V4," layout: the tag, a four-character length of the record area, one record per
 * pair (name length, type, value length, value offset, "-", name), then all values end to end.
 * Reading picks a layout from the first three characters ("V1,", "V2,", "V3,", anything else as
 * "V4,"), finds the record, cuts its value out of the data area and converts it to the requested
 * type. Numbers inside a packet are characters standing for bytes, through the table Tabla builds
 * once.
 */
#include "util/modPaquetes.h"

#include <array>
#include <optional>
#include <unordered_map>

#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/modGFC_Numeros.h"

namespace modPaquetes {

namespace {

using Texto = std::u32string;  // positions below are 1-based, as the layouts count them

// --- Byte characters ----------------------------------------------------------------

struct TablaBytes {
    // Byte to character and back; the map keeps the first byte seen for a character, because
    // emplace never replaces an entry.
    std::array<char32_t, 256> caracter{};
    std::unordered_map<char32_t, std::uint8_t> byte;
};

const TablaBytes& Tabla() {
    static const TablaBytes tabla = [] {
        TablaBytes t;
        for (int b = 0; b < 256; ++b) {
            char32_t c = static_cast<char32_t>(b);
            // Bytes below 0x80 stand for themselves; a higher byte takes its Cp1252 character
            // unless decoding gives no single usable character, in which case the byte's own code
            // point is kept.
            if (b >= 0x80) {
                const std::u32string cps =
                    vb::ToCodePoints(vb::FromCodePage(std::string(1, static_cast<char>(b)), vb::CodePage::Cp1252));
                if (cps.size() == 1 && cps[0] != U'\uFFFD' && cps[0] != U'?') c = cps[0];
            }
            t.caracter[static_cast<std::size_t>(b)] = c;
            t.byte.emplace(c, static_cast<std::uint8_t>(b));
        }
        return t;
    }();
    return tabla;
}

char32_t CaracterDeByte(std::uint8_t b) { return Tabla().caracter[b]; }

std::uint8_t ByteDeCaracter(char32_t c) {
    const auto& m = Tabla().byte;
    const auto it = m.find(c);
    // A character outside the table falls back to its low eight bits.
    return it != m.end() ? it->second : static_cast<std::uint8_t>(c & 0xFF);
}

// The character at a 1-based position, or a blank beyond the text (short fields are
// read as padded with spaces).
char32_t En(const Texto& t, std::int64_t pos) {
    return pos >= 1 && static_cast<std::size_t>(pos) <= t.size() ? t[static_cast<std::size_t>(pos - 1)] : U' ';
}

Texto Sub(const Texto& t, std::int64_t pos, std::int64_t largo) {
    if (pos < 1 || largo <= 0 || static_cast<std::size_t>(pos) > t.size()) return {};
    return t.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(largo));
}

// "V3," and "V4," number field: four byte characters, least significant first.
std::int32_t Campo(const Texto& t, std::int64_t pos) {
    std::uint32_t v = 0;
    // Reads the four characters from pos, the last one first, so the bytes 10 00 00 00 give 16;
    // AnadirCampo writes in the same order, so the two are inverse.
    for (int i = 3; i >= 0; --i) v = v << 8 | ByteDeCaracter(En(t, pos + i));
    return static_cast<std::int32_t>(v);
}

// "V2," number field: the code units of its first two characters are the low and
// high 16 bits.
std::int32_t CampoV2(const Texto& t, std::int64_t pos) {
    // Both characters must exist, else the field reads as 0.
    if (pos < 1 || static_cast<std::size_t>(pos) + 1 > t.size()) return 0;
    const std::uint32_t bajo = static_cast<std::uint32_t>(t[static_cast<std::size_t>(pos - 1)]) & 0xFFFF;
    const std::uint32_t alto = static_cast<std::uint32_t>(t[static_cast<std::size_t>(pos)]) & 0xFFFF;
    return static_cast<std::int32_t>(alto << 16 | bajo);
}

void AnadirCampo(Texto& t, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) t += CaracterDeByte(static_cast<std::uint8_t>(u >> (8 * i)));
}

// --- Search without regard to case ---------------------------------------------------

char32_t Plegar(char32_t c) {
    static const std::array<char32_t, 256> tabla = [] {
        std::array<char32_t, 256> t{};
        for (char32_t c = 0; c < 256; ++c) {
            t[c] = c;
            // Each code point below 256 maps to the upper-case form vb::UCase gives it; higher
            // code points are compared unchanged.
            const std::u32string u = vb::ToCodePoints(vb::UCase(vb::FromCodePoints(std::u32string(1, c))));
            if (u.size() == 1) t[c] = u[0];
        }
        return t;
    }();
    return c < 256 ? tabla[c] : c;
}

// 1-based position of aguja in t from desde, 0 when absent.
std::int64_t Buscar(const Texto& t, const Texto& aguja, std::int64_t desde) {
    if (desde < 1) desde = 1;
    if (aguja.empty() || t.size() < aguja.size()) return 0;
    // A plain scan from desde; an empty needle or a text shorter than the needle gives 0.
    for (std::size_t i = static_cast<std::size_t>(desde - 1); i + aguja.size() <= t.size(); ++i) {
        std::size_t k = 0;
        while (k < aguja.size() && Plegar(t[i + k]) == Plegar(aguja[k])) ++k;
        if (k == aguja.size()) return static_cast<std::int64_t>(i) + 1;
    }
    return 0;
}

std::int64_t Posicion(const Texto& t, char32_t c, std::int64_t desde = 1) {
    if (desde < 1) desde = 1;
    const auto p = t.find(c, static_cast<std::size_t>(desde - 1));
    return p == Texto::npos ? 0 : static_cast<std::int64_t>(p) + 1;
}

// --- Values -------------------------------------------------------------------------

std::string TextoDe(const vb::Variant& v) { return vb::CStr(v, vb::Locale::Current()); }

// Layout: lower bound, upper bound, then for each element its length field and its characters, all
// positions counted within this value's own text.
Texto TextoArray(const vb::VArray& a) {
    Texto t;
    const std::int32_t inf = a.LBound(), sup = a.UBound();
    AnadirCampo(t, inf);
    AnadirCampo(t, sup);
    for (std::int32_t i = inf; i <= sup; ++i) {
        const Texto e = vb::ToCodePoints(TextoDe(a.At(i)));
        AnadirCampo(t, static_cast<std::int32_t>(e.size()));
        t += e;
    }
    return t;
}

vb::Variant LeerArray(const Texto& t, bool v2) {
    auto campo = [&](std::int64_t pos) { return v2 ? CampoV2(t, pos) : Campo(t, pos); };
    const std::int32_t inf = campo(1), sup = campo(5);
    const std::int64_t cuenta = static_cast<std::int64_t>(sup) - inf + 1;
    // Every element needs its length field: a count the text cannot hold is damage.
    if (cuenta > static_cast<std::int64_t>(t.size()) / 4 + 1) return vb::Variant();
    vb::VArray a(inf, sup);
    for (auto& e : a.Items()) e = vb::Variant(std::string());
    std::int64_t pos = v2 ? 5 : 9;
    for (std::int32_t i = inf; i <= sup; ++i) {
        // An element whose length field or characters would run past the end stops the loop,
        // leaving it and the rest as "" from the fill above.
        if (pos + 3 > static_cast<std::int64_t>(t.size())) break;
        const std::int32_t largo = campo(pos);
        if (largo < 0 || pos + 4 + largo - 1 > static_cast<std::int64_t>(t.size())) break;
        a.At(i) = vb::Variant(vb::FromCodePoints(Sub(t, pos + 4, largo)));
        pos += 4 + largo;
    }
    return vb::Variant(std::move(a));
}

vb::Variant Convertir(const Texto& texto, std::int32_t tipo, bool v2) {
    try {
        const vb::Locale& loc = vb::Locale::Current();
        const vb::Variant v(vb::FromCodePoints(texto));
        switch (tipo) {
            case kTipoEntero: return vb::Variant(vb::CInt(v, loc));
            case kTipoLargo: return vb::Variant::Long(vb::CLng(v, loc));
            case kTipoDoble: return vb::Variant(vb::CDbl(v, loc));
            case kTipoMoneda: return vb::Variant(vb::CCur(v, loc));
            case kTipoFecha: return vb::Variant(vb::CDate(v, loc));
            case kTipoBooleano: return vb::Variant(vb::CBool(v, loc));
            case kTipoArray: return LeerArray(texto, v2);
            default: return v;
        }
    } catch (const std::exception&) {
        // Any conversion error gives Empty instead of raising.
        return vb::Variant();
    }
}

// What a found item with an empty value gives in a "V4," packet.
vb::Variant ValorVacio(std::int32_t tipo) {
    switch (tipo) {
        case kTipoEntero:
        case kTipoLargo:
        case kTipoDoble:
        case kTipoMoneda:
        case kTipoBooleano: return vb::Variant(std::int16_t{0});
        case kTipoFecha: return vb::Variant(vb::OleDate(0.0));
        case kTipoArray: return vb::Variant(vb::VArray(0, -1));
        default: return vb::Variant(std::string());
    }
}

// Used only to fill a caller's Empty default; Boolean and array types get "" here.
vb::Variant DefectoDeTipo(std::int32_t tipo) {
    switch (tipo) {
        case kTipoEntero: return vb::Variant(std::int16_t{0});
        case kTipoLargo: return vb::Variant::Long(0);
        case kTipoDoble: return vb::Variant(0.0);
        case kTipoMoneda: return vb::Variant(vb::Currency(0));
        case kTipoFecha: return vb::Variant(vb::Date());
        default: return vb::Variant(std::string());
    }
}

// --- Lookups --------------------------------------------------------------------------

struct Hallazgo {
    // Vacio means a record found with an empty value; only BuscarV4 returns it.
    enum class Estado { NoEncontrado, Vacio, Texto } estado = Estado::NoEncontrado;
    Texto texto;
};

Hallazgo TextoEnDatos(const Texto& p, std::int64_t inicio_datos, std::int32_t largo, std::int32_t desplazamiento) {
    const std::int64_t pos = inicio_datos + desplazamiento;
    // The offset counts from 0 at inicio_datos; a negative offset or a range past the end counts
    // as not found. Example: data at 40, offset 5, length 3 gives characters 45 to 47.
    if (desplazamiento < 0 || pos < 1 || pos + largo - 1 > static_cast<std::int64_t>(p.size())) return {};
    return {Hallazgo::Estado::Texto, Sub(p, pos, largo)};
}

Hallazgo BuscarV4(const Texto& p, const Texto& nombre) {
    const std::int64_t coma = Posicion(p, U',');
    if (coma == 0) return {};
    const std::int32_t h = Campo(p, coma + 1);
    if (h <= 0 || h > static_cast<std::int64_t>(p.size())) return {};
    const Texto aguja = U"-" + nombre;
    // A record's "-" is 10 characters after its start (name length, type, value length, offset),
    // and the first record starts at 8, so searching from s + 10 begins just before the first
    // possible "-".
    std::int64_t s = coma + 4;
    for (;;) {
        const std::int64_t pos = Buscar(p, aguja, s + 10);
        if (pos == 0) return {};
        const std::int64_t n = ByteDeCaracter(En(p, pos - 10));
        s = pos + n;
        // The name length stored 10 characters before the "-" must equal the searched name's
        // length, which rejects "-id" found at the front of "-idCliente"; the next search starts
        // after that record's name.
        if (n != static_cast<std::int64_t>(nombre.size())) continue;
        // A match beyond the record area lies in the data, so the name is absent.
        if (pos + n > coma + h) return {};
        const std::int32_t largo = Campo(p, pos - 8);
        const std::int32_t desplazamiento = Campo(p, pos - 4);
        if (largo < 1) return {Hallazgo::Estado::Vacio, {}};
        return TextoEnDatos(p, coma + h + 1, largo, desplazamiento);
    }
}

Hallazgo BuscarV2V3(const Texto& p, const Texto& nombre, bool v2) {
    const std::int64_t coma = Posicion(p, U',');
    if (coma == 0) return {};
    const std::int32_t h = v2 ? CampoV2(p, coma + 1) : Campo(p, coma + 1);
    if (h <= 0 || h > static_cast<std::int64_t>(p.size())) return {};
    const std::int64_t pos = Buscar(p, U"-" + nombre, coma + 4);
    // Only the first case-ignoring match is used, and the stored name length is not compared.
    if (pos < 1 || pos + static_cast<std::int64_t>(nombre.size()) > coma + h) return {};
    // "V2," fields are two characters long and sit 8 and 4 before the "-"; "V3," fields are four
    // characters long and sit 9 and 5 before it.
    const std::int32_t largo = v2 ? CampoV2(p, pos - 8) : Campo(p, pos - 9);
    const std::int32_t desplazamiento = v2 ? CampoV2(p, pos - 4) : Campo(p, pos - 5);
    // An empty value is reported as not found here, unlike in the "V4," reader.
    if (largo < 1) return {};
    return TextoEnDatos(p, coma + h + 1, largo, desplazamiento);
}

// A decimal number of digits only; nullopt for anything else.
std::optional<std::int64_t> Decimal(const Texto& t) {
    if (t.empty() || t.size() > 10) return std::nullopt;
    std::int64_t v = 0;
    for (char32_t c : t) {
        if (c < U'0' || c > U'9') return std::nullopt;
        v = v * 10 + (c - U'0');
    }
    return v;
}

Hallazgo BuscarV1(const Texto& p, const Texto& nombre) {
    const std::int64_t coma = Posicion(p, U',');
    const std::int64_t guion = Posicion(p, U'-');
    if (coma == 0 || guion <= coma) return {};
    // The record-area length is written in decimal between the first "," and the first "-".
    const Texto texto_h = Sub(p, coma + 1, guion - coma - 1);
    const auto h = Decimal(texto_h);
    if (!h || *h <= 0) return {};
    const std::int64_t pos = Buscar(p, U"-" + nombre + U"-", guion);
    if (pos == 0) return {};
    const std::int64_t a = pos + static_cast<std::int64_t>(nombre.size()) + 1;  // "-" after the name
    const std::int64_t b = Posicion(p, U'-', a + 1);
    if (b == 0) return {};
    const std::int64_t c = Posicion(p, U'-', b + 1);
    if (c == 0) return {};
    const auto largo = Decimal(Sub(p, a + 1, b - a - 1));
    const auto desplazamiento = Decimal(Sub(p, b + 1, c - b - 1));
    if (!largo || !desplazamiento || *largo < 1) return {};
    // Data starts after "V1,", the decimal length, the record area and two more characters: for
    // "V1,25-..." that is 3 + 2 + 25 + 2 = 32.
    const std::int64_t inicio_datos = 3 + static_cast<std::int64_t>(texto_h.size()) + *h + 2;
    return TextoEnDatos(p, inicio_datos, static_cast<std::int32_t>(*largo), static_cast<std::int32_t>(*desplazamiento));
}

vb::Variant NoEncontrado(std::int32_t tipo, const vb::Variant* defecto) {
    // An array that is not found is one element holding "", even when a default is given.
    if (tipo == kTipoArray) {
        vb::VArray a(0, 0);
        a.At(0) = vb::Variant(std::string());
        return vb::Variant(std::move(a));
    }
    if (defecto) return *defecto;
    return tipo == kTipoTexto ? vb::Variant(std::string()) : vb::Variant(std::int16_t{0});
}

vb::Variant LeerV1(const Texto& p, const Texto& nombre, std::int32_t tipo, const vb::Variant* defecto,
                   bool* no_encontrado) {
    const Hallazgo h = BuscarV1(p, nombre);
    if (h.estado != Hallazgo::Estado::Texto) {
        if (no_encontrado) *no_encontrado = true;
        return NoEncontrado(tipo, defecto);
    }
    if (tipo != kTipoArray) return Convertir(h.texto, tipo, false);
    // An array is itself a packet: bounds "a" and "b", elements "v0", "v1", ...
    const std::string anidado = vb::FromCodePoints(h.texto);
    vb::Variant cero = vb::Variant::Long(0);
    // The nested reads go through PaqueteLeer, which picks the nested text's layout from its own
    // first three characters.
    const std::int32_t inf = vb::CLng(PaqueteLeer(anidado, "a", &cero, kTipoLargo));
    const std::int32_t sup = vb::CLng(PaqueteLeer(anidado, "b", &cero, kTipoLargo));
    // A count larger than the value's length gives Empty instead of allocating the array.
    if (static_cast<std::int64_t>(sup) - inf + 1 > static_cast<std::int64_t>(h.texto.size())) return vb::Variant();
    vb::VArray a(inf, sup);
    vb::Variant vacio{std::string()};
    for (std::int32_t i = inf; i <= sup; ++i) {
        a.At(i) = PaqueteLeer(anidado, "v" + std::to_string(i), &vacio, kTipoTexto);
    }
    return vb::Variant(std::move(a));
}

}  // namespace

std::string PaqueteGenerarArray(const std::vector<vb::Variant>& pares) {
    // An odd number of items gives "" with no packet at all.
    if (pares.size() % 2 != 0) return {};
    Texto registros;
    Texto datos;
    for (std::size_t k = 0; k + 1 < pares.size(); k += 2) {
        const vb::Variant& valor = pares[k + 1];
        Texto texto;
        if (valor.IsArray()) {
            texto = TextoArray(valor.AsArray());
        } else if (valor.Type() == vb::VarType::Boolean) {
            // Booleans are stored as "-1" and "0".
            texto = vb::CBool(valor) ? U"-1" : U"0";
        } else {
            texto = vb::ToCodePoints(TextoDe(valor));
        }
        const Texto nombre = vb::ToCodePoints(TextoDe(pares[k]));
        // The name length must fit in the record's one-character length byte.
        if (nombre.size() > 255) vb::Raise(vb::err::kOverflow, "Nombre de valor demasiado largo");
        const std::int32_t desplazamiento = static_cast<std::int32_t>(datos.size());
        datos += texto;
        registros += CaracterDeByte(static_cast<std::uint8_t>(nombre.size()));
        // Only the low eight bits of gfc_TipoValor's code are stored.
        registros += CaracterDeByte(static_cast<std::uint8_t>(modGFC::gfc_TipoValor(valor) & 0xFF));
        AnadirCampo(registros, static_cast<std::int32_t>(texto.size()));
        AnadirCampo(registros, desplazamiento);
        registros += U'-';
        registros += nombre;
    }
    Texto p = U"V4,";
    // h counts its own four characters plus the records, so data starts at 3 + h + 1. Example: the
    // single pair ("id", 7) gives a 13-character record, h 17, and the value "7" at position 21.
    AnadirCampo(p, static_cast<std::int32_t>(4 + registros.size()));
    p += registros;
    p += datos;
    return vb::FromCodePoints(p);
}

std::string PaqueteGenerarArray(const vb::VArray& pares) {
    // An array with no dimensions counts as no pairs, which still gives a packet holding only its
    // tag and length field.
    return PaqueteGenerarArray(pares.Dimensions() > 0 ? pares.Items() : std::vector<vb::Variant>{});
}

std::string PaqueteGenerarDesdeArray(std::initializer_list<vb::Variant> argumentos) {
    std::vector<vb::Variant> pares;
    pares.reserve(argumentos.size());
    // Nothing arguments are stored as empty text.
    for (const vb::Variant& a : argumentos) pares.push_back(a.IsNothing() ? vb::Variant(std::string()) : a);
    return PaqueteGenerarArray(pares);
}

std::string PaqueteGenerarColl(const CollEx& coleccion) {
    // An empty collection gives "", not an empty packet.
    if (coleccion.count() == 0) return {};
    std::vector<vb::Variant> pares;
    for (std::int32_t i = 1; i <= coleccion.count(); ++i) {
        pares.push_back(coleccion.key(i));
        pares.push_back(coleccion.Item(vb::Variant::Long(i)));
    }
    return PaqueteGenerarArray(pares);
}

vb::Variant PaqueteLeer(std::string_view paquete, std::string_view nombre, vb::Variant* defecto, std::int32_t tipo,
                        bool* no_encontrado) {
    try {
        // An Empty default is replaced in the caller's own variant by the type's zero value before
        // anything is read.
        if (defecto && defecto->IsEmpty()) *defecto = DefectoDeTipo(tipo);
        const Texto p = vb::ToCodePoints(paquete);
        const Texto n = vb::ToCodePoints(nombre);
        // The tag is taken from the raw bytes; any text that is not "V1,", "V2," or "V3," is read
        // as "V4,".
        const std::string_view etiqueta = paquete.substr(0, 3);
        // The V1 reader leaves *no_encontrado untouched when the value is found.
        if (etiqueta == "V1,") return LeerV1(p, n, tipo, defecto, no_encontrado);
        Hallazgo h;
        if (etiqueta == "V2," || etiqueta == "V3,") {
            h = BuscarV2V3(p, n, etiqueta == "V2,");
        } else {
            h = BuscarV4(p, n);
        }
        if (h.estado == Hallazgo::Estado::NoEncontrado) {
            if (no_encontrado) *no_encontrado = true;
            return NoEncontrado(tipo, defecto);
        }
        if (no_encontrado) *no_encontrado = false;
        if (h.estado == Hallazgo::Estado::Vacio) return ValorVacio(tipo);
        // The V2 flag only matters for arrays, whose fields are then two characters long.
        return Convertir(h.texto, tipo, etiqueta == "V2,");
    } catch (const std::exception&) {
        // Any error while reading gives Empty and marks the value as not found.
        if (no_encontrado) *no_encontrado = true;
        return vb::Variant();
    }
}

void PaqueteACol(std::string_view paquete, const AgregarItem& agregar) {
    const std::string_view etiqueta = paquete.substr(0, 3);
    // Only "V4," and "V2," packets are listed; any other text adds nothing.
    if (etiqueta != "V4," && etiqueta != "V2,") return;
    const Texto p = vb::ToCodePoints(paquete);
    const std::int64_t coma = 3;
    if (etiqueta == "V4,") {
        const std::int32_t h = Campo(p, coma + 1);
        if (h <= 0 || h > static_cast<std::int64_t>(p.size())) return;
        std::int64_t s = coma + 4;
        for (;;) {
            const std::int64_t pos = s + 11;
            // The walk stops at the first position that is not a record's "-" or that lies beyond
            // the record area.
            if (En(p, pos) != U'-' || pos > coma + h) return;
            const std::int64_t n = ByteDeCaracter(En(p, pos - 10));
            if (pos + n > coma + h) return;
            std::int32_t tipo = kTipoTexto;
            // Only the stored type bytes 1, 4 and 8 select a conversion; every other byte reads
            // the value as text.
            switch (ByteDeCaracter(En(p, pos - 9))) {
                case 1: tipo = kTipoMoneda; break;
                case 4: tipo = kTipoArray; break;
                case 8: tipo = kTipoBooleano; break;
                default: break;
            }
            const std::int32_t largo = Campo(p, pos - 8);
            vb::Variant valor = ValorVacio(tipo);
            if (largo >= 1) {
                const Hallazgo hl = TextoEnDatos(p, coma + h + 1, largo, Campo(p, pos - 4));
                valor = Convertir(hl.texto, tipo, false);
            }
            agregar(vb::FromCodePoints(Sub(p, pos + 1, n)), valor);
            // s becomes the last character of this name, so the next record's "-" is at s + 11.
            s = pos + n;
            if (s >= coma + h) return;
        }
    }
    // The "V2," record area is walked backwards from its end, so items are added in reverse order,
    // and their values are added as text without conversion.
    const std::int32_t h = CampoV2(p, coma + 1);
    if (h <= 0 || h > static_cast<std::int64_t>(p.size())) return;
    std::int64_t fin = coma + h;
    while (fin > coma + 4) {
        const auto d = p.rfind(U'-', static_cast<std::size_t>(fin - 1));
        if (d == Texto::npos || static_cast<std::int64_t>(d) + 1 <= coma + 4) return;
        const std::int64_t guion = static_cast<std::int64_t>(d) + 1;
        const Hallazgo hl = TextoEnDatos(p, coma + h + 1, CampoV2(p, guion - 8), CampoV2(p, guion - 4));
        agregar(vb::FromCodePoints(Sub(p, guion + 1, fin - guion)), vb::Variant(vb::FromCodePoints(hl.texto)));
        // Steps back over this record's fields to the last character of the previous name.
        fin = guion - 9;
    }
}

}  // namespace modPaquetes
