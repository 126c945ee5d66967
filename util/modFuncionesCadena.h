#pragma once
// EAN-13 codes built from numbers, the smaller and the greater of two values (dates
// compared as moments, the zero date standing for "no date"), and text to a whole number.
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace modFuncionesCadena {

// The number's shortest decimal text, cut to its first 12 characters and padded on the
// left with "0" to 12.
std::string Rellenar_Ceros_12(double numero);

// 12 digits from the number (a longer number keeps its first 12, so a complete code
// gets its check digit again) followed by the EAN-13 check digit. Unless
// mantenerCeroInicial, a leading "0" becomes "1". "" gives "". A text that is not a
// number, or a number whose text holds anything but digits, raises VbError 13.
std::string Codigo_EAN13(std::string_view numero, bool mantenerCeroInicial);

// The smaller / greater of two values, returned as it came. Two dates (or texts that
// read as dates) compare as moments to the second, and a zero date gives the other
// value; anything else compares as values. Equal values, and a comparison without an
// answer (Null), give the second value.
vb::Variant Menor_Valor(const vb::Variant& a, const vb::Variant& b, const vb::Variant& sinUso = {});
vb::Variant Mayor_Valor(const vb::Variant& a, const vb::Variant& b, const vb::Variant& sinUso = {});

// The text read by the locale-independent reader and rounded to a 32-bit whole number
// (halves to even), as a Long. Beyond 32 bits raises VbError 6.
vb::Variant Valor_Entero(std::string_view texto);

}  // namespace modFuncionesCadena
