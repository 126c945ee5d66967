#pragma once
// The housekeeping every opener of a role database runs before it opens the file, in
// this order (the schema upgrade goes between the compaction and the check with copy):
//   Esperar_Base_Libre, Verificar_Formato_Base, Compactar_Base, Comprobar_Base_Y_Recuperar.
//
// Another program's hold on the file is read from the companion locks (BloqueoBase.h):
// a ".CMP" marker that someone keeps locked is a compaction running; an unlocked one is
// a leftover and is removed. The use counters live in the per-user settings store under
// "FEROLT\" + the key with '\' and '/' turned into '_'. Automatic copies are online
// copies made by the engine (the file may be open elsewhere), never a byte copy.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ActualizarBasesPizza {

// How long the wait for a running compaction lasts at most (about ten seconds).
inline std::chrono::milliseconds EsperaMaxima{10000};

// Waits while another program compacts the file.
void Esperar_Base_Libre(std::string_view ruta);
// False for a missing file (nothing shown) or one that is no usable database (the user
// is told when avisar).
bool Verificar_Formato_Base(std::string_view ruta, bool avisar);
// Counts one use of a free database and compacts it every intervalo uses. Returns 0.
std::int32_t Compactar_Base(std::string_view clave, std::string_view ruta, std::int32_t intervalo);
void Compactar_Base_Periodica(std::string_view clave, std::string_view ruta, std::int32_t intervalo);
// A usable file: a rotating automatic copy every intervalo checks. An unusable one: the
// last automatic copy is offered and, on Yes, put in its place.
void Comprobar_Base_Y_Recuperar(std::string_view clave, std::string_view ruta);

// The settings-store application name of a key, and the path of an automatic copy.
std::string Aplicacion(std::string_view clave);
std::string RutaCopia(std::string_view ruta, std::int32_t hueco);
// A consistent copy of a database that other connections may hold open; the target
// is replaced only once the copy is complete. False (target untouched) on failure.
bool CopiaEnLinea(std::string_view origen, std::string_view destino);

}  // namespace ActualizarBasesPizza
