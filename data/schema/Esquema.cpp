// Column tables, safe removals, the generator registry and the schema log.
#include "data/schema/Esquema.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "data/cls_Db_Control.h"
#include "platform/jet/Catalogue.h"
#include "platform/jet/Database.h"
#include "platform/vb/Locale.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/ModDebug.h"

namespace Esquema {

namespace {

std::map<std::string, Generador>& Generadores() {
    static std::map<std::string, Generador> mapa;
    return mapa;
}

std::vector<std::string>& Lineas() {
    static std::vector<std::string> lineas;
    return lineas;
}

// The first of nombre + sufijo, nombre + sufijo + "2", ... that the file lacks.
std::string NombreLibre(cls_Db_Control& db, std::string_view nombre, std::string_view sufijo) {
    std::string base = std::string(nombre) + std::string(sufijo);
    std::string candidato = base;
    for (int n = 2; db.TAbla(candidato); ++n) candidato = base + std::to_string(n);
    return candidato;
}

// The key of the current row as text, or empty when a key column is Null and nulls do
// not collide (a non-primary unique index lets any number of them in).
bool ClaveDeFila(const jet::RecordsetRef& rs, const std::vector<std::string>& campos, bool primario, std::string& clave) {
    clave.clear();
    for (const auto& c : campos) {
        vb::Variant v = rs->Value(c);
        if (v.IsNull()) {
            if (!primario) return false;
            clave += "\x01<null>";
            continue;
        }
        // Jet's unique indexes compare text without regard to case.
        clave += "\x01" + vb::UCase(vb::CStr(v));
    }
    return true;
}

}  // namespace

vb::Variant Defecto::Valor() const {
    switch (clase) {
        case Numero:
            if (numero == static_cast<double>(static_cast<std::int32_t>(numero)))
                return vb::Variant::Long(static_cast<std::int32_t>(numero));
            return vb::Variant(numero);
        case Texto:
            return vb::Variant(std::string(texto));
        case Booleano:
            return vb::Variant(numero != 0);
        case Vacio:
            break;
    }
    return vb::Variant(std::string());
}

namespace {

// The default text the database object gives a column declaration (its own rule,
// repeated here so that a new table can be made whole; the declarations that follow
// correct any difference).
std::string TextoDefecto(const Columna& c) {
    // A GUID key fills itself, as an added column of that kind would.
    if (c.tipo == kGuid && (c.atributos & kAuto)) return "GenGUID()";
    const vb::Variant d = c.defecto.Valor();
    const bool texto = c.tipo == kText || c.tipo == kMemo;
    std::string dtexto = vb::CStr(d);
    if (dtexto.empty()) return texto ? "\"\"" : "0";
    if (!d.IsString()) {
        std::string t = dtexto;
        std::replace(t.begin(), t.end(), ',', '.');
        try {
            if (vb::IsNumeric(vb::Variant(t), vb::Locale::Invariant())) {
                std::string n = vb::CCur(vb::Variant(t), vb::Locale::Invariant()).ToString();
                std::replace(n.begin(), n.end(), ',', '.');
                if (!n.empty() && n[0] == '.') n = "0" + n;
                return n.empty() ? "0" : n;
            }
        } catch (...) {
        }
    }
    return dtexto;
}

// An index as the database object makes it, over the columns it names that the table
// has, named as in the table.
jet::IndexRef IndiceDeTabla(const jet::TableDefRef& td, const Indice& indice, bool primario,
                            const std::vector<std::string_view>& columnas) {
    auto ix = td->CreateIndex(indice.nombre);
    ix->Primary(primario);
    ix->Unique(primario);
    for (auto campo : indice.campos)
        for (auto v : columnas)
            if (jet::SameName(v, campo)) {
                ix->Fields().Append(ix->CreateField(v));
                break;
            }
    return ix;
}

}  // namespace

// A table the file lacks is made in one step with all its columns and indexes: adding
// them one by one would rewrite the file's schema once per column, and a primary index
// added afterwards rebuilds the whole table.
bool CrearTablaEntera(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas,
                      const Primario* primario, std::span<const Indice> indices) {
    auto base = db.DBActual();
    if (!base || columnas.empty() || db.TAbla(tabla)) return false;
    try {
        auto td = base->CreateTableDef(tabla);
        std::vector<std::string_view> vistos;
        for (const auto& c : columnas) {
            bool repetida = false;
            for (auto v : vistos) repetida = repetida || jet::SameName(v, c.nombre);
            if (repetida) continue;
            vistos.push_back(c.nombre);
            auto f = td->CreateField(c.nombre, static_cast<jet::JetType>(c.tipo), c.tamano > 0 ? c.tamano : 0);
            // Declared as the database object declares a column it adds, auto-increment
            // GUID keys included, so both paths give one catalogue.
            f->Attributes(c.atributos);
            if (c.tipo == kText || c.tipo == kMemo) f->AllowZeroLength(true);
            f->DefaultValue(TextoDefecto(c));
            td->Fields().Append(f);
        }
        if (primario) td->Indexes().Append(IndiceDeTabla(td, *primario, true, vistos));
        for (const auto& ix : indices) td->Indexes().Append(IndiceDeTabla(td, ix, false, vistos));
        base->TableDefs().Append(td);
    } catch (...) {
        // The declarations that follow make the table column by column instead.
    }
    return true;
}

namespace {

bool DeclararUnaAUna(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas) {
    bool ok = true;
    for (const auto& c : columnas) {
        ok = db.Generar(tabla, c.nombre, c.tipo, c.defecto.Valor(), c.atributos, c.recomprobar, c.tamano, {}, {}, -1,
                        0, 0) &&
             ok;
    }
    return ok;
}

}  // namespace

bool DeclararColumnas(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas) {
    CrearTablaEntera(db, tabla, columnas);
    return DeclararUnaAUna(db, tabla, columnas);
}

bool DeclararColumnas(cls_Db_Control& db, std::string_view tabla, std::span<const Columna> columnas,
                      const Primario& primario) {
    CrearTablaEntera(db, tabla, columnas, &primario);
    return DeclararUnaAUna(db, tabla, columnas);
}

bool QuitarTabla(cls_Db_Control& db, std::string_view tabla) {
    auto td = db.TAbla(tabla);
    if (!td) return true;
    std::int64_t filas = 0;
    try {
        filas = td->Connect().empty() ? td->RecordCount() : 0;
    } catch (...) {
        filas = 0;
    }
    if (filas == 0) return db.BorrarTabla(tabla);
    const std::string nuevo = NombreLibre(db, td->Name(), "_Antigua");
    try {
        db.CambiarNombreATabla(td->Name(), nuevo);
    } catch (const std::exception& e) {
        Registro("No se pudo apartar la tabla " + std::string(tabla) + ": " + e.what());
        return false;
    }
    Registro("Tabla " + std::string(tabla) + " con " + std::to_string(filas) + " filas conservada como " + nuevo);
    return true;
}

bool IndiceUnicoApartandoDuplicados(cls_Db_Control& db, std::string_view tabla, std::string_view indice, bool primario,
                                    const std::vector<std::string>& campos) {
    auto td = db.TAbla(tabla);
    if (!td) return false;
    auto base = db.DBActual();
    // Nothing to do when the index already exists as asked: its rows are unique.
    if (auto ix = td->Indexes().Find(indice); ix && ix->Unique() && ix->Primary() == primario) {
        bool igual = ix->Fields().Count() == static_cast<int>(campos.size());
        for (std::size_t i = 0; igual && i < campos.size(); ++i)
            igual = jet::SameName(ix->Fields().Item(static_cast<int>(i))->Name(), campos[i]);
        if (igual) return true;
    }
    std::vector<std::string> presentes;
    for (const auto& c : campos)
        if (db.CAmpo(td, c)) presentes.push_back(c);
    if (presentes.empty()) return false;

    // The row kept of each key is the first in the order of the table's autonumber
    // (when it has one), so the oldest row keeps its number.
    std::string orden;
    for (const auto& c : presentes) orden += (orden.empty() ? "" : ", ") + c;
    for (const auto& f : td->Fields())
        if (f->Attributes() & jet::attr::kAutoIncrField) {
            orden += ", " + f->Name();
            break;
        }
    std::int64_t apartadas = 0;
    std::string destino;
    {
        auto rs = base->OpenRecordset("SELECT * FROM " + td->Name() + " ORDER BY " + orden, jet::RecordsetType::Dynaset);
        std::string anterior, clave;
        bool hay_anterior = false;
        jet::RecordsetRef apartado;
        while (!rs->Eof()) {
            const bool con_clave = ClaveDeFila(rs, presentes, primario, clave);
            if (con_clave && hay_anterior && clave == anterior) {
                if (!apartado) {
                    destino = NombreLibre(db, td->Name(), "_Duplicados");
                    auto nueva = base->CreateTableDef(destino);
                    for (const auto& f : td->Fields()) {
                        auto nf = nueva->CreateField(f->Name(), f->Type(), f->Size());
                        nf->AllowZeroLength(f->AllowZeroLength());
                        nueva->Fields().Append(nf);
                    }
                    base->TableDefs().Append(nueva);
                    apartado = base->OpenRecordset(destino, jet::RecordsetType::Dynaset);
                }
                apartado->AddNew();
                for (const auto& f : rs->Fields()) {
                    // A value the column's type cannot hold (a 0 left in a GUID column)
                    // stays Null in the copy rather than stopping the move.
                    try {
                        apartado->SetValue(f->Name(), f->Value());
                    } catch (const vb::VbError&) {
                    }
                }
                apartado->Update();
                rs->Delete();
                ++apartadas;
            } else if (con_clave) {
                anterior = clave;
                hay_anterior = true;
            }
            rs->MoveNext();
        }
    }
    if (apartadas > 0) {
        Registro("Tabla " + std::string(tabla) + ": " + std::to_string(apartadas) +
                 " filas con clave repetida para el índice " + std::string(indice) + " apartadas en " + destino);
    }
    bool ok = primario ? db.CrearIndice(tabla, indice, true, presentes) : db.CrearIndiceUnico(tabla, indice, false, presentes);
    if (auto t2 = db.TAbla(tabla); !t2 || !t2->Indexes().Find(indice)) ok = false;
    return ok;
}

void Registrar(std::string_view nombre, Generador generador) {
    if (!generador) {
        Generadores().erase(vb::UCase(nombre));
        return;
    }
    Generadores()[vb::UCase(nombre)] = std::move(generador);
}

const Generador* Buscar(std::string_view nombre) {
    auto& m = Generadores();
    auto it = m.find(vb::UCase(nombre));
    return it == m.end() ? nullptr : &it->second;
}

bool Ejecutar(std::string_view nombre, cls_Db_Control& db, std::initializer_list<vb::Variant> argumentos) {
    const Generador* g = Buscar(nombre);
    if (!g) {
        Registro("Falta el generador " + std::string(nombre));
        return false;
    }
    return (*g)(db, std::span<const vb::Variant>(argumentos.begin(), argumentos.size()));
}

void Registro(std::string_view texto) {
    Lineas().emplace_back(texto);
    try {
        ModDebug::Log_Simple(texto, "ESQUEMA");
    } catch (...) {
    }
}

namespace {
std::function<void()>& CerrarInfo() {
    static std::function<void()> cerrar;
    return cerrar;
}
}  // namespace

void SetWizInfoCerrar(std::function<void()> cerrar) { CerrarInfo() = std::move(cerrar); }

void WizInfoCerrar() {
    if (CerrarInfo()) CerrarInfo()();
}

std::vector<std::string> LineasRegistro() { return Lineas(); }
void VaciarRegistro() { Lineas().clear(); }

std::string TextoVariable(cls_Db_Control& db, std::string_view nombre) {
    vb::Variant v = db.ValorVariable(nombre);
    if (v.IsEmpty() || v.IsNull()) return {};
    try {
        return vb::CStr(v);
    } catch (...) {
        return {};
    }
}

}  // namespace Esquema
