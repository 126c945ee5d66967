// Ticket, tax, payment, cost, closing, rental, cancellation and pending-X tables.
#include <map>

#include "GeneradoresFixture.h"
#include "data/schema/TablasCostesCierres.h"
#include "data/schema/TablasTicketsImpuestos.h"

using namespace Mod_Generar_Bases_Tablas;

// Each case gives a table's column count, its first five column names and its last one; none of
// the three tables may have an index.
TEST_F(Generadores, TablasDeTicketsImpuestosYPagosConSusColumnasEnOrden) {
    EXPECT_TRUE(Generar_Tickets(*db));
    EXPECT_TRUE(Generar_Impuestos(*db));
    EXPECT_TRUE(Generar_FormaDePago(*db));
    struct Caso {
        const char* tabla;
        std::size_t columnas;
        std::vector<std::string> primeras;
        std::string ultima;
    };
    const Caso casos[] = {
        {"Tickets", 33, {"Id_TPV", "Id_Cliente", "CliGuid", "Nombre_TPV", "Ticket"}, "Hora"},
        {"Impuestos", 17, {"Id_TPV", "CliGuid", "Ticket", "Factura", "Subtotal"}, "Hora"},
        {"FormaDePago", 5, {"ID_Tpv", "Ticket", "FormaDePago", "id_FormaDePago", "Pagado"}, "Pagado"},
    };
    for (const auto& c : casos) {
        const auto n = Nombres(c.tabla);
        ASSERT_EQ(n.size(), c.columnas) << c.tabla;
        // The five-name slice relies on the ASSERT above, since every expected count is at least
        // five.
        EXPECT_EQ(std::vector<std::string>(n.begin(), n.begin() + 5), c.primeras) << c.tabla;
        EXPECT_EQ(n.back(), c.ultima) << c.tabla;
        EXPECT_TRUE(Indices(c.tabla).empty()) << c.tabla;
    }
    std::map<std::string, int> tipo;
    for (const auto& c : Columnas("Tickets")) tipo[c.nombre] = c.tipo;
    // Spot checks of the type codes of four Tickets columns.
    EXPECT_EQ(tipo["CliGuid"], 15);
    EXPECT_EQ(tipo["Total_16"], 5);
    EXPECT_EQ(tipo["Invitado"], 1);
    EXPECT_EQ(tipo["FechaZ"], 8);

    // A new row: the payment method accepts the empty text, the time is the zero date.
    Ejecutar("INSERT INTO FormaDePago (FormaDePago) VALUES ('')");
    // An empty text is stored as is, and Pagado defaults to 0.
    EXPECT_EQ(Filas("SELECT FormaDePago, Pagado FROM FormaDePago"), (std::vector<std::string>{"|0"}));
    Ejecutar("INSERT INTO Tickets (Ticket) VALUES (7)");
    // Hora defaults to the zero date, which CDbl turns into 0, and Invitado to false.
    EXPECT_EQ(Filas("SELECT Ticket, CDbl(Hora), Invitado FROM Tickets"), (std::vector<std::string>{"7|0|FALSO"}));

    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Tickets(*db));
    EXPECT_TRUE(Generar_Impuestos(*db));
    EXPECT_TRUE(Generar_FormaDePago(*db));
    EXPECT_EQ(Instantanea(), antes);
}

// An existing three-column Tickets gains the 30 columns it lacks, yet Total_16 keeps its DOUBLE
// type code 7 instead of the 5 a fresh table gets.
TEST_F(Generadores, TicketsAntiguoGanaLoQueLeFaltaYConservaSusTipos) {
    Ejecutar("CREATE TABLE Tickets (Id_TPV LONG, Ticket LONG, Total_16 DOUBLE)");
    Ejecutar("INSERT INTO Tickets (Id_TPV, Ticket, Total_16) VALUES (1, 5, 12.5)");
    EXPECT_TRUE(Generar_Tickets(*db));
    const auto c = Columnas("Tickets");
    EXPECT_EQ(c.size(), 33u);
    for (const auto& x : c) {
        if (x.nombre == "Total_16") { EXPECT_EQ(x.tipo, 7); }
    }
    // The old row survives: Filas shows 12.5 with a decimal comma, the added Total defaults to 0
    // and Camarero stays empty.
    EXPECT_EQ(Filas("SELECT Ticket, Total_16, Total, Camarero FROM Tickets"), (std::vector<std::string>{"5|12,5|0|"}));
}

