#pragma once
// Whole numbers of any length written in any digit alphabet, by schoolbook arithmetic
// on digit strings (never through a machine integer). A digit alphabet is a text of
// ASCII characters whose length is the base, first character zero, second one; a digit
// is looked up ignoring letter case ("a" and "A" are the same base-36 digit). A digit
// string is most significant first, optionally preceded by "-".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Currency.h"
#include "platform/vb/Variant.h"

namespace modGFC {

inline constexpr std::string_view kAlfabetoDecimal = "0123456789";
inline constexpr std::string_view kAlfabetoBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kAlfabetoBinario = "01";

// The value's decimal text in base 36 ("2S" for 100, "-10" for -36). A value with a
// fractional part raises 9 (its text holds a decimal separator).
std::string gfc_Base36(vb::Currency valor);
// The value in binary ("101" for 5, "-10" for -2).
std::string gfc_Binario(std::int32_t valor);

// The digit string texto (source alphabet) in the target alphabet. Equal alphabets
// return the text untouched. A character that is not a digit of the source raises 9;
// an empty text gives the target's zero digit.
std::string gfc_CambiarBase(std::string_view texto, std::string_view origen, std::string_view destino);

// a + b and a * b of unsigned digit strings in one alphabet ("" adds as zero).
std::string gfc_SumarEnBase(std::string_view a, std::string_view b, std::string_view alfabeto);
std::string gfc_MultiplicarEnBase(std::string_view a, std::string_view b, std::string_view alfabeto);

// Blanks trimmed, leading zero digits dropped, sign kept: " -007 " gives "-7", "000"
// gives "0". A blank inside the text becomes a zero digit.
std::string gfc_NormalizarEnBase(std::string_view texto, std::string_view alfabeto);

// Exchanges two values.
void gfc_Intercambiar(vb::Variant& a, vb::Variant& b);

}  // namespace modGFC
