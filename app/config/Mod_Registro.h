#pragma once
// Values kept outside the company's INI files, so that they survive a change of
// company or data folder and other programs on the computer can see them:
//  - the application-values profile (machine profile, sections FEROLTTPV, HttpSrv,
//    SecAppHwnd), through an ArchivoINI without file name;
//  - the application key of the machine registry ("Software\FEROLT\App\" + subkey under
//    HKEY_LOCAL_MACHINE), string and 32-bit number values;
//  - the per-user application settings (usage and maintenance counters).
// See Almacenes.h for where each lives. Nothing is cached; failures are not reported
// (a read gives its default, a failed write has no visible effect).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace Mod_Registro {

// --- Application-values profile -------------------------------------------------
bool Grabar_Valor_App(std::string_view seccion, std::string_view clave, const vb::Variant& valor);
// LeeValor with the default's text as initial value; a missing key is created (empty
// when the default is empty).
vb::Variant Leer_Valor_App(std::string_view seccion, std::string_view clave, const vb::Variant& defecto,
                           std::int32_t conversion);

// --- Registry -------------------------------------------------------------------
enum class ClaveRaiz { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

// The value, or the default when the key or value is missing or of another type. A
// string value comes back up to its first NUL; a number as a Long.
vb::Variant Leer_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre,
                                const vb::Variant& defecto);
// A numeric value is stored as a 32-bit number, anything else as a trimmed string.
void Grabar_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre, const vb::Variant& valor);
void Crear_Clave_Registro(ClaveRaiz raiz, std::string_view ruta);
bool Existe_Clave_Registro(ClaveRaiz raiz, std::string_view ruta);
void Borrar_Valor_Registro(ClaveRaiz raiz, std::string_view ruta, std::string_view nombre);

std::string Leer_Registro_App(std::string_view subclave, std::string_view nombre);
void Grabar_Registro_App(std::string_view subclave, std::string_view nombre, const vb::Variant& valor);

// --- Per-user application settings -------------------------------------------------
// The settings store itself (VB's GetSetting/SaveSetting): application, section, key.
std::string Leer_Ajuste(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                        std::string_view defecto = {});
void Grabar_Ajuste(std::string_view aplicacion, std::string_view seccion, std::string_view clave,
                   std::string_view valor);

std::string Leer_Informacion_App(std::string_view aplicacion, std::string_view clave);
// A non-empty path is stored and returned; an empty one returns (and receives) the stored path.
std::string Ruta_Instalacion_App(std::string_view aplicacion, std::string& ruta);
void Grabar_Ventana_App(std::string_view aplicacion, std::int64_t hwnd, std::int32_t ancho, std::int32_t alto);
// The stored interval when one is stored and the argument is negative; otherwise the
// argument (-1 meaning 10) is stored and returned.
std::string Intervalo_Compactacion(std::string_view aplicacion, std::int32_t& intervalo);
bool Toca_Compactar(std::string_view aplicacion);
void Reiniciar_Compactacion(std::string_view aplicacion);
bool Toca_Copia(std::string_view aplicacion);
// The next automatic copy number, rotating through interval + 1 slots.
std::int32_t Siguiente_Copia(std::string_view aplicacion);
std::int32_t Copia_Actual(std::string_view aplicacion);
void Reiniciar_Copia(std::string_view aplicacion);
// True on the first call ever and when more than 10 days passed since the stored date.
bool Toca_Copia_Seguridad(std::string_view aplicacion);

}  // namespace Mod_Registro
