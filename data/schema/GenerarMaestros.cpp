// Generators of the staff, keyboard, terminal, document-layout, supplier, stock,
// dispenser and modifier tables of the master database (and their few tables in the
// open-tables and routing databases).
#include <ctime>
#include <initializer_list>
#include <span>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

using namespace Esquema;

namespace {

// Rows here are told apart by warehouse, article, size and colour together: Generar_Almacenes asks
// for a unique index over Id_Articulo, Id_Almacen, ID_Talla and ID_Color. Two rows that differ
// only in a quantity or date fall under the same key.
constexpr Columna kAlmacenes[] = {
    {"Id_Almacen", kLong, N(1)},
    {"Id_Articulo", kLong, N(1)},
    {"ID_Talla", kLong, N(0)},
    {"ID_Color", kLong, N(0)},
    {"Cantidad_Actual", kDouble, N(0)},
    {"Cantidad_Minima", kDouble, N(0)},
    {"Cantidad_Maxima", kDouble, N(0)},
    {"Precio_Medio", kDouble, N(0)},
    {"Cantidad_Ventas", kDouble, N(0)},
    {"Cantidad_Compras", kDouble, N(0)},
    {"Cantidad_Traspasos_Entrada", kDouble, N(0)},
    {"Cantidad_Traspasos_Salida", kDouble, N(0)},
    {"Fecha_Modificaciones", kDate, N(0)},
    {"Unidades", kLong, N(0)},
    {"Fecha_Hora_Inv", kDate, N(0)},
    {"Ult_Cant", kDouble, N(0)},
    {"Ult_Sinc", kLong, N(0)},
};
// Unlike kAlmacenes, the article column of this table is spelled ID_Articulos. Any index request
// or SQL text on this table has to name the column that way to reach it.
constexpr Columna kAlmacenes_Traspasos[] = {
    {"Id_Compra", kLong, N(1)},
    {"Id_Almacen", kLong, N(1)},
    {"ID_Articulos", kLong, N(1)},
    {"ID_Talla", kLong, N(0)},
    {"ID_Color", kLong, N(0)},
    {"Cantidad", kDouble, N(0)},
    {"Fecha", kDate, N(0)},
    {"Fecha_Confirmacion", kDate, N(0)},
    {"Confirmado", kBoolean, N(0)},
    {"Precio_Compra", kDouble, N(0)},
};
constexpr Columna kT_Almacenes[] = {
    {"Id_Almacen", kLong, N(1)},
    {"IP", kText, E},
    {"Puerto", kLong, N(76)},
    {"Nombre", kText, E},
    {"Direccion", kText, E},
    {"Encargado", kText, E},
    {"Telefono", kText, E},
    {"Localidad", kText, E},
    {"Provincia", kText, E},
};
constexpr Columna kT_Articulos_Almacen[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Almacen", kLong, N(0)},
};
constexpr Columna kT_Escandallo[] = {
    {"Id_Mi_Articulo", kLong, N(0)},
    {"Id_Articulo", kLong, N(0)},
    {"Cantidad", kDouble, N(1)},
    {"TipoDescontar", kBoolean, N(0)},
    {"Tipo_Pieza", kBoolean, N(0)},
    {"TipoAditivo", kBoolean, N(0)},
};
// These are only the first four Agentes columns. Generar_Agentes declares them on their own, so
// that Tarjeta and Codigo both exist when the update copies one into the other. The columns in
// kAgentesResto are declared only after that update.
constexpr Columna kAgentes[] = {
    {"Id_Agente", kLong, N(0)},
    {"Id_Tipo", kLong, N(1)},
    {"Codigo", kLong, N(0)},
    {"Tarjeta", kText, E},
};
// These are the other 19 Agentes columns, declared after the Tarjeta update. With kAgentes they
// make the 23 columns that Juntas hands to CrearTablaEntera.
constexpr Columna kAgentesResto[] = {
    {"Nombre", kText, E},
    {"NIF", kText, E},
    {"Direccion", kText, E},
    {"Encargado", kText, E},
    {"Telefono", kText, E},
    {"Localidad", kText, E},
    {"Provincia", kText, E},
    {"Fax", kText, E},
    {"Email", kText, E},
    {"CPostal", kText, E},
    {"Detalle", kMemo, E},
    {"Orden", kLong, N(0)},
    {"Invisible", kBoolean, N(0)},
    {"Permisos1", kLong, N(-1)},
    {"Permisos2", kLong, N(-1)},
    {"Permisos3", kLong, N(-1)},
    {"Permisos4", kLong, N(-1)},
    {"PASS", kText, N(0)},
    {"Control", kText, N(0)},
};
// Generar_Agentes_Tipos writes one row into this table when it finds the table empty: Id_Tipo 1,
// Nombre PERSONAL and Invitaciones -1.
constexpr Columna kAgentes_Tipos[] = {
    {"Id_Tipo", kLong, N(1)},
    {"Nombre", kText, E},
    {"Invitaciones", kLong, N(-1)},
    {"Orden", kLong, N(0)},
    {"Autentificado", kBoolean, N(0)},
};
// This list leaves out the Id_Camarero column and the four permission columns. Generar_TCamarero
// builds the id from its autonumerico flag and declares the permissions in a separate, conditional
// step.
constexpr Columna kTCamarero[] = {
    {"Id_Grupo", kLong, N(0)},
    {"Id_Camarero_Tipo", kLong, N(0)},
    {"CodCamarero", kText, E},
    {"NombreCamarero", kText, E},
    {"Nombre", kText, E},
    {"Tarjeta", kText, E},
    {"InOutEmpresa", kText, E},
    {"InOutUsuario", kText, E},
    {"Direccion", kText, E},
    {"NIF", kText, E},
    {"Encargado", kText, E},
    {"Telefono", kText, E},
    {"Localidad", kText, E},
    {"Provincia", kText, E},
    {"Fax", kText, E},
    {"Email", kText, E},
    {"CPostal", kText, E},
    {"Detalle", kMemo, E},
    {"Orden", kLong, N(0)},
    {"Invisible", kBoolean, N(0)},
    {"PASS", kText, N(0)},
    {"Control", kText, N(0)},
};
// These four are kept apart from kTCamarero because Generar_TCamarero declares them only when
// CrearTablaEntera returned true or Permisos1 is missing. In that case it also sets all four to -1
// on every row.
constexpr Columna kTCamareroPermisos[] = {
    {"Permisos1", kLong, N(-1)},
    {"Permisos2", kLong, N(-1)},
    {"Permisos3", kLong, N(-1)},
    {"Permisos4", kLong, N(-1)},
};
constexpr Columna kFunciones[] = {
    {"Id_Referencia", kLong, N(1), kAuto},
    {"Funcion", kText, E},
    {"Conversion", kText, E},
    {"Valor1", kText, E},
    {"Valor2", kText, E},
};
constexpr Columna kCoordinadores[] = {
    {"Id_Semana", kLong, N(0)},
    {"Id_Dia", kLong, N(0)},
    {"Id_Turno_Trabajo", kLong, N(0)},
    {"Id_Camarero", kLong, N(0)},
};
// Generar_Teclado declares this list in whichever table name it receives, so each keyboard table
// it is called for gets the same columns.
constexpr Columna kTeclado[] = {
    {"PluCod", kText, E},
    {"Nombre_Articulo", kText, E},
    {"FunNombre", kText, E},
    {"CodTecladoN", kText, E},
    {"Familia", kText, E},
    {"Nombre_Ticket", kText, E},
    {"Nombre_Plural", kText, E},
    {"Art_Iva", kCurrency, E},
    {"Cod_Barras", kText, E},
    {"TipoFuncion", kBoolean, E},
    {"TipoArticulo", kBoolean, E},
    {"TipoStock", kBoolean, E},
    {"Id_Codigo", kLong, E},
    {"IVA_Compra", kCurrency, E},
    {"Precio_Compra", kCurrency, E},
    {"Precio_Medio_Compra", kCurrency, E},
    {"Precio_Medio_Almacenes", kLong, N(0)},
    {"CuentaContable", kText, S("600")},
};
// The table name is written with ñ, while the generator's function name spells it Anadir. Anything
// that looks the table up must use the ñ spelling.
constexpr Columna kPLUAñadir[] = {
    {"Id_Zona", kLong, N(0)},
    {"PLU", kText, N(0)},
    {"Texto", kText, N(0)},
};
constexpr Columna kPLU_PLU2[] = {
    {"Plu", kText, E},
    {"Plu2", kText, E},
    {"Articulo", kBoolean, N(-1)},
};
constexpr Columna kT_TPV[] = {
    {"Id_Tpv", kLong, N(1)},
    {"Nombre", kText, E},
    {"IP", kText, E},
    {"IPA", kText, E},
    {"IPL", kText, E},
    {"Puerto", kLong, N(76)},
    {"Telefono", kText, E},
    {"Raiz_Datos", kText, E},
    {"ID_Almacen", kLong, N(1)},
    {"Tipo_MI_PC", kBoolean, N(0)},
    {"Tipo_ZEZ", kBoolean, N(0)},
    {"Tipo_FDD", kBoolean, N(0)},
    {"TIPO_TLF", kBoolean, N(0)},
    {"TIPO_RED", kBoolean, N(0)},
    {"TIPO_NET", kBoolean, N(0)},
    {"TIPO_QARN", kBoolean, N(0)},
    {"TIPO_Conecta_QARN", kBoolean, N(0)},
    {"Id_Dinamico", kText, E},
    {"Raiz_Red", kText, E},
    {"Descripcion", kMemo, E},
    {"cgp_merchant_id", kText, E},
    {"cgp_terminal_id", kText, E},
    {"cgp_activation_code", kText, E},
};
constexpr Columna kT_Facturas[] = {
    {"Nombre", kText, E},
    {"X", kDouble, E},
    {"Y", kDouble, E},
    {"MX", kDouble, E},
    {"MY", kDouble, E},
    {"TxT", kText, E},
    {"Letra", kText, E},
    {"Tipo_TxT", kBoolean, N(0)},
    {"Tipo_MonoBlock", kBoolean, N(0)},
    {"Tipo_Cabeza", kBoolean, E},
    {"Tipo_Centro", kBoolean, N(0)},
    {"Tipo_Final", kBoolean, N(0)},
    {"Tipo_Funcion", kBoolean, N(0)},
    {"Id_Formato", kLong, N(1)},
};
constexpr Columna kT_Facturas_Datos[] = {
    {"Id_Tipo", kLong, N(1)},
    {"LineasPorPagina", kLong, N(20)},
    {"Copias", kLong, N(1)},
    {"Fuente", kText, S("Arial")},
    {"PRN_Defecto", kText, E},
    {"No_Imprime_Add", kBoolean, N(0)},
    {"No_Imprime_Precio_Add", kBoolean, N(0)},
    {"No_Imprime_precio_Cero", kBoolean, N(0)},
};
constexpr Columna kTIngreso[] = {
    {"Id_Ingreso", kLong, N(0), kAuto},
    {"NombreIngreso", kText, E},
    {"CodIngreso", kText, E},
    {"Forma_De_Pago", kLong, N(0)},
};
constexpr Columna kTProveedor[] = {
    {"Id_Proveedor", kLong, N(0), kAuto},
    {"Antiguo", kBoolean, N(0)},
    {"NombreProveedor", kText, E},
    {"CodProveedor", kText, E},
    {"Nombre", kText, E},
    {"Direccion", kText, E},
    {"NIF", kText, E},
    {"Encargado", kText, E},
    {"Telefono", kText, E},
    {"Localidad", kText, E},
    {"Provincia", kText, E},
    {"Fax", kText, E},
    {"Email", kText, E},
    {"CPostal", kText, E},
    {"Detalle", kMemo, E},
    {"CuentaContable", kText, S("400")},
};
// Id_Aditivo is not in this list. Generar_AditivosPorFamilia puts it first, with the fourth field
// chosen by its autonumerico flag.
constexpr Columna kAditivosPorFamilia[] = {
    {"Id_AditivoWM", kLong, N(0)},
    {"Id_Familia_Aditivos", kLong, N(0)},
    {"Nombre", kText, E},
    {"Nombre_Corto", kText, E},
    {"Precio", kDouble, N(0)},
    {"IVA", kCurrency, N(0)},
    {"PCoste", kCurrency, N(0)},
    {"Peso", kDouble, N(1)},
    {"Grupo", kLong, N(0)},
    {"Doble", kBoolean, N(0)},
    {"Orden", kLong, N(0)},
};
constexpr Columna kAditivosPorMesa[] = {
    {"ID", kLong, N(0), kAuto},
    {"IDD", kLong, N(0)},
    {"Con", kBoolean, N(-1)},
    {"Doble", kBoolean, N(0)},
    {"IdAditivo", kLong, N(0)},
    {"IdFamilia", kLong, N(0)},
    {"NombreAditivo", kText, E},
    {"Nombre_Corto", kText, E},
    {"Precio", kDouble, N(0)},
    {"Precio_Base", kDouble, N(0)},
    {"Iva", kDouble, N(0)},
    {"IVA1", kCurrency, N(0)},
    {"IVA2", kCurrency, N(0)},
    {"IVA3", kCurrency, N(0)},
    {"IvaServicio", kCurrency, N(0)},
    {"IVARecEq", kCurrency, N(0)},
    {"RecEq", kBoolean, N(0)},
    {"IVA_Incluido", kBoolean, N(-1)},
    {"Rangos", kBoolean, N(0)},
    {"Sumable", kBoolean, N(0)},
    {"Peso", kDouble, N(1)},
    {"Grupo", kLong, N(0)},
    {"Tipo_Venta_Borrada", kBoolean, N(-1)},
};
constexpr Columna kAditivosRangos[] = {
    {"Id_Familia", kLong, N(0)},
    {"Hasta", kLong, N(0)},
    {"Precio", kCurrency, N(0)},
};
constexpr Columna kAditivosPreciosTurnos[] = {
    {"Id_Aditivo", kLong, N(0)},
    {"Turno", kText, E},
    {"Precio", kCurrency, N(0)},
};
constexpr Columna kArticulosFamiliasDeAditivos[] = {
    {"ID_ID", kLong, N(0), kAuto},
    {"Id_Familia_Aditivos", kLong, N(0)},
    {"PluCod", kText, E},
};
constexpr Columna kArticulosRecomendaciones[] = {
    {"Id_Familia_Recomendaciones", kLong, N(0)},
    {"PluCod", kText, E},
};
// Id_Familia_Aditivos is not in this list. Generar_FamiliasDeAditivos puts it first, built from
// its autonumerico flag.
constexpr Columna kFamiliasDeAditivos[] = {
    {"PluCod", kText, E},
    {"Nombre", kText, E},
    {"Obligado", kBoolean, N(0)},
    {"Mostrar_Obligado", kBoolean, N(0)},
    {"Simple", kBoolean, N(0)},
    {"Tipo_Con_Sin", kBoolean, N(-1)},
    {"Tipo_Doble", kBoolean, N(0)},
    {"Tipo_Sin_Resta", kBoolean, N(0)},
    {"Sumable", kBoolean, N(0)},
    {"Grupo", kLong, N(0)},
    {"Descripcion", kText, E},
};
constexpr Columna kFamiliasRecomendaciones[] = {
    {"Id_Familia_Recomendaciones", kLong, N(0), kAuto},
    {"Nombre", kText, E},
};

constexpr Columna kDosificadores[] = {
    {"ID", kLong, N(0), kAuto},
    {"Dosificador", kText, E},
    {"PLU", kText, E},
    {"Articulo", kText, E},
    {"id_Articulo", kLong, N(0)},
};
// This list leaves out the ID, Fecha and Hora columns. Generar_Dosificadores_articulos builds them
// at run time, because the two time columns take a computed text.
constexpr Columna kDosificadores_articulos[] = {
    {"Dosificador", kText, E},
    {"PLU", kText, E},
    {"Articulo", kText, E},
    {"id_Articulo", kLong, N(0)},
    {"Procesado", kBoolean, N(0)},
    {"En_Curso", kBoolean, N(0)},
    {"Seleccionado", kBoolean, N(0)},
};

// The columns of several declarations of one table, in their order, so that a new table
// is made whole in one step.
std::vector<Columna> Juntas(std::initializer_list<std::span<const Columna>> grupos) {
    // Each span is copied in list order. For Agentes, kAgentes' 4 columns come first and
    // kAgentesResto's 19 follow, 23 in all. The spans are only read.
    std::vector<Columna> todas;
    for (auto g : grupos)
        for (const auto& c : g) todas.push_back(c);
    return todas;
}

// The current date or time as the text of a default ("yyyy/mm/dd", "hh:mm:ss").
std::string Ahora(const char* formato) {
    std::time_t t = std::time(nullptr);
    // The tm is zero-initialised, so every field has a value even if localtime_r does not fill it.
    std::tm tm{};
    // localtime_r is the reentrant POSIX form. It writes into this local tm rather than into a
    // static one shared between calls.
    localtime_r(&t, &tm);
    char buf[32];
    // Both formats passed by Generar_Dosificadores_articulos fit the 32-byte buffer. The date
    // format expands to 10 characters and the time format to 8, plus the terminator.
    std::strftime(buf, sizeof buf, formato, &tm);
    return buf;
}

}  // namespace

