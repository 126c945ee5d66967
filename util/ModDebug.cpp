/*
 * Writes trace and log lines to text files and reads the debug switches. Log_Debug_Escribir keeps
 * a nesting depth in shared state: a positive paso writes with a '-' indent and "->" and then
 * deepens, a negative one first shallows and writes with '_' and "<-", and zero writes at the
 * current depth. Log_Simple and Log_TPV append to files of their own. Leer_Flag_Debug reads one
 * switch from an INI file and Cargar_Flags_Debug sets the global flags from it; Reiniciar clears
 * the state and the flags.
 */
#include "util/ModDebug.h"

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/os/Paths.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"

namespace ModDebug {

namespace {

// archivo_pulsaciones is fixed at the first Log_TPV line; profundidad is the trace nesting depth,
// three characters of indent per level.
struct EstadoLog {
    std::string archivo_pulsaciones;
    std::int32_t profundidad = 0;
};

EstadoLog& Estado() {
    static EstadoLog e;
    return e;
}

float SiguienteAleatorio() {
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen);
}

// Appends bytes to a file; false when it cannot be opened or written.
bool Anexar(std::string_view archivo, std::string_view bytes) {
    // Append mode creates the file when it is missing.
    std::ofstream out(os::ResolveExisting(archivo), std::ios::binary | std::ios::app);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // The stream state after the flush tells whether the bytes were written.
    return static_cast<bool>(out);
}

std::string Sello() { return vb::CStr(vb::Now()); }

}  // namespace

