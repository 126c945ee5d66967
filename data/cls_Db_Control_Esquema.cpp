// cls_Db_Control: schema operations, index creation and GUID columns.
#include <algorithm>

#include "data/cls_Db_Control.h"
#include "platform/vb/VbError.h"
#include "platform/jet/Catalogue.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/QueryDef.h"
#include "platform/jet/Values.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "util/modGFC_SQL.h"

namespace {

// Compared with the upper-cased DefaultValue to recognise a column that is already an
// engine-filled GUID.
constexpr std::string_view kGenGuid = "GENGUID()";
// 1200 Null rows are committed in batches of 500, 500 and 200.
constexpr int kFilasPorTransaccion = 500;

template <class F>
void Paso(F&& body) {
    try {
        body();
    } catch (...) {
    }
}

// These types get zero-length strings allowed and a "" default instead of 0.
bool EsTexto(std::int32_t tipo) { return tipo == 10 || tipo == 12; }

// The number in SQL form: a point as decimal separator, "0" for nothing.
std::string NumeroATextoSQL(vb::Currency valor) {
    // "1234,5" becomes "1234.5", ",5" becomes "0.5", and an empty text becomes "0".
    std::string t = valor.ToString();
    auto coma = t.find(',');
    if (coma != std::string::npos) t[coma] = '.';
    if (!t.empty() && t[0] == '.') t = "0" + t;
    return t.empty() ? "0" : t;
}

// Accepts a comma or a point as the decimal separator and parses in the invariant locale: "3,25"
// gives 3.25. Empty or non-numeric text returns false and leaves n untouched.
bool LeeComoNumero(const std::string& texto, vb::Currency& n) {
    if (texto.empty()) return false;
    std::string t = texto;
    std::replace(t.begin(), t.end(), ',', '.');
    try {
        if (!vb::IsNumeric(vb::Variant(t), vb::Locale::Invariant())) return false;
        n = vb::CCur(vb::Variant(t), vb::Locale::Invariant());
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

bool cls_Db_Control::TablaSinFilas(std::string_view tabla) {
    // Asked of the file's own connection, so rows written and not yet committed count.
    // A table the connection cannot read (a linked one) counts as holding rows: the
    // caller then does what it would have done without asking.
    try {
        auto st = m_db->Conn().Prepare("SELECT 1 FROM " + jet::QuoteIdentifier(tabla) + " LIMIT 1");
        const bool fila = st->Step();
        st->Reset();
        return !fila;
    } catch (...) {
        return false;
    }
}

// Returns null before an open was attempted, without a database, or when the lookup throws, so
// callers test for null instead of catching.
jet::TableDefRef cls_Db_Control::TAbla(std::string_view tabla) {
    if (!m_apertura_intentada || !m_db) return nullptr;
    try {
        return m_db->TableDefs().Find(tabla);
    } catch (...) {
        return nullptr;
    }
}

jet::FieldRef cls_Db_Control::CAmpo(const jet::TableDefRef& tabla, std::string_view campo) {
    if (!m_apertura_intentada || !tabla) return nullptr;
    try {
        return tabla->Fields().Find(campo);
    } catch (...) {
        return nullptr;
    }
}

// ORs in the system-object flag; a missing table or a refused change is ignored.
void cls_Db_Control::MarcarSistema(std::string_view tabla) {
    Paso([&] {
        auto t = TAbla(tabla);
        if (t) t->Attributes(t->Attributes() | jet::table_attr::kSystemObject);
    });
}

// Declares column C of type Y in T and then fills its Nulls with the default. A missing table is
// created with just this column, and the result is whether it was appended. A missing column is
// added; with R, a column whose type or auto flag differs is converted. Returns true when the
// column was added or already matched, and false after a conversion or a failure. S sets the size
// only when positive, K picks quoted or bare fill, and the unnamed parameters are unused.
bool cls_Db_Control::Generar(std::string_view T, std::string_view C, std::int32_t Y, const vb::Variant& D,
                             std::int32_t A, bool R, std::int32_t S, std::string_view, std::string_view,
                             std::int32_t K, std::int32_t, std::int32_t) {
    if (C.empty()) return false;
    if (!m_apertura_intentada || !m_db) return false;
    try {
        const jet::JetType tipo = static_cast<jet::JetType>(Y);
        std::string dtexto;
        // A Null or Empty default, or one CStr cannot convert, is read as no default.
        Paso([&] { dtexto = D.IsNull() || D.IsEmpty() ? std::string() : vb::CStr(D); });
        // The default the field keeps, and the text written into its nulls.
        const bool guid = Y == 15;
        const bool guid_auto = guid && (A & jet::attr::kAutoIncrField);
        std::string defecto_prop;
        std::string relleno;
        if (guid_auto) {
            // The engine fills the key itself, in a new table as in an added column.
            defecto_prop = "GenGUID()";
        } else if (guid && dtexto.empty()) {
            // A GUID without default stays Null: 0 is no GUID and could not be read back.
        } else if (dtexto.empty()) {
            defecto_prop = EsTexto(Y) ? "\"\"" : "0";
            relleno = EsTexto(Y) ? "" : "0";
        } else {
            vb::Currency n;
            // A non-string numeric default is normalised: 2,5 gives "2.5" as both default and
            // fill. A string is kept as given, but a quoted "abc" fills as abc, since the fill is
            // quoted later where its class needs it.
            if (!D.IsString() && LeeComoNumero(dtexto, n)) {
                defecto_prop = NumeroATextoSQL(n);
                relleno = defecto_prop;
            } else {
                defecto_prop = dtexto;
                relleno = dtexto;
                if (relleno.size() >= 2 && relleno.front() == '"' && relleno.back() == '"')
                    relleno = relleno.substr(1, relleno.size() - 2);
            }
        }
        const std::string tabla(T), campo(C);

        auto td = TAbla(T);
        // A new table has no rows, so it returns before any Null fill.
        if (!td) {
            bool creada = false;
            Paso([&] {
                td = m_db->CreateTableDef(T);
                auto f = td->CreateField(C, tipo, S > 0 ? S : 0);
                f->Attributes(A);
                if (EsTexto(Y)) f->AllowZeroLength(true);
                f->DefaultValue(defecto_prop);
                td->Fields().Append(f);
                m_db->TableDefs().Append(td);
                creada = true;
            });
            return creada;
        }

        auto f = CAmpo(td, C);
        // Existing text columns are switched to allow zero length so a "" default or fill can be
        // stored.
        if (f && EsTexto(static_cast<int>(f->Type())) && !f->AllowZeroLength()) Paso([&] { f->AllowZeroLength(true); });

        bool resultado = false;
        bool rellenar = true;
        if (!f) {
            if (Y == 15 && (A & jet::attr::kAutoIncrField)) {
                resultado = CrearCampoGuidAuto(T, C);
            } else {
                Paso([&] {
                    auto nuevo = td->CreateField(C, tipo, S > 0 ? S : 0);
                    nuevo->Attributes(A);
                    nuevo->DefaultValue(defecto_prop);
                    if (EsTexto(Y)) nuevo->AllowZeroLength(true);
                    td->Fields().Append(nuevo);
                });
                auto otra = CAmpo(TAbla(T), C);
                if (!otra) return false;
                vb::Currency n;
                // A numeric default is written into every row of a table that has rows, because a
                // newly added column is entirely Null.
                if (LeeComoNumero(defecto_prop, n) && !(otra->Attributes() & jet::attr::kAutoIncrField) &&
                    !TablaSinFilas(T))
                    ExecuteSQL("Update " + tabla + " set " + campo + "=" + NumeroATextoSQL(n));
                resultado = true;
            }
        } else {
            const bool tipo_distinto = static_cast<int>(f->Type()) != Y;
            const bool auto_distinto = (f->Attributes() & jet::attr::kAutoIncrField) != (A & jet::attr::kAutoIncrField);
            if (R && (tipo_distinto || auto_distinto)) {
                // Already an engine-filled GUID with attributes, so there is nothing to convert
                // and no fill.
                if (vb::UCase(f->DefaultValue()) == kGenGuid && Y == 15 && f->Attributes() != 0) return true;
                if (Y == 15) {
                    // The auto flag is cleared, then ConvertirEnGuidAuto sets the GUID default and
                    // fills the rows.
                    Paso([&] { f->Attributes(A & ~jet::attr::kAutoIncrField); });
                    ConvertirEnGuidAuto(T, C);
                    resultado = false;
                } else {
                    // Type change: a tmpsys_ column of the new type is declared, values are copied
                    // by UPDATE, each index holding C is rebuilt as tmpsys_<name> with C replaced
                    // by the new column, C is dropped, and the new column is renamed to C.
                    const std::string tmp = "tmpsys_" + campo;
                    // The recursive call with R false declares the temporary column and fills its
                    // Nulls with the default.
                    if (Generar(T, tmp, Y, vb::Variant(defecto_prop), A, false, 0, {}, {}, -1, 0, 0)) {
                        ExecuteSQL("Update " + tabla + " set " + tmp + "=" + campo);
                        Paso([&] {
                            auto t2 = TAbla(T);
                            std::vector<jet::IndexRef> viejos;
                            for (const auto& ix : t2->Indexes()) {
                                for (const auto& fx : ix->Fields())
                                    if (jet::SameName(fx->Name(), C)) {
                                        viejos.push_back(ix);
                                        break;
                                    }
                            }
                            for (const auto& ix : viejos) {
                                auto nuevo = t2->CreateIndex("tmpsys_" + ix->Name());
                                for (const auto& fx : ix->Fields())
                                    nuevo->Fields().Append(
                                        nuevo->CreateField(jet::SameName(fx->Name(), C) ? tmp : fx->Name()));
                                t2->Indexes().Delete(ix->Name());
                                t2->Indexes().Append(nuevo);
                            }
                        });
                        ExecuteSQL("ALTER TABLE " + tabla + " DROP COLUMN " + campo);
                        Paso([&] {
                            auto t3 = TAbla(T);
                            auto ft = CAmpo(t3, tmp);
                            if (ft) ft->Name(C);
                        });
                    }
                    resultado = false;
                }
            } else {
                if (Y == 15 && A != 0) {
                    // Converted here, once: declaring the column again would find the same
                    // type and attributes, convert nothing, and come back here for ever.
                    if (vb::UCase(f->DefaultValue()) != kGenGuid) ConvertirEnGuidAuto(T, C);
                    rellenar = false;
                } else if (f->DefaultValue() != defecto_prop) {
                    // Same type and flag: only a changed default is written.
                    Paso([&] { f->DefaultValue(defecto_prop); });
                }
                resultado = true;
            }
        }

        // Null fill; a GUID column is filled only with a GUID given as its default.
        // A table without rows has no Null to fill: a new table receiving its columns
        // skips the statement, which costs more to compile the wider the table is.
        if (guid && relleno.empty()) rellenar = false;
        // Auto-increment columns and empty tables get no fill statement.
        if (rellenar && !(A & jet::attr::kAutoIncrField) && !TablaSinFilas(T)) {
            // For the classes listed below the fill is written as a quoted literal; any other
            // class gets it bare, for example SET C=0.
            const std::int32_t clase = gfc_ConvertDaoToTipoDeCampo(K);
            if (clase == 7 || clase == 8 || clase == 28)
                ExecuteSQL("Update " + tabla + " SET " + campo + "=" + jet::QuoteLiteral(relleno) + " Where " + campo +
                           " is null ");
            else
                ExecuteSQL("Update " + tabla + " SET " + campo + "=" + relleno + " Where " + campo + " is null ");
        }
        return resultado;
    } catch (...) {
        return false;
    }
}

// Looks for a table, then a query, then tries to open the name as a source. Only the "no such
// table or query" error means it does not exist; any other error counts as existing. The second
// parameter is unused.
bool cls_Db_Control::ExisteTabla(std::string_view tabla, std::string_view) {
    if (!m_apertura_intentada || !m_db) return false;
    try {
        m_db->TableDefs().Refresh();
        if (m_db->TableDefs().Find(tabla)) return true;
        m_db->QueryDefs().Refresh();
        if (m_db->QueryDefs().Find(tabla)) return true;
        m_db->OpenRecordset("SELECT TOP 1 * FROM " + std::string(tabla), jet::RecordsetType::Snapshot);
        return true;
    } catch (const vb::VbError& e) {
        return e.Number() != jet::err::kNoSuchTableOrQuery;
    } catch (...) {
        return true;
    }
}

// For a query, its recordset is opened to read the column names; any error gives false.
bool cls_Db_Control::ExisteCampo(std::string_view tabla, std::string_view campo, std::string_view, std::string_view) {
    if (!m_apertura_intentada || !ExisteTabla(tabla)) return false;
    try {
        if (auto td = m_db->TableDefs().Find(tabla)) return td->Fields().Find(campo) != nullptr;
        if (auto q = m_db->QueryDefs().Find(tabla)) {
            auto rs = q->OpenRecordset(jet::RecordsetType::Snapshot);
            return rs->Fields().Find(campo) != nullptr;
        }
    } catch (...) {
    }
    return false;
}

bool cls_Db_Control::ExisteQUERY(std::string_view nombre) {
    if (!m_apertura_intentada || !m_db) return false;
    try {
        m_db->QueryDefs().Refresh();
        return m_db->QueryDefs().Find(nombre) != nullptr;
    } catch (...) {
        return false;
    }
}

// Tries DROP TABLE and falls back to deleting from TableDefs. Returns true in every case, even
// without a database.
bool cls_Db_Control::BorrarTabla(std::string_view tabla) {
    if (!m_db) return true;
    try {
        m_db->Execute("DROP TABLE " + std::string(tabla));
    } catch (...) {
        Paso([&] { m_db->TableDefs().Delete(tabla); });
    }
    Paso([&] { m_db->TableDefs().Refresh(); });
    return true;
}

// Index names are collected first and deleted afterwards, so the collection is not changed while
// it is walked. Names are compared exactly. Returns true even when nothing was removed.
bool cls_Db_Control::BorrarCampo(std::string_view tabla, std::string_view campo) {
    auto td = TAbla(tabla);
    if (td && CAmpo(td, campo)) {
        std::vector<std::string> indices;
        for (const auto& ix : td->Indexes())
            for (const auto& f : ix->Fields())
                if (f->Name() == campo) {
                    indices.push_back(ix->Name());
                    break;
                }
        for (const auto& n : indices) td->Indexes().Delete(n);
        td->Fields().Delete(campo);
    }
    return true;
}

// An existing nuevo blocks the rename unless borrar_nuevo is set, in which case it is deleted
// first. Returns false on every path.
bool cls_Db_Control::CambiaCampo(std::string_view tabla, std::string_view viejo, std::string_view nuevo,
                                 bool borrar_nuevo) {
    if (!m_apertura_intentada || viejo.empty() || nuevo.empty()) return false;
    auto td = TAbla(tabla);
    if (!td) return false;
    auto f = CAmpo(td, viejo);
    if (!f) return false;
    if (CAmpo(td, nuevo)) {
        if (!borrar_nuevo) return false;
        td->Fields().Delete(nuevo);
    }
    f->Name(nuevo);
    return false;
}

bool cls_Db_Control::RenombraCampo(std::string_view tabla, std::string_view viejo, std::string_view nuevo,
                                   bool borrar_nuevo) {
    return CambiaCampo(tabla, viejo, nuevo, borrar_nuevo);
}

// A table with the same name is dropped first. An existing query is kept (true) when neither flag
// is set; either flag replaces it without comparing the SQL.
bool cls_Db_Control::CrearQueryDef(std::string_view sql, std::string_view nombre, bool borrar_otro,
                                   bool actualiza_si_distinto) {
    if (!m_apertura_intentada || !m_db) return false;
    bool resultado = true;
    Paso([&] {
        if (m_db->TableDefs().Find(nombre)) BorrarTabla(nombre);
    });
    try {
        m_db->QueryDefs().Refresh();
        if (m_db->QueryDefs().Find(nombre)) {
            if (!actualiza_si_distinto && !borrar_otro) return true;
            m_db->QueryDefs().Delete(nombre);
        }
        if (!m_db->CreateQueryDef(nombre, sql)) resultado = false;
    } catch (...) {
        resultado = false;
    }
    return resultado;
}

void cls_Db_Control::BorrarIndice(std::string_view tabla, std::string_view indice) {
    Paso([&] {
        if (auto td = TAbla(tabla)) td->Indexes().Delete(indice);
    });
}

// Creates a non-unique single-field index. A missing table or field, or an index name already in
// use, is skipped silently. Always returns true.
bool cls_Db_Control::HacerIndice(std::string_view tabla, std::string_view campo, std::string_view indice, bool primario) {
    Paso([&] {
        auto td = TAbla(tabla);
        if (!td) return;
        auto f = CAmpo(td, campo);
        if (!f || td->Indexes().Find(indice)) return;
        auto ix = td->CreateIndex(indice);
        ix->Unique(false);
        ix->Primary(primario);
        ix->Fields().Append(ix->CreateField(f->Name()));
        td->Indexes().Append(ix);
    });
    return true;
}

bool cls_Db_Control::CrearIndice(std::string_view tabla, std::string_view indice, bool primario,
                                 const std::vector<std::string>& campos) {
    return ConstruirIndice(false, tabla, indice, primario, campos);
}

bool cls_Db_Control::CrearIndiceUnico(std::string_view tabla, std::string_view indice, bool primario,
                                      const std::vector<std::string>& campos) {
    return ConstruirIndice(true, tabla, indice, primario, campos);
}

// An existing index is kept when its field count, field names in order (case-insensitive) and
// primary flag match, and it is either unique or has the same uniqueness, so a unique index also
// satisfies a non-unique request. Otherwise it is rebuilt; primary implies unique, and unknown
// field names are left out.
bool cls_Db_Control::ConstruirIndice(bool U, std::string_view T, std::string_view N, bool P,
                                     const std::vector<std::string>& F) {
    auto td = TAbla(T);
    if (!td) return false;
    jet::IndexRef ix;
    Paso([&] { ix = td->Indexes().Find(N); });
    if (ix) {
        bool igual = ix->Fields().Count() == static_cast<int>(F.size()) && ix->Primary() == P &&
                     (ix->Unique() || ix->Unique() == U);
        for (std::size_t i = 0; igual && i < F.size(); ++i)
            igual = vb::UCase(ix->Fields().Item(static_cast<int>(i))->Name()) == vb::UCase(F[i]);
        if (igual) return true;
    }
    // Only the first primary index found is removed, and only if its name differs from N.
    if (P) Paso([&] {
        for (const auto& otro : td->Indexes())
            if (otro->Primary()) {
                if (otro->Name() != N) td->Indexes().Delete(otro->Name());
                break;
            }
    });
    Paso([&] {
        if (td->Indexes().Find(N)) td->Indexes().Delete(N);
    });
    try {
        auto nuevo = td->CreateIndex(N);
        nuevo->Primary(P);
        nuevo->Unique(P ? true : U);
        for (const auto& nombre : F)
            if (auto f = CAmpo(td, nombre)) nuevo->Fields().Append(nuevo->CreateField(f->Name()));
        td->Indexes().Append(nuevo);
        return true;
    } catch (...) {
        return false;
    }
}

// When the table has an autonumber field, its TLRSysConfig row, matched by the upper-cased old
// name, is moved to the new name. Returns the new name, or an empty string when nothing was
// renamed.
std::string cls_Db_Control::CambiarNombreATabla(std::string_view tabla, std::string_view nuevo) {
    if (!m_apertura_intentada || !m_db) return {};
    auto td = TAbla(tabla);
    if (!td) return {};
    const std::string viejo = td->Name();
    const bool contada = !CampoAutonumerico(viejo).empty();
    td->Name(nuevo);
    if (contada) {
        ExecuteSQL("Update TLRSysConfig Set Tabla=" + jet::QuoteLiteral(nuevo) +
                   " where Tabla=" + jet::QuoteLiteral(vb::UCase(viejo)));
    }
    return std::string(nuevo);
}

bool cls_Db_Control::CrearCampoGuidAuto(std::string_view T, std::string_view C) {
    auto td = TAbla(T);
    if (!td) return false;
    // The same declaration as the key of a table made by Generar: an engine-filled GUID.
    Paso([&] {
        auto f = td->CreateField(C, jet::JetType::Guid, 16);
        f->Attributes(jet::attr::kAutoIncrField);
        f->DefaultValue("GenGUID()");
        td->Fields().Append(f);
    });
    // The append is checked by looking the field up again; the existing rows then get their GUIDs.
    if (!CAmpo(TAbla(T), C)) return false;
    LlenarGuids(T, C);
    return true;
}

void cls_Db_Control::ConvertirEnGuidAuto(std::string_view T, std::string_view C) {
    Paso([&] {
        if (auto f = CAmpo(TAbla(T), C)) f->DefaultValue(kGenGuid);
    });
    LlenarGuids(T, C);
}

void cls_Db_Control::LlenarGuids(std::string_view T, std::string_view C) {
    // Every row whose GUID is Null or empty gets one of its own, committed every few
    // hundred rows so one transaction never grows with the table. Written on the file's
    // connection: an engine-filled column takes no value through a recordset.
    Paso([&] {
        auto& c = m_db->Conn();
        const std::string tabla = jet::QuoteIdentifier(T), campo = jet::QuoteIdentifier(C);
        // Row ids are all collected, and the SELECT statement is closed at the end of the block,
        // before any UPDATE runs.
        std::vector<std::int64_t> filas;
        {
            auto st = c.Prepare("SELECT rowid FROM " + tabla + " WHERE " + campo + " IS NULL OR " + campo + " = ''");
            while (st->Step()) filas.push_back(st->Int64(0));
        }
        if (filas.empty()) return;
        auto upd = c.Prepare("UPDATE " + tabla + " SET " + campo + " = ?1 WHERE rowid = ?2");
        // The flag returned by IniciarLote is handed back to CerrarLote for each batch.
        bool propio = IniciarLote();
        int cuenta = 0;
        for (std::int64_t fila : filas) {
            // A row whose update fails is skipped and the loop goes on.
            Paso([&] {
                upd->Reset();
                upd->Bind(1, vb::Variant(modGFC::gfc_NuevoGUID(true)));
                upd->Bind(2, vb::Variant(static_cast<double>(fila)));
                upd->Step();
            });
            if (++cuenta >= kFilasPorTransaccion) {
                cuenta = 0;
                CerrarLote(propio);
                propio = IniciarLote();
            }
        }
        CerrarLote(propio);
    });
}
