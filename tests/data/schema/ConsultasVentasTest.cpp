// Stored queries of the sales, open-tables and master databases, each run on a few rows
// whose expected result is worked out by hand.
#include <algorithm>

#include "GeneradoresFixture.h"
#include "data/schema/ConsultasVentas.h"
#include "data/schema/Generar_Tabla_Ventas.h"
#include "data/schema/TablasTicketsImpuestos.h"
#include "platform/jet/QueryDef.h"
#include "platform/vb/Format.h"
#include "platform/vb/OleDate.h"

using namespace Mod_Generar_Bases_Tablas_QRY;

namespace {

// Mascara_Importes is shared state read by the query creators. One test sets it to "0", so both
// SetUp and TearDown put back "0.00" so that no test sees another's mask.
class ConsultasVentas : public Generadores {
protected:
    void SetUp() override {
        Generadores::SetUp();
        Mascara_Importes = [] { return std::string("0.00"); };
    }
    void TearDown() override {
        Mascara_Importes = [] { return std::string("0.00"); };
        Generadores::TearDown();
    }
    // Joins the given text straight into SQL, so values must already be SQL literals: quoted text,
    // #month/day/year# dates, True for bits.
    void Venta(const std::string& columnas, const std::string& valores) {
        Ejecutar("INSERT INTO VentaDia (" + columnas + ") VALUES (" + valores + ")");
    }
    // The tax queries read a table Ventas that no generator declares; the crosstab over
    // them can only be stored when it exists (the store works out its columns).
    void TablaVentas() {
        // Only the columns the tax queries read.
        Ejecutar("CREATE TABLE Ventas (Familia TEXT(50), PrecioTotal CURRENCY, IVA CURRENCY, Fecha DATETIME, "
                 "Tipo_Venta BIT)");
    }
    // The tax queries over invoice 12 (a drink at 21 % and two meals at 10 %) and invoice
    // 13 (a drink at 21 %).
    void IvaDeDosFacturas() {
        // VentaDia is created before the queries are stored, and the rows are added after. A
        // failed ASSERT here only returns from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. Traced: invoice 12 gives 12.1 at 21 % = 10 + 2.10 and 11 at 10
        // % = 10 + 1.00, 23.10 in all with 3.10 tax. Invoice 13 gives 24.2 = 20 + 4.20.
        ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
        TablaVentas();
        ASSERT_TRUE(Crear_QRY_IVA_Subtotales(*db));
        const std::string columnas = "Factura, Familia, PrecioTotal, IVA, PrecioUnitario, Cantidad";
        Venta(columnas, "'12', 'BEBIDAS', 12.1, 21, 12.1, 1");
        Venta(columnas, "'12', 'COMIDA', 11, 10, 5.5, 2");
        Venta(columnas, "'13', 'BEBIDAS', 24.2, 21, 24.2, 1");
    }
    // For queries whose row order is not fixed.
    static std::vector<std::string> Ordenadas(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

}  // namespace

// Terminal 1 gets EFECTIVO 15 − 6 = 9: ticket 1 has 4 left unpaid and ticket 2 has 5 with no
// payment at all. Terminal 2 is fully paid by card and still gets an EFECTIVO row of 0.
TEST_F(ConsultasVentas, CobrosPorFormaDePagoCuentanComoEfectivoLoQueNingunPagoCubre) {
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tickets(*db));
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_FormaDePago(*db));
    ASSERT_TRUE(Crear_QRY_Formas_De_Pago(*db));
    // Terminal 1 on one day: ticket 1 of 10 paid 6 by card, ticket 2 of 5 with no
    // recorded payment. Terminal 2: ticket 1 of 8 paid 8 by card.
    Ejecutar("INSERT INTO Tickets (Id_TPV, Ticket, Total, Fecha, FechaZ) VALUES (1, 1, 10, #12/01/2026#, #12/01/2026#)");
    Ejecutar("INSERT INTO Tickets (Id_TPV, Ticket, Total, Fecha, FechaZ) VALUES (1, 2, 5, #12/01/2026#, #12/01/2026#)");
    Ejecutar("INSERT INTO Tickets (Id_TPV, Ticket, Total, Fecha, FechaZ) VALUES (2, 1, 8, #12/01/2026#, #12/01/2026#)");
    Ejecutar("INSERT INTO FormaDePago (ID_Tpv, Ticket, FormaDePago, Pagado) VALUES (1, 1, 'TARJETA', 6)");
    Ejecutar("INSERT INTO FormaDePago (ID_Tpv, Ticket, FormaDePago, Pagado) VALUES (2, 1, 'TARJETA', 8)");

