// cls_Db_Control: system variables, versions, file identity and autonumber counters.
//
// Variables and counters are read and written with bound parameters straight on the
// file's connection, so a name or a table can never change a statement, and the
// increments run inside one write transaction: two processes never get the same value.
#include <cmath>

#include "data/cls_Db_Control.h"
#include "platform/vb/VbError.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/Strings.h"
#include "util/MUncName.h"
#include "util/modGFArch.h"
#include "util/modGFC_SQL.h"

namespace {

// Runs one step and ignores any exception it throws.
template <class F>
void Paso(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

// Numbers of the text form of variables: the machine's regional settings.
const vb::Locale& Regional() { return vb::Locale::Current(); }

// Rebuilds a stored text according to the stored type code. A value that fails to convert gives an
// empty Variant.
vb::Variant Convertir(std::int32_t tipo, const std::string& valor) {
    try {
        switch (tipo) {
            case 2: return vb::Variant(vb::CInt(vb::Variant(valor), Regional()));
            case 3: return vb::Variant::Long(vb::CLng(vb::Variant(valor), Regional()));
            case 5:
            case 6: {
                std::string t = valor;
                for (char& c : t)
                    if (c == ',') c = '.';
                // Commas are read as points whatever the regional settings, so "3,5" gives 3.5.
                double d = vb::Val(t);
                if (tipo == 5) return vb::Variant(d);
                return vb::Variant(vb::Currency::FromDouble(d));
            }
            // Dates are read with the same regional settings that ValorVariable used to write
            // them.
            case 7: return vb::Variant(vb::CDate(vb::Variant(valor), Regional()));
            default: return vb::Variant(valor);
        }
    } catch (...) {
        return vb::Variant();
    }
}

std::string Upper(std::string_view s) { return vb::UCase(s); }

}  // namespace

template <class F>
auto cls_Db_Control::EnTransaccionEscritura(F&& body) -> decltype(body()) {
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    auto& c = m_db->Conn();
    // Inside an open transaction the body simply runs, with no commit or rollback, so nested calls
    // share the outer transaction.
    if (c.InTransaction()) return body();
    // BEGIN IMMEDIATE takes the write lock at the start, so the read-then-write inside the body
    // cannot interleave with another writer.
    c.Exec("BEGIN IMMEDIATE");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            c.Exec("COMMIT");
        } else {
            auto r = body();
            c.Exec("COMMIT");
            return r;
        }
    } catch (...) {
        try {
            // A failing rollback is ignored, so the body's own exception is the one that is thrown
            // again.
            c.Exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

bool cls_Db_Control::IniciarLote() {
    // Returns true only when it opened the transaction itself. Passing that result to CerrarLote
    // keeps an outer caller's transaction from being committed here.
    if (!m_db || m_db->Conn().InTransaction()) return false;
    m_db->Conn().Exec("BEGIN IMMEDIATE");
    return true;
}

void cls_Db_Control::CerrarLote(bool propio) {
    // CerrarLote(false) does nothing.
    if (propio && m_db && m_db->Conn().InTransaction()) m_db->Conn().Exec("COMMIT");
}

// --- variables ------------------------------------------------------------------------------

void cls_Db_Control::AbrirTablaVariables() {
    // With no database, or a database without a name, the table is neither checked nor created.
    if (!m_db || m_db->Name().empty()) return;
    if (!TAbla("TLRSysVariables")) {
        Generar("TLRSysVariables", "Nombre", 10, vb::Variant(""));
        Generar("TLRSysVariables", "Valor", 10, vb::Variant(""));
        Generar("TLRSysVariables", "Tipo", 4, vb::Variant(0));
        CrearIndice("TLRSysVariables", "IxNombre", true, {"Nombre"});
        MarcarSistema("TLRSysVariables");
    }
    // At engine version 0 or below, the unique index is created again, and the version moves to 1
    // only when that succeeds.
    if (DimeVersionMotor() <= 0) {
        if (CrearIndice("TLRSysVariables", "IxNombre", true, {"Nombre"})) CambiaVersionMotor(1);
    }
    // The flag stays false until the table exists, so ExisteVariable tries to open it again on
    // each call.
    m_variables_abierta = static_cast<bool>(TAbla("TLRSysVariables"));
}

// Gives an empty Variant with no database, an empty text for a missing name, and otherwise the
// converted value.
vb::Variant cls_Db_Control::ValorVariable(std::string_view nombre) {
    vb::Variant valor;
    if (!m_db) return vb::Variant();
    if (!ExisteVariable(nombre, &valor)) return vb::Variant(std::string());
    return valor;
}

bool cls_Db_Control::ExisteVariable(std::string_view nombre, vb::Variant* valor) {
    if (valor) *valor = vb::Variant(std::string());
    if (!m_db) return false;
    try {
        if (!m_variables_abierta) AbrirTablaVariables();
        auto st = m_db->Conn().Prepare("SELECT Valor, Tipo FROM TLRSysVariables WHERE Nombre = ?1");
        // Names are stored and looked up in upper case, so the lookup ignores case.
        st->Bind(1, vb::Variant(Upper(nombre)));
        if (!st->Step()) return false;
        if (valor) {
            std::string texto = st->IsNull(0) ? std::string() : vb::CStr(st->Value(0));
            std::int32_t tipo = st->IsNull(1) ? 0 : static_cast<std::int32_t>(st->Int64(1));
            *valor = Convertir(tipo, texto);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void cls_Db_Control::ValorVariable(std::string_view nombre, const vb::Variant& valor) {
    // Arrays are ignored, and Null is ignored after the table is opened; neither is stored.
    if (!m_db || valor.IsArray()) return;
    try {
        if (!m_variables_abierta) AbrirTablaVariables();
        if (valor.IsNull()) return;
        // The value is stored as its regional text together with its own type code, which
        // Convertir uses to read it back.
        const std::string texto = vb::CStr(valor, Regional());
        const auto tipo = static_cast<std::int32_t>(valor.Type());
        // The update and the insert run in one write transaction, so two processes cannot both
        // insert the same name. Errors are ignored.
        EnTransaccionEscritura([&] {
            auto& c = m_db->Conn();
            auto up = c.Prepare("UPDATE TLRSysVariables SET Valor = ?2, Tipo = ?3 WHERE Nombre = ?1");
            up->Bind(1, vb::Variant(Upper(nombre)));
            up->Bind(2, vb::Variant(texto));
            up->Bind(3, vb::Variant::Long(tipo));
            up->Step();
            if (c.Changes() == 0) {
                auto in = c.Prepare("INSERT INTO TLRSysVariables (Nombre, Valor, Tipo) VALUES (?1, ?2, ?3)");
                in->Bind(1, vb::Variant(Upper(nombre)));
                in->Bind(2, vb::Variant(texto));
                in->Bind(3, vb::Variant::Long(tipo));
                in->Step();
            }
        });
    } catch (...) {
    }
}

vb::Currency cls_Db_Control::ValorVariableNumerica(std::string_view nombre, bool incrementar) {
    // A missing or non-numeric value leaves n as a default-constructed Currency.
    auto leer = [&] {
        vb::Variant v = ValorVariable(nombre);
        vb::Currency n;
        try {
            if (vb::IsNumeric(v, Regional())) n = vb::CCur(v, Regional());
        } catch (...) {
        }
        return n;
    };
    if (!incrementar) return leer();
    // The read, the increment and the write share one transaction. The nested ValorVariable joins
    // it instead of committing on its own. For example, a stored 41 gives and stores 42.
    return EnTransaccionEscritura([&] {
        vb::Currency n = leer() + vb::Currency(1);
        ValorVariable(nombre, vb::Variant(n));
        return n;
    });
}

void cls_Db_Control::ValorVariableNumerica(std::string_view nombre, bool incrementar, vb::Currency valor) {
    // With incrementar, valor is not used and the variable is only raised by 1.
    if (!incrementar) {
        ValorVariable(nombre, vb::Variant(valor));
        return;
    }
    ValorVariableNumerica(nombre, true);
}

std::vector<std::string> cls_Db_Control::VariablesConValor(std::string_view patron) {
    std::vector<std::string> nombres;
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    // The pattern is matched against Valor, and the names come back in their stored upper case.
    auto rs = m_db->OpenRecordset("Select * from TLRSysVariables where valor like " + jet::QuoteLiteral(patron),
                                  jet::RecordsetType::Snapshot);
    while (!rs->Eof()) {
        nombres.push_back(vb::NzStr(rs->Value("Nombre")));
        rs->MoveNext();
    }
    return nombres;
}

// Creates the table and a row with version 0 when either is missing. Any failure gives 0, and only
// the first row is read.
std::int32_t cls_Db_Control::LeerVersion(std::string_view tabla) {
    if (!m_db) return 0;
    std::int32_t version = 0;
    Paso([&] {
        if (!TAbla(tabla)) {
            Generar(tabla, "Version", 7, vb::Variant(0));
            MarcarSistema(tabla);
        }
    });
    Paso([&] {
        auto rs = m_db->OpenRecordset("Select Version From " + std::string(tabla), jet::RecordsetType::Snapshot);
        if (rs->Eof()) {
            ExecuteSQL("Insert into " + std::string(tabla) + " (Version) Values (0)");
            version = 0;
        } else {
            version = vb::CLng(rs->Value(0));
        }
    });
    return version;
}

std::int32_t cls_Db_Control::DimeVersionActual() { return LeerVersion("TLRSysVersion"); }
std::int32_t cls_Db_Control::DimeVersionMotor() { return LeerVersion("TLRSysVersionDBEngine"); }

void cls_Db_Control::CambiaVersion(std::int32_t version, bool permitir_menor) {
    if (!m_db) return;
    Generar("TLRSysVersion", "Version", 7, vb::Variant(0));
    std::string sql = "update TLRSysVersion set TLRSysVersion.version = " + std::to_string(version);
    // Without permitir_menor the version only goes up. For example, a stored 5 stays when version
    // is 3 and changes when version is 7.
    if (!permitir_menor) sql += " Where  TLRSysVersion.Version < " + std::to_string(version);
    ExecuteSQL(sql);
    AsegurarFilaVersion("TLRSysVersion", version);
}

void cls_Db_Control::CambiaVersionMotor(std::int32_t version) {
    if (!m_db) return;
    ExecuteSQL("update TLRSysVersionDBEngine set version = " + std::to_string(version));
    AsegurarFilaVersion("TLRSysVersionDBEngine", version);
}

void cls_Db_Control::AsegurarFilaVersion(std::string_view tabla, std::int32_t version) {
    // An update finds nothing to change in a table without its row: the version would be
    // lost while the caller believes it written. The row is made with it instead.
    Paso([&] {
        EnTransaccionEscritura([&] {
            auto& c = m_db->Conn();
            auto cuenta = c.Prepare("SELECT count(*) FROM " + jet::QuoteIdentifier(tabla));
            // Only an empty table gets the row; an existing row is left to the update made before.
            if (!cuenta->Step() || cuenta->Int64(0) != 0) return;
            auto alta = c.Prepare("INSERT INTO " + jet::QuoteIdentifier(tabla) + " (Version) VALUES (?1)");
            alta->Bind(1, vb::Variant(static_cast<double>(version)));
            alta->Step();
        });
    });
}

// Compares the upper-case UNC path of the file with the stored ultiPathArranque. It is true on the
// first call, while nothing is stored yet. With reiniciar the new path is stored, so the next call
// gives false.
bool cls_Db_Control::VersionDBPathHaCambiado(bool reiniciar) {
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    const std::string p = Upper(MUncName::Ruta_UNC(m_db->File().string()));
    if (vb::NzStr(ValorVariable("ultiPathArranque")) != p) {
        if (reiniciar) ValorVariable("ultiPathArranque", vb::Variant(p));
        return true;
    }
    return false;
}

void cls_Db_Control::RegistrarIdentidadBase() {
    if (!m_db) return;
    const std::string archivo = modGFArch::gfArch_NombreArchivo(m_db->Name());
    // On the first call one new GUID becomes both the start identity and the current identity.
    if (vb::NzStr(ValorVariable("DatoInicioGuid")).empty()) {
        const std::string g = modGFC::gfc_NuevoGUID(true);
        ValorVariable("DatoInicioGuid", vb::Variant(g));
        ValorVariable("DatoInicioNombre", vb::Variant(archivo));
        ValorVariable("DatoActualGuid", vb::Variant(g));
        ValorVariable("DatoActualNombre", vb::Variant(archivo));
        return;
    }
    // The stored name must be this very name, letter case included.
    if (vb::NzStr(ValorVariable("DatoActualNombre")) != archivo) {
        // A different file name gives a new current GUID, while the start identity is kept.
        ValorVariable("DatoActualGuid", vb::Variant(modGFC::gfc_NuevoGUID(true)));
        ValorVariable("DatoActualNombre", vb::Variant(archivo));
    }
}

// --- counters ----------------------------------------------------------------------------------

void cls_Db_Control::PrepararTablaContadores() {
    // This setup runs only while the engine version is below 2.
    if (DimeVersionMotor() < 2) {
        if (!TAbla("TLRSysConfig")) {
            Generar("TLRSysConfig", "Tabla", 10, vb::Variant(""));
            Generar("TLRSysConfig", "CampoAutonumerico", 10, vb::Variant(""));
            Generar("TLRSysConfig", "ValorAutonumerico", 5, vb::Variant(0));
        }
        MarcarSistema("TLRSysConfig");
        // The AutoTablaEliminado variable lets the TLRSysAuto tables be deleted only once.
        if (ValorVariableNumerica("AutoTablaEliminado", false) == vb::Currency(0)) {
            std::vector<std::string> viejas;
            // The names are gathered before any delete, so the table list is not changed while it
            // is being walked.
            for (const auto& t : m_db->TableDefs())
                if (t->Name().compare(0, 10, "TLRSysAuto") == 0) viejas.push_back(t->Name());
            for (const auto& n : viejas) BorrarTabla(n);
            ValorVariableNumerica("AutoTablaEliminado", false, vb::Currency(1));
        }
    }
    RegistrarIdentidadBase();
}

double cls_Db_Control::MaximoDe(std::string_view tabla, std::string_view campo) {
    // Gives the highest value rounded down, or 0 for an empty column, for example 41.7 gives 41. A
    // database must be open.
    auto st = m_db->Conn().Prepare("SELECT max(" + jet::QuoteIdentifier(campo) + ") FROM " + jet::QuoteIdentifier(tabla));
    if (!st->Step() || st->IsNull(0)) return 0;
    return std::floor(vb::CDbl(st->Value(0)));
}

void cls_Db_Control::RevisarContadores() {
    // Re-based on the highest identifier present, but never below what was handed out:
    // another terminal may have taken a number whose row is not written yet.
    try {
        EnTransaccionEscritura([&] {
            auto& c = m_db->Conn();
            auto st = c.Prepare("SELECT rowid, Tabla, CampoAutonumerico, ValorAutonumerico FROM TLRSysConfig");
            struct Fila { double id; std::string t, campo; double v; };
            std::vector<Fila> filas;
            while (st->Step())
                filas.push_back({static_cast<double>(st->Int64(0)), st->IsNull(1) ? "" : vb::CStr(st->Value(1)),
                                 st->IsNull(2) ? "" : vb::CStr(st->Value(2)), st->IsNull(3) ? 0.0 : vb::CDbl(st->Value(3))});
            // The reading statement is released before the updates run on the same connection.
            st.reset();
            for (const auto& f : filas) {
                if (f.campo.empty()) continue;
                if (ExisteCampo(f.t, f.campo)) {
                    // For example, with 120 in the table and 150 stored, 150 stays; with 200 in
                    // the table, 200 is stored.
                    double v = std::max(MaximoDe(f.t, f.campo), f.v);
                    auto up = c.Prepare("UPDATE TLRSysConfig SET ValorAutonumerico = ?2 WHERE rowid = ?1");
                    up->Bind(1, vb::Variant(f.id));
                    up->Bind(2, vb::Variant(v));
                    up->Step();
                } else {
                    // An entry whose table or field no longer exists is removed.
                    auto del = c.Prepare("DELETE FROM TLRSysConfig WHERE rowid = ?1");
                    del->Bind(1, vb::Variant(f.id));
                    del->Step();
                }
            }
        });
    } catch (...) {
    }
}

// With an empty tabla every table is checked. Only tables with a registered field are handled,
// each in its own transaction.
void cls_Db_Control::RepararContadores(std::string_view tabla) {
    std::vector<std::string> tablas;
    if (tabla.empty()) {
        for (const auto& t : m_db->TableDefs()) tablas.push_back(t->Name());
    } else {
        tablas.emplace_back(tabla);
    }
    for (const auto& x : tablas) {
        const std::string campo = CampoAutonumerico(x);
        if (campo.empty()) continue;
        EnTransaccionEscritura([&] {
            auto& c = m_db->Conn();
            const double v = MaximoDe(x, campo);
            // The SQL max keeps the stored value from ever going down.
            auto up = c.Prepare("UPDATE TLRSysConfig SET ValorAutonumerico = max(ifnull(ValorAutonumerico, 0), ?2) "
                                "WHERE upper(Tabla) = upper(?1)");
            up->Bind(1, vb::Variant(x));
            up->Bind(2, vb::Variant(v));
            up->Step();
            if (c.Changes() == 0) {
                auto in = c.Prepare("INSERT INTO TLRSysConfig (Tabla, CampoAutonumerico, ValorAutonumerico) "
                                    "VALUES (?1, ?2, ?3)");
                in->Bind(1, vb::Variant(x));
                in->Bind(2, vb::Variant(campo));
                in->Bind(3, vb::Variant(v));
                in->Step();
            }
        });
    }
}

std::string cls_Db_Control::CampoAutonumerico(std::string_view tabla) {
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    auto st = m_db->Conn().Prepare("SELECT CampoAutonumerico FROM TLRSysConfig WHERE upper(Tabla) = upper(?1)");
    st->Bind(1, vb::Variant(std::string(tabla)));
    // Table names are compared without regard to case. An unregistered table or a Null field gives
    // an empty text.
    if (!st->Step() || st->IsNull(0)) return {};
    return vb::CStr(st->Value(0));
}

void cls_Db_Control::CampoAutonumerico(std::string_view tabla0, std::string_view campo0) {
    const std::string tabla = vb::Trim(tabla0), campo = vb::Trim(campo0);
    auto td = TAbla(tabla);
    // A field is registered only when the table and field both exist and no field is registered
    // yet, so an existing registration is never replaced.
    if (!td || !CAmpo(td, campo) || !CampoAutonumerico(tabla).empty()) return;
    EnTransaccionEscritura([&] {
        auto& c = m_db->Conn();
        auto up = c.Prepare("UPDATE TLRSysConfig SET CampoAutonumerico = ?2 WHERE upper(Tabla) = upper(?1)");
        up->Bind(1, vb::Variant(tabla));
        up->Bind(2, vb::Variant(campo));
        up->Step();
        if (c.Changes() == 0) {
            auto in = c.Prepare("INSERT INTO TLRSysConfig (Tabla, CampoAutonumerico, ValorAutonumerico) VALUES (?1, ?2, 0)");
            in->Bind(1, vb::Variant(tabla));
            in->Bind(2, vb::Variant(campo));
            in->Step();
        }
    });
}

// With a stored 41, the call gives 42 and stores 42; with solo_actual it gives and stores 41; with
// forzado 100 it gives and stores 100. Anything above the Int32 range raises, which rolls the
// transaction back.
std::int32_t cls_Db_Control::DameSiguienteValorAutoCount(std::string_view tabla, std::string_view campo,
                                                         bool sin_registrar, bool solo_actual, std::int32_t forzado) {
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    auto leer = [&](double& v) {
        auto st = m_db->Conn().Prepare("SELECT ValorAutonumerico FROM TLRSysConfig WHERE upper(Tabla) = upper(?1)");
        st->Bind(1, vb::Variant(std::string(tabla)));
        if (!st->Step()) return false;
        v = st->IsNull(0) ? 0.0 : vb::CDbl(st->Value(0));
        return true;
    };
    // Read, register when missing, and store the next value in one write transaction.
    return EnTransaccionEscritura([&]() -> std::int32_t {
        double actual = 0;
        bool hay = leer(actual);
        // Registering and repairing run inside this same transaction. sin_registrar skips this
        // step and goes on to the branch below.
        if (!hay && !sin_registrar && !campo.empty()) {
            CampoAutonumerico(tabla, campo);
            RepararContadores(tabla);
            hay = leer(actual);
        }
        auto& c = m_db->Conn();
        if (hay) {
            double v = std::floor(actual) + (solo_actual ? 0 : 1);
            // A forced value replaces the computed one, even when it is lower.
            if (forzado > 0) v = forzado;
            if (v > 2147483647.0) vb::Raise(vb::err::kOverflow);
            auto up = c.Prepare("UPDATE TLRSysConfig SET ValorAutonumerico = ?2 WHERE upper(Tabla) = upper(?1)");
            up->Bind(1, vb::Variant(std::string(tabla)));
            up->Bind(2, vb::Variant(v));
            up->Step();
            return static_cast<std::int32_t>(v);
        }
        if (!campo.empty()) {
            // A table not there yet: its counter starts at 1 (or at the forced value).
            const double v = forzado > 0 ? forzado : 1;
            auto in = c.Prepare("INSERT INTO TLRSysConfig (ValorAutonumerico, Tabla, CampoAutonumerico) VALUES (?3, ?1, ?2)");
            in->Bind(1, vb::Variant(std::string(tabla)));
            in->Bind(2, vb::Variant(std::string(campo)));
            in->Bind(3, vb::Variant(v));
            in->Step();
            // A new counter gives 1, or the forced value. With solo_actual it gives 0, even though
            // the counter is stored.
            return solo_actual ? 0 : static_cast<std::int32_t>(v);
        }
        // Without a field name and without a stored counter, nothing is written and 0 is returned.
        return 0;
    });
}
