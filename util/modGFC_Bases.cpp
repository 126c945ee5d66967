/*
 * Does arithmetic on whole numbers written as digit strings over any alphabet of at least two
 * ASCII characters, where a digit's value is its index in the alphabet and case is ignored. Sums
 * and products work digit by digit from the right with carries, on unsigned digit strings.
 * gfc_CambiarBase builds the source digit values and the source base in the target alphabet, then
 * adds each digit times the matching power of the base. The decimal and binary helpers format a
 * number and convert it through that routine.
 */
#include "util/modGFC_Bases.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

namespace modGFC {

namespace {

char Mayuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Fewer than two characters cannot form a base; bytes of 0x80 and above are rejected because
// digits are matched one byte at a time.
void ValidarAlfabeto(std::string_view alfabeto) {
    if (alfabeto.size() < 2) vb::Raise(vb::err::kInvalidProcedureCall, "Alfabeto de dígitos demasiado corto");
    for (char c : alfabeto) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            vb::Raise(vb::err::kInvalidProcedureCall, "Alfabeto de dígitos con caracteres no ASCII");
        }
    }
}

// Value of a digit; the subscript error for a character outside the alphabet.
std::size_t Valor(char c, std::string_view alfabeto) {
    // The search ignores case, and the first position wins when an alphabet repeats a letter in
    // another case.
    for (std::size_t i = 0; i < alfabeto.size(); ++i) {
        if (Mayuscula(alfabeto[i]) == Mayuscula(c)) return i;
    }
    vb::Raise(vb::err::kSubscriptOutOfRange, std::string("Dígito no válido: ") + c);
}

bool MismoAlfabeto(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Mayuscula(x) == Mayuscula(y); });
}

std::string TrimBlancos(std::string_view t) { return vb::Trim(t); }

}  // namespace

std::string gfc_NormalizarEnBase(std::string_view texto, std::string_view alfabeto) {
    ValidarAlfabeto(alfabeto);
    std::string t = TrimBlancos(texto);
    std::string signo;
    if (!t.empty() && t.front() == '-') {
        signo = "-";
        t.erase(0, 1);
    }
    const char cero = alfabeto[0];
    std::size_t i = 0;
    while (i < t.size() && (t[i] == cero || t[i] == ' ')) ++i;
    t.erase(0, i);
    std::replace(t.begin(), t.end(), ' ', cero);
    return t.empty() ? std::string(1, cero) : signo + t;
}

std::string gfc_SumarEnBase(std::string_view a, std::string_view b, std::string_view alfabeto) {
    ValidarAlfabeto(alfabeto);
    const std::size_t base = alfabeto.size();
    // Signs are not handled here; both operands must be plain digit strings.
    if (b.size() < a.size()) std::swap(a, b);  // b is the longer one
    const std::size_t d = b.size() - a.size();
    std::string r;
    std::size_t acarreo = 0;
    auto poner = [&](std::size_t n) {
        // Two digits plus a carry stay below twice the base, so one subtraction always brings n
        // into range.
        if (n >= base) {
            acarreo = 1;
            n -= base;
        } else {
            acarreo = 0;
        }
        r.push_back(alfabeto[n]);
    };
    // With alphabet 0123456789, "7" + "95": 7+5 gives digit 2 with carry 1, then 9+1 gives digit 0
    // with carry 1, and the final carry adds "1", which reverses to "102".
    for (std::size_t k = a.size(); k-- > 0;) poner(Valor(a[k], alfabeto) + Valor(b[k + d], alfabeto) + acarreo);
    for (std::size_t k = d; k-- > 0;) {
        if (acarreo == 0) {
            std::reverse(r.begin(), r.end());
            // Once no carry is left, the untouched leading digits of the longer operand are copied
            // in front of the reversed result.
            return std::string(b.substr(0, k + 1)) + r;
        }
        poner(Valor(b[k], alfabeto) + 1);
    }
    if (acarreo) r.push_back(alfabeto[1]);
    std::reverse(r.begin(), r.end());
    return r;
}

