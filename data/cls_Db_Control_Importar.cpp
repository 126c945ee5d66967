// cls_Db_Control: delimited text import, linked tables, apostrophe repair, quick tables.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "data/cls_Db_Control.h"
#include "data/VinculosTablas.h"
#include "platform/jet/Catalogue.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/CodePage.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/CollEx.h"
#include "util/ModDebug.h"
#include "util/modGFArch.h"

namespace {

// Runs one step and turns any exception it throws into a false result, so a failing step does not
// end the whole import or table build.
template <class F>
bool Paso(F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        return false;
    }
}

// Splits on the whole delimiter text, which may be several characters, and keeps empty pieces. For
// example, "a;;b;" with ";" gives "a", "", "b", "". An empty delimiter returns the line as a
// single piece.
std::vector<std::string> Partir(const std::string& linea, const std::string& delim) {
    std::vector<std::string> piezas;
    if (delim.empty()) return {linea};
    std::size_t inicio = 0;
    for (;;) {
        auto p = linea.find(delim, inicio);
        if (p == std::string::npos) {
            piezas.push_back(linea.substr(inicio));
            return piezas;
        }
        piezas.push_back(linea.substr(inicio, p - inicio));
        inicio = p + delim.size();
    }
}

// Lines end at CR or CR LF; a lone LF stays inside its line.
std::vector<std::string> Lineas(const std::string& texto) {
    // Each CR ends a line, including an empty one, and a following LF is skipped with it. For
    // example, "a\r\r\nb" gives "a", "", "b".
    std::vector<std::string> lineas;
    std::string actual;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            lineas.push_back(actual);
            actual.clear();
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            actual += texto[i];
        }
    }
    // Text left after the last CR is kept only when it is not empty, so a final terminator adds no
    // empty line and an empty text gives no lines.
    if (!actual.empty()) lineas.push_back(actual);
    return lineas;
}

// Text form of a quick-table value: booleans -1/0, numbers with a point.
std::string Normalizar(const vb::Variant& v) {
    // Booleans are checked before the number case, so a boolean always gives -1 or 0 whatever
    // IsNumber says about it.
    if (v.Type() == vb::VarType::Boolean) return vb::CBool(v) ? "-1" : "0";
    if (v.IsNumber()) return vb::CStr(v, vb::Locale::Invariant());
    return vb::NzStr(v);
}

}  // namespace

