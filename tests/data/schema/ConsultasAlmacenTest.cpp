// Stored queries of the stock database on a small stock: two warehouses, three
// articles and a pack of six of one of them.
#include <algorithm>

#include "ExistenciasPequenas.h"
#include "GeneradoresFixture.h"
#include "data/schema/ConsultasAlmacen.h"
#include "data/schema/ConsultasVentas.h"

using namespace Mod_Generar_Bases_Tablas_QRY;

namespace {

// Before each test, the Generadores fixture's database gets the small stock rows and every stock
// query, so tests only read. The creator list keeps each _TRC crosstab after the query named
// before it; the EUR crosstab's stored text reads ALMACEN_ESTADO_INMOVIL_EUR. EXPECT rather than
// ASSERT lets the remaining creators still run after one fails.
class ConsultasAlmacen : public Generadores {
protected:
    void SetUp() override {
        Generadores::SetUp();
        // The crosstab text is built with this mask, so the test at the end finds
        // Format(...,'0.00') in it.
        Mascara_Importes = [] { return std::string("0.00"); };
        // The same kExistenciasPequenas rows that BaseDeExistencias loads into the master
        // database, so both tests expect the same ALMACEN_ESTADO_MINIMO_TRC rows.
        for (const char* sql : kExistenciasPequenas) Ejecutar(sql);
        using G = bool (*)(cls_Db_Control&);
        for (G g : {Crear_QRY_Almacen_Estado_Ex_Pack, Crear_QRY_Almacen_Estado_Ex_Pack_Sin, Crear_QRY_Almacen_Estado,
                    Crear_QRY_Almacen_Prevision_Proveedor, Crear_QRY_Almacen_Estado_TRC, Crear_QRY_Almacen_Estado_Inmovil,
                    Crear_QRY_Almacen_Estado_Inmovil_TRC, Crear_QRY_Almacen_Estado_Inmovil_EUR,
                    Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC, Crear_QRY_Almacen_Estado_Minimo,
                    Crear_QRY_Almacen_Estado_Minimo_TRC, Crear_QRY_Almacen_Estado_Necesario,
                    Crear_QRY_Almacen_Estado_Necesario_TRC})
            EXPECT_TRUE(g(*db));
    }
    // For queries whose row order is not fixed.
    static std::vector<std::string> Ordenadas(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

}  // namespace

TEST_F(ConsultasAlmacen, EstadoDeArticulosDeCompraYTallaColor) {
    // Types 1 and 6 only; an article of both types appears twice.
    EXPECT_EQ(Ordenadas(Filas("SELECT Nombre, Articulo, Cantidad_Actual FROM ALMACEN_ESTADO")),
              (std::vector<std::string>{"BARRA|A10 AGUA|6", "CENTRAL|A10 AGUA|12", "CENTRAL|V11 VINO|10",
                                        "CENTRAL|V11 VINO|10"}));
    // Columns are Articulo and Total, then one per warehouse name.
    EXPECT_EQ(NombresCampos("ALMACEN_ESTADO_TRC"), (std::vector<std::string>{"Articulo", "Total", "BARRA", "CENTRAL"}));
    // Wine's total is 20 because its two ALMACEN_ESTADO rows (types 1 and 6) are both summed. It
    // has no BARRA stock, so that cell is <null>. Water gives 6 + 12 = 18.
    EXPECT_EQ(Filas("ALMACEN_ESTADO_TRC"), (std::vector<std::string>{"A10 AGUA|18|6|12", "V11 VINO|20|<null>|20"}));
}

// Traced: 12 needed × price 1 = 12, with 25 % tax 15, and 12 × average 0.5 = 6.
TEST_F(ConsultasAlmacen, ValoracionPorFilaDeStockYPorPack) {
    // Necesario 12, last purchase price 1 with 25 % tax, average price 0.5.
    EXPECT_EQ(Filas("SELECT Almacen, Articulo, Necesario, Valoracion_Ultima_Compra, Valoracion_Ultima_Compra_IVA, "
                    "Valoracion_Medio_Compra, Coste_Medio_Compra, Talla, Color, H24, ID_ART, ID_ALM "
                    "FROM ALMACEN_ESTADO_EX_PACK_SIN WHERE ID_ART=10 AND ID_ALM=1"),
              (std::vector<std::string>{"CENTRAL|AGUA|12|12|15|6|6|||2|10|1"}));
    // One row per stock row of the small stock.
    EXPECT_EQ(Filas("SELECT Count(*) FROM ALMACEN_ESTADO_EX_PACK_SIN"), (std::vector<std::string>{"4"}));
    // The pack seen through its component's stock in each warehouse: six waters a pack.
    EXPECT_EQ(Ordenadas(Filas("SELECT Almacen, Articulo, ID_ART, Cantidad_Actual, Valoracion_Ultima_Compra, "
                              "Valoracion_Medio_Compra FROM ALMACEN_ESTADO_EX_PACK")),
              (std::vector<std::string>{"BARRA|AGUA PACK|20|1|4|3", "CENTRAL|AGUA PACK|20|2|8|6"}));
}

// CENTRAL water is 12 short, and SERVICIO 5.
TEST_F(ConsultasAlmacen, MinimosNecesidadesEInmovilizadoPorAlmacen) {
    // Maximum 0 (BARRA water) and current = maximum (wine) need nothing.
    EXPECT_EQ(Filas("ALMACEN_ESTADO_NECESARIO"), (std::vector<std::string>{"CENTRAL|12|AGUA", "CENTRAL|5|SERVICIO"}));
    EXPECT_EQ(NombresCampos("ALMACEN_ESTADO_NECESARIO_TRC"),
              (std::vector<std::string>{"Nombre", "Total necesario", "CENTRAL"}));
    // The same three rows BaseDeExistencias reads through the links.
    EXPECT_EQ(Filas("ALMACEN_ESTADO_MINIMO_TRC"),
              (std::vector<std::string>{"AGUA|18|6|12", "SERVICIO|0|<null>|0", "VINO|10|<null>|10"}));
    // Stock of zero value is left out; whole units.
    EXPECT_EQ(Ordenadas(Filas("ALMACEN_ESTADO_INMOVIL")),
              (std::vector<std::string>{"BARRA|3|AGUA", "CENTRAL|40|VINO", "CENTRAL|6|AGUA"}));
    // Water's total is 3 (BARRA) + 6 (CENTRAL) = 9.
    EXPECT_EQ(Filas("ALMACEN_ESTADO_INMOVIL_TRC"), (std::vector<std::string>{"AGUA|9|3|6", "VINO|40|<null>|40"}));
    EXPECT_EQ(NombresCampos("ALMACEN_ESTADO_INMOVIL_EUR_TRC"),
              (std::vector<std::string>{"Nombre", "Total Inmovilizado", "BARRA", "CENTRAL"}));
    EXPECT_NE(TextoConsulta("ALMACEN_ESTADO_INMOVIL_EUR_TRC").find("Format(Sum(ALMACEN_ESTADO_INMOVIL_EUR.Total),'0.00')"),
              std::string::npos);
}

// Storing three queries again leaves the catalogue snapshot unchanged and a single ALMACEN_ESTADO,
// so an existing query is replaced, not duplicated.
TEST_F(ConsultasAlmacen, RegenerarDejaUnaConsultaPorNombre) {
    const std::string antes = Instantanea();
    EXPECT_TRUE(Crear_QRY_Almacen_Estado(*db));
    EXPECT_TRUE(Crear_QRY_Almacen_Estado_TRC(*db));
    EXPECT_TRUE(Crear_QRY_Almacen_Estado_Inmovil_EUR_TRC(*db));
    EXPECT_EQ(Instantanea(), antes);
    EXPECT_EQ(CuantasConsultas("ALMACEN_ESTADO"), 1);
}