    EXPECT_EQ(Ordenadas(Filas("SELECT Id_TPV, FormaDePago, SumaDePagado FROM FDP_FECHA_EX")),
              (std::vector<std::string>{"1|EFECTIVO|9", "1|TARJETA|6", "2|EFECTIVO|0", "2|TARJETA|8"}));
}

// Five VentaDia rows of ticket 100 give six operations, one of them "Primera linea de ticket". The
// line total is read from PrecioTotalADD (3.5, not 3). The quantity change gives 1 × 1.5 = 1,5.
// Amounts come back with a comma as the decimal sign.
TEST_F(ConsultasVentas, MovimientosDaUnaFilaPorSucesoConLaOperacionQueLoNombra) {
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
    ASSERT_TRUE(Crear_QRY_Movimientos(*db));
    const std::string comun = "'1', 'ANA', '5', #12/01/2026#, #10:00:00#";
    const std::string cols = "SubTipo, Camarero, Numero, Fecha, Hora, ";
    Venta(cols + "ArtNombre", comun + ", 'APERTURANUEVAMESA'");
    Venta(cols + "Ticket, ArtNombre, IdLinea, Cantidad, PrecioUnitario, PrecioTotal, PrecioTotalADD",
          comun + ", '100', 'CAFE', 1, 2, 1.5, 3, 3.5");
    Venta(cols + "Ticket, ArtNombre, CodPLU, PrecioTotalADD", comun + ", '100', 'CON LECHE', 'ADD', 0.5");
    Venta(cols + "Ticket, ArtNombre, Familia, PrecioTotal", comun + ", '100', 'EFECTIVO', 'FORMA DE PAGO', 3.5");
    Venta(cols + "Ticket, ArtNombre, Familia, Cantidad, PrecioUnitario", comun + ", '100', 'CAFE', 'MODIFICACION_CANTIDAD_MAS', 1, 1.5");
    // Ticket 200 was given free: one invitation row per distinct line total, each showing
    // the sum of its group (2 + 2, and 4).
    for (const char* total : {"2", "2", "4"})
        Venta(cols + "Ticket, ArtNombre, PrecioTotal, Tipo_Invitado", comun + ", '200', 'AGUA', " + total + ", True");

    const auto nombres = NombresCampos("Movimientos");
    ASSERT_EQ(nombres.size(), 15u);
    // The column name is checked with its spelling exactly as the query stores it.
    EXPECT_EQ(nombres[3], "TicektActual");
    EXPECT_EQ(nombres[5], "Operacion");
    EXPECT_EQ(nombres[14], "Cantidad_Teorica");

    EXPECT_EQ(Ordenadas(Filas("SELECT Operacion, Articulo, subtotal FROM Movimientos WHERE TicektActual<>'200'")),
              (std::vector<std::string>{"0.-Forma de pago||0", "1.-Apertura de MESA||0", "11.-Articulo nuevo|CAFE|3,5",
                                        "12.-Aditivo nuevo|CON LECHE|0,5", "2.-Primera linea de ticket||0",
                                        "4.-Cambio de cantidad|CAFE|1,5"}));
    // Ticket 200's three rows (2, 2, 4) group by distinct line total into two rows, each showing
    // 4.
    EXPECT_EQ(Ordenadas(Filas("SELECT Operacion, PrecioTotal FROM Movimientos WHERE TicektActual='200'")),
              (std::vector<std::string>{"3.-Ticket con invitaciones|4", "3.-Ticket con invitaciones|4"}));
    // The tracking listing repeats every column.
    EXPECT_EQ(NombresCampos("Seguimiento").size(), 30u);
    // Eight rows, as many as the VentaDia rows inserted above.
    EXPECT_EQ(Filas("SELECT * FROM Seguimiento").size(), 8u);
}