// A path-keyed variable holds the file's modification date plus its size. With saltar, an
// unchanged file is not read again. Otherwise the table is dropped and rebuilt with one column per
// header field, or F1 to F40. Each line then becomes a row, with piece p going to column p.
void cls_Db_Control::ImportarTextoDelimitado(std::string_view archivo, std::string_view tabla0, bool saltar,
                                             std::string_view delimitador, bool cabecera) {
    if (!m_db) return;
    const std::string tabla(tabla0), delim(delimitador);
    const auto ruta = modGFArch::RutaNativa(archivo);
    std::string firma;
    Paso([&] {
        firma = vb::CStr(vb::Variant(modGFArch::gfArch_FechasArchivo(ruta.string()).Modificacion)) +
                std::to_string(modGFArch::gfArch_TamanoArchivo(ruta.string()));
    });
    const std::string clave = ruta.string();
    // The signature is stored before any line is read, so it is recorded even when reading or
    // inserting fails later.
    if (saltar && vb::NzStr(ValorVariable(clave)) == firma) return;
    ValorVariable(clave, vb::Variant(firma));
    // The table is dropped and its columns are created again below, so columns from an earlier
    // import with another header do not remain.
    BorrarTabla(tabla);
    ReOpenDB(false);
    std::vector<std::string> lineas;
    Paso([&] {
        // The whole file is read as bytes. A file that cannot be opened gives no bytes and so no
        // lines.
        std::ifstream f(ruta, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A file that starts with the UTF-8 byte-order mark is UTF-8; any other is CP1252.
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
            lineas = Lineas(bytes.substr(3));
        else
            lineas = Lineas(vb::FromCodePage(bytes, vb::CodePage::Cp1252));
    });
    if (cabecera) {
        // Only the first line names the columns. With a header but no lines at all, no column is
        // created.
        if (!lineas.empty())
            for (const auto& n : Partir(lineas[0], delim)) Generar(tabla, n, 10, vb::Variant(""));
    } else {
        // Without a header the table always gets the 40 columns F1 to F40, whatever the width of
        // the lines.
        for (int i = 1; i <= 40; ++i) Generar(tabla, "F" + std::to_string(i), 10, vb::Variant(""));
    }
    // Any earlier table named tabla + "_Vinculada" is dropped as well.
    BorrarTabla(tabla + "_Vinculada");
    // The table is emptied, so after the import it holds only this file's rows.
    ExecuteSQL("Delete * from " + tabla);
    Paso([&] {
        // A table-type recordset is used so each piece can be set by column position instead of by
        // name.
        auto rs = m_db->OpenRecordset(tabla, jet::RecordsetType::Table);
        // IniciarLote reports whether it opened the transaction. Only a transaction this method
        // opened is committed by CerrarLote(propio), and one opened by a caller stays open.
        bool propio = IniciarLote();
        int cuenta = 0;
        for (std::size_t i = cabecera ? 1 : 0; i < lineas.size(); ++i) {
            const auto piezas = Partir(lineas[i], delim);
            // The counter is raised before the row is added, so the first commit comes at the
            // 500th line, after 499 rows. Every later batch holds 500 rows.
            if (++cuenta >= 500) {
                CerrarLote(propio);
                propio = IniciarLote();
                cuenta = 0;
            }
            // Every field is still tried after one fails, because Paso runs before "&& bien" is
            // evaluated. A failed AddNew is not counted in bien.
            bool bien = true;
            Paso([&] { rs->AddNew(); });
            for (std::size_t p = 0; p < piezas.size(); ++p)
                bien = Paso([&] { rs->Fields(static_cast<int>(p))->Value(vb::Variant(piezas[p])); }) && bien;
            bien = Paso([&] { rs->Update(); }) && bien;
            // The first row with a failed field or update ends the import. The rows added so far
            // are still committed by the CerrarLote below.
            if (!bien) break;
        }
        CerrarLote(propio);
    });
}

// With borrar, the link named nombre is removed from origen. Otherwise tabla from origen's file is
// linked into destino as nombre. Depending on reemplazar, an existing entry of that name is kept,
// replaced, or set aside.
bool cls_Db_Control::VincularTablaExterna(cls_Db_Control& origen, cls_Db_Control& destino, std::string_view tabla,
                                          std::string_view nombre0, bool reemplazar, bool borrar) {
    if (!origen.DBActual()) return false;
    // An empty nombre means the link takes the source table's name.
    const std::string nombre = nombre0.empty() ? std::string(tabla) : std::string(nombre0);
    if (borrar) {
        // Callers name this database twice; only a link goes, a local table stays.
        Paso([&] {
            // The table list is refreshed so that a link made since it was last read is found.
            origen.DBActual()->TableDefs().Refresh();
            auto td = origen.TAbla(nombre);
            // A non-empty Connect marks a link. A missing table or a failure here still gives
            // true.
            if (td && !td->Connect().empty()) origen.BorrarTabla(td->Name());
        });
        return true;
    }
    auto db = destino.DBActual();
    if (!db) return false;
    // The file of origen becomes the link's source through ";DATABASE=" + archivo.
    const std::string archivo = origen.DBActual()->File().string();
    // The start-up error report lists the last links made.
    Registrar_Vinculo_Tabla(archivo, tabla, "", "Vincular Dst:" + db->File().string());
    try {
        db->TableDefs().Refresh();
        if (auto td = destino.TAbla(nombre)) {
            // Without reemplazar, any existing table or link of that name counts as done and is
            // left as it is.
            if (!reemplazar) return true;
            const std::string existente = td->Name();
            if (!td->Connect().empty()) {
                // Right already when it reads the same table of the same file.
                if (jet::DatabasePathOf(td->Connect()) == archivo && jet::SameName(td->SourceTableName(), tabla))
                    return true;
                // A link to another file or to another table is deleted and made again below.
                db->TableDefs().Delete(existente);
            } else if (std::int64_t filas = td->RecordCount(); filas > 0) {
                // A local table with rows gives way to the link but is kept aside under
                // the first free name nombre + "_Antigua" ("_Antigua2", ...): its rows
                // were never copied anywhere else.
                const std::string base = existente + "_Antigua";
                std::string aparte = base;
                // For example, when Clientes_Antigua exists, Clientes_Antigua2 is tried, then
                // Clientes_Antigua3, and so on.
                for (int n = 2; destino.TAbla(aparte); ++n) aparte = base + std::to_string(n);
                destino.CambiarNombreATabla(existente, aparte);
                ModDebug::Log_Simple("Tabla " + existente + " con " + std::to_string(filas) + " filas conservada como " +
                                         aparte + " al vincular " + std::string(tabla) + " de " + archivo,
                                     "VINCULO");
            } else {
                // A local table without rows is simply deleted, since nothing in it would be lost.
                db->TableDefs().Delete(existente);
            }
            // The list is refreshed so that Append sees the name as free.
            db->TableDefs().Refresh();
        }
        db->TableDefs().Append(db->CreateTableDef(nombre, 0, tabla, ";DATABASE=" + archivo));
        db->TableDefs().Refresh();
        return true;
    } catch (const std::exception& e) {
        // Reported as failed: the callers record which groups of links succeeded.
        ModDebug::Log_Simple("No se pudo vincular " + nombre + " a " + archivo + ": " + e.what(), "VINCULO");
        return false;
    }
}

// Every apostrophe in campo is replaced with an acute accent, for example "O'Brien" becomes
// "O´Brien". Changes are committed in batches: the first after 499 rows, then every 500. Success
// is always reported as true, and failures arrive as exceptions.
bool cls_Db_Control::ArreglarComitaEnTabla(std::string_view tabla, std::string_view campo) {
    // Without a database this raises rather than returning false.
    if (!m_db) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    const std::string c(campo);
    // Only the rows the change touches: a text without apostrophe stays as it is.
    auto rs = m_db->OpenRecordset("SELECT [" + c + "] FROM [" + std::string(tabla) + "] WHERE [" + c + "] IS NULL OR InStr([" +
                                      c + "], \"'\") > 0",
                                  jet::RecordsetType::Dynaset);
    bool propio = IniciarLote();
    try {
        int cuenta = 0;
        while (!rs->Eof()) {
            if (++cuenta > 499) {
                CerrarLote(propio);
                propio = IniciarLote();
                cuenta = 0;
            }
            rs->Edit();
            // A Null value is written back as an empty text, because NzStr turns it into one.
            rs->SetValue(campo, vb::Variant(vb::Replace(vb::NzStr(rs->Value(campo)), "'", "´")));
            rs->Update();
            rs->MoveNext();
        }
        CerrarLote(propio);
    } catch (...) {
        // The rows of the batches committed before stay repaired; this batch is undone.
        if (propio) Paso([&] { m_db->Conn().Exec("ROLLBACK"); });
        throw;
    }
    // The table and the field name are put inside brackets in the SELECT but are not escaped
    // further.
    return true;
}

// The values are read row after row, one value per column, followed by the id when it is kept
// apart. For example, 2 columns plus an id with 7 values give 2 rows, and the 7th value is
// ignored.
void cls_Db_Control::InsertarTablaRapida(std::string_view tabla0, const std::vector<std::string>& columnas,
                                         std::string_view id0, const std::vector<vb::Variant>& valores) {
    const std::string tabla(tabla0), id(id0);
    // The id is kept apart only when it is not empty and no column already has its name, compared
    // without regard to case.
    bool id_aparte = !id.empty();
    for (const auto& c : columnas) {
        Generar(tabla, c, 10, vb::Variant(""));
        if (vb::UCase(c) == vb::UCase(id)) id_aparte = false;
    }
    // An id whose first two letters are "id" in any case is created as a numeric column with
    // default "0". Any other id is created as text.
    const bool id_numerico = id_aparte && vb::LCase(id.substr(0, 2)) == "id";
    if (id_aparte) Generar(tabla, id, id_numerico ? 4 : 10, vb::Variant(id_numerico ? "0" : ""));
    // The table is emptied before inserting, even when nothing is inserted afterwards.
    ExecuteSQL("Delete * from " + tabla);
    std::vector<std::string> lista;
    for (const auto& v : valores) lista.push_back(Normalizar(v));
    const std::size_t fila = columnas.size() + (id_aparte ? 1 : 0);
    // With no columns and no id there is nothing to insert, but the table has already been
    // emptied.
    if (fila == 0) return;
    std::string nombres;
    for (const auto& c : columnas) nombres += (nombres.empty() ? "" : ",") + c;
    if (id_aparte) nombres += "," + id;
    bool propio = IniciarLote();
    int en_transaccion = 0;
    // Each row is one INSERT, with 500 statements per transaction. The check comes before the
    // count is raised, so the first commit falls before row 501.
    for (std::size_t i = 0; i + fila <= lista.size(); i += fila) {
        if (en_transaccion == 500) {
            CerrarLote(propio);
            propio = IniciarLote();
            en_transaccion = 0;
        }
        ++en_transaccion;
        // A failing INSERT is ignored, and the following rows are still tried.
        Paso([&] {
            std::string vals;
            for (std::size_t c = 0; c < columnas.size(); ++c)
                vals += (c ? "," : "") + jet::QuoteLiteral(lista[i + c]);
            if (id_aparte) {
                const std::string& t = lista[i + columnas.size()];
                // Here the prefix is compared as it is written. The id's text is read with Val and
                // rounded to the nearest integer, for example "12.6" becomes 13.
                if (vb::Left(id, 2) == "id") {
                    double n = vb::Val(t);
                    vals += "," + std::to_string(static_cast<long long>(std::nearbyint(n)));
                } else {
                    vals += "," + jet::QuoteLiteral(t);
                }
            }
            // Only the table name is put in brackets; the column names go in as they are.
            ExecuteSQL("Insert into [" + tabla + "] (" + nombres + ") values (" + vals + ")");
        });
    }
    CerrarLote(propio);
}

// Each item of filas must itself be a collection. The keys of the first row name the columns, and
// each row's items become its values in order. All rows are collected before InsertarTablaRapida
// is called, so one bad row leaves the table untouched. Every error is ignored.
void cls_Db_Control::GenerarTablaRapidaFromCol(std::string_view tabla, std::string_view id, const CollEx& filas) {
    try {
        auto fila = [&](std::int32_t n) {
            // Rows are numbered from 1. An item that is not a collection raises a type mismatch.
            auto c = std::dynamic_pointer_cast<CollEx>(filas.Item(vb::Variant(n)).AsObject());
            if (!c) vb::Raise(vb::err::kTypeMismatch, "fila sin colección");
            return c;
        };
        const auto primera = fila(1);
        if (primera->count() == 0) vb::Raise(vb::err::kSubscriptOutOfRange, "fila vacía");
        std::vector<std::string> columnas;
        for (std::int32_t i = 1; i <= primera->count(); ++i) columnas.push_back(vb::CStr(primera->key(i)));
        std::vector<vb::Variant> valores;
        for (std::int32_t r = 1; r <= filas.count(); ++r) {
            const auto c = fila(r);
            // A row longer than the first one ends the whole call, which the catch below ignores.
            if (c->count() > primera->count()) vb::Raise(vb::err::kSubscriptOutOfRange, "fila más larga que la primera");
            for (std::int32_t i = 1; i <= c->count(); ++i) valores.push_back(vb::Variant(vb::CStr(c->Item(vb::Variant(i)))));
            // Shorter rows are padded with empty texts. For example, a 1-item row under a 3-item
            // first row gets 2 of them.
            for (std::int32_t i = c->count(); i < primera->count(); ++i) valores.push_back(vb::Variant(std::string()));
        }
        InsertarTablaRapida(tabla, columnas, id, valores);
    } catch (...) {
    }
}