std::string gfc_MultiplicarEnBase(std::string_view a, std::string_view b, std::string_view alfabeto) {
    ValidarAlfabeto(alfabeto);
    const std::size_t base = alfabeto.size();
    // After the swap, a is the shorter operand. Each of its digits multiplies all of b, and the
    // partial product is shifted by appending one more zero digit per place.
    if (b.size() < a.size()) std::swap(a, b);  // a is the multiplier
    std::string suma;
    std::string desplazamiento;
    for (std::size_t i = a.size(); i-- > 0;) {
        const std::size_t va = Valor(a[i], alfabeto);
        std::size_t acarreo = 0;
        std::string parcial;
        for (std::size_t j = b.size(); j-- > 0;) {
            std::size_t e = acarreo + va * Valor(b[j], alfabeto);
            acarreo = e / base;
            e %= base;
            parcial.push_back(alfabeto[e]);
        }
        // The carry is at most base-1, so it fits in a single digit.
        if (acarreo != 0) parcial.push_back(alfabeto[acarreo]);
        std::reverse(parcial.begin(), parcial.end());
        parcial += desplazamiento;
        desplazamiento.push_back(alfabeto[0]);
        // The running sum starts as "", which gfc_SumarEnBase returns as the other operand. Zero
        // digits can leave leading zeros, which callers normalize.
        suma = gfc_SumarEnBase(suma, parcial, alfabeto);
    }
    return suma;
}

std::string gfc_CambiarBase(std::string_view texto, std::string_view origen, std::string_view destino) {
    ValidarAlfabeto(origen);
    ValidarAlfabeto(destino);
    // With equal alphabets, ignoring case, the text is returned as given, untrimmed and
    // unnormalized.
    if (MismoAlfabeto(origen, destino)) return std::string(texto);
    std::string t = TrimBlancos(texto);
    std::string signo;
    if (!t.empty() && t.front() == '-') {
        signo = "-";
        t.erase(0, 1);
    }
    std::transform(t.begin(), t.end(), t.begin(), Mayuscula);
    t = gfc_NormalizarEnBase(t, origen);
    // Digit values of the source base written in the target alphabet; the last entry is
    // the source base itself.
    const std::string_view uno = destino.substr(1, 1);
    std::vector<std::string> tabla{std::string(1, destino[0])};
    // tabla[i] holds the value i written in the target alphabet, built by repeated adding of one;
    // its last entry is the source base.
    for (std::size_t i = 1; i <= origen.size(); ++i) tabla.push_back(gfc_SumarEnBase(uno, tabla[i - 1], destino));
    std::string acumulado(1, destino[0]);
    std::string potencia(uno);
    for (std::size_t k = t.size(); k-- > 0;) {
        // Decimal "13" to binary: digit 3 gives "11"; the power becomes "1010"; digit 1 times
        // "1010" gives "1010"; their sum is "1101".
        const std::string producto = gfc_MultiplicarEnBase(tabla[Valor(t[k], origen)], potencia, destino);
        acumulado = gfc_SumarEnBase(acumulado, producto, destino);
        if (k > 0) potencia = gfc_MultiplicarEnBase(tabla[origen.size()], potencia, destino);
    }
    acumulado = gfc_NormalizarEnBase(acumulado, destino);
    // A zero result is returned without its sign.
    return acumulado == std::string(1, destino[0]) ? acumulado : signo + acumulado;
}

std::string gfc_Base36(vb::Currency valor) {
    // The value is formatted with the current locale; any character in that text outside the
    // decimal alphabet, except a leading '-', raises the subscript error from Valor.
    return gfc_CambiarBase(vb::CStr(vb::Variant(valor), vb::Locale::Current()), kAlfabetoDecimal, kAlfabetoBase36);
}

std::string gfc_Binario(std::int32_t valor) {
    return gfc_CambiarBase(std::to_string(valor), kAlfabetoDecimal, kAlfabetoBinario);
}

void gfc_Intercambiar(vb::Variant& a, vb::Variant& b) { std::swap(a, b); }

}  // namespace modGFC
