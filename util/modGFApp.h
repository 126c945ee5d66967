#pragma once
// The start-up step trace and the "is this path on this computer" test.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace modGFApp {

// Set by the load sequence from section "DEBUG" of the main settings file: the trace
// switch ("DEBUG", default 0) and the trace file ("DEBUGArchivo", trimmed, default empty).
void gfApp_ConfigurarTraza(std::int32_t interruptor, std::string_view archivo);

// Records one numbered step: appended to the trace file through Log_Simple when one is
// named, otherwise shown in a message box "Paso<n>" + CR LF + texto that answers itself
// after 10 seconds. Does nothing (and does not count) while the trace is off.
void gfApp_TrazaPaso(std::string_view texto);

// Steps counted since the start (the start-up error handler reports it).
std::int32_t gfApp_PasoActual();

// While the program runs as the unattended report-cache worker, the trace lets pending
// events run first; the entry code installs that hook.
void gfApp_SetProcesarEventos(std::function<void()> fn);

// True when the path lies on this computer: "\\<this computer>\..." (any case), a
// drive path ("X:..."), or an absolute native path ("/...", not "//").
bool gfApp_EsRutaLocal(std::string_view ruta);

}  // namespace modGFApp
