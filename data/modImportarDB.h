#pragma once
// modImportarDB: fills the article tables of the article-update database ("tpv.mdb" in
// the company's "TPVact" folder, master schema) from another database or from a
// ";"-separated text file, and writes any recordset to a workbook.
//
// Contract: every member runs on the user-interface thread. None traps errors: the first
// failing step (a database that cannot be opened, a statement that writes articles and
// fails, a missing column or an unreadable "Id" in the text file) raises vb::VbError and
// what was written before stays written. Emptying the article tables passes failures
// over (a table the schema no longer has is no reason to stop). Progress texts go to the
// seams below; the information box goes through Servicios::Info.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/jet/Recordset.h"
#include "platform/vb/Currency.h"

class cls_Db_Control;

namespace modImportarDB {

// The splash form's error line (progress of the import from another database). Default:
// nothing shown.
inline std::function<void(std::string_view texto)> EscribirLBErrores;
// Hides the information box. Default: nothing.
inline std::function<void()> WizInfoCerrar;

// Empties "Articulos", "Articulos_Codigos", "Articulos_Familias", "Articulos_Grupos",
// "Articulos_Familias_Nombres", "Articulos_tipos", "Teclado" and "T_Precios", in this
// order; a table that cannot be emptied is passed over.
void Vaciar_Tablas_Articulos(cls_Db_Control& db);

// Copies the articles of the database origen (same article tables) into the
// article-update database destino, through tables of origen linked into destino as
// "nArticulos", "nArticulos_Familias", ... (the links stay). Marks the update as not yet
// applied (variables "Actualizado_TPV" and "Actualizado_ZEZ" emptied). A path without
// "\" or "/" names a file of the article-update folder.
void Importar_Desde_Base(std::string_view origen, std::string_view destino);

// Loads a ";"-separated text file (first line: column names; CP1252, or UTF-8 with its
// byte-order mark) into the article-update database, one article per line. Columns read:
// Id, Nombre, Familia, Barras, Plu, IVA (empty: 21) and pvp (dot or comma). When the file
// has no "Id" column the rows are numbered from 1. Always False.
bool Importar_Articulos_Plano(std::string_view archivo);

// Writes one article: its row, its rate prices (rates 2 and 3 only when not 0), its
// barcode (when not empty), its family (found by name, or made with the next family
// number), itself as its own related article and its article types (1 for the recipe
// family "ESCANDALLO", otherwise 2; 3 as well when tipo3). A recipe article takes the
// family of the keyboard article whose recipe holds it; familia gives it back.
void Insertar_Articulo(cls_Db_Control& db, std::int32_t id_articulo, std::string_view nombre, std::string& familia,
                       bool tipo3, std::string_view plu, std::int32_t iva_compra, std::int32_t iva_venta,
                       vb::Currency precio_compra, vb::Currency precio1, vb::Currency precio2, vb::Currency precio3,
                       std::string_view codigo_barras);

// Adds the article's type row when it is missing.
void Asegurar_Tipo_Articulo(cls_Db_Control& db, std::int32_t tipo, std::int32_t id_articulo);

// The INSERT texts of a related article and of an article type.
std::string SQL_Articulo_Con_Articulo(std::int32_t id_articulo, std::int32_t id_relacion, vb::Currency cantidad,
                                      std::int32_t id_almacen);
std::string SQL_Tipo_Articulo(std::int32_t id_articulo, std::int32_t tipo);

// The barcode as the text file gives it, as it is stored: a 13-character code that
// starts with "0" becomes "9", its characters 2 to 12 and a new EAN-13 check digit;
// any other code is kept. A 13-character code of other than digits raises 13.
std::string CodigoBarrasImportado(std::string_view codigo);

// Writes the recordset, from its current row to its end, to a new workbook at ruta (an
// empty ruta becomes "Data.xls" in the program's folder and is handed back): row 1 the
// field names, then one row per record. Numbers of every kind (whole, single, double,
// amounts) are number cells, Yes/No the number -1 or 0, dates date cells shown as
// "yyyy/mm/dd hh:mm", anything else its text, Null an empty cell. The file's content is an .xlsx workbook whatever its
// name. Errors reach the caller; the old file stays when the new one cannot be written.
void Exportar_Recordset_Excel(jet::Recordset& rs, std::string& ruta);

}  // namespace modImportarDB