// --- stock -------------------------------------------------------------------------------------

bool Generar_Almacenes(cls_Db_Control& db) {
    // The columns are declared first, so the table exists when TAbla looks it up for the link test
    // below.
    bool ok = DeclararColumnas(db, "Almacenes", kAlmacenes);
    // In the stock database the table becomes a link to the master's: its indexes are
    // the master file's own, declared when that file is generated.
    if (auto td = db.TAbla("Almacenes"); td && !td->Connect().empty()) return ok;
    // The pattern ok = step && ok puts the step on the left, so it runs even after an earlier
    // failure, and ok stays false once any step fails. For example, if the first index fails, the
    // second is still requested and the function returns false.
    ok = db.CrearIndice("Almacenes", "IxIdAlItIc", true, {"Id_Articulo", "Id_Almacen", "ID_Talla", "ID_Color"}) && ok;
    ok = db.CrearIndice("Almacenes", "IxAlId", false, {"Id_Almacen", "Id_Articulo"}) && ok;
    return ok;
}

bool Generar_Almacenes_Traspasos(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Almacenes_Traspasos", kAlmacenes_Traspasos);
    // The article column of this table is ID_Articulos, so Id_Articulo is left out of
    // the index as the request has always been made.
    ok = db.CrearIndice("Almacenes_Traspasos", "Ix_Ind", false, {"Id_compra", "Id_Articulo", "Id_Almacen"}) && ok;
    // This index is on the confirmation flag alone. It is requested whatever the first index
    // request returned.
    ok = db.CrearIndice("Almacenes_Traspasos", "Ix_Cnf", false, {"Confirmado"}) && ok;
    return ok;
}

