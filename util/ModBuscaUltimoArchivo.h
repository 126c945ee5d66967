#pragma once
// Running numbers kept in small text files (first line: the number), mostly in the
// shared server folder, so that every terminal of a business draws from one series.
//
// One advance is one critical section across processes and terminals: an exclusive
// lock on "<counter file>.lck" is held from the read to the write, and the new number
// is written to a temporary file that is then renamed over the counter file, so two
// callers never get the same number and a crash never leaves a half-written file. The
// lock file stays in the folder (deleting it would let a waiting caller lock a file
// that is no longer the lock). A failure (the lock not obtained within about a second,
// an unreadable or unwritable file) is answered with nullopt, never with a number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace ModBuscaUltimoArchivo {

// pMarker: "P" before ".TXT"; readOnly: the current number without advancing; start:
// first number and floor of every number read; maximum: 0 none, else a new number
// reaching it wraps to start; yearly: one file per calendar year; reset: advance to
// start; setValue >= 1: the counter is set to it; terminal: the terminal whose file is
// meant (another terminal's number adds "_" + 4 digits). Names that do not end in
// ".txt" get none of the additions. A missing file is created with its seed (start, or
// the number of the plain file before a change of name) and the seed is returned.
std::optional<std::int32_t> Contador_Archivo_Siguiente(bool pMarker, std::string_view archivo, bool readOnly,
                                                       std::int32_t start, std::int32_t maximum, bool yearly,
                                                       bool reset, std::int32_t setValue, std::int32_t terminal);

// The working file name of a counter (folder as given, file name in upper case).
std::string NombreContador(bool pMarker, std::string_view archivo, bool yearly, std::int32_t terminal,
                           std::int32_t anio);

// Kitchen orders: server folder + "PED" + nombre + ".txt", 1..998.
std::optional<std::int32_t> Contador_Archivo_Pedido(bool pMarker, std::string_view nombre, bool avanzar);
// Closing numbers: server folder + "zzzC" + nombre + ".txt"; the number 0 as nombre means
// the file of settings key "ArchivoZZZZ".
std::optional<std::int32_t> Contador_Archivo_ZzzC(bool pMarker, const vb::Variant& nombre, bool avanzar);
// Sale-line identifiers: file of settings key "ArchivoLineas", yearly, from -1.
std::optional<std::int32_t> Contador_Archivo_Lineas();
// Admission tickets: file of settings key "ArchivoEntradas", 1..99998.
std::optional<std::int32_t> Contador_Archivo_Global(bool avanzar);
// Any file, from 1, with the given maximum (-1: every advance gives 1).
std::optional<std::int32_t> Contador_Archivo_Ruta(std::string_view archivo, bool avanzar, std::int32_t maximum);

// Tests: the year a run works with (read from the date at the first call otherwise).
void SetAnioParaPruebas(std::int32_t anio);

}  // namespace ModBuscaUltimoArchivo
