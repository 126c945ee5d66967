#pragma once
// Value packets: one text carrying named values (numbers, texts, dates, Booleans,
// money and one-dimensional arrays of texts) that is stored in one field or sent in one
// message and read back by name.
//
// Every packet written has the layout "V4,": the tag, a 4-character header length, one
// record per item (name length, value kind, value length, value offset, "-", name) and
// the value texts joined. Numbers inside are 4 "byte characters", least significant
// first; a byte character is the CP1252 character of the byte (bytes CP1252 leaves
// undefined stand for themselves), so every byte value comes back unchanged. Lengths
// and positions count characters, not UTF-8 bytes. The readers also accept the older
// layouts "V1,", "V2," and "V3,".
//
// Value texts are the values' texts under the user's locale (vb::Locale::Current()),
// read back with the same locale; a Boolean is written "-1" or "0".
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

class CollEx;

namespace modPaquetes {

// Type codes for PaqueteLeer (the Variant type numbers).
inline constexpr std::int32_t kTipoEntero = 2;
inline constexpr std::int32_t kTipoLargo = 3;
inline constexpr std::int32_t kTipoDoble = 5;
inline constexpr std::int32_t kTipoMoneda = 6;
inline constexpr std::int32_t kTipoFecha = 7;
inline constexpr std::int32_t kTipoTexto = 8;
inline constexpr std::int32_t kTipoBooleano = 11;
inline constexpr std::int32_t kTipoArray = 8192;

// A "V4," packet of the pairs name, value, name, value, ... ; "" when the count of
// elements is odd. No pairs give "V4," and the header length 4. A name of more than
// 255 characters raises 6; a value without a text form (Null, an object) raises its
// conversion error.
std::string PaqueteGenerarArray(const std::vector<vb::Variant>& pares);
std::string PaqueteGenerarArray(const vb::VArray& pares);
// The same from an argument list; a Nothing argument becomes the empty text.
std::string PaqueteGenerarDesdeArray(std::initializer_list<vb::Variant> argumentos);
// The collection's items in their order, each under its key. An empty collection gives
// "", not a packet.
std::string PaqueteGenerarColl(const CollEx& coleccion);

// The value of the item called nombre (letter case ignored), converted to tipo: 2, 3,
// 5, 6, 7, 11 convert the text under the user's locale, 8192 gives an array of texts
// with the stored bounds, any other code the text itself. Never raises.
//  - Found: a value the conversion rejects is Empty; *no_encontrado = false.
//  - Not found: 8192 gives a one-element array (index 0) holding ""; otherwise
//    *defecto when given, else "" for type 8 and the 16-bit 0 for other types;
//    *no_encontrado = true.
// A defecto that holds Empty is first replaced, in the caller's variable, by the
// type's default (0, today's date for 7, "" otherwise). In "V1," packets a found value
// leaves *no_encontrado as the caller set it.
vb::Variant PaqueteLeer(std::string_view paquete, std::string_view nombre, vb::Variant* defecto = nullptr,
                        std::int32_t tipo = kTipoTexto, bool* no_encontrado = nullptr);

// Every item of a "V4," or "V2," packet handed to agregar (key = item name), in order
// ("V2," from the last). "V4," values come back by their kind: numbers as money, arrays
// as arrays of texts, other kinds as text; "V2," values as text. Other layouts add
// nothing. This is how a keyed collection loads itself from a packet.
using AgregarItem = std::function<void(const std::string& clave, const vb::Variant& valor)>;
void PaqueteACol(std::string_view paquete, const AgregarItem& agregar);

}  // namespace modPaquetes
