// Repair of a damaged database: generate a new file of the same kind, copy the rows of
// every local table over, keep the damaged file aside and put the new one in its place.
#include <filesystem>

#include "data/BloqueoBase.h"
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/mod_Generar_Bases.h"
#include "platform/jet/Catalogue.h"
#include "platform/jet/DBEngine.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modGFArch.h"

namespace fs = std::filesystem;

namespace mod_Generar_Bases {

namespace {

constexpr int kPausaInfo = 3000;

void Info(std::string_view texto) { Servicios::Info(Servicios::Traducir(texto), kPausaInfo); }

void Avisar(const std::string& texto) {
    Servicios::PeticionMsgBox q;
    q.texto = texto;
    q.timeout_segundos = 10;
    Servicios::MsgBox(q);
    Esquema::Registro(texto);
}

// Every ".mdb" (in any letter case) replaced by reemplazo.
std::string CambiarMdb(std::string_view ruta, std::string_view reemplazo) {
    std::string r(ruta);
    for (auto pos = vb::InStr(1, r, ".mdb", vb::CompareMethod::Text); pos > 0;
         pos = vb::InStr(pos + static_cast<std::int64_t>(reemplazo.size()), r, ".mdb", vb::CompareMethod::Text))
        r.replace(static_cast<std::size_t>(pos - 1), 4, reemplazo);
    return r;
}

void BorrarConCompaneros(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    fs::remove(p.string() + "-wal", ec);
    fs::remove(p.string() + "-shm", ec);
}

bool EsTexto(jet::JetType t) { return t == jet::JetType::Text || t == jet::JetType::Memo; }

// Columns where a Null arrives as 0: numbers, flags and dates. Text keeps its Null, and
// a GUID or binary column could not hold a 0.
bool NuloACero(jet::JetType t) {
    return !EsTexto(t) && t != jet::JetType::Guid && t != jet::JetType::LongBinary && t != jet::JetType::Binary;
}

// Appends the rows of origen.tabla to destino.tabla_destino, column by column where
// both tables have the column. A Null stays Null in a text column; in the others it
// arrives as 0. Raises on the first row the destination refuses.
std::int64_t CopiarFilas(const jet::DatabaseRef& origen, const jet::DatabaseRef& destino, const std::string& tabla,
                         const std::string& tabla_destino) {
    auto info_dest = destino->Cat().Table(tabla_destino);
    auto info_orig = origen->Cat().Table(tabla);
    if (!info_dest || !info_orig) return 0;
    std::vector<std::pair<std::string, jet::JetType>> comunes;
    for (const auto& c : info_orig->columns)
        if (const auto* d = info_dest->Column(c.name)) comunes.emplace_back(d->name, d->type);
    if (comunes.empty()) return 0;
    std::string lista;
    for (const auto& [n, t] : comunes) lista += (lista.empty() ? "" : ", ") + std::string("[") + n + "]";
    auto rs = origen->OpenRecordset("SELECT " + lista + " FROM [" + tabla + "]", jet::RecordsetType::Snapshot);
    auto ds = destino->OpenRecordset("SELECT " + lista + " FROM [" + tabla_destino + "]", jet::RecordsetType::Dynaset);
    std::int64_t filas = 0;
    std::int64_t valores_perdidos = 0;
    std::int64_t rechazadas = 0;
    while (!rs->Eof()) {
        ds->AddNew();
        for (std::size_t i = 0; i < comunes.size(); ++i) {
            vb::Variant v = rs->Value(static_cast<int>(i));
            if (v.IsNull() && NuloACero(comunes[i].second)) v = vb::Variant::Long(0);
            try {
                ds->SetValue(comunes[i].first, v);
            } catch (const vb::VbError&) {
                // A value the new column's type cannot hold stays Null; the row is kept.
                ++valores_perdidos;
            }
        }
        try {
            ds->Update();
            ++filas;
        } catch (const vb::VbError&) {
            // A row the new table refuses (a key the nested run already wrote) is passed
            // over, as an append query passes it over; the rest of the table still comes.
            ds->CancelUpdate();
            ++rechazadas;
        }
        rs->MoveNext();
    }
    if (rechazadas > 0)
        Esquema::Registro("Reparación: " + std::to_string(rechazadas) + " filas de " + tabla +
                          " ya estaban en la base nueva con la misma clave; se deja la nueva");
    if (valores_perdidos > 0)
        Esquema::Registro("Reparación: " + std::to_string(valores_perdidos) + " valores de " + tabla +
                          " no caben en el tipo de su columna nueva; quedan vacíos (el original sigue en la base dañada)");
    return filas;
}

// A table of the damaged file that the new schema lacks: made in the new file with the
// same columns under a free "_Antigua" name.
std::string CrearTabla(const jet::DatabaseRef& destino, const jet::TableInfo& info, const std::string& nombre) {
    auto td = destino->CreateTableDef(nombre, info.attributes);
    for (const auto& c : info.columns) {
        auto f = td->CreateField(c.name, c.type, c.size);
        if (EsTexto(c.type)) f->AllowZeroLength(true);
        td->Fields().Append(f);
    }
    destino->TableDefs().Append(td);
    return nombre;
}

std::string CrearTablaConservada(const jet::DatabaseRef& destino, const jet::TableInfo& info) {
    std::string nombre = info.name + "_Antigua";
    for (int n = 2; destino->TableDefs().Find(nombre); ++n) nombre = info.name + "_Antigua" + std::to_string(n);
    jet::TableInfo sin_atributos = info;
    sin_atributos.attributes = 0;
    return CrearTabla(destino, sin_atributos, nombre);
}

void PasarDatos(const std::string& danada, const std::string& nueva) {
    jet::DatabaseRef origen, destino;
    try {
        origen = jet::DBEngine::Default().OpenDatabase(danada, false, true);
    } catch (const std::exception& e) {
        Esquema::Registro("Reparación: la base " + danada + " no se puede leer (" + e.what() + "); queda vacía");
        return;
    }
    try {
        destino = jet::DBEngine::Default().OpenDatabase(nueva, false, false);
    } catch (const std::exception& e) {
        Esquema::Registro("Reparación: no se pudo abrir la base nueva " + nueva + ": " + e.what());
        return;
    }
    std::vector<std::string> tablas;
    try {
        tablas = origen->Cat().TableNames();
    } catch (const std::exception& e) {
        Esquema::Registro("Reparación: no se pueden leer las tablas de " + danada + ": " + e.what());
    }
    for (const auto& nombre : tablas) {
        if (nombre.empty() || vb::UCase(nombre).starts_with("MSYS")) continue;
        std::shared_ptr<const jet::TableInfo> info;
        try {
            info = origen->Cat().Table(nombre);
        } catch (...) {
        }
        if (!info || !info->connect.empty()) continue;
        Info("Recuperando Tabla:" + nombre);
        auto& c = destino->Conn();
        try {
            c.Exec("BEGIN IMMEDIATE");
            std::string tabla_destino = nombre;
            if (!destino->Cat().Table(nombre)) {
                std::int64_t filas = 0;
                auto rs = origen->OpenRecordset("SELECT Count(*) FROM [" + nombre + "]", jet::RecordsetType::Snapshot);
                if (!rs->Eof()) filas = vb::CLng(rs->Value(0));
                if (filas == 0) {
                    c.Exec("ROLLBACK");
                    continue;
                }
                // The database object's own tables (version, variables, counters) keep
                // their name: they belong to every file whatever its kind.
                tabla_destino = vb::UCase(nombre).starts_with("TLRSYS") ? CrearTabla(destino, *info, nombre)
                                                                         : CrearTablaConservada(destino, *info);
                Esquema::Registro("Reparación: la tabla " + nombre + " ya no es del esquema; sus " + std::to_string(filas) +
                                  " filas se conservan en " + tabla_destino);
            }
            CopiarFilas(origen, destino, nombre, tabla_destino);
            c.Exec("COMMIT");
        } catch (const std::exception& e) {
            try {
                if (c.InTransaction()) c.Exec("ROLLBACK");
                destino->SchemaRolledBack();
            } catch (...) {
            }
            Esquema::Registro("Reparación: la tabla " + nombre + " no se pudo copiar (" + e.what() +
                              "); sus filas siguen en la base dañada");
        }
    }
    // The version table holds one row: the stamp the damaged file carried, next to which
    // the copy appended the new file's own, is the one that stays (the highest).
    try {
        if (destino->Cat().Table("TLRSysVersion")) {
            auto rs = destino->OpenRecordset("SELECT Max(Version) FROM TLRSysVersion", jet::RecordsetType::Snapshot);
            const double version = rs->Eof() || rs->Value(0).IsNull() ? 0.0 : vb::CDbl(rs->Value(0));
            rs->Close();
            destino->Execute("DELETE * FROM TLRSysVersion");
            destino->Execute("INSERT INTO TLRSysVersion (Version) VALUES (" + std::to_string(static_cast<long long>(version)) + ")");
        }
    } catch (const std::exception& e) {
        Esquema::Registro(std::string("Reparación: la versión no se pudo conservar: ") + e.what());
    }
    origen->Close();
    destino->Close();
}

}  // namespace

bool Reparar_Base(std::int32_t tipo, std::string_view ruta, bool sin_tactil) {
    // The information box opened here closes on every way out, refusals included.
    struct CerrarInfo {
        ~CerrarInfo() { Esquema::WizInfoCerrar(); }
    } cerrar_info;
    Info("Recuperando Base de datos:");
    const std::string P(ruta);
    const std::string nueva = CambiarMdb(P, "reparada.mdb");
    const std::string conservada = CambiarMdb(P, "_Corrupta_.mdb");
    if (nueva == P) {
        Avisar(Servicios::Traducir("Error interno al reparar base de datos, No se puede continuar.") + " " + P);
        return false;
    }
    const fs::path nativa = modGFArch::RutaNativa(P);
    const fs::path nativa_nueva = modGFArch::RutaNativa(nueva);
    const fs::path nativa_conservada = modGFArch::RutaNativa(conservada);
    if (BloqueoBase::Retenido(BloqueoBase::Companero(nativa.string(), ".ldb"))) {
        Avisar(Servicios::Traducir("No se puede reparar la base de datos: está abierta en otro puesto o programa.") + " " +
               P);
        return false;
    }
    BorrarConCompaneros(nativa_nueva);

    Info("Generando Base de datos:");
    Generar_Base(tipo, nueva, sin_tactil, false);

    Info("Pasando datos:");
    std::error_code ec;
    if (fs::exists(nativa, ec)) PasarDatos(nativa.string(), nativa_nueva.string());

    Info("Libernado base corrupta.");
    if (fs::exists(nativa, ec)) {
        // An earlier kept copy is moved on, never overwritten.
        if (fs::exists(nativa_conservada, ec)) {
            fs::path anterior;
            for (int n = 1;; ++n) {
                anterior = modGFArch::RutaNativa(CambiarMdb(P, "_Corrupta_" + std::to_string(n) + ".mdb"));
                if (!fs::exists(anterior, ec)) break;
            }
            fs::rename(nativa_conservada, anterior, ec);
            if (ec) {
                Avisar("No se pudo apartar la copia dañada anterior " + nativa_conservada.string() + ": " + ec.message());
                return false;
            }
            Esquema::Registro("Reparación: la copia dañada anterior pasa a " + anterior.string());
        }
        fs::rename(nativa, nativa_conservada, ec);
        if (ec) {
            Avisar("No se pudo apartar la base dañada " + P + ": " + ec.message());
            return false;
        }
        // The engine's companions travel with the file they belong to.
        for (const char* s : {"-wal", "-shm"}) {
            std::error_code e2;
            if (fs::exists(nativa.string() + s, e2)) fs::rename(nativa.string() + s, nativa_conservada.string() + s, e2);
        }
    }
    Info("Copiando base recuperada.");
    fs::rename(nativa_nueva, nativa, ec);
    if (ec) {
        Avisar("No se pudo poner la base reparada en " + P + ": " + ec.message());
        return false;
    }
    Esquema::Registro("Reparación de " + P + " terminada; la base dañada queda en " + nativa_conservada.string());
    return true;
}

}  // namespace mod_Generar_Bases
