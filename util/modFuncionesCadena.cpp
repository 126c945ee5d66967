/*
 * Builds 13-digit EAN codes from numbers, picks the smaller or the greater of two values, and
 * reads text as a whole number. Menor_Valor and Mayor_Valor share two private helpers: FechaCero,
 * which tests for the zero date, and Signo, which compares two dates as moments and any other
 * values through vb::Compare.
 */
#include "util/modFuncionesCadena.h"

#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"
#include "util/modGFC_Numeros.h"

namespace modFuncionesCadena {

std::string Rellenar_Ceros_12(double numero) {
    std::string texto = vb::CStr(vb::Variant(numero));
    if (texto.size() > 12) texto.resize(12);
    // Example: 123 gives "123" and then "000000000123". The cut to 12 comes first, so the padding
    // count is never negative.
    return std::string(12 - texto.size(), '0') + texto;
}

std::string Codigo_EAN13(std::string_view numero, bool mantenerCeroInicial) {
    if (numero.empty()) return {};
    std::string doce = Rellenar_Ceros_12(vb::CDbl(vb::Variant(numero)));
    if (!mantenerCeroInicial && doce[0] == '0') doce[0] = '1';
    int impares = 0, pares = 0;
    for (std::size_t i = 0; i < doce.size(); ++i) {
        char c = doce[i];
        if (c < '0' || c > '9') vb::Raise(vb::err::kTypeMismatch);
        (i % 2 == 0 ? impares : pares) += c - '0';
    }
    // Example: "400638133393" gives impares 20 and pares 23. Then 20 + 69 = 89, the remainder is
    // 9, and the check digit is 10 - 9 = 1, so the result is "4006381333931". A remainder of 0
    // gives check digit 0.
    int d = (impares + 3 * pares) % 10;
    return doce + static_cast<char>('0' + (d == 0 ? 0 : 10 - d));
}

namespace {

bool EsFecha(const vb::Variant& v) {
    if (v.Type() == vb::VarType::Date) return true;
    return v.IsString() && vb::IsDate(v);
}

// Returns the sign of (b - a): positive when b is later / larger.
int Signo(const vb::Variant& a, const vb::Variant& b, bool* sinRespuesta) {
    *sinRespuesta = false;
    if (EsFecha(a) && EsFecha(b)) {
        vb::OleDate fa = vb::CDate(a), fb = vb::CDate(b);
        std::int64_t dif = vb::DateDiff("h", fa, fb);
        // Two moments inside the same hour give an hour count of 0, so the seconds decide between
        // them.
        if (dif == 0) dif = vb::DateDiff("s", fa, fb);
        return dif > 0 ? 1 : (dif < 0 ? -1 : 0);
    }
    int c = vb::Compare(a, b);
    // vb::Compare answers 2 when the values cannot be compared. Both callers then return the
    // second value.
    if (c == 2) {
        *sinRespuesta = true;
        return 0;
    }
    return -c;
}

bool FechaCero(const vb::Variant& v) { return vb::CDate(v).Serial() == 0.0; }

}  // namespace

vb::Variant Menor_Valor(const vb::Variant& a, const vb::Variant& b, const vb::Variant&) {
    if (EsFecha(a) && EsFecha(b)) {
        // The zero-date test applies only when both sides are dates, so a zero date is passed over
        // rather than taken as the earliest.
        if (FechaCero(a)) return b;
        if (FechaCero(b)) return a;
    }
    bool nada = false;
    int s = Signo(a, b, &nada);
    // s > 0 means b is later or larger, so a is the smaller.
    return (!nada && s > 0) ? a : b;
}

vb::Variant Mayor_Valor(const vb::Variant& a, const vb::Variant& b, const vb::Variant&) {
    if (EsFecha(a) && EsFecha(b)) {
        if (FechaCero(a)) return b;
        if (FechaCero(b)) return a;
    }
    bool nada = false;
    int s = Signo(a, b, &nada);
    // s < 0 means a is later or larger.
    return (!nada && s < 0) ? a : b;
}

vb::Variant Valor_Entero(std::string_view texto) {
    return vb::Variant::Long(vb::CLng(vb::Variant(modGFC::gfc_ValorNumerico(texto))));
}

}  // namespace modFuncionesCadena
