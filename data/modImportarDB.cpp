/*
 * Fills the article tables of an article-update database, either from a second database or from a
 * ";"-separated text file, and writes any recordset to a workbook. Importar_Desde_Base links the
 * source tables into the destination as "n"-prefixed tables and copies them with INSERT … SELECT
 * statements. Importar_Articulos_Plano copies the text file, rewrites its line ends, imports it as
 * a table, then calls Insertar_Articulo once per row. Each path empties the article tables with
 * Vaciar_Tablas_Articulos before writing. Every article-writing statement goes through Ejecutar,
 * so the first failure stops the whole import.
 */
#include "data/modImportarDB.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/clsPizza.h"
#include "data/cls_Db_Control.h"
#include "platform/jet/Connection.h"
#include "platform/jet/JetErrors.h"
#include "platform/jet/Workbook.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Locale.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "util/Servicios.h"
#include "util/modFuncionesCadena.h"
#include "util/modGFArch.h"
#include "util/modGFC_Numeros.h"

namespace modImportarDB {
namespace {

// Database kind of the schema driver for the article-import tables.
constexpr int kTipoImportarArticulos = 17;

// The seam is an empty std::function until the form sets it, so calling it unchecked would throw
// std::bad_function_call.
void Progreso(std::string_view texto) {
    if (EscribirLBErrores) EscribirLBErrores(texto);
}

// A path without a folder names a file of the article-update folder.
std::string RutaActualizacion(std::string_view ruta) {
    // A path holding either separator is used unchanged, for example "C:\datos\x.mdb". A bare name
    // such as "b.mdb" is resolved by clsPizza::ArchivoTPVact, and an empty one becomes "tpv.mdb".
    if (ruta.find_first_of("\\/") != std::string_view::npos) return std::string(ruta);
    return clsPizza::ArchivoTPVact(ruta.empty() ? std::string_view("tpv.mdb") : ruta);
}

// Success is judged by DBActual() being set after the open, not by a return value. When the
// control records no error number, kCouldNotOpenFile is raised so the error never carries 0.
void Abrir(cls_Db_Control& db, const std::string& ruta) {
    db.OpenDatabase(ruta);
    if (!db.DBActual()) {
        throw vb::VbError(db.ErrApertura() ? db.ErrApertura() : jet::err::kCouldNotOpenFile,
                          ruta + ": " + db.ErrAperturaDescripcion());
    }
}

// A statement that writes articles: its failure stops the import, so that a failed
// import is never taken for a good one.
void Ejecutar(cls_Db_Control& db, const std::string& sql) {
    // The result is read back rather than trusting ExecuteSQL to throw. The failing SQL text is
    // appended to the description so the broken statement can be found.
    cls_Db_Control::ResultadoSQL r;
    db.ExecuteSQL(sql, &r);
    if (r.fallo) throw vb::VbError(r.numero ? r.numero : jet::err::kInvalidSqlStatement, r.descripcion + ": " + sql);
}

// A LIKE pattern that matches the text itself: Jet's wildcards (* ? # [) stand in
// brackets, so a family called "Ofertas *" finds only itself.
std::string PatronLiteral(std::string_view texto) {
    std::string out;
    for (char c : texto) {
        // Only these four characters are bracketed. For example, "A*B" becomes "A[*]B", which is
        // then quoted as a literal by jet::QuoteLiteral.
        if (c == '*' || c == '?' || c == '#' || c == '[') out += std::string("[") + c + "]";
        else out += c;
    }
    return jet::QuoteLiteral(out);
}

// std::to_string gives plain decimal digits with no grouping, so the number can be pasted into SQL
// as it is.
std::string Numero(std::int32_t n) { return std::to_string(n); }

// The field's value read as text (Null and Empty give "").
std::string Texto(jet::Recordset& rs, std::string_view campo) { return vb::NzStr(rs.Value(campo)); }

// A whole number written with a comma or a dot; an empty field gives vacio.
std::int32_t Entero(const std::string& texto, std::int32_t vacio) {
    // The text is trimmed first, so "  " counts as empty and yields vacio.
    const std::string t = vb::Trim(texto);
    if (t.empty()) return vacio;
    // Commas become dots and the conversion uses the invariant locale. For example, "21" gives 21
    // and "10,0" is read as "10.0", giving 10 on any regional setting.
    return vb::CLng(vb::Variant(vb::Replace(t, ",", ".")), vb::Locale::Invariant());
}

// How the cell of a value is written: numbers stay numbers, Yes/No the number -1 or 0,
// dates dates, anything else its text.
vb::Variant ValorCelda(const vb::Variant& v) {
    // Empty and Null both give an empty Variant, which becomes an empty cell.
    switch (v.Type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null:
        return vb::Variant();
    case vb::VarType::Boolean:
        // True becomes -1, matching the VB convention for Yes/No values.
        return vb::Variant(vb::CBool(v) ? -1 : 0);
    case vb::VarType::Byte:
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Single:
    case vb::VarType::Double:
    case vb::VarType::Currency:
    case vb::VarType::Date:
        return v;
    default:
        return vb::Variant(vb::CStr(v));
    }
}

}  // namespace

void Vaciar_Tablas_Articulos(cls_Db_Control& db) {
    // This uses ExecuteSQL without a result object, so a failing DELETE is not checked and the
    // loop goes on to the next table.
    for (const char* tabla : {"Articulos", "Articulos_Codigos", "Articulos_Familias", "Articulos_Grupos",
                              "Articulos_Familias_Nombres", "Articulos_tipos", "Teclado", "T_Precios"})
        db.ExecuteSQL(std::string("Delete * from ") + tabla);
}

// The destination is opened and its update flags are cleared before the source is opened. A source
// that fails to open therefore still leaves both flags empty.
void Importar_Desde_Base(std::string_view origen0, std::string_view destino0) {
    cls_Db_Control destino, origen;
    Abrir(destino, RutaActualizacion(destino0));
    destino.ValorVariable("Actualizado_TPV", vb::Variant(std::string()));
    destino.ValorVariable("Actualizado_ZEZ", vb::Variant(std::string()));
    Abrir(origen, RutaActualizacion(origen0));

    Progreso("Reseteando Tablas.........");
    Vaciar_Tablas_Articulos(destino);

    Progreso("Vinculando Tablas.........");
    for (const char* tabla : {"Articulos", "Articulos_Familias", "Articulos_Familias_Nombres", "Articulos_Precios_Turnos",
                              "Articulos_Codigos", "Articulos_Tipos"}) {
        // Each source table is linked under "n" plus its name; for example, Articulos becomes
        // nArticulos. A failed link stops the import before any rows are copied.
        if (!destino.VincularTablaExterna(origen, destino, tabla, std::string("n") + tabla, true, false))
            throw vb::VbError(jet::err::kNoSuchTableOrQuery, std::string("no se pudo vincular ") + tabla);
    }

    Progreso("Introduciendo Datos.........");
    // Each index is built right after its table is filled. Articulos_Familias_Nombres and
    // Articulos_Tipos get no index here.
    auto indice = [&](const char* tabla) { destino.CrearIndice(tabla, "IXIDA", false, {"Id_ARticulo"}); };
    // NombrePlural is filled with the singular Nombre, since the source gives only one name.
    Ejecutar(destino,
             "INSERT INTO Articulos (Id_Articulo,Nombre,NombrePlural,Plu,IvaVenta) Select Id_Articulo,Nombre ,Nombre "
             ",PLU,IvaVenta from nArticulos");
    indice("Articulos");
    Ejecutar(destino,
             "INSERT INTO Articulos_Familias (Id_Articulo,Id_Familia) Select Id_Articulo,Id_FAmilia from "
             "nArticulos_Familias");
    indice("Articulos_Familias");
    Ejecutar(destino,
             "INSERT INTO Articulos_Familias_Nombres (Id_Familia,Nombre) Select Id_FAmilia,Nombre from "
             "nArticulos_Familias_Nombres");
    // The article number comes from the article side of the join: an article without
    // prices still gets its one row (empty rate and price) under its own number.
    Ejecutar(destino, std::string("INSERT INTO t_Precios (Id_Articulo,Turno,PrecioPts,PLU) ") +
                          " SELECT nArticulos.Id_Articulo, nArticulos_Precios_Turnos.Turno, "
                          "nArticulos_Precios_Turnos.Precio, nArticulos.Plu" +
                          " FROM nArticulos Left JOIN nArticulos_Precios_Turnos ON nArticulos.Id_Articulo = "
                          "nArticulos_Precios_Turnos.Id_Articulo;");
    // t_Precios is filled from nArticulos, so it needs the links made above, not the freshly
    // filled Articulos table.
    indice("t_Precios");
    Ejecutar(destino, "INSERT INTO Articulos_Codigos (Id_Articulo,Codigo) Select Id_Articulo,Codigo  from nArticulos_Codigos");
    indice("Articulos_Codigos");
    Ejecutar(destino, "INSERT INTO Articulos_Tipos (Id_Articulo,Id_Tipo) Select Id_Articulo,Tipo from nArticulos_Tipos");

    Progreso("Actualizando Teclado1 .........");
    // Only articles with type 2 reach the keyboard table. First() keeps one barcode and one family
    // name when an article has several, so each article appears once. TipoArticulo is set to -1.
    Ejecutar(destino,
             std::string("INSERT INTO Teclado (Nombre_Articulo,Nombre_Ticket,Nombre_Plural,Id_Codigo,Iva_Compra,ART_Iva,"
                         "Precio_Compra,PLuCod,Cod_Barras,Familia,TipoArticulo) ") +
                 " SELECT Articulos.Nombre AS Articulo_Nombre1,Articulos.Nombre AS Articulo_Nombre2,Articulos.Nombre AS "
                 "Articulo_Nombre, Articulos.Id_Articulo AS Id_Articulo, Articu" +
                 "los.IvaCompra, Articulos.IvaVenta, Articulos.PrecioBaseCompra, Articulos.PLU, "
                 "First(Articulos_Codigos.Codigo) AS Codigo, First(Articulos_Familias_Nombres.Nombre) A" +
                 "S Familia_Nombre,-1" +
                 " FROM (((Articulos LEFT JOIN Articulos_Codigos ON Articulos.Id_Articulo = Articulos_Codigos.Id_Articulo) "
                 "LEFT JOIN Articulos_Tipos ON Articulos.Id_Articulo = Artic" +
                 "ulos_Tipos.id_Articulo) LEFT JOIN Articulos_Familias ON Articulos.Id_Articulo = "
                 "Articulos_Familias.Id_Articulo) LEFT JOIN Articulos_Familias_Nombres ON Articulos_F" +
                 "amilias.Id_Familia = Articulos_Familias_Nombres.Id_Familia" + " Where (((Articulos_Tipos.Id_Tipo) = 2))" +
                 " GROUP BY Articulos.Nombre, Articulos.Id_Articulo, Articulos.IvaCompra, Articulos.IvaVenta, "
                 "Articulos.PrecioBaseCompra, Articulos.PLU;");
    // Keyboard rows whose article also has type 3 get TipoFuncion -1. This runs after the insert
    // so it sees every row just added.
    Ejecutar(destino,
             "UPDATE TECLADO Left  JOIN Articulos_Tipos ON TECLADO.Id_Codigo = Articulos_Tipos.id_Articulo SET "
             "TipoFuncion=-1 where Articulos_Tipos.Id_Tipo=3");
}

bool Importar_Articulos_Plano(std::string_view archivo0) {
    const std::string base = RutaActualizacion("");
    // The schema hook is optional; when it is set, it builds the article-import tables into the
    // base before anything is opened.
    if (clsPizza::Esquema.Generar_Base) clsPizza::Esquema.Generar_Base(kTipoImportarArticulos, base);
    // The copy is what is read: a missing text file stops here, so an older copy is never
    // imported in its place.
    const std::string copia = base + ".crlf";
    const auto origen = modGFArch::RutaNativa(RutaActualizacion(archivo0));
    const auto destino = modGFArch::RutaNativa(copia);
    std::error_code ec;
    // A failure to create the folder is ignored here; it surfaces through copy_file, which then
    // raises 53 with the source path.
    std::filesystem::create_directories(destino.parent_path(), ec);
    if (!std::filesystem::copy_file(origen, destino, std::filesystem::copy_options::overwrite_existing, ec))
        throw vb::VbError(53, origen.string());

    cls_Db_Control db;
    // The database is opened only after the copy succeeded, so a missing file leaves the article
    // tables untouched.
    Abrir(db, base);
    Vaciar_Tablas_Articulos(db);

    // Every line ends in CR LF. The bytes are changed as they are, whatever their code page.
    {
        // The whole file is read into memory as raw bytes, so no code-page conversion happens.
        std::ifstream in(destino, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        std::string crlf;
        // The extra sixteenth is only a reserve for the CRs added; the string grows past it if
        // needed.
        crlf.reserve(bytes.size() + bytes.size() / 16);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // A CR that is already followed by LF is skipped, and the LF then re-adds it. For
            // example, "a\nb\r\nc" becomes "a\r\nb\r\nc", and a lone CR is kept as it is.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
            if (bytes[i] == '\n') crlf += '\r';
            crlf += bytes[i];
        }
        std::ofstream out(destino, std::ios::binary | std::ios::trunc);
        out << crlf;
        // A failed write raises 75 with the copy's path before any import is attempted.
        if (!out) throw vb::VbError(75, destino.string());
    }
    db.ImportarTextoDelimitado(destino.string(), "articulos_plano", false, ";", true);
    db.Generar("articulos_plano", "id", 4, vb::Variant(0), 16, false);

    std::int32_t filas = 0;
    {
        // The count's recordset lives only in this block, so it is gone before the dynaset over
        // the same table is opened.
        auto cuenta = db.DBActual()->OpenRecordset("select count(*) from articulos_plano", jet::RecordsetType::Snapshot);
        filas = vb::CLng(cuenta->Value(0));
    }
    auto rs = db.DBActual()->OpenRecordset("select * from articulos_plano ", jet::RecordsetType::Dynaset);
    // posicion starts at 0, so the information box is updated at rows 0, 50, 100 and so on.
    for (std::int32_t posicion = 0; !rs->Eof(); ++posicion, rs->MoveNext()) {
        // CLng on a Null or non-numeric Id raises, which ends the import at that row.
        const std::int32_t id = vb::CLng(rs->Value("Id"));
        const std::string nombre = Texto(*rs, "Nombre");
        std::string familia = Texto(*rs, "Familia");
        // A 13-character code starting with "0" is rewritten before it is stored; any other code
        // passes through.
        const std::string barras = CodigoBarrasImportado(Texto(*rs, "Barras"));
        const std::string plu = Texto(*rs, "Plu");
        // An empty IVA field becomes 21.
        const std::int32_t iva = Entero(Texto(*rs, "IVA"), 21);
        const vb::Currency pvp = modGFC::gfc_ValorNumerico(Texto(*rs, "pvp"));
        if (posicion % 50 == 0)
            Servicios::Info(std::to_string(posicion) + "/" + std::to_string(filas) + " Insertando artículo " + nombre, 0);
        // Only the first rate price comes from the file. Purchase VAT and purchase price are 0,
        // and the zero second and third prices are skipped inside Insertar_Articulo.
        Insertar_Articulo(db, id, nombre, familia, false, plu, 0, iva, vb::Currency(), pvp, vb::Currency(), vb::Currency(),
                          barras);
    }
    // The function returns false on every path that does not raise.
    return false;
}

void Insertar_Articulo(cls_Db_Control& db, std::int32_t id, std::string_view nombre, std::string& familia, bool tipo3,
                       std::string_view plu, std::int32_t iva_compra, std::int32_t iva_venta, vb::Currency precio_compra,
                       vb::Currency precio1, vb::Currency precio2, vb::Currency precio3, std::string_view codigo) {
    // Every recordset and statement below needs an open database.
    if (!db.DBActual()) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    auto& base = *db.DBActual();
    // The family test ignores case, so "Escandallo" also marks a recipe.
    const bool receta = vb::UCase(familia) == "ESCANDALLO";
    if (receta) {
        auto rs = base.OpenRecordset(std::string(" SELECT Teclado.Familia") +
                                         " FROM Teclado INNER JOIN T_Escandallo ON Teclado.Id_Codigo = T_Escandallo.Id_Mi_Articulo" +
                                         " where t_escandallo.id_Articulo=" + Numero(id),
                                     jet::RecordsetType::Dynaset);
        // When several keyboard articles hold this recipe, the first row's family wins. The
        // caller's familia is overwritten and so is handed back.
        if (!rs->Eof()) familia = vb::NzStr(rs->Value("Familia"));
    }
    std::int32_t id_familia = 0;
    // With an empty family, id_familia stays 0 and the article is still linked to family 0 below.
    if (!familia.empty()) {
        auto rs = base.OpenRecordset("SELECT * FROM Articulos_Familias_Nombres WHERE Nombre LIKE " + PatronLiteral(familia),
                                     jet::RecordsetType::Dynaset);
        if (rs->Eof()) {
            // The next family number comes from the control before the row is written, so the new
            // name and the article link share it.
            id_familia = db.DameSiguienteValorAutoCount("Articulos_Familias_Nombres", "Id_Familia");
            Ejecutar(db, db.SQLInsertarSinVerificar("Articulos_Familias_Nombres",
                                                    {vb::Variant("Id_Familia"), vb::Variant(id_familia),
                                                     vb::Variant("Nombre"), vb::Variant(familia)}));
        } else {
            // A name matched by LIKE takes that family's number; no new family row is added.
            id_familia = vb::CLng(rs->Value("Id_Familia"));
        }
    }
    Ejecutar(db, db.SQLInsertarSinVerificar(
                     "Articulos", {vb::Variant("Id_Articulo"), vb::Variant(id), vb::Variant("Nombre"), vb::Variant(nombre),
                                   vb::Variant("IvaCompra"), vb::Variant(iva_compra), vb::Variant("IVaVenta"),
                                   vb::Variant(iva_venta), vb::Variant("PLU"), vb::Variant(plu),
                                   vb::Variant("PrecioBaseCompra"), vb::Variant(precio_compra),
                                   vb::Variant("DatosDEfPrecios"), vb::Variant::Integer(4)}));
    const vb::Currency precios[] = {precio1, precio2, precio3};
    for (int turno = 1; turno <= 3; ++turno) {
        const vb::Currency precio = precios[turno - 1];
        // Price 1 is always written, even when it is 0. Prices 2 and 3 are written only when
        // non-zero; for example, (5, 0, 3) writes rates 1 and 3.
        if (turno > 1 && precio == vb::Currency()) continue;
        Ejecutar(db, db.SQLInsertarSinVerificar("T_Precios", {vb::Variant("Id_Articulo"), vb::Variant(id),
                                                              vb::Variant("PrecioPTS"), vb::Variant(precio),
                                                              vb::Variant("Turno"), vb::Variant(turno)}));
    }
    if (!codigo.empty()) {
        Ejecutar(db, db.SQLInsertarSinVerificar("Articulos_codigos", {vb::Variant("Id_Articulo"), vb::Variant(id),
                                                                      vb::Variant("codigo"), vb::Variant(codigo)}));
    }
    Ejecutar(db, "Insert into Articulos_Familias (Id_Articulo,Id_Familia) values (" + Numero(id) + "," +
                     Numero(id_familia) + ")");
    // The article is recorded as related to itself with quantity 1 in warehouse 0.
    Ejecutar(db, SQL_Articulo_Con_Articulo(id, id, vb::Currency::FromDouble(1), 0));
    // Type 1 marks a recipe and type 2 any other article; type 3 is only added on request.
    Asegurar_Tipo_Articulo(db, receta ? 1 : 2, id);
    if (tipo3) Asegurar_Tipo_Articulo(db, 3, id);
}

void Asegurar_Tipo_Articulo(cls_Db_Control& db, std::int32_t tipo, std::int32_t id) {
    if (!db.DBActual()) jet::Raise(jet::err::kObjectInvalidOrNotSet, "no hay base de datos abierta");
    // The existing row is checked first, so calling this twice for the same article and type adds
    // only one row.
    auto rs = db.DBActual()->OpenRecordset(
        "Select * from Articulos_tipos where id_Articulo=" + Numero(id) + " and id_tipo=" + Numero(tipo),
        jet::RecordsetType::Dynaset);
    if (rs->Eof()) Ejecutar(db, SQL_Tipo_Articulo(id, tipo));
}

std::string SQL_Articulo_Con_Articulo(std::int32_t id, std::int32_t relacion, vb::Currency cantidad,
                                      std::int32_t almacen) {
    // The quantity with a dot, whatever the regional settings: "1,5" would be two values.
    return std::string("insert into Articulos_con_Articulos (id_Articulo,id_Articulo_Relacion,Cantidad,id_Almacen)") +
           " values " + "(" + Numero(id) + "," + Numero(relacion) + "," +
           vb::CStr(vb::Variant(cantidad), vb::Locale::Invariant()) + "," + Numero(almacen) + ")";
}

// Both values are whole numbers written by Numero, so no quoting or locale handling is needed.
std::string SQL_Tipo_Articulo(std::int32_t id, std::int32_t tipo) {
    return std::string("insert into Articulos_tipos (id_Articulo,id_Tipo)") + " values " + "(" + Numero(id) + "," +
           Numero(tipo) + ")";
}

std::string CodigoBarrasImportado(std::string_view codigo) {
    // Mid(codigo, 2, 11) keeps characters 2 to 12. For example, "0123456789012" gives "9" +
    // "12345678901", and Codigo_EAN13 completes that to 13 characters.
    if (vb::Len(codigo) == 13 && codigo.front() == '0')
        return modFuncionesCadena::Codigo_EAN13("9" + vb::Mid(codigo, 2, 11), false);
    return std::string(codigo);
}

void Exportar_Recordset_Excel(jet::Recordset& rs, std::string& ruta) {
    // The default path is written back into ruta so the caller learns where the file went.
    if (ruta.empty()) ruta = Servicios::Ruta_Aplicacion() + "Data.xls";
    jet::workbook::Sheet hoja{"Hoja1", {}};
    std::vector<vb::Variant> cabecera;
    for (const auto& campo : rs.Fields()) cabecera.emplace_back(campo->Name());
    hoja.rows.push_back(std::move(cabecera));
    // fila starts at 2 because row 1 holds the field names; it is used only for the progress text.
    for (std::int32_t fila = 2; !rs.Eof(); ++fila, rs.MoveNext()) {
        Servicios::Info("Procesando " + std::to_string(fila), 0);
        std::vector<vb::Variant> celdas;
        // Each value is converted through ValorCelda, so Yes/No values become -1 or 0 and other
        // unknown kinds become text.
        for (const auto& campo : rs.Fields()) celdas.push_back(ValorCelda(campo->Value()));
        hoja.rows.push_back(std::move(celdas));
    }
    // Rows are collected in memory and written in a single call, which also sets how date cells
    // are shown.
    jet::workbook::Write(modGFArch::RutaNativa(ruta), {hoja}, "yyyy/mm/dd hh:mm");
    // The information box is closed only after the write succeeds; an exception from Write leaves
    // it open.
    if (WizInfoCerrar) WizInfoCerrar();
}

}  // namespace modImportarDB