bool Generar_T_Almacenes(cls_Db_Control& db) { return DeclararColumnas(db, "T_Almacenes", kT_Almacenes); }
bool Generar_T_Articulos_Almacen(cls_Db_Control& db) {
    return DeclararColumnas(db, "T_Articulos_Almacen", kT_Articulos_Almacen);
}
bool Generar_T_Escandallo(cls_Db_Control& db) { return DeclararColumnas(db, "T_Escandallo", kT_Escandallo); }

// --- agents, waiters and functions ----------------------------------------------------------

bool Generar_Agentes_Tipos(cls_Db_Control& db) {
    // The columns are declared before the recordset is opened, so the seed row below can write
    // Nombre and Invitaciones into a table that lacked them.
    const bool ok = DeclararColumnas(db, "Agentes_Tipos", kAgentes_Tipos);
    auto rs = db.DBActual()->OpenRecordset("Select * from Agentes_Tipos", jet::RecordsetType::Dynaset);
    // Only a table with no rows at all is seeded. A table holding any row, even one without
    // Id_Tipo 1, is left unchanged.
    if (rs->Eof()) {
        rs->AddNew();
        rs->SetValue("Id_Tipo", vb::Variant::Long(1));
        rs->SetValue("Nombre", vb::Variant(std::string("PERSONAL")));
        rs->SetValue("Invitaciones", vb::Variant::Long(-1));
        rs->Update();
    }
    // Writing the seed row does not change the result. The function returns the outcome of the
    // column declaration only.
    rs->Close();
    return ok;
}

