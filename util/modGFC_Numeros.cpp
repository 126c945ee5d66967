/*
 * Reads numbers from text under either decimal separator and writes them back as plain literals
 * for SQL, classifying values on the way. LeerNumero is the shared reader behind gfc_ValorNumerico
 * and gfc_ValorDoble. gfc_TipoValor classifies a value, and ConvertirElementoSQL uses those flags
 * to choose between -1/0, gfc_NumeroTexto and plain text for the two list converters.
 * vb::Locale::Current() is read on every call and nothing is cached.
 */
#include "util/modGFC_Numeros.h"

#include <cmath>
#include <limits>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"

namespace modGFC {

namespace {

std::string Reemplazar(std::string_view texto, char de, char a) {
    std::string r(texto);
    for (char& c : r) {
        if (c == de) c = a;
    }
    return r;
}

// The locale's true/false word when the text is one (ignoring case).
enum class Palabra { Ninguna, Verdadero, Falso };
// Both sides are upper-cased so case does not matter. An empty locale word never matches, so "" is
// not a Boolean.
Palabra PalabraBooleana(std::string_view texto, const vb::Locale& loc) {
    const std::string t = vb::UCase(texto);
    if (!loc.true_text.empty() && t == vb::UCase(loc.true_text)) return Palabra::Verdadero;
    if (!loc.false_text.empty() && t == vb::UCase(loc.false_text)) return Palabra::Falso;
    return Palabra::Ninguna;
}

// Reads the text with either separator: first with every "," taken as the locale's
// separator, then with every "." taken as it; the later reading that succeeds stands.
template <class T, class Leer>
T LeerNumero(std::string_view texto, T cero, T menos_uno, Leer leer) {
    const vb::Locale& loc = vb::Locale::Current();
    // Boolean words are checked before any parsing, so the true word gives -1 without calling
    // leer.
    switch (PalabraBooleana(texto, loc)) {
        case Palabra::Verdadero: return menos_uno;
        case Palabra::Falso: return cero;
        case Palabra::Ninguna: break;
    }
    T resultado = cero;
    const char sep = loc.decimal;
    auto intentar = [&](const std::string& t) {
        try {
            resultado = leer(vb::Variant(t), loc);
        } catch (const std::exception&) {
            // What cannot be read leaves the result as it was.
        }
    };
    // Under a ',' locale only the second attempt runs, turning "12.5" into "12,5". Under a '.'
    // locale only the first runs. Under any other separator both run, and a later success
    // overwrites an earlier one. A reading that fails leaves cero.
    if (sep != ',') intentar(Reemplazar(texto, ',', sep));
    if (sep != '.') intentar(Reemplazar(texto, '.', sep));
    return resultado;
}

// A plain number literal: optional '-', digits, optional '.' and digits, optional
// exponent. What SQL gets from gfc_NumeroTexto must have this form.
bool EsLiteralNumerico(std::string_view t) {
    std::size_t i = 0;
    auto digitos = [&] {
        const std::size_t inicio = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > inicio;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (!digitos()) return false;
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digitos()) return false;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digitos()) return false;
    }
    // The whole text must be consumed, so "1 OR 1=1" fails at the blank.
    return i == t.size();
}

bool EsColeccion(const vb::Variant& v) {
    // dynamic_cast also accepts classes derived from CollEx.
    return v.IsObject() && dynamic_cast<const CollEx*>(v.AsObject().get()) != nullptr;
}

bool EsNumericoLocale(const vb::Variant& v) {
    // Empty counts as numeric. An exception from IsNumeric counts as not numeric.
    if (v.IsEmpty()) return true;
    try {
        return vb::IsNumeric(v, vb::Locale::Current());
    } catch (const std::exception&) {
        return false;
    }
}