// The crosstab holds the base amount per invoice and family. Invoice 13 has no COMIDA, so that
// cell is <null>.
TEST_F(ConsultasVentas, DesgloseDeIvaPorFacturaEnCrucesConLaMascaraDeLaGeneracion) {
    ASSERT_NO_FATAL_FAILURE(IvaDeDosFacturas());

    EXPECT_EQ(NombresCampos("iva_subtotales_trc_1"), (std::vector<std::string>{"Factura", "BEBIDAS", "COMIDA"}));
    EXPECT_EQ(Filas("iva_subtotales_trc_1"), (std::vector<std::string>{"000012|10,00|10,00", "000013|20,00|<null>"}));
    // Compared unsorted, so the order the query returns, invoice 13 before 12, is part of what is
    // checked.
    EXPECT_EQ(Filas("SELECT Factura, Format(Subtotal,'0.00'), Format(IVA,'0.00'), Total FROM iva_subtotales_totales"),
              (std::vector<std::string>{"000013|20,00|4,20|24,2", "000012|20,00|3,10|23,1"}));

    // The tax part per family and rate between two dates, from Ventas.
    Ejecutar("INSERT INTO Ventas VALUES ('BEBIDAS', 12.1, 21, #12/01/2026#, True)");
    Ejecutar("INSERT INTO Ventas VALUES ('BEBIDAS', 24.2, 21, #12/02/2026#, True)");
    // Dated 9 December, outside the 1–2 December range set below, so it is left out. The two sales
    // in range give tax parts of 12.1 → 2,10 and 24.2 → 4,20, in separate rows.
    Ejecutar("INSERT INTO Ventas VALUES ('BEBIDAS', 99, 21, #12/09/2026#, True)");
    // Mis_Ivas is run as a parameter query through its QueryDef, since Fecha1 and Fecha2 have to
    // be given values.
    auto q = db->DBActual()->QueryDefs().Find("Mis_Ivas");
    ASSERT_TRUE(q);
    q->Parameters().Find("Fecha1")->Value(vb::Variant(vb::DateSerial(2026, 12, 1)));
    q->Parameters().Find("Fecha2")->Value(vb::Variant(vb::DateSerial(2026, 12, 2)));
    std::vector<std::string> ivas;
    for (auto rs = q->OpenRecordset(jet::RecordsetType::Snapshot); !rs->Eof(); rs->MoveNext())
        ivas.push_back(vb::CStr(rs->Fields().Find("Familia")->Value()) + "|" +
                       vb::Format(rs->Fields().Find("SumaDePrecioTotal")->Value(), "0.00"));
    EXPECT_EQ(Ordenadas(ivas), (std::vector<std::string>{"BEBIDAS|2,10", "BEBIDAS|4,20"}));

    // The mask of a currency without decimals reaches the stored text at the next run.
    Mascara_Importes = [] { return std::string("0"); };
    // Storing the queries again with mask "0" replaces the stored text, so the crosstab now shows
    // whole units.
    ASSERT_TRUE(Crear_QRY_IVA_Subtotales(*db));
    EXPECT_EQ(Filas("iva_subtotales_trc_1"), (std::vector<std::string>{"000012|10|10", "000013|20|<null>"}));
    EXPECT_NE(TextoConsulta("Mis_Ivas_TRC").find("Format(Sum(Mis_Ivas.SumaDePrecioTotal),'0')"), std::string::npos);
}

