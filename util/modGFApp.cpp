/*
 * Keeps one process-wide start-up trace and tests whether a path text points at this computer. The
 * trace state lives in a single static Traza, which gfApp_ConfigurarTraza fills. gfApp_TrazaPaso
 * then runs the installed event hook, counts the step, and writes it either to the trace file or
 * to a message box that closes itself.
 */
#include "util/modGFApp.h"

#include "platform/vb/Strings.h"
#include "util/ModDebug.h"
#include "util/Servicios.h"
#include "util/modGFArch.h"

namespace modGFApp {

namespace {

struct Traza {
    std::int32_t interruptor = 0;
    std::string archivo;
    std::int32_t pasos = 0;
    std::function<void()> procesar_eventos;
};

Traza& T() {
    // The function-local static is created on first use, so a step traced before configuration
    // simply finds the trace off.
    static Traza t;
    return t;
}

}  // namespace

void gfApp_ConfigurarTraza(std::int32_t interruptor, std::string_view archivo) {
    T().interruptor = interruptor;
    T().archivo = vb::Trim(archivo);
}

void gfApp_SetProcesarEventos(std::function<void()> fn) { T().procesar_eventos = std::move(fn); }

void gfApp_TrazaPaso(std::string_view texto) {
    auto& t = T();
    std::string archivo = vb::Trim(t.archivo);
    // A trace counts as on when the switch is non-zero or a file is named. A file alone is enough
    // even with the switch at 0.
    if (t.interruptor == 0 && archivo.empty()) return;
    if (t.procesar_eventos) t.procesar_eventos();
    ++t.pasos;
    // A named file takes precedence, so no message box appears while the trace goes to a file.
    if (!archivo.empty()) {
        ModDebug::Log_Simple(texto, {}, archivo);
        return;
    }
    Servicios::PeticionMsgBox p;
    p.texto = "¬¬" + Servicios::Traducir("Paso") + std::to_string(t.pasos) + "\r\n" + std::string(texto);
    p.estilo = 0;
    p.timeout_segundos = 10;
    Servicios::MsgBox(p);
}

std::int32_t gfApp_PasoActual() { return T().pasos; }

bool gfApp_EsRutaLocal(std::string_view ruta) {
    std::string r = vb::Replace(ruta, "\\", "/");
    std::string prefijo = "//" + vb::UCase(modGFArch::gfArch_NombreEquipo()) + "/";
    // Example: "\\PC1\datos" becomes "//PC1/datos", which matches the prefix "//PC1/" in any case
    // when this computer is PC1.
    if (vb::UCase(r).rfind(prefijo, 0) == 0) return true;
    if (r.size() >= 2 && r[1] == ':') return true;
    // "/home/x" is local, while "//otro/x" is a share on another computer and is not.
    return r.size() >= 1 && r[0] == '/' && (r.size() < 2 || r[1] != '/');
}

}  // namespace modGFApp
