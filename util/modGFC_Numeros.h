#pragma once
// Numbers crossing between text and value the same way under every regional setting,
// and the small value helpers built on them (value kinds, rounding, 16-bit halves,
// array bounds, lists of values turned into SQL texts).
//
// "The user's locale" is vb::Locale::Current(); it is read on every call, so a test
// (or a settings change) that switches the locale is seen at once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Currency.h"
#include "platform/vb/Variant.h"

namespace modGFC {

// Value-kind flags of gfc_TipoValor (a bit set).
inline constexpr std::int32_t kTipoNumero = 1;      // reads as a number
inline constexpr std::int32_t kTipoTexto = 2;       // text, byte, empty, null, other
inline constexpr std::int32_t kTipoArray = 4;
inline constexpr std::int32_t kTipoBooleano = 8;    // a Boolean or a true/false word
inline constexpr std::int32_t kTipoFecha = 16;
inline constexpr std::int32_t kTipoColeccion = 64;  // a keyed collection (CollEx)

// Reads a number written with "," or "." as decimal separator, or the locale's
// true/false word (true is -1), into money. Never fails: what cannot be read is 0.
// "12.5", "12,5" and " 12,50 " are 12.5 under any locale; "1.234,56" (two separators)
// is 0, since group separators are not supported.
vb::Currency gfc_ValorNumerico(std::string_view texto);
// The same reading as a double.
double gfc_ValorDoble(std::string_view texto);
// gfc_ValorNumerico converted to a 32-bit whole number (halves to even), or Empty when
// the number lies outside the 32-bit range.
vb::Variant gfc_ValorLong(std::string_view texto);

// The value as a number literal for SQL: a dot as decimal separator, "0" for an empty
// text, "0.5" for ".5". Null raises 94. Anything that does not come out as a plain
// number literal (a word, a date, a text such as "1 OR 1=1") raises 13, so that no
// value can change what a statement does.
std::string gfc_NumeroTexto(const vb::Variant& valor);

// Null -> defecto; a value that reads as a number (Empty and Booleans do) -> the
// locale text of its double ("0" for Empty, "-1" for true); "" -> defecto; otherwise
// its text.
std::string gfc_TextoONulo(const vb::Variant& valor, std::string_view defecto);

// floor(x * 10^n + 0.5) / 10^n in double arithmetic: halves go up, and 1.005 to two
// decimals is 1 because 1.005 * 100 falls just below 100.5.
double gfc_Redondear(double x, std::int16_t n);

// Low and high 16 bits of a 32-bit value, signed (131071 gives -1 and 1).
std::int16_t gfc_PalabraBaja(std::int32_t v);
std::int16_t gfc_PalabraAlta(std::int32_t v);

// Value-kind flags: 64 a CollEx, 4 an array, 1 a number, 9 a Boolean, 16 a date;
// anything else 2, plus 1 when it reads as a number under the user's locale (Empty
// does), otherwise plus 8 when it equals the locale's true or false word.
std::int32_t gfc_TipoValor(const vb::Variant& valor);

// Entry kind for the generic field editor: whole numbers 3, double 23, money 6,
// date 7, Boolean 11, anything else 8.
std::int32_t gfc_TipoCampoValor(const vb::Variant& valor);

// The bounds of an array value. False (and superior = -1) when the value is not an
// array or has no bounds yet; inferior then keeps what it held. An array with bounds
// 0 and -1 is a success.
bool gfc_LimitesArray(const vb::Variant& valor, std::int32_t& inferior, std::int32_t& superior);

// A parameter list unwrapped: one array element gives that array (and an array whose
// upper bound is 0 holding one array gives the inner one); otherwise the list itself
// as an array from 0. An empty list raises 9.
vb::Variant gfc_DesenvolverLista(const std::vector<vb::Variant>& lista);

// Each value as SQL text, from position 0: Booleans and true/false words "-1"/"0",
// numbers and numeric texts through gfc_NumeroTexto, anything else its text (Null
// raises 94). An empty list gives one empty text; a first element that is an array
// converts that array's elements and ignores the rest of the list.
std::vector<std::string> gfc_ArrayATextoSQL(const std::vector<vb::Variant>& lista);

// The first element must be an array (13 otherwise); its elements converted as in
// gfc_ArrayATextoSQL, an element that fails leaving its position empty. An array
// without elements gives one empty text; an array whose element 0 is an array
// normalises that inner array.
std::vector<std::string> gfc_ArrayNormalizar(const std::vector<vb::Variant>& lista);

}  // namespace modGFC
