// Generators of the prices, rates and offers tables.
#include <iterator>
#include <string_view>
#include <vector>

#include "data/cls_Db_Control.h"
#include "data/schema/Esquema.h"
#include "data/schema/Generadores.h"

using namespace Esquema;

namespace {

// These are the base T_Precios columns. The size and colour pair is kept in kT_PreciosTallaColor
// and declared after them.
constexpr Columna kT_Precios[] = {
    {"ID_Articulo", kLong, N(0)},
    {"ID_Familia", kLong, N(0)},
    {"Turno", kText, E},
    {"Posicion", kLong, N(0)},
    {"Nombre", kText, E},
    {"PLU", kText, E},
    {"PrecioPts", kCurrency, N(0)},
    {"PorCiento", kCurrency, N(0)},
    {"PCoste", kCurrency, N(0)},
    {"Recargo", kLong, N(0)},
    {"Precio_Alquiler", kLong, N(0)},
    {"IVA_Alquiler", kCurrency, N(0)},
    {"Periodo", kLong, N(0)},
};
constexpr Columna kT_PreciosTallaColor[] = {
    {"Id_Talla", kLong, N(0), 0, R},
    {"ID_Color", kLong, N(0), 0, R},
};
constexpr Columna kOfertas[] = {
    {"Id_Oferta", kLong, N(0)},
    {"Id_Familia", kLong, N(0)},
    {"Descuento", kCurrency, N(0)},
    {"Descuento2", kCurrency, N(0)},
    {"Descuento3", kCurrency, N(0)},
    {"Id_Tipo_Oferta", kLong, N(0)},
    {"Id_Articulo", kLong, N(0)},
    {"Cantidad", kCurrency, N(0)},
    {"Precio", kCurrency, N(0)},
    {"Fecha_Inicio", kDate, N(0)},
    {"Fecha_Final", kDate, N(0)},
    {"Id_Articulo_Regalo", kLong, N(0)},
    {"Cantidad_Regalo", kCurrency, N(0)},
};
constexpr Columna kOfertas_Nombres[] = {
    {"Id_Tipo_Oferta", kLong, N(0)},
    {"Nombre", kText, N(0)},
};
constexpr Columna kTarifas[] = {
    {"Id_Tarifa", kLong, N(0)},
    {"Nombre", kText, E},
    {"Cantidad_Aplicar", kCurrency, N(0)},
    {"Redondear_Cada", kCurrency, N(0)},
    {"AtributosDeRedondeo", kLong, N(0)},
};

}  // namespace

bool Generar_T_Precios(cls_Db_Control& db) {
    {
        // A new table is made whole, with the indexes asked for below.
        std::vector<Columna> todas(std::begin(kT_Precios), std::end(kT_Precios));
        // A new table gets 15 columns: the 13 base ones followed by Id_Talla and ID_Color. This is
        // the same order in which the two DeclararColumnas calls run below.
        todas.insert(todas.end(), std::begin(kT_PreciosTallaColor), std::end(kT_PreciosTallaColor));
        // The three indexes lead with different keys: tu with Turno, ia with Id_Articulo, and fa
        // on Id_Familia alone. The matching CrearIndice calls pass false for all three.
        constexpr std::string_view tu[] = {"Turno", "Id_Articulo", "posicion", "Id_Talla", "Id_Color", "Id_Familia"},
                                   ia[] = {"Id_Articulo", "Turno", "posicion", "Id_Talla", "Id_Color", "Id_Familia"},
                                   fa[] = {"Id_Familia"};
        const Indice indices[] = {{"IxTuIdITICIF", tu}, {"IxIaTuItIc", ia}, {"IxIf", fa}};
        CrearTablaEntera(db, "T_Precios", todas, nullptr, indices);
    }
    bool ok = DeclararColumnas(db, "T_Precios", kT_Precios);
    // This step touches another table, Teclado, for its Precio_Medio_Almacenes column, passing
    // false as the value argument. Its result counts in ok like the T_Precios steps.
    ok = db.Generar("Teclado", "Precio_Medio_Almacenes", kLong, vb::Variant(false)) && ok;
    ok = DeclararColumnas(db, "T_Precios", kT_PreciosTallaColor) && ok;
    ok = db.CrearIndice("T_Precios", "IxTuIdITICIF", false,
                        {"Turno", "Id_Articulo", "posicion", "Id_Talla", "Id_Color", "Id_Familia"}) &&
         ok;
    ok = db.CrearIndice("T_Precios", "IxIaTuItIc", false,
                        {"Id_Articulo", "Turno", "posicion", "Id_Talla", "Id_Color", "Id_Familia"}) &&
         ok;
    ok = db.CrearIndice("T_Precios", "IxIf", false, {"Id_Familia"}) && ok;
    // Generating prices also asks for an index on Teclado's id_Codigo, so this function changes
    // the keyboard table as well as T_Precios.
    ok = db.CrearIndice("Teclado", "INDICEIdCodigo", false, {"id_Codigo"}) && ok;
    return ok;
}

bool Generar_Ofertas(cls_Db_Control& db) { return DeclararColumnas(db, "Ofertas", kOfertas); }

bool Generar_Ofertas_Nombres(cls_Db_Control& db) { return DeclararColumnas(db, "Ofertas_Nombres", kOfertas_Nombres); }

bool Generar_Tarifas(cls_Db_Control& db) {
    bool ok = DeclararColumnas(db, "Tarifas", kTarifas);
    // There are two single-column requests, on Nombre and on Id_Tarifa. Each result is folded into
    // ok, so a failure in the first does not skip the second.
    ok = db.HacerIndice("Tarifas", "Nombre", "Indice", false) && ok;
    ok = db.HacerIndice("Tarifas", "Id_Tarifa", "Autonumericos", false) && ok;
    return ok;
}