std::string ConvertirElementoSQL(const vb::Variant& e) {
    const std::int32_t tipo = gfc_TipoValor(e);
    // The Boolean bit is checked first, so a Boolean (flags 9) gives -1/0 instead of going through
    // gfc_NumeroTexto.
    if (tipo & kTipoBooleano) return vb::CBool(e, vb::Locale::Current()) ? "-1" : "0";
    if (tipo & kTipoNumero) {
        if (e.IsNumber()) return gfc_NumeroTexto(e);
        // A numeric text (or Empty): read with either separator, so "12,5" stays 12.5.
        return gfc_NumeroTexto(vb::Variant(gfc_ValorDoble(vb::NzStr(e))));
    }
    return vb::CStr(e, vb::Locale::Current());
}

}  // namespace

vb::Currency gfc_ValorNumerico(std::string_view texto) {
    return LeerNumero<vb::Currency>(texto, vb::Currency(0), vb::Currency(-1),
                                    [](const vb::Variant& v, const vb::Locale& loc) { return vb::CCur(v, loc); });
}

double gfc_ValorDoble(std::string_view texto) {
    return LeerNumero<double>(texto, 0.0, -1.0,
                              [](const vb::Variant& v, const vb::Locale& loc) { return vb::CDbl(v, loc); });
}

vb::Variant gfc_ValorLong(std::string_view texto) {
    try {
        // Text that cannot be read is 0 from gfc_ValorNumerico and so gives 0. Only a number
        // outside the 32-bit range makes CLng throw and gives Empty.
        return vb::Variant::Long(vb::CLng(vb::Variant(gfc_ValorNumerico(texto))));
    } catch (const std::exception&) {
        return vb::Variant();
    }
}

std::string gfc_NumeroTexto(const vb::Variant& valor) {
    const vb::Locale& loc = vb::Locale::Current();
    std::string t = vb::CStr(valor, loc);
    // Only the first ',' is replaced. A text with more than one keeps the others and fails the
    // literal check below.
    if (const auto coma = t.find(','); coma != std::string::npos) t[coma] = '.';
    if (!t.empty() && t.front() == '.') t.insert(t.begin(), '0');
    if (t.empty()) t = "0";
    // A locale with some other separator character has it turned into '.' as well.
    if (loc.decimal != ',' && loc.decimal != '.') t = Reemplazar(t, loc.decimal, '.');
    if (!EsLiteralNumerico(t)) {
        vb::Raise(vb::err::kTypeMismatch, "El valor \"" + t + "\" no es un número");
    }
    return t;
}

std::string gfc_TextoONulo(const vb::Variant& valor, std::string_view defecto) {
    const vb::Locale& loc = vb::Locale::Current();
    if (valor.IsNull()) return std::string(defecto);
    // The order matters: Booleans are tested before the numeric test, and the numeric test comes
    // before the "" test, so Empty gives "0" and not defecto.
    if (valor.Type() == vb::VarType::Boolean) return vb::CBool(valor, loc) ? "-1" : "0";
    if (EsNumericoLocale(valor)) return vb::CStr(vb::Variant(vb::CDbl(valor, loc)), loc);
    if (valor.IsString() && valor.AsString().empty()) return std::string(defecto);
    return vb::CStr(valor, loc);
}

double gfc_Redondear(double x, std::int16_t n) {
    // A negative n rounds to tens and above: 1234 with n = -2 gives 1200. Halves go toward plus
    // infinity, so -2.5 with n = 0 gives -2.
    const double p = std::pow(10.0, n);
    return std::floor(x * p + 0.5) / p;
}

std::int16_t gfc_PalabraBaja(std::int32_t v) {
    // Going through unsigned makes the shift logical. 98304 gives -32768 as its low word and 1 as
    // its high word.
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(v) & 0xFFFFu);
}

std::int16_t gfc_PalabraAlta(std::int32_t v) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(v) >> 16) & 0xFFFFu);
}

