#include "data/ProbadorBase.h"

#include <filesystem>
#include <mutex>

#include "data/BloqueoBase.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/VbError.h"
#include "util/modGFArch.h"

namespace ProbadorBase {

bool Probar(const std::string& ruta) {
    const std::filesystem::path archivo = modGFArch::RutaNativa(ruta);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(archivo, ec)) return false;
    BloqueoBase::Bloqueo compartido;
    if (!compartido.Tomar(BloqueoBase::Companero(archivo.string(), ".ldb"), false)) return true;
    try {
        jet::ConnectionOptions opciones;
        opciones.busy_timeout_ms = 2000;
        auto c = jet::OpenSqliteConnection(archivo, opciones);
        auto st = c->Prepare("PRAGMA quick_check");
        if (!st->Step() || st->Value(0).IsNull() || st->Value(0).AsString() != "ok") return false;
        st.reset();
        c->Exec("BEGIN IMMEDIATE; ROLLBACK");
        compartido.Soltar(true);
        return true;
    } catch (const vb::VbError& e) {
        compartido.Soltar(true);
        return e.Number() == jet::err::kCouldNotLock || e.Number() == jet::err::kLockedByOtherUser;
    }
}

void Instalar() {
    static std::once_flag una_vez;
    std::call_once(una_vez, [] {
        modGFArch::ProbadorBaseDatos p;
        p.probar = Probar;
        p.reparar = [](const std::string&) {};
        modGFArch::SetProbadorBaseDatos(std::move(p));
    });
}

}  // namespace ProbadorBase
