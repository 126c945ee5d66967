// Generators of the article tables: the articles table with its bottle definitions and
// loyalty counters, article codes, types and components, order and visibility per
// terminal, and the families.
#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"

using namespace Esquema;

namespace {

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

}  // namespace

bool Generar_Articulos_Botellas(cls_Db_Control& db) { return DeclararColumnas(db, "Articulos_Botellas", kArticulos_Botellas); }

bool Generar_Contadores(cls_Db_Control& db) { return DeclararColumnas(db, "Contadores", kContadores); }

bool Generar_Articulos(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Articulos", kArticulos);
    ok = db.BorrarCampo("Articulos", "id_Familia") && ok;
    ok = db.CrearIndice("Articulos", "IXN", true, {"Nombre", "Id_Articulo"}) && ok;
    for (const char* n : {"1", "2", "3", "4"})
        ok = db.CrearIndice("Articulos", std::string("IXN") + n, false, {std::string("Nombre") + n, "Id_Articulo"}) && ok;
    ok = db.CrearIndice("Articulos", "IXIDA", false, {"Id_Articulo"}) && ok;
    ok = DeclararColumnas(db, "Articulos", kArticulosTipos) && ok;
    ok = Generar_Articulos_Botellas(db) && ok;
    ok = Generar_Contadores(db) && ok;
    for (const char* c : {"Precio_Base", "Porcent_Iva", "Tipo"}) ok = db.BorrarCampo("Articulos", c) && ok;
    // Tables of an older layout: dropped when empty, kept aside when they hold rows.
    ok = QuitarTabla(db, "Articulos_Grupos") && ok;
    ok = QuitarTabla(db, "Nombres_Articulos_Grupos") && ok;
    db.CampoAutonumerico("Articulos", "Id_Articulo");
    // Only where the table was left without a primary key; the engine refuses a second
    // one, and that refusal is no failure.
    db.HacerIndice("Articulos", "Id_Articulo", "Id_Articulo", true);
    return ok;
}
