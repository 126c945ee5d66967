/*
 * Runs the per-database housekeeping before a role database is opened: waiting out another
 * program's compaction, checking that the file opens as a database, counting uses and compacting
 * when due, and keeping rotating engine copies of a good file or offering the last one for a bad
 * file. Every step works on the native local path from Nativa and on the companion files .Eur,
 * .ldb and .CMP obtained from BloqueoBase. Use and copy counters live in the settings store under
 * the name Aplicacion builds, and are read and reset through Mod_Registro. CopiaEnLinea serves
 * both the copy and the recovery path, so each replaces its target only with a finished temporary
 * file.
 */
#include "data/ActualizarBasesPizza.h"

#include <filesystem>
#include <thread>

#include "app/config/Mod_Registro.h"
#include "app/config/RutasEmpresa.h"
#include "data/BloqueoBase.h"
#include "data/cls_Db_Control.h"
#include "platform/jet/DBEngine.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace fs = std::filesystem;

namespace ActualizarBasesPizza {

namespace {

// Maps a stored path to the local one and then to its native form; callers return early when the
// result is empty.
std::string Nativa(std::string_view ruta) {
    return modGFArch::RutaNativa(modGFArchFunciones::gfArch_RutaLocal(ruta)).string();
}

// "Exists" of a companion in the original's sense: the file is there.
bool Hay(const std::string& ruta) {
    std::error_code ec;
    return fs::exists(ruta, ec);
}

}  // namespace

std::string Aplicacion(std::string_view clave) {
    std::string a = "FEROLT\\";
    // Slashes become underscores so the key forms one settings-store name: "Bases\Ventas" gives
    // "FEROLT\Bases_Ventas".
    for (char c : clave) a += (c == '\\' || c == '/') ? '_' : c;
    return a;
}

// Slot folders sit under the TPV path and keep only the file name: slot 2 of ".../Ventas.mdb"
// gives "<TPV>Seguridad/Copia2/Ventas.mdb".
std::string RutaCopia(std::string_view ruta, std::int32_t hueco) {
    return Mod_Global_Ferolt::Ruta_TPV(true) + "Seguridad/Copia" + std::to_string(hueco) + "/" +
           modGFArch::gfArch_NombreArchivo(ruta);
}

bool CopiaEnLinea(std::string_view origen, std::string_view destino) {
    const fs::path src = modGFArch::RutaNativa(origen);
    const fs::path dst = modGFArch::RutaNativa(destino);
    fs::path temp = dst;
    // The copy is written to a sibling temporary file, so the target is only replaced by a
    // complete copy.
    temp += ".tlrcopia";
    std::error_code ec;
    fs::create_directories(dst.parent_path(), ec);
    // A temporary file left by an earlier failed copy is removed before the engine writes a new
    // one.
    fs::remove(temp, ec);
    try {
        // One consistent read of the source, whoever else holds it open or is writing.
        jet::DBEngine::Default().CopyDatabase(src.string(), temp.string());
    } catch (const vb::VbError& e) {
        vb::ReportTrapped("ActualizarBasesPizza::CopiaEnLinea", e);
        fs::remove(temp, ec);
        return false;
    }
    // The target's journal files belong to its old contents and must not be replayed
    // onto the new ones.
    fs::remove(dst.string() + "-wal", ec);
    fs::remove(dst.string() + "-shm", ec);
    // The rename puts the copy in place in one step; on failure the temporary file is removed and
    // false returned.
    fs::rename(temp, dst, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

void Esperar_Base_Libre(std::string_view ruta) {
    const std::string p = Nativa(ruta);
    // Nothing to wait for when the path is empty or has no native form.
    if (ruta.empty() || p.empty()) return;
    modGFApp::gfApp_TrazaPaso("");
    const auto inicio = std::chrono::steady_clock::now();
    const std::string eur = BloqueoBase::Companero(p, ".Eur");
    const std::string ldb = BloqueoBase::Companero(p, ".ldb");
    const std::string cmp = BloqueoBase::Companero(p, ".CMP");
    // Each pass removes a stale .Eur and, if .ldb is held, tries to drop an unheld .CMP; the loop
    // ends once no .CMP exists. A .CMP still there after that means a compaction is running, so
    // the loop sleeps 300 ms and retries, giving up after EsperaMaxima (about 33 passes at the
    // default 10 s).
    for (;;) {
        modGFApp::gfApp_TrazaPaso("");
        BloqueoBase::BorrarSiLibre(eur);
        modGFApp::gfApp_TrazaPaso("");
        const bool en_uso = BloqueoBase::Retenido(ldb);
        modGFApp::gfApp_TrazaPaso("");
        if (en_uso) BloqueoBase::BorrarSiLibre(cmp);
        if (!Hay(cmp)) break;
        BloqueoBase::BorrarSiLibre(cmp);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (std::chrono::steady_clock::now() - inicio > EsperaMaxima) break;
    }
}

bool Verificar_Formato_Base(std::string_view ruta, bool avisar) {
    const std::string p = Nativa(ruta);
    std::error_code ec;
    // A missing or non-regular file is rejected without any message.
    if (ruta.empty() || !fs::is_regular_file(p, ec)) return false;
    if (modGFArch::gfArch_BaseDatosAccesible(p, true, false)) return true;
    if (avisar) {
        Servicios::PeticionMsgBox q;
        q.texto = "¬¬" + Servicios::Traducir("El formato de la base de datos") + " " + std::string(ruta) + " " +
                  Servicios::Traducir("Es incorrecto") + ".";
        q.timeout_segundos = 10;
        Servicios::MsgBox(q);
    }
    return false;
}

// Returns 0 whatever the compaction did.
std::int32_t Compactar_Base(std::string_view clave, std::string_view ruta, std::int32_t intervalo) {
    Compactar_Base_Periodica(clave, ruta, intervalo);
    return 0;
}

void Compactar_Base_Periodica(std::string_view clave, std::string_view ruta, std::int32_t intervalo) {
    const std::string app = Aplicacion(clave);
    std::int32_t i = intervalo;
    // Called before the path check, so it runs even for an empty path.
    Mod_Registro::Intervalo_Compactacion(app, i);
    const std::string p = Nativa(ruta);
    if (ruta.empty() || p.empty()) return;
    modGFApp::gfApp_TrazaPaso("");
    const std::string eur = BloqueoBase::Companero(p, ".Eur");
    const std::string ldb = BloqueoBase::Companero(p, ".ldb");
    const std::string cmp = BloqueoBase::Companero(p, ".CMP");
    bool ocupada = false;
    // Up to 21 passes, 100 ms apart: .ldb held with no .CMP means the database is in use and
    // compaction is skipped; .ldb free with no .CMP lets it go on; a .CMP still present is removed
    // if unheld and the pass repeats. If the passes run out, ocupada keeps the value of the last
    // pass that set it.
    for (int pasada = 1; pasada <= 21; ++pasada) {
        modGFApp::gfApp_TrazaPaso("antes de borrar" + eur);
        BloqueoBase::BorrarSiLibre(eur);
        modGFApp::gfApp_TrazaPaso("Existe archivo " + ldb);
        if (BloqueoBase::Retenido(ldb)) {
            modGFApp::gfApp_TrazaPaso("NO SE PUEDE COMPACTAR" + std::string(clave));
            if (!Hay(cmp)) {
                ocupada = true;
                break;
            }
        } else {
            modGFApp::gfApp_TrazaPaso("Existe archivo" + cmp);
            ocupada = false;
            if (!Hay(cmp)) break;
        }
        BloqueoBase::BorrarSiLibre(cmp);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    modGFApp::gfApp_TrazaPaso("tmpCOmpacar ??");
    if (ocupada) return;
    modGFApp::gfApp_TrazaPaso("tmpCOmpacar FAlse");
    // Compacts only when the settings store says the interval is reached.
    const bool toca = Mod_Registro::Toca_Compactar(app);
    modGFApp::gfApp_TrazaPaso(std::string("tmpCOmpacar ver") + (toca ? "True" : "False"));
    if (!toca) return;
    bool hecho = false;
    {
        // The control object goes out of scope before the counter is reset.
        cls_Db_Control db;
        modGFApp::gfApp_TrazaPaso("Antes de compactar");
        hecho = db.Compact_Data_Base(p, true);
        modGFApp::gfApp_TrazaPaso(std::string("Desopues de compactar") + (hecho ? "True" : "False"));
    }
    // The counter restarts only after a successful compaction; a failed one leaves it as it was.
    if (hecho) Mod_Registro::Reiniciar_Compactacion(app);
    modGFApp::gfApp_TrazaPaso(std::string("Desopues de marcar registro") + (hecho ? "True" : "False"));
}

void Comprobar_Base_Y_Recuperar(std::string_view clave, std::string_view ruta) {
    const std::string p = Nativa(ruta);
    std::error_code ec;
    if (ruta.empty() || !fs::is_regular_file(p, ec)) return;
    const std::string app = Aplicacion(clave);
    try {
        // Usable file: a copy is made only when due, into the next rotating slot, and the counter
        // restarts only if that copy succeeded.
        if (modGFArch::gfArch_BaseDatosAccesible(p, true, false)) {
            if (!Mod_Registro::Toca_Copia(app)) return;
            const std::int32_t hueco = Mod_Registro::Siguiente_Copia(app);
            if (CopiaEnLinea(p, RutaCopia(p, hueco))) Mod_Registro::Reiniciar_Copia(app);
            return;
        }
        // Unusable file: the copy offered is the one in the current slot; without such a file
        // nothing happens.
        const std::string copia = modGFArch::RutaNativa(RutaCopia(p, Mod_Registro::Copia_Actual(app))).string();
        if (!fs::is_regular_file(copia, ec)) return;
        Servicios::PeticionMsgBox q;
        q.texto = "¬¬" +
                  Servicios::Traducir("Se encontro una base de datos erronea, y se procederá a recuperar la ultima "
                                      "copia de seguridad. REINICIE LA APLICACIÓN") +
                  "\r\n" + Servicios::Traducir(" NombreDB: ") + p + "\r\n" +
                  Servicios::Traducir("Desea recuperar una copia?");
        q.estilo = 276;
        q.timeout_segundos = 10;
        // Any answer other than Yes leaves the damaged file in place.
        if (Servicios::MsgBox(q) != Servicios::kRespuestaSi) return;
        // The damaged file is replaced in one step by a checked copy; its journal files
        // go with it.
        CopiaEnLinea(copia, p);
    } catch (...) {
    }
}

}  // namespace ActualizarBasesPizza
