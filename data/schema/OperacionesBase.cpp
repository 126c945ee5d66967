// Linked tables and the apostrophe clean-up over the Jet objects.
#include "data/schema/OperacionesBase.h"

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "platform/jet/Catalogue.h"
#include "platform/vb/Convert.h"

namespace OperacionesBase {

bool VincularTablaExterna(cls_Db_Control& origen, cls_Db_Control& destino, std::string_view tabla,
                          std::string_view en_destino, bool modificar_si_existe, bool borrar_vinculo) {
    // Both sides must have a database object that is open, or nothing is touched and false is
    // returned.
    auto db_origen = origen.DBActual();
    auto db = destino.DBActual();
    if (!db_origen || !db_origen->IsOpen() || !db || !db->IsOpen()) return false;
    const std::string nombre(en_destino.empty() ? tabla : en_destino);
    const std::string archivo = db_origen->File().string();
    try {
        // Refreshed first so Find sees the catalogue as it is now, not as it was last read.
        db->TableDefs().Refresh();
        if (auto existente = db->TableDefs().Find(nombre)) {
            // Only a linked table (non-empty Connect) is deleted; a local table of that name stays
            // and true is still returned.
            if (borrar_vinculo) {
                if (!existente->Connect().empty()) db->TableDefs().Delete(nombre);
                db->TableDefs().Refresh();
                return true;
            }
            if (!modificar_si_existe) return true;
            // A link already pointing at origen's file and source table is kept as is. Both names
            // are compared with SameName, not with ==.
            if (!existente->Connect().empty() &&
                jet::SameName(jet::DatabasePathOf(existente->Connect()), archivo) &&
                jet::SameName(existente->SourceTableName(), tabla))
                return true;
            // A local table goes through QuitarTabla; if that fails, no link is made and false is
            // returned.
            if (existente->Connect().empty()) {
                if (!Esquema::QuitarTabla(destino, nombre)) return false;
            } else {
                db->TableDefs().Delete(nombre);
            }
            db->TableDefs().Refresh();
        } else if (borrar_vinculo) {
            return true;
        }
        // The new table definition takes its rows from tabla in origen's file through a
        // ";DATABASE=" connect string.
        auto td = db->CreateTableDef(nombre, 0, tabla, ";DATABASE=" + archivo);
        db->TableDefs().Append(td);
        db->TableDefs().Refresh();
        // Success is judged by finding the name again after a refresh, not by Append returning.
        return db->TableDefs().Find(nombre) != nullptr;
    } catch (const std::exception& e) {
        Esquema::Registro("No se pudo vincular " + nombre + " a " + archivo + ": " + e.what());
        return false;
    }
}

// Returns false without touching anything when the table or the column is missing.
bool ArreglarComitaEnTabla(cls_Db_Control& db, std::string_view tabla, std::string_view campo) {
    auto td = db.TAbla(tabla);
    if (!td || !db.CAmpo(td, campo)) return false;
    try {
        const std::string c(campo);
        // Only rows already containing an apostrophe are read, as an editable Dynaset.
        auto rs = db.DBActual()->OpenRecordset("SELECT " + c + " FROM " + td->Name() + " WHERE InStr(" + c + ", \"'\") > 0",
                                               jet::RecordsetType::Dynaset);
        while (!rs->Eof()) {
            std::string texto = vb::CStr(rs->Value(c));
            std::string limpio;
            // Each one-byte apostrophe becomes the two-byte UTF-8 sequence of the accent, so
            // "O'Brien" becomes "O´Brien", one byte longer.
            for (char ch : texto) {
                if (ch == '\'')
                    limpio += "\xC2\xB4";  // ´
                else
                    limpio += ch;
            }
            rs->Edit();
            rs->SetValue(c, vb::Variant(limpio));
            rs->Update();
            rs->MoveNext();
        }
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace OperacionesBase