bool Generar_Agentes(cls_Db_Control& db) {
    // The full 23-column list goes to CrearTablaEntera, and its result is ignored here. The
    // declarations that follow cover a table that already existed.
    CrearTablaEntera(db, "Agentes", Juntas({kAgentes, kAgentesResto}));
    bool ok = DeclararColumnas(db, "Agentes", kAgentes);
    // In Jet SQL, '' & tarjeta turns a Null Tarjeta into an empty string. Rows whose Tarjeta is
    // Null or empty therefore get their Codigo, and rows that have a card keep it. The statement's
    // outcome is not checked.
    db.ExecuteSQL("update Agentes Set Tarjeta=Codigo where '' & tarjeta like ''");
    ok = DeclararColumnas(db, "Agentes", kAgentesResto) && ok;
    // Generar_Agentes_Tipos is on the left, so the types table is generated even when the agent
    // columns failed. The result is false if either side failed.
    return Generar_Agentes_Tipos(db) && ok;
}

bool Generar_TCamarero(cls_Db_Control& db, bool autonumerico) {
    // The flag chooses the id column: with autonumerico it carries N(0) and kAuto, otherwise N(1)
    // and no fourth field. The Generar call below passes the matching pair of values.
    const Columna id[] = {autonumerico ? Columna{"Id_Camarero", kLong, N(0), kAuto} : Columna{"Id_Camarero", kLong, N(1)}};
    // The list is the id, 22 columns and 4 permissions, 27 in all. nueva keeps CrearTablaEntera's
    // result, and a true value alone is enough to run the permissions step below.
    const bool nueva = CrearTablaEntera(db, "TCamarero", Juntas({id, kTCamarero, kTCamareroPermisos}));
    bool ok = autonumerico ? db.Generar("TCamarero", "Id_Camarero", kLong, vb::Variant::Long(0), kAuto)
                           : db.Generar("TCamarero", "Id_Camarero", kLong, vb::Variant::Long(1), 0);
    ok = DeclararColumnas(db, "TCamarero", kTCamarero) && ok;
    // The permissions arrive once, all granted; later changes are never overwritten.
    if (nueva || !db.ExisteCampo("TCamarero", "Permisos1")) {
        ok = DeclararColumnas(db, "TCamarero", kTCamareroPermisos) && ok;
        // The update has no WHERE clause, so every row present gets -1 in all four permission
        // columns. Its outcome is not counted in ok.
        db.ExecuteSQL(std::string("Update TCamarero set Permisos1=-1") + " , Permisos2=-1,Permisos3=-1,Permisos4=-1 ");
    }
    return ok;
}

