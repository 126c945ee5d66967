// Statistics tables of the sales databases and the log of price changes since the
// last cash-up.
#include "data/schema/TablasEstadisticas.h"

#include <iterator>
#include <string>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"

namespace Mod_Generar_Bases_Tablas {

using namespace Esquema;

namespace {

// Orden numbers the changes in the order they were made.
constexpr Columna kActPrecios[] = {
    {"Orden", kLong, E, kAuto},
    {"ID_Articulo", kLong, E},
    {"Id_Tarifa", kLong, E},
    {"Precio", kCurrency, E},
};

// Per-article totals of quantity sold and quantity invited; quantities are Currency so fractional
// units keep their decimals.
constexpr Columna kVentasConsumos[] = {
    {"ID_Tpv", kLong, E},
    {"Nombre_Articulo", kText, E},
    {"Id_Articulo", kLong, E},
    {"Cantidad", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Porcien_Invitado", kCurrency, E},
};

// Invitado_Tipo_Identificador_Nombre defaults to the quoted text "0", so a new row holds the
// string 0 rather than an empty value; Ventas_Totales declares the same column with the same
// default.
constexpr Columna kComensales[] = {
    {"ID_Tpv", kLong, E},
    {"Nombre_TPV", kText, E},
    {"Fecha", kDate, E},
    {"Fecha_Cierre", kDate, E},
    {"Hora", kDate, E},
    {"Camarero", kText, E},
    {"Cantidad", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Pagado", kCurrency, E},
    {"Invitado", kCurrency, E},
    {"Mesa", kCurrency, E},
    {"Comensales", kCurrency, E},
    {"Invitado_Tipo_Identificador", kLong, E},
    {"Invitado_Tipo_Identificador_Nombre", kText, S("\"0\"")},
    {"PCoste", kCurrency, E},
};

// Followed by the hourly columns.
constexpr Columna kVentasHoras[] = {
    {"ID_Tpv", kLong, E},
    {"Nombre_TPV", kText, E},
    {"Fecha", kDate, E},
    {"Fecha_Cierre", kDate, E},
    {"Camarero", kText, E},
    {"Id_Camarero", kLong, E},
    {"Nombre", kText, E},
    {"Nombre_Talla", kText, E},
    {"Nombre_Color", kText, E},
    {"CodPLU", kText, E},
    {"Id_Articulo", kLong, E},
    {"Id_Talla", kLong, E},
    {"Id_Color", kLong, E},
    {"Familia", kText, E},
    {"Id_Familia", kLong, E},
};

// Per-terminal consumption by article name, with paid, invited and cost amounts next to the
// quantities.
constexpr Columna kConsumosProducto[] = {
    {"Id_TPV", kLong, E},
    {"Nombre_TPV", kText, E},
    {"Nombre", kText, E},
    {"Cantidad", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Pagado", kCurrency, E},
    {"Invitado", kCurrency, E},
    {"Coste", kCurrency, E},
};

// Stock reconciliation between two inventories: the inventory columns are Long while every
// Cantidad_, Derrama_ and Ratio_ column is Currency, so the counted stock has no fraction but the
// derived quantities may.
constexpr Columna kConsumosReal[] = {
    {"Nombre_Almacen", kText, E},
    {"Inventario_Inicial", kLong, E},
    {"Inventario_Final", kLong, E},
    {"Fecha_Inicial", kDate, E},
    {"Fecha_Final", kDate, E},
    {"Id_Articulo", kLong, E},
    {"Nombre", kText, E},
    {"Cantidad_Venta", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Cantidad_Combinada", kCurrency, E},
    {"Cantidad_Conocida", kCurrency, E},
    {"Cantidad_Real", kCurrency, E},
    {"Cantidad_Entre_Inventarios", kCurrency, E},
    {"Cantidad_Compras", kCurrency, E},
    {"Cantidad_Trasladada", kCurrency, E},
    {"Derrama_Positiva", kCurrency, E},
    {"Ratio_Positivo", kCurrency, E},
    {"Derrama_Negativa", kCurrency, E},
    {"Ratio_Negativo", kCurrency, E},
};

// The widest statistics layout: one row per sold article with its terminal, waiter, size, colour,
// family, paid and invited amounts, cost and tax; Idd closes the list.
constexpr Columna kVentasTotales[] = {
    {"Fecha", kDate, E},
    {"Fecha_Cierre", kDate, E},
    {"ID_Tpv", kLong, E},
    {"TPV", kText, E},
    {"Camarero", kText, E},
    {"Id_Camarero", kLong, E},
    {"Nombre_Articulo", kText, E},
    {"Nombre_Talla", kText, E},
    {"Nombre_Color", kText, E},
    {"Nombre_Familia", kText, E},
    {"Id_Articulo", kLong, E},
    {"Id_Familia", kLong, E},
    {"Id_Talla", kLong, E},
    {"Id_Color", kLong, E},
    {"PLU", kText, E},
    {"Cantidad", kCurrency, E},
    {"Cantidad_Invitada", kCurrency, E},
    {"Pagado", kCurrency, E},
    {"Pagado_Subtotal", kCurrency, E},
    {"Invitado", kCurrency, E},
    {"Invitado_Subtotal", kCurrency, E},
    {"Invitado_Tipo", kCurrency, E},
    {"Invitado_Tipo_Identificador", kLong, E},
    {"Invitado_Tipo_Identificador_Nombre", kText, S("\"0\"")},
    {"PCoste", kCurrency, E},
    {"PCoste_Total", kCurrency, E},
    {"IVA", kCurrency, E},
    {"IVAC", kCurrency, E},
    {"Idd", kLong, E},
};

}  // namespace

// Returns DeclararColumnas' result directly, so the caller sees false only when that one
// declaration step fails.
bool Generar_Act_Precios(cls_Db_Control& db) { return DeclararColumnas(db, "Act_Precios", kActPrecios); }

bool Generar_Ventas_Consumos(cls_Db_Control& db) { return DeclararColumnas(db, "Ventas_Consumos", kVentasConsumos); }

bool Generar_Comensales(cls_Db_Control& db) { return DeclararColumnas(db, "Comensales", kComensales); }

// Example: 15 fixed columns plus 4 groups of 24 gives 111 columns, ending with CI23.
bool Generar_VentasHoras(cls_Db_Control& db) {
    // Four groups of 24 hourly columns after the fixed ones, named with the hour as a
    // plain number (V0, V23); declared in one list, so a new table is made in one step.
    std::vector<std::string> nombres;
    // Group is the outer loop and hour the inner one, so the order is V0..V23, I0..I23, CV0..CV23,
    // CI0..CI23.
    for (const char* grupo : {"V", "I", "CV", "CI"})
        for (int hora = 0; hora < 24; ++hora) nombres.push_back(grupo + std::to_string(hora));
    std::vector<Columna> columnas;
    // Sized once for the 15 fixed and 96 hourly entries, so the appends below never reallocate.
    columnas.reserve(std::size(kVentasHoras) + nombres.size());
    // The fixed columns go first, so in a new table they come before every hourly column.
    for (const auto& c : kVentasHoras) columnas.push_back(c);
    // Unlike the fixed columns, each hourly one has a numeric default of 0, so a row written
    // without an hour's figure holds 0 in that column.
    for (const auto& n : nombres) columnas.push_back({n, kCurrency, N(0)});
    // The whole list goes to DeclararColumnas in a single call.
    return DeclararColumnas(db, "VentasHoras", columnas);
}

// Per-product consumption table; the declaration list is kConsumosProducto.
bool Generar_Consumos_Producto(cls_Db_Control& db) {
    return DeclararColumnas(db, "Consumos_Producto", kConsumosProducto);
}

// Declares the inventory reconciliation table from kConsumosReal.
bool Generar_Consumos_Real(cls_Db_Control& db) { return DeclararColumnas(db, "Consumos_Real", kConsumosReal); }

// Declares Ventas_Totales from kVentasTotales.
bool Generar_Ventas_Totales(cls_Db_Control& db) { return DeclararColumnas(db, "Ventas_Totales", kVentasTotales); }

}  // namespace Mod_Generar_Bases_Tablas
