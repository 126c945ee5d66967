#pragma once
// Text builders for the places where SQL is written as text: a cleaner for search
// text, the operator and literal of one filter condition of the grid, the database's
// GUID literal and new GUIDs. No value can change what a statement does: texts are
// quoted with their quotes doubled, numbers are written with a dot, and a GUID that
// does not have the hexadecimal GUID form is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace modGFC {

// Comparison codes of the grid's filter conditions.
inline constexpr std::int32_t kCompMayor = 1;
inline constexpr std::int32_t kCompMenor = 2;
inline constexpr std::int32_t kCompIgual = 4;
inline constexpr std::int32_t kCompMayorIgual = 5;
inline constexpr std::int32_t kCompMenorIgual = 6;
inline constexpr std::int32_t kCompDistinto = 7;
inline constexpr std::int32_t kCompNoComo = 9;
// Any other code is "Like".

// The text without "'", "%", '"' and "*".
std::string gfc_LimpiarTextoSQL(std::string_view texto);

// "Mayor", "Menor", "Igual", "Mayor o igual", "Menor o igual", "Distinto", "No Como",
// and "Como" for any other code.
std::string gfc_NombreComparacion(std::int32_t codigo);

// The operator of the code followed by the value as a literal:
//   tipo 7 (date):  op + " '#" + text + "#'"
//   tipo 8 (text):  op + " '" + text + "'"
//   other:          op + " " + number with a dot, when the value is a number or a
//                   numeric text; anything else is quoted as a text, never bare.
// Inside the quotes every "'" of the value is doubled. An object raises 13, Null 94.
std::string gfc_SQLComparacion(std::int32_t codigo, const vb::Variant& valor, std::int32_t tipo);

// The literal of the empty GUID.
inline constexpr std::string_view kGuidVacio = "{guid {00000000-0000-0000-0000-000000000000}}";

// "{guid {" + GUID + "}}" for a GUID given bare, in braces or already as a literal.
// "{guid {" (any case) and "}" are removed, then every character that is neither a
// hexadecimal digit nor "-". An empty result gives the empty GUID literal; a result
// that is not 8-4-4-4-12 hexadecimal digits raises 5 ("GUID no válido").
vb::Variant gfc_GuidSQL(std::string_view texto);

// A new random GUID. Braced: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (38 characters,
// upper case). Not braced: its 16 bytes as four signed 32-bit little-endian numbers
// written in decimal one after another (digits and up to four "-").
std::string gfc_NuevoGUID(bool con_llaves);

}  // namespace modGFC