bool Generar_Funciones(cls_Db_Control& db) { return DeclararColumnas(db, "Funciones", kFunciones); }
bool Generar_Coordinadores(cls_Db_Control& db) { return DeclararColumnas(db, "Coordinadores", kCoordinadores); }

// --- keyboards and article codes -----------------------------------------------------------

bool Generar_Teclado(cls_Db_Control& db, std::string_view tabla) {
    // The columns go to the table named by tabla, while both index requests below always name
    // Teclado. When tabla is another name, the indexes are still requested on Teclado.
    bool ok = DeclararColumnas(db, tabla, kTeclado);
    // Both keyboards index the first one's table.
    ok = db.HacerIndice("Teclado", "Nombre_Articulo", "INDICE", false) && ok;
    ok = db.HacerIndice("Teclado", "Id_Codigo", "IndiceIdCodigo", false) && ok;
    return ok;
}

bool Generar_PLUAnadir(cls_Db_Control& db) { return DeclararColumnas(db, "PLUAñadir", kPLUAñadir); }
bool Generar_PLU_PLU2(cls_Db_Control& db) { return DeclararColumnas(db, "PLU_PLU2", kPLU_PLU2); }

// --- terminals, layouts, cash entries and suppliers ----------------------------------------

bool Generar_T_TPV(cls_Db_Control& db) { return DeclararColumnas(db, "T_TPV", kT_TPV); }
bool Generar_T_Facturas(cls_Db_Control& db) { return DeclararColumnas(db, "T_Facturas", kT_Facturas); }
bool Generar_T_Facturas_Datos(cls_Db_Control& db) { return DeclararColumnas(db, "T_Facturas_Datos", kT_Facturas_Datos); }
bool Generar_TIngreso(cls_Db_Control& db) { return DeclararColumnas(db, "TIngreso", kTIngreso); }
bool Generar_TProveedor(cls_Db_Control& db) { return DeclararColumnas(db, "TProveedor", kTProveedor); }

