#pragma once
// Text helpers of the whole program: the marker extractor that reads key:value pairs,
// switches, device answers and stored strings; the icon tags of touch captions; the
// character filters of the touch keyboard; the next article code; a duration text; and
// a file test. Every comparison and search ignores letter case. Positions count
// characters from 1, as the string functions of platform/vb.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace modGFC {

// The value between marca_inicio and marca_fin, searched from inicio (1 when 0 or
// less). An empty marca_fin takes the rest of the text. Without the end marker the
// value runs to the end of the text when hasta_el_final, otherwise nothing is found.
// Not found gives defecto. Out (each may be null):
//   encontrado; posicion_fin (the end marker's position, text length + 1 when taken to
//   the end, 0 when not found); antes (the text before the start marker, or the whole
//   text when it is missing); despues (the text behind the end marker).
// tipo other than 8 converts the value, never raising: 2/3 a 16/32-bit whole number
// under the user's locale, 5/6 a double read with "," taken as "." and the
// leading-number rule; then any value that is not numeric under the user's locale
// becomes its leading-number reading (so tipo 2 on "abc" is 0).
vb::Variant gfc_ExtraerEntre(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                             std::string_view marca_fin, std::string_view defecto, bool* encontrado = nullptr,
                             std::int64_t* posicion_fin = nullptr, std::int32_t tipo = 8,
                             std::string* antes = nullptr, std::string* despues = nullptr,
                             bool hasta_el_final = false);

// gfc_ExtraerEntre with hasta_el_final true.
vb::Variant gfc_ValorTrasClave(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                               std::string_view marca_fin, std::string_view defecto, bool* encontrado = nullptr,
                               std::int64_t* posicion_fin = nullptr, std::int32_t tipo = 8,
                               std::string* antes = nullptr, std::string* despues = nullptr);

// The text between the markers; resto = the text without the markers and that value
// (the whole text when the start marker is missing).
std::string gfc_ExtraerYQuitar(std::int64_t inicio, std::string_view texto, std::string_view marca_inicio,
                               std::string_view marca_fin, std::string& resto, bool& encontrado);

// The text between two separators. With en_separador false the opening separator is
// searched from posicion (1 when 0); with true, posicion is the opening separator's
// position (0 for the start of the text). "" when a separator is missing. A negative
// posicion raises 5 when a search is needed.
std::string gfc_TextoEntreSeparadores(std::int64_t posicion, std::string_view texto, std::string_view separador,
                                      bool en_separador);

// The first ancho characters, centred with the first character of relleno; the odd
// fill character goes to the right.
std::string gfc_CentrarTexto(std::string_view texto, std::int64_t ancho, std::string_view relleno);

// "#i:OK#" when activo; else "#i:CANCELAR#" when mostrar_inactivo; else "".
std::string gfc_TextoBotonOkCancelar(bool activo, bool mostrar_inactivo);
// "#i:" + name trimmed and upper-cased + "#"; "" for an empty name.
std::string gfc_TagIcono(std::string_view nombre);
// The name of the caption's first icon tag as written; "" when there is none.
std::string gfc_NombreIcono(std::string_view caption);

// The text without line feeds, carriage returns, ESC, NUL, code 1, '"' and "'".
std::string gfc_QuitarControles(std::string_view texto);
// The characters that pass, in order: "." and "," when puntos_y_comas; with
// juego_permitido the allowed characters (digits, letters, "!" to ",", "&", "%", "?",
// "_", '"', ñ, Ñ); without it the digits 0 to 9. Letters with accents count as letters.
std::string gfc_FiltrarCaracteres(std::string_view texto, bool juego_permitido, bool puntos_y_comas);
// The characters that are allowed letters (as above without digits, with "-").
std::string gfc_FiltrarLetras(std::string_view texto);

// The next article code: a code of 14 or more characters gives a random number from 0
// to 9999999; fewer than 4 the code plus 1 ("999" -> "1000"); 4 to 13 the code without
// its last two characters plus 1, followed by "00" ("481215" -> "481300"). A code that
// does not read as a number is retried without its last character; an empty code
// raises 13.
std::string gfc_SiguienteCodigo(std::string_view codigo);

// "1 Dias 1 hr. 1 mn. 1 s." for 90061; " 1 mn. 15 s." for 75; " 0 s." for 0.
std::string gfc_TextoDuracion(std::int64_t segundos);

// The file exists and holds at least one byte.
bool gfc_ArchivoConDatos(std::string_view ruta);

}  // namespace modGFC
