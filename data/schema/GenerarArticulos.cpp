// Generators of the article tables: the articles table with its bottle definitions and
// loyalty counters, article codes, types and components, order and visibility per
// terminal, and the families.
#include <iterator>
#include <string_view>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"
#include "platform/jet/Connection.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

using namespace Esquema;

namespace {

// Columns of Articulos, declared in this order. Each boolean default N(0) becomes the text "0" in
// a new table's declaration. IvaCompra and IvaVenta carry R, so their type is checked again on
// every run. The date defaults are texts, so "Now()" is stored as written.
constexpr Columna kArticulos[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Grupo_Talla", kLong, N(0)},
    {"Id_Grupo_Color", kLong, N(0)},
    {"Id_Tipo_Periodo", kLong, N(1)},
    {"Id_Grupo", kLong, N(0)},
    {"Orden", kLong, N(0)},
    {"Invisible", kBoolean, N(0)},
    {"Informativo", kBoolean, N(0)},
    {"is_document_fee", kBoolean, N(0)},
    {"venta_por_unidades", kBoolean, N(0)},
    {"Nombre", kText, E},
    {"Imprimir", kText, E},
    {"Codigo", kText, E},
    {"PrecisionPTS", kInteger, N(0)},
    {"PrecisionEUR", kInteger, N(2)},
    {"IvaCompra", kCurrency, N(0), 0, R},
    {"IvaVenta", kCurrency, N(0), 0, R},
    {"IvaVenta2", kCurrency, N(0)},
    {"IvaServicio", kCurrency, N(0)},
    {"PLU", kText, E},
    {"Modificado", kBoolean, N(0)},
    {"Nombre1", kText, E},
    {"Nombre2", kText, E},
    {"Nombre3", kText, E},
    {"Nombre4", kText, E},
    {"Tipo_Compra", kBoolean, N(0)},
    {"Tipo_multi_precio", kBoolean, N(0)},
    {"NombrePlural", kText, N(0)},
    {"Puntimax_Contador", kText, E},
    {"Puntimax_Contador_Cantidad", kLong, N(1)},
    {"Recarga_Contador", kLong, N(0)},
    {"Recarga_Contador_numero", kLong, N(0)},
    {"PrecioBaseCompra", kCurrency, N(0)},
    {"PrecioBaseVenta", kCurrency, N(0)},
    {"DatosDefPrecios", kLong, N(0)},
    {"ID_Tipo_Periodo", kLong, N(0)},
    {"Unidades", kLong, N(0)},
    {"ExentoDeTarifas", kBoolean, N(0)},
    {"Temporal", kBoolean, N(0)},
    {"Temporal_Fraccion", kLong, N(1)},
    {"Temporal_Red_Importe", kCurrency, N(0)},
    {"Temporal_Red_Fraccion", kCurrency, N(0)},
    {"Temporal_Importe_Ini", kCurrency, N(0)},
    {"Temporal_Importe_Min", kCurrency, N(0)},
    {"Color", kLong, N(0)},
    {"ColorFuente", kLong, N(0)},
    {"Uni_Contiene", kCurrency, N(1)},
    {"TxT_Unitario", kText, S("L")},
    {"Cant_Unitario", kCurrency, N(1)},
    {"Dias_Caduca", kLong, N(0)},
    {"Formato_lote", kText, S("MMYYYY")},
    {"Conservacion", kText, E},
    {"TxT_Ingredientes", kMemo, E},
    {"Reg_Sanitario", kText, E},
    {"TxTBuscar1", kText, E},
    {"TxTBuscar2", kText, E},
    {"TxTBuscar3", kText, E},
    {"TxTBuscar4", kText, E},
    {"Fecha_Hora_Alta", kDate, S("Now()")},
    {"Fecha_Hora_Modi", kDate, S("Now()")},
    {"Fecha_Hora_Updt", kDate, S("Now()")},
    {"Guid", kGuid, E},
};
// Type and visibility columns, declared on Articulos after its indexes. A default of N(-1) is the
// Long -1, which the table declaration writes as "-1".
constexpr Columna kArticulosTipos[] = {
    {"Tipo_Botella", kBoolean, N(0)},
    {"Tipo_Entrada", kBoolean, N(0)},
    {"Tipo_Entrada_Grupo_Torno", kLong, N(0)},
    {"Tipo_Entrada_Numero_Validaciones", kLong, N(0)},
    {"Tipo_Entrada_Asociar", kLong, N(0)},
    {"Tipo_Entrada_Numero", kLong, N(0)},
    {"Tipo_Entrada_Cantidad", kLong, N(0)},
    {"Tipo_Entrada_Dias", kLong, N(0)},
    {"Tipo_Entrada_Importe", kLong, N(0)},
    {"Tipo_Recarga", kBoolean, N(0)},
    {"Tipo_Recarga_Cantidad", kCurrency, N(0)},
    {"Tipo_Recarga_Regalo_Cantidad", kCurrency, N(0)},
    {"visible_en_ventas", kBoolean, N(-1)},
    {"visible1", kBoolean, N(-1)},
    {"visible2", kBoolean, N(-1)},
    {"visible3", kBoolean, N(-1)},
    {"visible4", kBoolean, N(-1)},
    {"visible5", kBoolean, N(-1)},
    {"visible6", kBoolean, N(-1)},
    {"visible7", kBoolean, N(-1)},
};
// Bottle contents per article. Generar_Articulos declares it through Generar_Articulos_Botellas.
constexpr Columna kArticulos_Botellas[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Articulo_Incluido", kLong, N(0)},
    {"Cantidad", kCurrency, N(0)},
    {"Caducidad_Dias", kLong, N(0)},
};
constexpr Columna kContadores[] = {
    {"Id_Contador", kLong, N(0)},
    {"Nombre", kText, E},
};

// The primary index IxArItIcCo covers all five columns, so a row repeats only when every one of
// them matches.
constexpr Columna kArticulos_Codigos[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Codigo", kText, E},
    {"Id_Talla", kLong, N(0)},
    {"Id_Color", kLong, N(0)},
    {"Id_Variable", kLong, N(0)},
};
// Nombre is the primary key (IxAr), which Grabar_Variable_Codigo relies on when it finds a
// variable by its name.
constexpr Columna kArticulos_Codigos_Variables[] = {
    {"Id_Variable", kLong, N(0)},
    {"Id_TipoArticulo", kLong, N(0)},
    {"Nombre", kText, E},
};
constexpr Columna kArticulos_Con_Articulos[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Articulo_Relacion", kLong, N(0)},
    {"Cantidad", kCurrency, N(0)},
    {"Valor", kCurrency, N(1)},
    {"Id_Almacen", kLong, N(0)},
    {"RegaloEnPack", kBoolean, N(0)},
};
constexpr Columna kArticulos_Tipos[] = {
    {"Id_Articulo", kLong, N(1)},
    {"Id_Tipo", kLong, N(1)},
};
constexpr Columna kArticulos_Tipos_Nombres[] = {
    {"Id_Tipo", kLong, N(0)},
    {"Nombre", kText, E},
};
constexpr Columna kFamilias_Orden_TPV[] = {
    {"Id_Familia", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Orden", kLong, N(0)},
};
constexpr Columna kArticulos_Orden_TPV[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Familia", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Orden", kLong, N(0)},
};
constexpr Columna kArticulos_Invisibles_TPV[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Familia", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Invisible", kBoolean, N(0)},
};
constexpr Columna kFamilias_Invisibles_TPV[] = {
    {"Id_Familia", kLong, N(0)},
    {"Id_TPV", kLong, N(0)},
    {"Invisible", kBoolean, N(0)},
};
constexpr Columna kArticulos_Familias[] = {
    {"Id_Articulo", kLong, N(0)},
    {"Id_Familia", kLong, N(0)},
};
constexpr Columna kArticulos_Familias_Grupos[] = {
    {"Id_Grupo", kLong, N(0)},
    {"Nombre", kText, E},
    {"Codigo", kText, E},
};
constexpr Columna kArticulos_Familias_Nombres[] = {
    {"Id_Familia", kLong, N(0)},
    {"id_Grupo_Usuarios", kLong, N(0)},
    {"Nombre", kText, E},
    {"Nombre1", kText, E},
    {"Nombre2", kText, E},
    {"Nombre3", kText, E},
    {"Nombre4", kText, E},
    {"Color", kLong, N(0)},
    {"ColorFuente", kLong, N(0)},
    {"id_FamiliaGemela", kLong, N(0)},
    {"id_FamiliaGemelaTpv", kLong, N(0)},
    {"Seccion", kText, E},
    {"Codigo", kText, S("0")},
    {"Id_Padre", kLong, N(0)},
    {"Id_Grupo", kLong, N(0)},
    {"Unidad_Periodo", kLong, N(0)},
    {"Id_Familia_Tipo", kLong, N(0)},
    {"Seleccionable", kBoolean, N(0)},
    {"Divisible", kBoolean, N(0)},
    {"Pago_Al_Final", kBoolean, N(0)},
    {"Orden", kLong, N(0)},
    {"visible_en_ventas", kBoolean, N(-1)},
    {"visible1", kBoolean, N(-1)},
    {"visible2", kBoolean, N(-1)},
    {"visible3", kBoolean, N(-1)},
    {"visible4", kBoolean, N(-1)},
    {"visible5", kBoolean, N(-1)},
    {"visible6", kBoolean, N(-1)},
    {"visible7", kBoolean, N(-1)},
};