// --- modifiers and recommendations ---------------------------------------------------------

bool Generar_AditivosPorFamilia(cls_Db_Control& db, bool autonumerico) {
    // The id column is built from the flag: kAuto with autonumerico, 0 otherwise. Its third field
    // is N(0) either way, and Generar below receives the same values.
    const Columna id[] = {{"Id_Aditivo", kLong, N(0), autonumerico ? kAuto : 0}};
    // CrearTablaEntera's result is ignored here; only Generar and DeclararColumnas count toward
    // the result.
    CrearTablaEntera(db, "AditivosPorFamilia", Juntas({id, kAditivosPorFamilia}));
    bool ok = db.Generar("AditivosPorFamilia", "Id_Aditivo", kLong, vb::Variant::Long(0), autonumerico ? kAuto : 0);
    // DeclararColumnas is on the left, so it runs even when Generar failed.
    return DeclararColumnas(db, "AditivosPorFamilia", kAditivosPorFamilia) && ok;
}
bool Generar_AditivosPorMesa(cls_Db_Control& db) { return DeclararColumnas(db, "AditivosPorMesa", kAditivosPorMesa); }
bool Generar_AditivosRangos(cls_Db_Control& db) { return DeclararColumnas(db, "AditivosRangos", kAditivosRangos); }
bool Generar_AditivosPreciosTurnos(cls_Db_Control& db) {
    return DeclararColumnas(db, "AditivosPreciosTurnos", kAditivosPreciosTurnos);
}
bool Generar_ArticulosFamiliasDeAditivos(cls_Db_Control& db) {
    return DeclararColumnas(db, "ArticulosFamiliasDeAditivos", kArticulosFamiliasDeAditivos);
}
bool Generar_ArticulosRecomendaciones(cls_Db_Control& db) {
    return DeclararColumnas(db, "ArticulosRecomendaciones", kArticulosRecomendaciones);
}
bool Generar_FamiliasDeAditivos(cls_Db_Control& db, bool autonumerico) {
    // This follows the same steps as Generar_AditivosPorFamilia, with Id_Familia_Aditivos as the
    // id column.
    const Columna id[] = {{"Id_Familia_Aditivos", kLong, N(0), autonumerico ? kAuto : 0}};
    CrearTablaEntera(db, "FamiliasDeAditivos", Juntas({id, kFamiliasDeAditivos}));
    bool ok = db.Generar("FamiliasDeAditivos", "Id_Familia_Aditivos", kLong, vb::Variant::Long(0), autonumerico ? kAuto : 0);
    return DeclararColumnas(db, "FamiliasDeAditivos", kFamiliasDeAditivos) && ok;
}
bool Generar_FamiliasRecomendaciones(cls_Db_Control& db) {
    return DeclararColumnas(db, "FamiliasRecomendaciones", kFamiliasRecomendaciones);
}

