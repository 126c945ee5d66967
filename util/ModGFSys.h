#pragma once
// The program's dealings with the operating system: firewall registration, finding and
// ending processes by file name, starting programs and waiting for them, the temporary
// folders, the system version class and the screen saver switch.
//
// On Linux: firewall registration is a no-op that reports success; processes are found
// through /proc and ended by process id (SIGKILL: the exit code cannot be chosen for
// another process); programs start with posix_spawn and an argument list, never
// through a shell; priority classes become nice values through setpriority. A process
// "handle" is its process id. Window modes and console titles have no meaning here
// and are accepted and ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ModGFSys {

// What a start gives back; all zero when the program could not be started.
struct InformacionProceso {
    std::int32_t hProcess = 0;
    std::int32_t hThread = 0;
    std::int32_t dwProcessId = 0;
    std::int32_t dwThreadId = 0;
};

// Priority classes accepted in the creation flags.
inline constexpr std::int32_t kPrioridadNormal = 0x20;
inline constexpr std::int32_t kPrioridadInactiva = 0x40;
inline constexpr std::int32_t kPrioridadAlta = 0x80;
inline constexpr std::int32_t kPrioridadTiempoReal = 0x100;
inline constexpr std::int32_t kPrioridadBajoNormal = 0x4000;
inline constexpr std::int32_t kPrioridadSobreNormal = 0x8000;

// Nothing to register on Linux: returns at once.
void gfSys_FirewallAutorizar(std::string_view ruta);

// Finds running processes whose executable file name ends with nombre (contains it when
// contiene), ignoring case; a name given with ".exe" also matches the file without it.
// modo 1: ends the first match and returns its id; 4: ends nothing, returns the first
// match's id; 2: ends every match but the one with identifier id; 3: ends only the
// match with identifier id; any other: ends every match. Modes other than 1 and 4
// return -1 when anything matched, else 0. Never raises.
std::int32_t gfSys_BuscarProceso(std::string_view nombre, std::int32_t id = 0, std::int32_t modo = 0,
                                 bool contiene = false);

// Ends the process (SIGKILL). True when it was ended; false for an id below 1 or a
// process that cannot be signalled. codigo is accepted for the callers' sake only.
bool gfSys_TerminarProcesoId(std::int32_t id, std::int32_t codigo = 0);
void gfSys_TerminarProceso(std::int32_t proceso);

// False while the process runs; otherwise collects it, sets proceso to 0 and returns
// true.
bool gfSys_ProcesoTerminado(std::int32_t& proceso);

// Starts a program. linea is a Windows-style command line (blanks separate arguments,
// double quotes group them) whose first word is the program when aplicacion is empty;
// with aplicacion given, it is the program and linea its argument list with argv[0]
// first. With comspec, aplicacion is the whole command line (linea is not used) and the
// priority is normal; it is still not handed to a shell. A program named without a
// folder is searched in PATH. The program gets only the standard input, output and
// error of this process, and default signal handling.
InformacionProceso gfSys_EjecutarProceso(std::string_view aplicacion, std::string_view linea, std::int32_t modo = 1,
                                         bool comspec = false, std::int32_t flags = kPrioridadNormal,
                                         std::string_view titulo = {});

// Starts a program and waits for it, letting the user interface process its messages
// between polls. With segundos > 0, after that time: an empty texto stops the wait;
// otherwise the message box asks texto + "¿Desea continuar el proceso?" (title
// "Ejecutando proceso", OK/Cancel with Cancel by default, answered by itself after 10
// seconds); Cancel stops the wait, OK waits segundos more. A program still running when
// the wait stops keeps running. False only when the program could not be started.
bool gfSys_EjecutarYEsperar(std::string_view aplicacion, std::string_view linea, std::int32_t modo = 1,
                            bool comspec = false, std::int32_t flags = kPrioridadNormal, std::int32_t segundos = 0,
                            std::string_view texto = {});

// Called between polls while gfSys_EjecutarYEsperar waits, and wherever a wait must
// let the user interface run; the event loop installs itself here. Default: nothing.
void gfSys_SetProcesarMensajes(std::function<void()> fn);
// Runs the installed message processing once.
void gfSys_ProcesarMensajes();

// The temporary folder, with a final separator: with propia, the program's work folder
// + "temp/" (created when missing); otherwise the system's temporary folder. A subruta
// is joined with gfSys_UnirRuta. Never raises.
std::string gfSys_CarpetaTemporal(std::string_view subruta = {}, bool propia = false);

// carpeta + separator + nombre, or carpeta + nombre when the folder already ends with
// "\" or "/". The separator is "\" when the folder is written with "\", else "/".
std::string gfSys_UnirRuta(std::string_view carpeta, std::string_view nombre);

// The system version class of the newest systems: always 3.
std::int32_t gfSys_VersionWindows();

// The window tree as this module needs to see it; the window system installs it, so
// that the utilities never reach the windows themselves. Window handles are those of
// our window system (0: no window).
struct ArbolVentanas {
    std::function<std::string(std::uint32_t)> clase;     // class name; "" when it cannot be read
    std::function<std::uint32_t(std::uint32_t)> padre;   // parent window; 0 at the top
    std::vector<std::string> clases_formulario;          // a form: top-level or MDI child
    std::vector<std::string> clases_mdi;                 // an MDI parent form
};
void gfSys_SetArbolVentanas(ArbolVentanas arbol);

// The form that hosts hwnd, walking up at most niveles windows from hwnd itself: a
// window whose class begins with a form class (ignoring case) is the answer; on
// "MDICLIENT" or an MDI parent class, the window visited just before it (the MDI
// child) is. 0 when the chain ends, the levels run out, or no tree is installed.
std::uint32_t gfSys_VentanaFormulario(std::uint32_t hwnd, std::int32_t niveles = 6);

// Switches the screen saver; the window system installs the switch. Default: nothing.
void gfSys_SetSalvapantallas(std::function<void(bool)> fn);
void gfSys_ActivarSalvapantallas(bool activo);

// Always "" (no drive is probed); the caller keeps its default folder.
std::string gfSys_UnidadVolumen();

}  // namespace ModGFSys