// Valor filters the totals side only. Traced: with 13, no invoice is above it, so no rows at all
// come back. With 12, only invoice 13's totals (24,20) sit beside both crosstab rows. With 0, both
// invoices' totals sit beside both rows, giving four.
TEST_F(ConsultasVentas, DesgloseDeIvaConTotalesDeLasFacturasPosterioresAUnNumero) {
    ASSERT_NO_FATAL_FAILURE(IvaDeDosFacturas());
    // Every row of the crosstab (invoices 12 and 13) beside the totals of each invoice
    // numbered above Valor: invoice 12 totals 23,10 (3,10 of it tax), invoice 13 24,20
    // (4,20 of it tax); both leave 20,00 before tax.
    const std::vector<std::string> cruce12{"000012|10,00|10,00", "000013|20,00|<null>"};
    // Each case holds a Valor and the rows expected for it.
    struct Caso {
        int valor;
        std::vector<std::string> filas;
    };
    const Caso casos[] = {
        {13, {}},
        {12, {cruce12[0] + "|20,00|4,20|24,20", cruce12[1] + "|20,00|4,20|24,20"}},
        {0,
         {cruce12[0] + "|20,00|3,10|23,10", cruce12[1] + "|20,00|3,10|23,10", cruce12[0] + "|20,00|4,20|24,20",
          cruce12[1] + "|20,00|4,20|24,20"}},
    };
    // The stored query is opened directly so its Valor parameter can be set for each case.
    auto q = db->DBActual()->QueryDefs().Find("iva_subtotales_trc");
    ASSERT_TRUE(q);
    for (const auto& c : casos) {
        // Valor is passed as a Currency value.
        q->Parameters().Find("Valor")->Value(vb::Variant(vb::Currency(c.valor)));
        std::vector<std::string> filas, nombres;
        auto rs = q->OpenRecordset(jet::RecordsetType::Snapshot);
        // Field names are taken before the rows, so they are checked even in the 13 case, which
        // has no rows.
        for (const auto& f : rs->Fields()) nombres.push_back(f->Name());
        for (; !rs->Eof(); rs->MoveNext()) {
            std::string linea;
            for (const auto& f : rs->Fields()) {
                const vb::Variant v = f->Value();
                // Null cells become "<null>", as in the expected rows.
                linea += (linea.empty() ? "" : "|") + (v.IsNull() ? std::string("<null>") : vb::CStr(v));
            }
            filas.push_back(linea);
        }
        EXPECT_EQ(nombres, (std::vector<std::string>{"Factura", "BEBIDAS", "COMIDA", "Subtotal", "Iva", "Total"}));
        // Ordered by invoice number only: rows of one invoice come in any order.
        EXPECT_EQ(Ordenadas(filas), Ordenadas(c.filas)) << c.valor;
        // The size check keeps the indexing within range when the row-count expectation above has
        // failed. Invoice 12's totals must come first, then 13's.
        if (c.valor == 0 && filas.size() == 4u) {
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_TRUE(filas[i].ends_with(i < 2 ? "23,10" : "24,20")) << filas[i];
            }
        }
    }
}

// Generar_Tabla_Ventas creates VentaDia only, so the Ventas table is absent here.
TEST_F(ConsultasVentas, SinLaTablaVentasLasDemasConsultasDeIvaSeGuardanIgual) {
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
    // The crosstab over the missing table is stored without failing the run, so a sales
    // database is not generated again at every start; it opens once the table exists.
    EXPECT_TRUE(Crear_QRY_IVA_Subtotales(*db));
    for (const char* q : {"IVA_Subtotales", "iva_subtotales_totales", "iva_subtotales_trc", "iva_subtotales_trc_1",
                          "Tickets_Pendientes", "CAJON", "Mis_Ivas", "Mis_Ivas_TRC"})
        EXPECT_EQ(CuantasConsultas(q), 1) << q;
    // The stored crosstab cannot be opened while Ventas is missing.
    EXPECT_ANY_THROW(Filas("Mis_Ivas_TRC"));
    // A second run stores each query once again, the crosstab read by another included.
    EXPECT_TRUE(Crear_QRY_IVA_Subtotales(*db));
    // The second run still leaves one query per name, the crosstabs included.
    for (const char* q : {"iva_subtotales_trc", "iva_subtotales_trc_1", "Mis_Ivas_TRC"})
        EXPECT_EQ(CuantasConsultas(q), 1) << q;
}

// CAJON returns no row at all, not a row holding 0, while VentaDia has no Tipo_Cajon rows.
TEST_F(ConsultasVentas, CajonNoDevuelveFilaSinMovimientosDeCajon) {
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
    TablaVentas();
    ASSERT_TRUE(Crear_QRY_IVA_Subtotales(*db));
    ASSERT_TRUE(Crear_QRY_Tickets_FDP(*db));
    Venta("Ticket, Forma_De_Pago, Pagado", "'1', 'PENDIENTECOBRO', 5");
    Venta("Ticket, Forma_De_Pago, Pagado", "'2', 'ESPECIAL VALE', 0");
    Venta("Ticket, Forma_De_Pago, Pagado", "'3', 'ESPECIAL VALE', 4");
    EXPECT_TRUE(Filas("CAJON").empty());
    // Only the PENDIENTECOBRO ticket is pending.
    EXPECT_EQ(Filas("Tickets_Pendientes"), (std::vector<std::string>{"1"}));
    // Of the two ESPECIAL VALE tickets, only the one with Pagado 0 is listed.
    EXPECT_EQ(Filas("TICKETS_FDP"), (std::vector<std::string>{"2|ESPECIAL VALE"}));
    Venta("Tipo_Cajon", "True");
    Venta("Tipo_Cajon", "True");
    // Two drawer rows give a count of 2.
    EXPECT_EQ(Filas("CAJON"), (std::vector<std::string>{"2"}));
}

