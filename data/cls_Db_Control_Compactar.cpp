// cls_Db_Control: compaction of a closed database file.
//
// The file is compacted into a new file beside it ("_CMP.MDB"), the new file is tested,
// and only then renamed over the original: the original is never removed before its
// compacted copy is checked and in place. While it works the compaction holds the
// ".CMP" marker and an exclusive lock on the ".ldb" companion, so no process opens the
// file meanwhile.
#include <filesystem>
#include <thread>

#include "data/BloqueoBase.h"
#include "data/cls_Db_Control.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"
#include "util/Servicios.h"
#include "util/modGFApp.h"
#include "util/modGFArch.h"
#include "util/modGFArchFunciones.h"

namespace fs = std::filesystem;

bool cls_Db_Control::Compact_Data_Base(std::string_view path, bool sin_mensajes) {
    const std::string P = RutaLocal(path);
    modGFApp::gfApp_TrazaPaso("Intenta compactar:" + P);
    if (P.empty()) return false;
    const std::string nativa = modGFArch::RutaNativa(P).string();
    const std::string marca = BloqueoBase::Companero(nativa, ".CMP");
    const std::string ldb = BloqueoBase::Companero(nativa, ".ldb");
    const std::string copia = BloqueoBase::Companero(nativa, "_CMP.MDB");
    auto mensaje = [&](std::string texto, int estilo) {
        if (sin_mensajes) return;
        Servicios::PeticionMsgBox q;
        q.texto = std::move(texto);
        q.estilo = estilo;
        q.timeout_segundos = 10;
        SinoMsg = Servicios::MsgBox(q);
    };

    // A marker nobody holds is a leftover; one that stays held means another compaction.
    for (int intentos = 0; modGFArchFunciones::gfArch_Existe(marca);) {
        modGFApp::gfApp_TrazaPaso("Borrando CMP:" + marca);
        if (BloqueoBase::BorrarSiLibre(marca)) break;
        if (++intentos > IntentosMarcaCompactacion) {
            mensaje("Se estan compactando las bases de datos REINICIE EL EQUIPO", 64);
            modGFApp::gfApp_TrazaPaso("No se ha podido borrar archivo compactar");
            if (FinalizarApp) FinalizarApp();
            return false;
        }
        std::this_thread::sleep_for(PausaMarcaCompactacion);
    }
    BloqueoBase::Bloqueo en_uso;
    if (BloqueoBase::Retenido(ldb) || !en_uso.Tomar(ldb, true)) {
        modGFApp::gfApp_TrazaPaso("Existe LDB:" + ldb);
        mensaje("¬¬" + Servicios::Traducir("No se ha podido compactar") + ": " + ldb + " " +
                    Servicios::Traducir("No esta cerrada"),
                0);
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(nativa, ec)) {
        en_uso.Soltar(true);
        mensaje(Servicios::Traducir("No se encuentra") + " " + P, 0);
        return false;
    }
    fs::remove(copia, ec);
    Servicios::Info("¬¬" + Servicios::Traducir("compactando") + " " + P, 3000);
    BloqueoBase::Bloqueo marcador;
    marcador.Tomar(marca, true);
    modGFApp::gfApp_TrazaPaso(vb::Format(vb::Variant(vb::Now()), "dd/mm/yyyy") + "Compactado a las " +
                              vb::Format(vb::Variant(vb::Now()), "hh:nn:ss"));
    modGFApp::gfApp_TrazaPaso("Pre Compact");
    try {
        jet::DBEngine::Default().CompactDatabase(nativa, copia);
    } catch (const vb::VbError& e) {
        vb::ReportTrapped("cls_Db_Control::Compact_Data_Base", e);
    }
    modGFApp::gfApp_TrazaPaso("Base compactada");
    if (fs::is_regular_file(copia, ec) && modGFArch::gfArch_BaseDatosAccesible(copia, true, true)) {
        // rename replaces the original in one step; its journal files belonged to the
        // old contents and must not be replayed onto the new ones.
        fs::rename(copia, nativa, ec);
        if (!ec) {
            fs::remove(nativa + "-wal", ec);
            fs::remove(nativa + "-shm", ec);
            Servicios::Info("¬¬" + Servicios::Traducir("Base correcta") + " " + copia, 3000);
        } else {
            vb::ReportTrapped("cls_Db_Control::Compact_Data_Base",
                              vb::VbError(vb::err::kPermissionDenied, "no se pudo sustituir " + P + " por " + copia));
        }
    }
    marcador.Soltar(true);
    en_uso.Soltar(true);
    return true;
}
