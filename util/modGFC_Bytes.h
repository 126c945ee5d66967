#pragma once
// Texts, arrays of values and bytes converted into each other; hexadecimal, Base64 and
// percent decoding; CRC-16 of a text and CRC-32 of a file.
//
// "ANSI" is CP1252: a character becomes its CP1252 byte ('?' when CP1252 has no such
// character) and a byte becomes its CP1252 character. Byte arrays are Bytes, indexed
// from 0; where a function takes or gives an array of values it is a vb::VArray.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Variant.h"

namespace modGFC {

using Bytes = std::vector<std::uint8_t>;

// --- Arrays and bytes ---------------------------------------------------------------

// destino(i) = origen(i) for i from 0 to the source's upper bound; cuenta = upper
// bound + 1. An element that cannot be stored (outside the destination) is skipped.
void gfc_CopiarElementos(const vb::VArray& origen, vb::VArray& destino, std::int32_t& cuenta);

// The value is an array of exactly n elements (or at least n when al_menos).
bool gfc_ArrayConElementos(const vb::Variant& valor, std::int32_t n, bool al_menos);

// n bytes: the ANSI codes of the text's characters, then zeros. n below 1 raises 9.
Bytes gfc_TextoABytes(std::string_view texto, std::int32_t n);

// The characters whose ANSI codes are the elements, from index 0; stops at the first
// element that is not a whole number from 0 to 255.
std::string gfc_BytesATexto(const vb::Variant& array);
std::string gfc_BytesATexto(const Bytes& bytes);

// n bytes: the elements converted to bytes, then zeros. n of 0 or less is set to 0 in
// the caller's variable and raises 9; an element that is not a byte value raises 6/13.
Bytes gfc_ArrayABytes(const vb::Variant& array, std::int32_t& n);

// destino(inicio_destino + i - inicio_origen) = origen(i) for i from inicio_origen over
// cuenta elements. A text source gives the ANSI codes (as 16-bit numbers) of its
// characters, counted from 1. Elements that fail are skipped.
void gfc_CopiarArray(const vb::Variant& origen, vb::VArray& destino, std::int32_t inicio_origen,
                     std::int32_t inicio_destino, std::int32_t cuenta);

// The value itself when its element 0 is a byte; otherwise its elements as a byte array
// (gfc_UnirArrays(false, false, valor)); Empty when that fails.
vb::Variant gfc_Bloque16Bytes(const vb::Variant& valor);

// All elements of the list (the elements of an array element in index order) in one
// array from 0: texts when a_texto, bytes otherwise. desde_hex && !a_texto reads each
// element as a hexadecimal number; a_texto && !desde_hex writes each as hexadecimal
// without leading zeros; otherwise elements are stored unchanged (as text or byte).
// An empty result raises 9; a conversion that fails raises its error.
vb::VArray gfc_UnirArrays(bool desde_hex, bool a_texto, const std::vector<vb::Variant>& lista);

// --- Hexadecimal --------------------------------------------------------------------

// n bytes from pairs of hexadecimal digits (blanks ignored). n of 0 or less becomes
// half the text's length (halves to even) in the caller's variable; an empty text
// then raises 9. A pair that does not start with a hexadecimal digit gives 0.
Bytes gfc_HexABytes(std::string_view texto, std::int32_t& n);

// Every element as two upper-case hexadecimal digits followed by separador, trimmed of
// blanks. Element n-2 and n-1 also go to ultimos_dos (the two status bytes ending a card
// reader's answer, e.g. "9000"), and the text stops after element n-1.
std::string gfc_BytesAHex(const Bytes& bytes, std::int32_t n, std::string& ultimos_dos,
                          std::string_view separador);
std::string gfc_BytesAHex(const vb::Variant& array, std::int32_t n, std::string& ultimos_dos,
                          std::string_view separador);

// --- Base64 and percent decoding -----------------------------------------------------

// Standard Base64 with "=" padding of bytes 0 to cuenta-1 (all when cuenta <= 0). With
// saltos and more than 76 characters, a CR LF follows every complete run of 76.
std::string gfc_Base64Bytes(const Bytes& bytes, bool saltos, std::int32_t cuenta = 0);

// Decodes Base64; CR, LF, blanks and tabs are ignored. Anything else that is not of the
// alphabet, "=" other than one or two at the end, or a length that cannot come from
// an encoding gives nullopt.
std::optional<Bytes> gfc_Base64ABytes(std::string_view texto);

// Mode 0: Base64 of the text's ANSI bytes. Any other mode, or an empty text: "".
std::string gfc_Codificar(std::string_view texto, std::int32_t modo, bool saltos);

// Mode 0: Base64 decoded into text through ANSI; mode 1: percent decoding. Malformed
// input, an empty text or any other mode gives "".
std::string gfc_Decodificar(std::string_view texto, std::int32_t modo);

// Percent decoding of a form or URL text: "%" + two hexadecimal digits is that byte, and
// a literal "+" is a blank (an escaped "%2B" stays "+"). A run of escaped bytes that is
// valid UTF-8 is read as UTF-8, otherwise as ANSI. A "%" not followed by two
// hexadecimal digits gives nullopt.
std::optional<std::string> gfc_DecodificarPorcentaje(std::string_view texto);

// gfc_Codificar(texto, 0, true) split at every CR LF; lineas[0] is the first piece.
// An empty text raises 9.
void gfc_Base64Lineas(std::string_view texto, std::vector<std::string>& lineas, std::int32_t& cuenta);

// --- Checksums ------------------------------------------------------------------------

// CRC-16/XMODEM (polynomial 0x1021, start 0) of the text's ANSI bytes; 0 to 65535.
// A text of more than 32767 characters raises 6.
std::int32_t gfc_CRC16(std::string_view texto);

// zlib's CRC-32 of the whole file as a signed number; 0 for an empty path, a missing
// file or an empty file. A file that exists but cannot be read raises 75.
std::int32_t gfc_CRC32Archivo(std::string_view ruta);

}  // namespace modGFC