// Ticket A1 has family ANULACION and is named by A2's Anula_Ticket; all three queries list it. A3
// has neither and is left out.
TEST_F(ConsultasVentas, TicketsAnuladosPorOtroTicket) {
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
    ASSERT_TRUE(Crear_QRY_Tickets_Anulados(*db));
    Venta("Ticket, Familia, Tipo_Venta", "'A1', 'ANULACION', True");
    Venta("Ticket, Familia, Anula_Ticket, Tipo_Venta", "'A2', 'BEBIDAS', 'A1', True");
    Venta("Ticket, Familia", "'A3', 'BEBIDAS'");
    EXPECT_EQ(Filas("Tickets_anulados_anular"), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(Filas("TicketAnulaNoAlbaran"), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(Filas("TicketAnulaNoAlbarancVenta"), (std::vector<std::string>{"A1"}));
}

// Before generation, a query named "cajon" in lower case and a table named TICKETS_FDP are set up.
// Two generation runs follow, then the outcome is checked.
TEST_F(ConsultasVentas, CadaGeneracionDejaUnaSolaConsultaPorNombreConElTextoActual) {
    // A query edited by hand under another case, and a table in the place of a query.
    db->CrearQueryDef("SELECT 1 AS Uno", "cajon", false, false);
    Ejecutar("CREATE TABLE TICKETS_FDP (x LONG)");
    ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
    TablaVentas();
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(Crear_QRY_IVA_Subtotales(*db));
        EXPECT_TRUE(Crear_QRY_Tickets_FDP(*db));
        EXPECT_TRUE(Crear_QRY_Movimientos(*db));
    }
    EXPECT_EQ(CuantasConsultas("CAJON"), 1);
    // rfind at position 0 acts as a starts-with test: the generated text replaced the hand-edited
    // one.
    EXPECT_EQ(TextoConsulta("CAJON").rfind("SELECT DISTINCTROW Count(*)", 0), 0u);
    // The table in the query's place is gone, and a single query holds that name.
    EXPECT_FALSE(db->TAbla("TICKETS_FDP"));
    EXPECT_EQ(CuantasConsultas("TICKETS_FDP"), 1);
    // A further run leaves the catalogue snapshot as it was.
    const std::string antes = Instantanea();
    EXPECT_TRUE(Crear_QRY_IVA_Subtotales(*db));
    EXPECT_EQ(Instantanea(), antes);
}

// Mesas, Mesas_Estado and AditivosPorMesa are created by hand, with only the columns the queries
// read.
TEST_F(ConsultasVentas, TotalesPorMesasSumaLineasYAditivosDeCadaMesaAbierta) {
    Ejecutar("CREATE TABLE Mesas (IDD COUNTER, Numero TEXT(20), SubTipo LONG, PrecioTotal CURRENCY, Cantidad CURRENCY, "
             "Turno TEXT(10), Fecha DATETIME, Fecha_Entrega DATETIME, Fecha_Finalizada DATETIME)");
    Ejecutar("CREATE TABLE Mesas_Estado (Numero TEXT(20), SubTipo LONG, Id_Cliente LONG, CliGuid GUID, Fecha DATETIME, "
             "Hora DATETIME)");
    Ejecutar("CREATE TABLE AditivosPorMesa (ID COUNTER, IDD LONG, Precio CURRENCY)");
    EXPECT_TRUE(Crear_QRY_Totales_Por_Mesas(*db));
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, PrecioTotal) VALUES ('5', 1, 3)");
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, PrecioTotal) VALUES ('5', 1, 2)");
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, PrecioTotal) VALUES ('6', 1, 4)");
    Ejecutar("INSERT INTO Mesas_Estado (Numero, SubTipo, Id_Cliente) VALUES ('5', 1, 7)");
    // The additive goes on the lowest IDD, which is the first line of table 5.
    Ejecutar("INSERT INTO AditivosPorMesa (IDD, Precio) SELECT Min(IDD), 0.5 FROM Mesas");
    // Table 5 lines sum to 3 + 2 = 5, and the additive gives a separate row of 0,5 with Aditivo −1
    // (Jet's True). Table 6 has no Mesas_Estado row and shows Id_Cliente 0.
    EXPECT_EQ(Ordenadas(Filas("SELECT Numero, SubTipo, Id_Cliente, Total, Aditivo FROM TotalesPorMesas")),
              (std::vector<std::string>{"5|1|7|0,5|-1", "5|1|7|5|0", "6|1|0|4|0"}));

    // Alterations (subtype 6 with a shift): pending and finished quantities per delivery day.
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, Cantidad, Turno, Fecha) VALUES ('A', 6, 2, '1', #12/01/2026#)");
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, Cantidad, Turno, Fecha, Fecha_Entrega) VALUES ('B', 6, 1, '1', "
             "#12/01/2026#, #12/03/2026#)");
    Ejecutar("INSERT INTO Mesas (Numero, SubTipo, Cantidad, Turno, Fecha, Fecha_Finalizada) VALUES ('C', 6, 4, '1', "
             "#12/01/2026#, #12/02/2026#)");
    // A and C have no delivery date and are listed under 01/12, their Fecha. B is listed under its
    // delivery, 03/12. C, which has Fecha_Finalizada, counts its 4 as done; the others count as
    // pending.
    EXPECT_EQ(Filas("SELECT Format(Fecha_Entrega,'dd/mm'), Pendiente, Realizada, Cuenta FROM Composturas_todo "
                    "ORDER BY Fecha_Entrega, Pendiente"),
              (std::vector<std::string>{"01/12|0|4|1", "01/12|2|0|1", "03/12|1|0|1"}));
}