// One code variable: the Id_Variable to write and the name used to find its row.
struct VariableCodigo {
    std::int32_t id;
    const char* nombre;
};
// The code variables of article type 10, written on every run.
constexpr VariableCodigo kVariablesCodigos[] = {
    {10, "Subtitulo"}, {12, "Autor"}, {14, "ISBN"}, {15, "Ubicacion"}, {16, "Palabras_Clave"},
    {17, "Palabras_Libres"}, {18, "P.Activos"}, {19, "Excipientes"}, {20, "Dispensación"},
    {21, "Tipo de medicamento"}, {22, "Comercializado"}, {23, "Receta"}, {24, "Estupefaciente"},
    {25, "Psicotropo"}, {26, "Antibiótico"}};

}  // namespace

// Also called from Generar_Articulos, so declaring Articulos brings this table along.
bool Generar_Articulos_Botellas(cls_Db_Control& db) { return DeclararColumnas(db, "Articulos_Botellas", kArticulos_Botellas); }

bool Generar_Contadores(cls_Db_Control& db) { return DeclararColumnas(db, "Contadores", kContadores); }

// Makes Articulos whole when it is missing, then declares columns, drops old columns, makes
// indexes and adds the dependent tables. Each counted step is ANDed into ok after the call, so a
// failure never skips the steps after it.
bool Generar_Articulos(cls_Db_Control& db) {
    {
        // A new table is made whole, with the indexes asked for below.
        std::vector<Columna> todas(std::begin(kArticulos), std::end(kArticulos));
        todas.insert(todas.end(), std::begin(kArticulosTipos), std::end(kArticulosTipos));
        // IXN's key is Nombre and then Id_Articulo, so two articles may share a name as long as
        // their Id_Articulo differs.
        constexpr std::string_view clave[] = {"Nombre", "Id_Articulo"};
        constexpr std::string_view n1[] = {"Nombre1", "Id_Articulo"}, n2[] = {"Nombre2", "Id_Articulo"},
                                   n3[] = {"Nombre3", "Id_Articulo"}, n4[] = {"Nombre4", "Id_Articulo"},
                                   id[] = {"Id_Articulo"};
        const Primario primario{"IXN", clave};
        const Indice indices[] = {{"IXN1", n1}, {"IXN2", n2}, {"IXN3", n3}, {"IXN4", n4}, {"IXIDA", id}};
        // The result (whether the table was missing) is ignored. The declarations and index calls
        // below run either way and find made whatever this call made.
        CrearTablaEntera(db, "Articulos", todas, &primario, indices);
    }
    // On a table the file already has, this adds only the columns it lacks.
    bool ok = DeclararColumnas(db, "Articulos", kArticulos);
    ok = db.BorrarCampo("Articulos", "id_Familia") && ok;
    ok = db.CrearIndice("Articulos", "IXN", true, {"Nombre", "Id_Articulo"}) && ok;
    // Makes IXN1 to IXN4. For example, "1" gives the index IXN1 over Nombre1 and Id_Articulo, all
    // non-unique.
    for (const char* n : {"1", "2", "3", "4"})
        ok = db.CrearIndice("Articulos", std::string("IXN") + n, false, {std::string("Nombre") + n, "Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos", "IXIDA", false, {"Id_Articulo"}) && ok;
    // Runs after the indexes on purpose: the type columns are only added to an existing table once
    // its base columns and indexes are in place.
    ok = DeclararColumnas(db, "Articulos", kArticulosTipos) && ok;
    ok = Generar_Articulos_Botellas(db) && ok;
    ok = Generar_Contadores(db) && ok;
    // Each of the three drops is counted in ok.
    for (const char* c : {"Precio_Base", "Porcent_Iva", "Tipo"}) ok = db.BorrarCampo("Articulos", c) && ok;
    // Tables of an older layout: dropped when empty, kept aside when they hold rows.
    ok = QuitarTabla(db, "Articulos_Grupos") && ok;
    // QuitarTabla answers true both when the table is gone and when its rows are kept aside under
    // a "_Antigua" name.
    ok = QuitarTabla(db, "Nombres_Articulos_Grupos") && ok;
    // The result is not counted, so a failure here leaves ok unchanged.
    db.CampoAutonumerico("Articulos", "Id_Articulo");
    // Only where the table was left without a primary key; the engine refuses a second
    // one, and that refusal is no failure.
    db.HacerIndice("Articulos", "Id_Articulo", "Id_Articulo", true);
    // True only when every counted declaration, drop, index and dependent table succeeded.
    return ok;
}

// Finds the variable's row by Nombre with a like test and overwrites Id_Variable, Id_TipoArticulo
// and Nombre, adding the row if none matched. The recordset is opened and closed on each call.
void Grabar_Variable_Codigo(cls_Db_Control& db, std::int32_t id_variable, std::int32_t tipo_articulo, std::string_view nombre) {
    auto rs = db.DBActual()->OpenRecordset("Articulos_Codigos_Variables", jet::RecordsetType::Dynaset);
    // FindFirst leaves NoMatch set when no row matches. That case appends a new row; otherwise the
    // first match is edited in place.
    rs->FindFirst("nombre like " + jet::QuoteLiteral(nombre));
    if (rs->NoMatch())
        rs->AddNew();
    else
        rs->Edit();
    rs->SetValue("Id_Variable", vb::Variant::Long(id_variable));
    rs->SetValue("Id_TipoArticulo", vb::Variant::Long(tipo_articulo));
    rs->SetValue("Nombre", vb::Variant(std::string(nombre)));
    rs->Update();
    rs->Close();
}

void Cargar_Variables_Codigos(cls_Db_Control& db) {
    // Writes all fifteen variables with article type 10 on every run. An existing name has its id
    // and type reset to the values in kVariablesCodigos.
    for (const auto& v : kVariablesCodigos) Grabar_Variable_Codigo(db, v.id, 10, v.nombre);
}

// Articulos_Codigos is made whole when missing. Articulos_Codigos_Variables is declared with its
// primary key and loaded, and then the index calls run.
bool Generar_Articulos_Codigos(cls_Db_Control& db) {
    {
        // New tables are made whole, with the indexes asked for below.
        constexpr std::string_view clave[] = {"Id_Articulo", "Id_Talla", "Id_Color", "Codigo", "Id_Variable"};
        constexpr std::string_view articulo[] = {"Id_Articulo"}, codigo[] = {"Codigo"},
                                   codigo_articulo[] = {"Codigo", "Id_Articulo"};
        const Primario primario{"IxArItIcCo", clave};
        const Indice indices[] = {
            {"Id_Articulo", articulo}, {"Codigo", codigo}, {"IXC", codigo_articulo}, {"IXIA", articulo}};
        // Ignoring the result is intended: the declarations and index requests that follow repeat
        // everything this call might have done.
        CrearTablaEntera(db, "Articulos_Codigos", kArticulos_Codigos, &primario, indices);
    }
    bool ok = DeclararColumnas(db, "Articulos_Codigos", kArticulos_Codigos);
    constexpr std::string_view nombre[] = {"Nombre"};
    // Passing the primary index means a missing variables table is created with IxAr already in
    // place.
    ok = DeclararColumnas(db, "Articulos_Codigos_Variables", kArticulos_Codigos_Variables, Primario{"IxAr", nombre}) && ok;
    ok = db.CrearIndice("Articulos_Codigos_Variables", "IxAr", true, {"Nombre"}) && ok;
    // A failure while loading the variables is logged but not counted in ok. Only std::exception
    // is caught here, so other exceptions reach the caller.
    try {
        Cargar_Variables_Codigos(db);
    } catch (const std::exception& e) {
        Registro(std::string("Variables de códigos sin grabar: ") + e.what());
    }
    // Requests the same five-column primary index that the whole-table creation makes, so on a new
    // file it is already there.
    ok = db.CrearIndice("Articulos_Codigos", "IxArItIcCo", true,
                        {"Id_Articulo", "Id_Talla", "Id_Color", "Codigo", "Id_Variable"}) &&
         ok;
    ok = db.HacerIndice("Articulos_Codigos", "Id_Articulo", "Id_Articulo", false) && ok;
    ok = db.HacerIndice("Articulos_Codigos", "Codigo", "Codigo", false) && ok;
    ok = db.CrearIndice("Articulos_Codigos", "IXC", false, {"Codigo", "Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos_Codigos", "IXIA", false, {"Id_Articulo"}) && ok;
    return ok;
}

// Declares the columns first, then drops the old Id_Tipo column. Both results count.
bool Generar_Articulos_Con_Articulos(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Articulos_Con_Articulos", kArticulos_Con_Articulos);
    return db.BorrarCampo("Articulos_Con_Articulos", "Id_Tipo") && ok;
}

bool Generar_Articulos_Tipos(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Articulos_Tipos", kArticulos_Tipos);
    // HacerIndice takes the column first and the index name second: this requests INDICE over
    // Id_Articulo.
    ok = db.HacerIndice("Articulos_Tipos", "Id_Articulo", "INDICE", false) && ok;
    // IxTiAr is the primary key, ordered by type and then article.
    ok = db.CrearIndice("Articulos_Tipos", "IxTiAr", true, {"Id_Tipo", "Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos_Tipos", "IXI", false, {"Id_Tipo", "Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos_Tipos", "IxAr", false, {"Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos_Tipos", "IXIDA", false, {"Id_Articulo"}) && ok;
    return ok;
}

bool Generar_Articulos_Tipos_Nombres(cls_Db_Control& db) {
    return DeclararColumnas(db, "Articulos_Tipos_Nombres", kArticulos_Tipos_Nombres);
}

bool Generar_Familias_Orden_TPV(cls_Db_Control& db) { return DeclararColumnas(db, "Familias_Orden_TPV", kFamilias_Orden_TPV); }
bool Generar_Articulos_Orden_TPV(cls_Db_Control& db) {
    return DeclararColumnas(db, "Articulos_Orden_TPV", kArticulos_Orden_TPV);
}
bool Generar_Articulos_Invisibles_TPV(cls_Db_Control& db) {
    return DeclararColumnas(db, "Articulos_Invisibles_TPV", kArticulos_Invisibles_TPV);
}
bool Generar_Familias_Invisibles_TPV(cls_Db_Control& db) {
    return DeclararColumnas(db, "Familias_Invisibles_TPV", kFamilias_Invisibles_TPV);
}

// Only the reversed pair IxFaAr is primary, so each family and article pair appears at most once.
bool Generar_Articulos_Familias(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Articulos_Familias", kArticulos_Familias);
    ok = db.CrearIndice("Articulos_Familias", "IxArFa", false, {"Id_Articulo", "Id_Familia"}) && ok;
    ok = db.CrearIndice("Articulos_Familias", "IxFaAr", true, {"Id_Familia", "Id_Articulo"}) && ok;
    return ok;
}

bool Generar_Articulos_Familias_Grupos(cls_Db_Control& db) {
    return DeclararColumnas(db, "Articulos_Familias_Grupos", kArticulos_Familias_Grupos);
}

// Families get the same make-whole step as articles: primary IXF over Nombre and Id_Familia, then
// one single-column index for each name and for Id_Familia.
bool Generar_Articulos_Familias_Nombres(cls_Db_Control& db) {
    {
        // A new table is made whole, with the indexes asked for below.
        constexpr std::string_view clave[] = {"Nombre", "Id_Familia"};
        constexpr std::string_view no[] = {"Nombre"}, n1[] = {"Nombre1"}, n2[] = {"Nombre2"}, n3[] = {"Nombre3"},
                                   n4[] = {"Nombre4"}, fa[] = {"Id_Familia"};
        const Primario primario{"IXF", clave};
        const Indice indices[] = {{"IxNo", no}, {"IxN1", n1}, {"IxN2", n2}, {"IxN3", n3}, {"IxN4", n4}, {"IxFa", fa}};
        CrearTablaEntera(db, "Articulos_Familias_Nombres", kArticulos_Familias_Nombres, &primario, indices);
    }
    bool ok = DeclararColumnas(db, "Articulos_Familias_Nombres", kArticulos_Familias_Nombres);
    // Made autonumeric before the indexes are requested. The result is not counted.
    db.CampoAutonumerico("Articulos_Familias_Nombres", "Id_Familia");
    ok = db.CrearIndice("Articulos_Familias_Nombres", "IXF", true, {"Nombre", "Id_Familia"}) && ok;
    // Pairs of index name and column. Each becomes a one-column non-unique index matching those
    // passed to the make-whole step.
    const char* simples[][2] = {{"IxNo", "Nombre"}, {"IxN1", "Nombre1"}, {"IxN2", "Nombre2"},
                                {"IxN3", "Nombre3"}, {"IxN4", "Nombre4"}, {"IxFa", "Id_Familia"}};
    // Each index request is ANDed into ok, so one failed index does not stop the rest.
    for (const auto& ix : simples) ok = db.CrearIndice("Articulos_Familias_Nombres", ix[0], false, {ix[1]}) && ok;
    return ok;
}