void Log_Debug_Escribir(std::string_view texto, std::string_view extra, std::string_view archivo, std::int32_t paso,
                        bool raw) {
    auto& e = Estado();
    // A paso above 10 only resets the depth and writes nothing.
    if (paso > 10) {
        e.profundidad = 0;
        return;
    }
    std::string txt(texto);
    // A depth past 100 is noted in the line and reset to 0.
    if (e.profundidad > 100) {
        txt += "\r\n\r\n TABULACION >100 SE PONE 0";
        e.profundidad = 0;
    }
    std::string sangria, flecha;
    // Example: at depth 2, paso 1 writes "------->" before the text and leaves depth 3; paso -1
    // from 3 leaves depth 2 and writes "______<-".
    if (paso >= 1) {
        sangria.assign(3 * static_cast<std::size_t>(e.profundidad), '-');
        flecha = "->";
        e.profundidad += paso;
    } else if (paso == 0) {
        sangria.assign(3 * static_cast<std::size_t>(e.profundidad), ' ');
    } else {
        e.profundidad += paso;
        // More closes than opens are clamped so the indent never goes negative.
        if (e.profundidad < 0) e.profundidad = 0;
        sangria.assign(3 * static_cast<std::size_t>(e.profundidad), '_');
        flecha = "<-";
    }
    try {
        std::string destino = archivo.empty() ? Archivo_Log_Diario() : std::string(archivo);
        // Raw output is the text and extra as UTF-16 little-endian, with no stamp, indent, quotes
        // or line break.
        if (raw) {
            std::string cuerpo = txt;
            if (!extra.empty()) cuerpo += " " + std::string(extra);
            std::string bytes;
            for (char32_t cp : vb::ToCodePoints(cuerpo)) {
                auto unidad = [&](std::uint16_t u) {
                    // Low byte first: little-endian.
                    bytes.push_back(static_cast<char>(u & 0xFF));
                    bytes.push_back(static_cast<char>(u >> 8));
                };
                // Example: U+1F600 leaves 0xF600, giving the pair 0xD83D, 0xDE00.
                if (cp >= 0x10000) {
                    cp -= 0x10000;
                    unidad(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
                    unidad(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
                } else {
                    unidad(static_cast<std::uint16_t>(cp));
                }
            }
            Anexar(destino, bytes);
            return;
        }
        // Stamp, Timer with two decimals, program label, indent and arrow, then the text.
        std::string linea = Sello() + " " + vb::Format(vb::Timer(), "0.00") + " [" + std::string(kEtiquetaPrograma) +
                            "]" + sangria + flecha + txt;
        if (!extra.empty()) {
            // Each line of extra is indented by the depth after paso was applied.
            std::string pad(3 * static_cast<std::size_t>(e.profundidad), ' ');
            linea += "\r\n" + pad + vb::Replace(extra, "\r\n", "\r\n" + pad);
        }
        // Every normal line is wrapped in quotes and ends in CR LF.
        Anexar(destino, "\"" + linea + "\"\r\n");
    } catch (...) {
        // A trace line that cannot be written is lost; the caller goes on.
    }
}

void Log_Simple(std::string_view texto, std::string_view extra, std::string_view archivo) {
    try {
        std::string linea = Sello();
        if (!extra.empty()) linea += "* " + std::string(extra);
        linea += " LOG-> " + std::string(texto);
        // Without archivo the line goes to LogTLR.txt in the temporary folder.
        std::string destino = archivo.empty() ? Servicios::Ruta_Temporal() + "LogTLR.txt" : std::string(archivo);
        Anexar(destino, "\"" + linea + "\"\r\n");
    } catch (...) {
    }
}

void Log_TPV(std::string_view texto) {
    // Off: nothing is written and no warning shown.
    if (!Log_Pulsaciones_Activo) return;
    auto& e = Estado();
    bool ok = false;
    try {
        vb::OleDate ahora = vb::Now();
        // The name is taken from the date and time of the first line, so every later line of the
        // run goes to that file until Reiniciar.
        if (e.archivo_pulsaciones.empty())
            e.archivo_pulsaciones = Servicios::Ruta_Datos() + "LOGTPV" + vb::Format(ahora, "dd_mm_yyyy") +
                                    vb::Format(ahora, "HH_MM") + ".TXT";
        char segundos[32];
        std::snprintf(segundos, sizeof segundos, "%g", static_cast<float>(vb::Timer()));
        std::string linea = vb::Format(ahora, "dd_mm_yyyy") + vb::Format(ahora, "hh_mm_ss") + segundos + "_" +
                            std::string(texto) + "\r\n";
        ok = Anexar(e.archivo_pulsaciones, linea);
    } catch (...) {
        ok = false;
    }
    // A failed write is shown on the display rather than raised.
    if (!ok) Servicios::Visor(Servicios::Traducir("NO SE ESTA"), Servicios::Traducir("GRABANDO LOG"));
}

bool Leer_Flag_Debug(std::string_view nombre, bool defaultOn) {
    try {
        auto& ini = Servicios::IniActual();
        std::string archivo = Servicios::Ruta_Temporal() + "ferolt.ini";
        std::string clave = "D" + std::string(nombre);
        // A random number never equals "1" or "-1": a missing key reads as off.
        std::string defecto = vb::CStr(vb::Variant(SiguienteAleatorio() * 1000.0f + 5.0f));
        std::string valor = ini.Cargar(archivo, "PRX", clave, defecto);
        // Only "1" or "-1" turns a switch on.
        if (valor == "1" || valor == "-1") return true;
        // Otherwise the key is written back, so it appears in the file: "-1" when defaultOn, which
        // turns it on only from the next read, else the value read (the random default when
        // missing).
        ini.Grabar(archivo, "PRX", clave, defaultOn ? "-1" : valor);
    } catch (...) {
    }
    return false;
}

void Cargar_Flags_Debug() {
    // The sink comes first, so errors raised while reading the switches already reach the trace.
    Instalar_Sumidero_Errores();
    // The key "D" alone turns on six flags at once.
    if (Leer_Flag_Debug("", false)) {
        Debug_TRanslate = DebugModeHTTPSRV = DebugModePINPAD = true;
        Debug_SMTP = Debug_Intercom = Debug_Descarga = true;
    }
    struct Interruptor {
        const char* nombre;
        bool* flag;
        bool defaultOn;
    };
    const Interruptor tabla[] = {
        {"Debug_TRanslate", &Debug_TRanslate, false},
        {"Debug_Visor", &Debug_Visor, false},
        {"Debug_BTN", &Debug_BTN, false},
        {"Debug_PintaCeldas", &Debug_PintaCeldas, false},
        {"Debug_CollEx", &Debug_CollEx, false},
        {"Debug_Visor_Comm", &Debug_Visor_Comm, false},
        {"Debug_Ventas", &Debug_Ventas, false},
        {"Debug_Ticado_Articulos", &Debug_Ticado_Articulos, false},
        {"Debug_Monitor_Cocina", &Debug_Monitor_Cocina, false},
        {"Debug_Control_Cajon", &Debug_Control_Cajon, false},
        {"Debug_Improut", &Debug_Improut, false},
        {"Debug_DistriSTD", &Debug_DistriSTD, false},
        {"Debug_TPV_Ticket", &Debug_TPV_Ticket, false},
        {"Debug_Mesas", &Debug_Mesas, false},
        {"Debug_Android", &Debug_Android, false},
        {"Debug_Cajon_Com", &Debug_Cajon_Com, true},
        {"DebugModeHTTPSRV", &DebugModeHTTPSRV, false},
        {"DebugModePINPAD", &DebugModePINPAD, false},
    };
    // The OR keeps flags already set by "D" or before this call; every switch read writes its key
    // to the file.
    for (const auto& s : tabla) *s.flag = *s.flag || Leer_Flag_Debug(s.nombre, s.defaultOn);
}

void Instalar_Sumidero_Errores() {
    // Each trapped error becomes one trace line at the current depth, in the daily log.
    vb::SetErrorSink([](std::string_view procedimiento, const vb::VbError& error) {
        Log_Debug_Escribir("ERROR " + std::to_string(error.Number()) + " en " + std::string(procedimiento) + ": " +
                               error.Description(),
                           {}, {}, 0, false);
    });
}

// One log per day in the application folder, the date as yyyymmdd.
std::string Archivo_Log_Diario() { return Servicios::Ruta_Aplicacion() + "log" + vb::Format(vb::Now(), "yyyymmdd") + ".txt"; }

std::int32_t Profundidad() { return Estado().profundidad; }

void Reiniciar() {
    // Clears the depth and the key-press file name, so the next Log_TPV line picks a new file.
    Estado() = EstadoLog{};
    // Covers flags beyond the switch table, such as Debug_SMTP and Log_Pulsaciones_Activo.
    for (bool* f : {&Debug_TRanslate, &Debug_Visor, &Debug_BTN, &Debug_PintaCeldas, &Debug_CollEx, &Debug_Visor_Comm,
                    &Debug_Ventas, &Debug_Ticado_Articulos, &Debug_Monitor_Cocina, &Debug_Control_Cajon,
                    &Debug_Improut, &Debug_DistriSTD, &Debug_TPV_Ticket, &Debug_Mesas, &Debug_Android,
                    &Debug_Cajon_Com, &DebugModeHTTPSRV, &DebugModePINPAD, &Debug_SMTP, &Debug_Intercom,
                    &Debug_Descarga, &Debug_Repintado, &Log_Pulsaciones_Activo})
        *f = false;
}

}  // namespace ModDebug