TEST_F(ConsultasVentas, FamiliasDeMenusSeCopianALaTablaDeTrabajoConIdActualCero) {
    Ejecutar("CREATE TABLE Articulos_Familias (Id_Articulo LONG, Id_Familia LONG)");
    Ejecutar("CREATE TABLE Articulos_Familias_Nombres (Id_Familia LONG, Nombre TEXT(50))");
    Ejecutar("CREATE TABLE MENUS (Id_Menu LONG, Id_Grupo LONG, Id_Articulo LONG, Automatico BIT, orden LONG)");
    Ejecutar("CREATE TABLE PRGTACTIL1Arbol (Id_Actual LONG, Id_Familia LONG)");
    Ejecutar("CREATE TABLE Articulos_Tipos (Id_Articulo LONG, Id_Tipo LONG)");
    Ejecutar("INSERT INTO Articulos_Familias VALUES (10, 1)");
    Ejecutar("INSERT INTO Articulos_Familias_Nombres VALUES (1, 'PRIMEROS')");
    Ejecutar("INSERT INTO MENUS VALUES (90, 1, 10, False, 1)");
    Ejecutar("INSERT INTO PRGTACTIL1Arbol VALUES (3, 1)");
    Ejecutar("INSERT INTO PRGTACTIL1Arbol VALUES (4, 1)");
    Ejecutar("INSERT INTO Articulos_Tipos VALUES (10, 1)");
    Ejecutar("INSERT INTO Articulos_Tipos VALUES (10, 9)");
    Ejecutar("INSERT INTO Articulos_Tipos VALUES (11, 1)");

    // The two queries are stored before the table built from them.
    EXPECT_TRUE(Crear_QRY_Id_Articulo_Menu(*db));
    EXPECT_TRUE(Crear_QRY_Id_Familias_Menus(*db));
    EXPECT_TRUE(Crear_Tabla_Id_Familias_Menus_Totales(*db));
    EXPECT_EQ(Nombres("Id_Familias_Menus_Totales"),
              (std::vector<std::string>{"Nombre", "ID_Familia", "ID_Menu", "ID_Grupo", "ID_Actual"}));
    // Two tree nodes give two rows that differ only in the node, which the refill zeroes.
    EXPECT_EQ(Filas("Id_Familias_Menus_Totales"), (std::vector<std::string>{"PRIMEROS|1|90|1|0", "PRIMEROS|1|90|1|0"}));
    // Article 10 is in menu 90 through group 1, its family PRIMEROS.
    EXPECT_EQ(Filas("SELECT Id_Articulo, Nombre, Id_Menu FROM Id_Articulo_Menu"), (std::vector<std::string>{"10|PRIMEROS|90"}));
    // Article 10 has types 1 and 9 and appears once, with 9; article 11 appears with 1.
    EXPECT_EQ(Ordenadas(Filas("id_tipo_id_articulo")), (std::vector<std::string>{"10|9", "11|1"}));
    EXPECT_EQ(Ordenadas(Filas("id_tipo_id_articulo_compra")), (std::vector<std::string>{"10", "11"}));

    // A second run refills rather than appends.
    EXPECT_TRUE(Crear_Tabla_Id_Familias_Menus_Totales(*db));
    EXPECT_EQ(Filas("Id_Familias_Menus_Totales").size(), 2u);
}
