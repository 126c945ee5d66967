#pragma once
// Narrow seams to services of other subsystems that the utilities call: the touch
// message box and information box, translation, the folders of the installation, the
// INI settings object, this terminal's number, the customer display and the timer.
// Each has a default that works without the real service (no window shown, folders
// under the data root, settings kept in memory), so tests can drive them; the real
// service replaces the default with the matching Set... call when it starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>


class CollEx;

namespace Servicios {

// --- Message box -----------------------------------------------------------------
// Standard message-box answer codes.
inline constexpr int kRespuestaOK = 1;
inline constexpr int kRespuestaCancelar = 2;
inline constexpr int kRespuestaSi = 6;

struct PeticionMsgBox {
    std::string texto;
    int estilo = 0;                // 0 OK only, 4 Yes/No, +16 critical icon, ...
    std::string titulo;
    int timeout_segundos = 0;      // the box answers its default by itself after this
};
// Returns the answer code. Default: shows nothing and answers OK (1).
using MsgBoxFn = std::function<int(const PeticionMsgBox&)>;
void SetMsgBox(MsgBoxFn fn);
int MsgBox(const PeticionMsgBox& peticion);

// Information text shown for a while without waiting. Default: nothing shown.
using InfoFn = std::function<void(std::string_view texto, int milisegundos)>;
void SetInfo(InfoFn fn);
void Info(std::string_view texto, int milisegundos);

// --- Translation ----------------------------------------------------------------
// Default: the text unchanged.
using TraducirFn = std::function<std::string(std::string_view)>;
void SetTraducir(TraducirFn fn);
std::string Traducir(std::string_view texto);

// --- Folders of the installation ---------------------------------------------------
// Each getter returns the folder with a final '/'. Defaults sit under os::DataRoot():
// temporary "tlrtmp/", program "FEROLT/APP/", company data "FEROLT/DATA/Mi Empresa 1/",
// server folder = data folder + "servidor/".
struct Carpetas {
    std::function<std::string()> temporal;
    std::function<std::string()> aplicacion;
    std::function<std::string()> datos;
    std::function<std::string()> servidor;
};
void SetCarpetas(Carpetas carpetas);  // empty members keep their default
std::string Ruta_Temporal();
std::string Ruta_Aplicacion();
std::string Ruta_Datos();
std::string Ruta_Servidor();

// --- Settings files ---------------------------------------------------------------
// The settings object of an INI file. Cargar returns the stored value, or writes the
// default under the key and returns it when the key is missing or empty.
class Ini {
public:
    virtual ~Ini() = default;
    virtual std::string Cargar(std::string_view archivo, std::string_view seccion, std::string_view clave,
                               std::string_view defecto) = 0;
    virtual void Grabar(std::string_view archivo, std::string_view seccion, std::string_view clave,
                        std::string_view valor) = 0;
};
// Default: an in-memory store (per file, section and key; case-insensitive), so a run
// without the configuration service behaves consistently but keeps nothing on disk.
void SetIni(std::shared_ptr<Ini> ini);
Ini& IniActual();
// The main settings file of the company (rovor.ini), as its own path text.
std::string Ruta_INI_Principal();

// --- Terminal ---------------------------------------------------------------------
// This terminal's own number. Default 0.
void SetNumeroTerminal(std::function<std::int32_t()> fn);
std::int32_t NumeroTerminal();

// --- Customer display ---------------------------------------------------------------
// Two lines shown on the customer display with a sound. Default: nothing.
using VisorFn = std::function<void(std::string_view linea1, std::string_view linea2)>;
void SetVisor(VisorFn fn);
void Visor(std::string_view linea1, std::string_view linea2);

// --- Timer ------------------------------------------------------------------------
// A timer on the user-interface thread. Interval in ms: a new positive value restarts
// it with that period, the same value changes nothing, 0 or less stops it. ThatTime is
// called each period.
class Temporizador {
public:
    virtual ~Temporizador() = default;
    virtual void Interval(std::int32_t ms) = 0;
    virtual std::int32_t Interval() const = 0;
    std::function<void()> ThatTime;
};
// Default factory: a timer that only records its interval; whoever owns the event loop
// (or a test) calls ThatTime.
using FabricaTemporizador = std::function<std::unique_ptr<Temporizador>()>;
void SetFabricaTemporizador(FabricaTemporizador fn);
std::unique_ptr<Temporizador> NuevoTemporizador();

// --- Seconds clock -------------------------------------------------------------------
// Whole seconds since 1 January 1970 on the local clock (no time-zone correction): the
// time base of time-outs. Default: the local date and time of vb::Now().
void SetRelojUnix(std::function<std::int64_t()> fn);
std::int64_t Dime_Tiempo_Unix();

// --- JSON text of a collection -------------------------------------------------------
// The JSON module's writer: arguments are the collection, the element flag, the array
// flag, the invert flag, the separator and the charset name. Default: the empty text
// (no JSON writer installed).
using JsonFn = std::function<std::string(const CollEx& coleccion, bool elemento, bool arr, bool invert,
                                         std::string_view separador, std::string_view charset)>;
void SetColeccionAJson(JsonFn fn);
std::string Coleccion_A_Json(const CollEx& coleccion, bool elemento, bool arr, bool invert,
                             std::string_view separador, std::string_view charset);

// Restores every default (for tests).
void RestaurarPorDefecto();

}  // namespace Servicios
