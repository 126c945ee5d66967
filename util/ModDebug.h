#pragma once
// The diagnostic log of the whole program. No levels: every area passes its own on/off
// flag with each line; the flags are switched per area in section "PRX" of "ferolt.ini"
// in the temporary folder (key "D" + flag name, on when "1" or "-1"). Nothing here may
// disturb the caller: failures to write are swallowed.
#include <cstdint>
#include <string>
#include <string_view>

namespace ModDebug {

// Area flags, off at start; Cargar_Flags_Debug only ever turns them on.
inline bool Debug_TRanslate = false;
inline bool Debug_Visor = false;
inline bool Debug_BTN = false;
inline bool Debug_PintaCeldas = false;
inline bool Debug_CollEx = false;
inline bool Debug_Visor_Comm = false;
inline bool Debug_Ventas = false;
inline bool Debug_Ticado_Articulos = false;
inline bool Debug_Monitor_Cocina = false;
inline bool Debug_Control_Cajon = false;
inline bool Debug_Improut = false;
inline bool Debug_DistriSTD = false;
inline bool Debug_TPV_Ticket = false;
inline bool Debug_Mesas = false;
// While on, every Log_Debug call writes whatever flag it passes.
inline bool Debug_Android = false;
inline bool Debug_Cajon_Com = false;
inline bool DebugModeHTTPSRV = false;
inline bool DebugModePINPAD = false;
inline bool Debug_SMTP = false;
inline bool Debug_Intercom = false;
inline bool Debug_Descarga = false;
inline bool Debug_Repintado = false;

// Live internet-link objects (raised and lowered by the networking code).
inline std::int32_t Conexiones_Internet_Vivas = 0;

// The key-press log is written only while this is on (terminal option
// "OptLogPulsaciones", or the master switch).
inline bool Log_Pulsaciones_Activo = false;

// The fixed program tag in brackets at the start of every Log_Debug body.
inline constexpr std::string_view kEtiquetaPrograma = "TLR";

void Log_Debug_Escribir(std::string_view texto, std::string_view extra, std::string_view archivo, std::int32_t paso,
                        bool raw);

// The indented trace. paso: 1 entering a block, -1 leaving it, 0 a plain line, above
// 10 resets the depth without writing. archivo empty: today's daily file. raw: append
// the characters of texto (and " " + extra) as UTF-16LE, without stamp or indent.
// Returns at once, before any formatting, when neither areaFlag nor Debug_Android is on.
inline void Log_Debug(std::string_view texto, std::string_view extra = {}, bool areaFlag = false,
                      std::string_view archivo = {}, std::int32_t paso = 0, bool raw = false) {
    if (!areaFlag && !Debug_Android) return;
    Log_Debug_Escribir(texto, extra, archivo, paso, raw);
}

// One quoted record "date-time[* extra] LOG-> texto", appended to archivo or to the
// temporary folder's "LogTLR.txt".
void Log_Simple(std::string_view texto, std::string_view extra = {}, std::string_view archivo = {});

// The key-press log of the terminal (company data folder, "LOGTPV<dd_mm_yyyy><HH_MM>.TXT",
// the name fixed at the first line of the run). A failed write shows "NO SE ESTA" /
// "GRABANDO LOG" on the customer display.
void Log_TPV(std::string_view texto);

// Reads one switch ("D" + nombre; nombre empty is the master switch). A missing key
// gets a random default from 5 to under 1005 (so it reads as off) written into the file.
// A default-on switch that is off is written as "-1" for the next run.
bool Leer_Flag_Debug(std::string_view nombre, bool defaultOn);

// Loads every area flag (once, at start) and routes trapped runtime errors
// (vb::ReportTrapped) into this log.
void Cargar_Flags_Debug();

// Routes trapped runtime errors into this log (Cargar_Flags_Debug does it too).
void Instalar_Sumidero_Errores();

// Full name of today's daily trace file: program folder + "log" + yyyymmdd + ".txt".
std::string Archivo_Log_Diario();

// Accepted and ignored: short trace texts of the socket and packing code.
inline void Contador_Debug(std::string_view) {}

// Current nesting depth of Log_Debug (for tests and the shutdown trace).
std::int32_t Profundidad();

// Back to the start-of-run state: flags off, depth 0, key-press log name forgotten.
void Reiniciar();

}  // namespace ModDebug
