// The sale-line layout: every table that carries it gets the same columns in the same
// order, its three indexes, the document-text table beside it, and a second run that
// changes nothing.
#include <map>

#include "GeneradoresFixture.h"
#include "data/schema/Generar_Tabla_Ventas.h"

using namespace Mod_Generar_Bases_Tablas;

namespace {

// Nothing in the layout depends on the name: three of the eight tables stand for all.
const char* const kTablas[] = {"VentaDia", "OperacionesDia", "PedidosCentralProcesados"};

}  // namespace

TEST_F(Generadores, TablaVentasTieneLaMismaDisposicionEnCadaTabla) {
    for (const char* t : kTablas) EXPECT_TRUE(Generar_Tabla_Ventas(*db, t, true)) << t;

    const auto referencia = Columnas("VentaDia");
    ASSERT_EQ(referencia.size(), 146u);
    std::map<int, int> por_tipo;
    for (const auto& c : referencia) ++por_tipo[c.tipo];
    // Text, Boolean, Currency, Long (with Id_Venta), Date, GUID, Memo.
    EXPECT_EQ(por_tipo[10], 62);
    EXPECT_EQ(por_tipo[1], 28);
    EXPECT_EQ(por_tipo[5], 27);
    EXPECT_EQ(por_tipo[4], 23);
    EXPECT_EQ(por_tipo[8], 3);
    EXPECT_EQ(por_tipo[15], 2);
    EXPECT_EQ(por_tipo[12], 1);

    // Fixed points of the order: the key first, the first and last columns of each half,
    // the columns around the indexes.
    const std::vector<std::pair<int, std::string>> posiciones = {
        {0, "Id_Venta"}, {1, "Familia"}, {2, "ArtNombre"}, {3, "PrecioUnitario"}, {56, "line_guid"},
        {104, "Tipo_Invitacion_Tipo"}, {137, "TurnoCaja"}, {138, "Almacen1"}, {145, "gtin_expire"}};
    for (const auto& [i, nombre] : posiciones) EXPECT_EQ(referencia[i].nombre, nombre) << i;
    EXPECT_EQ(referencia[0].atributos & 16, 16);
    for (std::size_t i = 1; i < referencia.size(); ++i) EXPECT_EQ(referencia[i].atributos & 16, 0) << referencia[i].nombre;

    for (const char* t : kTablas) {
        const auto c = Columnas(t);
        ASSERT_EQ(c.size(), referencia.size()) << t;
        for (std::size_t i = 0; i < c.size(); ++i) {
            EXPECT_EQ(c[i].nombre, referencia[i].nombre) << t;
            EXPECT_EQ(c[i].tipo, referencia[i].tipo) << t << "." << c[i].nombre;
        }
        const std::vector<std::string> indices = {"idx_Tic_Sub_fa:Ticket,SubTipo,Familia",
                                                  "idx_Tic_PLU_ALBFDP:Ticket,CodPLU,Tipo_Albaran,Forma_De_Pago",
                                                  "idx_Tic_alb:Idd_Enlace"};
        auto leidos = Indices(t);
        std::sort(leidos.begin(), leidos.end());
        auto esperados = indices;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(leidos, esperados) << t;
    }
    EXPECT_EQ(Nombres("Documentos_tickets"), (std::vector<std::string>{"Ticket", "albaran", "Documento_Nombre", "documento"}));
}