std::int32_t gfc_TipoValor(const vb::Variant& valor) {
    // Collections are tested first, then arrays, before the element type is looked at.
    if (EsColeccion(valor)) return kTipoColeccion;
    if (valor.IsArray()) return kTipoArray;
    switch (valor.Type()) {
        case vb::VarType::Integer:
        case vb::VarType::Long:
        case vb::VarType::Single:
        case vb::VarType::Double:
        case vb::VarType::Currency:
            return kTipoNumero;
        case vb::VarType::Boolean:
            return kTipoNumero | kTipoBooleano;
        case vb::VarType::Date:
            return kTipoFecha;
        default:
            break;
    }
    if (EsNumericoLocale(valor)) return kTipoTexto | kTipoNumero;
    if (valor.IsString() && PalabraBooleana(valor.AsString(), vb::Locale::Current()) != Palabra::Ninguna) {
        return kTipoTexto | kTipoBooleano;
    }
    return kTipoTexto;
}

std::int32_t gfc_TipoCampoValor(const vb::Variant& valor) {
    switch (valor.Type()) {
        case vb::VarType::Integer:
        case vb::VarType::Long: return 3;
        case vb::VarType::Double: return 23;
        case vb::VarType::Currency: return 6;
        case vb::VarType::Date: return 7;
        case vb::VarType::Boolean: return 11;
        default: return 8;
    }
}

bool gfc_LimitesArray(const vb::Variant& valor, std::int32_t& inferior, std::int32_t& superior) {
    if (!valor.IsArray() || valor.AsArray().Dimensions() < 1) {
        superior = -1;
        return false;
    }
    // Only the first dimension's bounds are read. On failure inferior is never written, which is
    // why callers initialise it.
    inferior = valor.AsArray().LBound(1);
    superior = valor.AsArray().UBound(1);
    return true;
}

vb::Variant gfc_DesenvolverLista(const std::vector<vb::Variant>& lista) {
    if (lista.empty()) vb::Raise(vb::err::kSubscriptOutOfRange);
    // A single array argument is returned as given. A one-element array from 0 that holds an array
    // unwraps just that one level.
    if (lista.size() == 1 && lista[0].IsArray()) {
        const vb::VArray& a = lista[0].AsArray();
        if (a.Dimensions() == 1 && a.UBound() == 0 && a.LBound() == 0 && a.At(0).IsArray()) return a.At(0);
        return lista[0];
    }
    vb::VArray r(0, static_cast<std::int32_t>(lista.size()) - 1);
    for (std::size_t i = 0; i < lista.size(); ++i) r.At(static_cast<std::int32_t>(i)) = lista[i];
    return vb::Variant(std::move(r));
}

std::vector<std::string> gfc_ArrayATextoSQL(const std::vector<vb::Variant>& lista) {
    if (lista.empty()) return {""};
    std::vector<std::string> r;
    // An array gives exactly kTipoArray, so this test selects array first elements.
    if (gfc_TipoValor(lista[0]) == kTipoArray) {
        std::int32_t inf = 0, sup = -1;
        if (!gfc_LimitesArray(lista[0], inf, sup) || sup < inf) return {""};
        const vb::VArray& a = lista[0].AsArray();
        for (std::int32_t i = inf; i <= sup; ++i) r.push_back(ConvertirElementoSQL(a.At(i)));
        return r;
    }
    for (const vb::Variant& e : lista) r.push_back(ConvertirElementoSQL(e));
    return r;
}

std::vector<std::string> gfc_ArrayNormalizar(const std::vector<vb::Variant>& lista) {
    if (lista.empty() || !lista[0].IsArray()) vb::Raise(vb::err::kTypeMismatch);
    std::int32_t inf = 0, sup = -1;
    if (!gfc_LimitesArray(lista[0], inf, sup) || sup < 0) return {""};
    const vb::VArray& a = lista[0].AsArray();
    // When element 0 is an array, only that inner array is normalised and the other elements are
    // ignored.
    if (inf <= 0 && a.At(0).IsArray()) return gfc_ArrayNormalizar({a.At(0)});
    std::vector<std::string> r;
    for (std::int32_t i = inf; i <= sup; ++i) {
        try {
            r.push_back(ConvertirElementoSQL(a.At(i)));
        } catch (const std::exception&) {
            // An empty text keeps later elements at their own positions.
            r.emplace_back();
        }
    }
    return r;
}

}  // namespace modGFC