// One generator builds all three tables from a name; they share the same 37 columns in the same
// order, but only Alquileres gets the key.
TEST_F(Generadores, AlquileresSoloLaTablaActualTieneClavePorUnidad) {
    for (const char* t : {"Alquileres", "Alquileres_Devueltos", "Ultimos_Movimientos_Alquileres"})
        EXPECT_TRUE(Generar_Alquileres(*db, t)) << t;
    const auto ref = Columnas("Alquileres");
    ASSERT_EQ(ref.size(), 37u);
    EXPECT_EQ(ref.front().nombre, "Cliente_ACT");
    EXPECT_EQ(ref.back().nombre, "IDD");
    for (const auto& x : ref) {
        if (x.nombre == "Recargo_Fecha" || x.nombre == "Recargo_Hora") { EXPECT_EQ(x.tipo, 5) << x.nombre; }
    }
    for (const char* t : {"Alquileres_Devueltos", "Ultimos_Movimientos_Alquileres"}) {
        const auto c = Columnas(t);
        ASSERT_EQ(c.size(), ref.size()) << t;
        // The columns are compared position by position against Alquileres, so their order must
        // match too.
        for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].nombre, ref[i].nombre) << t;
        EXPECT_TRUE(Indices(t).empty()) << t;
    }
    EXPECT_EQ(Indices("Alquileres"), (std::vector<std::string>{"INDALQUILER:TxT_Articulo P"}));

    // A unit is rented once at a time; it may be returned any number of times.
    // (An Execute without dbFailOnError drops the rows that break a key, as DAO does.)
    Ejecutar("INSERT INTO Alquileres (TxT_Articulo) VALUES ('BICI-1')");
    // The index marked P on TxT_Articulo rejects the second rental of the same unit, so only one
    // row remains.
    Ejecutar("INSERT INTO Alquileres (TxT_Articulo) VALUES ('BICI-1')");
    EXPECT_EQ(Filas("SELECT Count(*) FROM Alquileres"), (std::vector<std::string>{"1"}));
    Ejecutar("INSERT INTO Alquileres_Devueltos (TxT_Articulo) VALUES ('BICI-1')");
    // The returns table has no index, so both rows are kept.
    Ejecutar("INSERT INTO Alquileres_Devueltos (TxT_Articulo) VALUES ('BICI-1')");
    EXPECT_EQ(Filas("SELECT Count(*) FROM Alquileres_Devueltos"), (std::vector<std::string>{"2"}));

    // Asked again for another table: no second index.
    EXPECT_TRUE(Generar_Alquileres(*db, "Alquileres_Devueltos"));
    // Generating another table name must not add a second index to Alquileres.
    EXPECT_EQ(Indices("Alquileres").size(), 1u);
}

TEST_F(Generadores, TablasPequenasDeLasBasesDeVentasYMesas) {
    EXPECT_TRUE(Generar_Precios_Coste(*db));
    EXPECT_TRUE(Generar_Cierres_Local(*db));
    EXPECT_TRUE(Generar_Anulaciones(*db));
    EXPECT_TRUE(Generar_X_Pendientes(*db));
    EXPECT_TRUE(Generar_Documentos_Tickets(*db));
    EXPECT_EQ(Nombres("Precios_Coste"), (std::vector<std::string>{"Id_Articulo", "PLU", "Precio"}));
    EXPECT_EQ(Nombres("Anulaciones"), (std::vector<std::string>{"Nombre", "Cantidad", "Precio", "Hora", "Camarero",
                                                                "MesaNumero", "Fecha", "HoraA"}));
    EXPECT_EQ(Nombres("Cierres_Local").size(), 20u);
    EXPECT_EQ(Nombres("X_PENDIENTES"), (std::vector<std::string>{"Contador", "Datos"}));
    // Datos of X_PENDIENTES must have type code 12.
    EXPECT_EQ(Columnas("X_PENDIENTES")[1].tipo, 12);

    Ejecutar("INSERT INTO Cierres_Local (ZZZZ) VALUES ('0001')");
    // ZZZZ is text, so the leading zeros are kept; Venta and Ratio default to 0.
    EXPECT_EQ(Filas("SELECT ZZZZ, Venta, Ratio FROM Cierres_Local"), (std::vector<std::string>{"0001|0|0"}));
    // The pending X reports number themselves.
    Ejecutar("INSERT INTO X_PENDIENTES (Datos) VALUES ('X 1')");
    Ejecutar("INSERT INTO X_PENDIENTES (Datos) VALUES ('X 2')");
    const auto x = Filas("SELECT Contador, Datos FROM X_PENDIENTES ORDER BY Contador");
    ASSERT_EQ(x.size(), 2u);
    // Neither insert supplies Contador, yet the two rows get different values, increasing in
    // insert order.
    EXPECT_LT(std::stoi(x[0]), std::stoi(x[1]));
    // The document printing stores texts this way.
    Ejecutar("INSERT INTO Documentos_tickets  (documento_nombre,albaran,documento) values('T1',0,'texto')");
    // Ticket defaults to 0 and albaran to false; the SQL's table and column names differ in case
    // from the generator's and still match.
    EXPECT_EQ(Filas("select Ticket, albaran, documento from Documentos_tickets where documento_nombre='T1'"),
              (std::vector<std::string>{"0|FALSO|texto"}));
}