// --- drink dispensers ---------------------------------------------------------------------

bool Generar_Dosificadores(cls_Db_Control& db) { return DeclararColumnas(db, "Dosificadores", kDosificadores); }

bool Generar_Dosificadores_articulos(cls_Db_Control& db) {
    // The date and time of a reading default to the moment the column was first
    // declared, as text. A column that exists keeps the default it was given, so a
    // later run declares nothing new.
    auto momento = [&](const char* campo, const char* formato) {
        // CAmpo is given the table that TAbla finds. Only a column that already exists and has a
        // non-empty DefaultValue supplies the text.
        if (auto f = db.CAmpo(db.TAbla("Dosificadores_articulos"), campo); f && !f->DefaultValue().empty())
            return f->DefaultValue();
        // Otherwise the current local date or time is used, formatted by Ahora.
        return Ahora(formato);
    };
    // Fecha and Hora are checked separately. One can keep an existing default while the other
    // takes the current moment.
    const std::string fecha = momento("Fecha", "%Y/%m/%d"), hora = momento("Hora", "%H:%M:%S");
    // fecha and hora are locals that last until the function returns. The c_str() pointers placed
    // in cabecera therefore stay valid through CrearTablaEntera and both DeclararColumnas calls.
    const Columna cabecera[] = {{"ID", kLong, N(0), kAuto}, {"Fecha", kDate, S(fecha.c_str())}, {"Hora", kDate, S(hora.c_str())}};
    CrearTablaEntera(db, "Dosificadores_articulos", Juntas({cabecera, kDosificadores_articulos}));
    // The three header columns are declared first, then the seven columns of
    // kDosificadores_articulos. The second declaration runs whatever the first returned.
    bool ok = DeclararColumnas(db, "Dosificadores_articulos", cabecera);
    return DeclararColumnas(db, "Dosificadores_articulos", kDosificadores_articulos) && ok;
}