TEST_F(Generadores, TablaVentasDaSusValoresPorDefectoAUnaFilaNueva) {
    ASSERT_TRUE(Generar_Tabla_Ventas(*db, "VentaDia", true));
    Ejecutar("INSERT INTO VentaDia (ArtNombre) VALUES ('CAFE')");
    Ejecutar("INSERT INTO VentaDia (ArtNombre) VALUES ('TE')");
    auto rs = db->DBActual()->OpenRecordset("SELECT * FROM VentaDia ORDER BY Id_Venta", jet::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->Eof());
    const auto v = [&](const char* c) { return rs->Fields().Find(c)->Value(); };
    const std::int32_t primero = vb::CLng(v("Id_Venta"));
    for (const char* c : {"IVA_Incluido", "Verifactu_development", "Imprimido_Factura"})
        EXPECT_TRUE(vb::CBool(v(c))) << c;
    for (const char* c : {"RecEq", "Tipo_Venta", "Tipo_Anulado", "Imprimido", "Exportado"}) EXPECT_FALSE(vb::CBool(v(c))) << c;
    EXPECT_EQ(vb::CStr(v("Verifactu_document_type")), "F2");
    EXPECT_EQ(vb::CStr(v("Familia")), "");
    EXPECT_EQ(vb::CLng(v("Tipo_Invitacion_Tipo")), 0);
    EXPECT_EQ(vb::CCur(v("PrecioTotal")), vb::Currency());
    EXPECT_EQ(vb::UCase(vb::CStr(v("line_guid"))), "{00000000-0000-0000-0000-000000000000}");
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    EXPECT_GT(vb::CLng(v("Id_Venta")), primero);
}

TEST_F(Generadores, TablaVentasSinClaveYSegundaPasada) {
    ASSERT_TRUE(Generar_Tabla_Ventas(*db, "CompraDia", false));
    auto sin_clave = Nombres("CompraDia");
    ASSERT_EQ(sin_clave.size(), 145u);
    EXPECT_EQ(sin_clave.front(), "Familia");

    // Asked again with the key: the autonumber is added to the existing table.
    EXPECT_TRUE(Generar_Tabla_Ventas(*db, "CompraDia", true));
    EXPECT_EQ(Nombres("CompraDia").size(), 146u);

    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_Tabla_Ventas(*db, "CompraDia", true));
    EXPECT_EQ(Instantanea(), antes);
}

TEST_F(Generadores, TablaVentasCompletaUnaTablaAntiguaSinPerderDatos) {
    // An older layout: a few columns, Tipo_Invitacion_Tipo as text holding numbers, the
    // former Tipo_Factura and a column the layout does not name.
    Ejecutar("CREATE TABLE VentaDia (Familia TEXT(50), Cantidad CURRENCY, Tipo_Invitacion_Tipo TEXT(10), "
             "Tipo_Factura BIT, Propia TEXT(20))");
    Ejecutar("INSERT INTO VentaDia (Familia, Cantidad, Tipo_Invitacion_Tipo, Tipo_Factura, Propia) "
             "VALUES ('BEBIDAS', 2, '7', True, 'x')");
    Ejecutar("INSERT INTO VentaDia (Familia, Cantidad, Tipo_Invitacion_Tipo, Tipo_Factura, Propia) "
             "VALUES (Null, 3, '12', False, 'y')");

    // The re-typed column makes this run report False: the next one completes it.
    Generar_Tabla_Ventas(*db, "VentaDia", true);
    EXPECT_TRUE(Generar_Tabla_Ventas(*db, "VentaDia", true));

    const auto cols = Columnas("VentaDia");
    std::map<std::string, int> tipo;
    for (const auto& c : cols) tipo[c.nombre] = c.tipo;
    EXPECT_EQ(tipo["Tipo_Invitacion_Tipo"], 4);
    EXPECT_EQ(tipo["Familia"], 10);
    EXPECT_TRUE(tipo.count("Propia"));
    EXPECT_TRUE(tipo.count("Tipo_Factura"));
    EXPECT_TRUE(tipo.count("Tipo_Facturado"));
    EXPECT_TRUE(tipo.count("gtin_expire"));

    EXPECT_EQ(Filas("SELECT Familia, Cantidad, Tipo_Invitacion_Tipo, Propia, Ticket, IdLinea, Tipo_Facturado "
                    "FROM VentaDia ORDER BY Cantidad"),
              (std::vector<std::string>{"BEBIDAS|2|7|x||0|VERDADERO", "|3|12|y||0|FALSO"}));
}
