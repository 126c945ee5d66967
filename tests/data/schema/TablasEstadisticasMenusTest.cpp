// Statistics tables, guided sale, remote orders, tax tables, promotions, set menus,
// function catalogue, icons, cashless cards, kitchen monitor, the article links of the
// stock database and the names the driver reaches the generators by.
#include "GeneradoresFixture.h"
#include "data/schema/Esquema.h"
#include "data/schema/RegistroTablasYConsultas.h"
#include "data/schema/TablasEstadisticas.h"
#include "data/schema/TablasMenusFunciones.h"
#include "data/schema/TablasTallasColores.h"
#include "data/schema/TablasVentaGuiadaPromociones.h"
#include "platform/vb/OleDate.h"

using namespace Mod_Generar_Bases_Tablas;

// Runs the seven statistics generators once through plain function pointers of one signature, then
// checks column counts, the naming of the hourly columns, defaults on new rows and that a second
// run of two of them leaves the catalogue as it was.
TEST_F(Generadores, EstadisticasDeVentas) {
    using G = bool (*)(cls_Db_Control&);
    for (G g : {Generar_Act_Precios, Generar_Ventas_Consumos, Generar_Comensales, Generar_VentasHoras,
                Generar_Consumos_Producto, Generar_Consumos_Real, Generar_Ventas_Totales})
        EXPECT_TRUE(g(*db));
    const std::pair<const char*, std::size_t> columnas[] = {{"Act_Precios", 4},      {"Ventas_Consumos", 6},
                                                            {"Comensales", 15},      {"VentasHoras", 111},
                                                            {"Consumos_Producto", 8}, {"Consumos_Real", 19},
                                                            {"Ventas_Totales", 29}};
    for (const auto& [t, n] : columnas) EXPECT_EQ(Nombres(t).size(), n) << t;

    // The hourly columns: four groups of 24, hours without leading zeros.
    const auto horas = Nombres("VentasHoras");
    EXPECT_EQ(horas[14], "Id_Familia");
    EXPECT_EQ(horas[15], "V0");
    EXPECT_EQ(horas[24], "V9");
    EXPECT_EQ(horas[25], "V10");
    EXPECT_EQ(horas[38], "V23");
    EXPECT_EQ(horas[39], "I0");
    EXPECT_EQ(horas[63], "CV0");
    EXPECT_EQ(horas[110], "CI23");

    // Price changes number themselves; the tariff defaults to 0 though declared empty.
    Ejecutar("INSERT INTO Act_Precios (ID_Articulo, Precio) VALUES (10, 1.5)");
    Ejecutar("INSERT INTO Act_Precios (ID_Articulo, Id_Tarifa, Precio) VALUES (11, 2, 3)");
    // Orden is only required to grow from one row to the next, so substr from the first '|' drops
    // its value; the first row, given no tariff, shows Id_Tarifa 0.
    const auto cambios = Filas("SELECT Orden, ID_Articulo, Id_Tarifa FROM Act_Precios ORDER BY Orden");
    ASSERT_EQ(cambios.size(), 2u);
    EXPECT_LT(std::stoi(cambios[0]), std::stoi(cambios[1]));
    EXPECT_EQ(cambios[0].substr(cambios[0].find('|')), "|10|0");
    // A text column declared with 0 defaults to the text "0".
    Ejecutar("INSERT INTO Ventas_Totales (PLU) VALUES ('A1')");
    // Both columns read back 0 on a row that sets only PLU.
    EXPECT_EQ(Filas("SELECT Invitado_Tipo_Identificador_Nombre, Invitado_Tipo_Identificador FROM Ventas_Totales"),
              (std::vector<std::string>{"0|0"}));

    // Snapshot of the whole catalogue, compared after a second run of the two largest generators.
    const std::string antes = Instantanea();
    EXPECT_TRUE(Generar_VentasHoras(*db));
    EXPECT_TRUE(Generar_Ventas_Totales(*db));
    EXPECT_EQ(Instantanea(), antes);
}

TEST_F(Generadores, VentaGuiadaPedidosRemotosImpuestosYPromociones) {
    EXPECT_TRUE(Generar_VentaGuiada(*db));
    EXPECT_TRUE(Generar_Ordavista(*db));
    EXPECT_TRUE(Generar_IVAS_REQ(*db));
    EXPECT_TRUE(Generar_Promociones(*db));
    EXPECT_EQ(Nombres("VentaGuiada"), (std::vector<std::string>{"Id", "pregunta", "plu_si", "plu_no", "orden"}));
    EXPECT_EQ(Nombres("Ordavista").size(), 12u);
    EXPECT_EQ(Nombres("IVAS_REQ"), (std::vector<std::string>{"Id", "IVA", "REQ"}));
    EXPECT_EQ(Nombres("taxes"), (std::vector<std::string>{"Id", "Name", "quantity", "quantity2", "quantity3"}));
    EXPECT_EQ(Nombres("Promociones").size(), 23u);
    // The first column of each of these three tables has bit 16 of its attributes set, as the
    // sales key does in the sales-table test.
    for (const char* t : {"VentaGuiada", "Ordavista", "IVAS_REQ"}) EXPECT_EQ(Columnas(t)[0].atributos & 16, 16) << t;

    // Ids that come with the data are not numbered; the dates default to today.
    Ejecutar("INSERT INTO taxes (quantity) VALUES (21)");
    // taxes.Id is not numbered by the database: the row inserted without it reads 0, and Name
    // falls back to IVA.
    EXPECT_EQ(Filas("SELECT Id, Name, quantity FROM taxes"), (std::vector<std::string>{"0|IVA|21"}));
    Ejecutar("INSERT INTO Promociones (Promocion_Barras) VALUES ('777')");
    // Subtracting today's date as a number gives 0 for both dates, so each defaults to the day of
    // the insert; VERDADERO and FALSO are how Filas writes booleans.
    EXPECT_EQ(Filas("SELECT Id_Promocion, Promocion_Modificada, CDbl(Fecha_Inicio)-CDbl(Date()), "
                    "CDbl(Fecha_Final)-CDbl(Date()) FROM Promociones"),
              (std::vector<std::string>{"0|VERDADERO|0|0"}));
    Ejecutar("INSERT INTO Ordavista (qvx_id) VALUES (5)");
    EXPECT_EQ(Filas("SELECT qvx_id, procesado_ok, reimpreso, CDbl(fecha)-CDbl(Date()) FROM Ordavista"),
              (std::vector<std::string>{"5|FALSO|0|0"}));
}

TEST_F(Generadores, MenusYSusGruposConSusValoresPorDefecto) {
    // An older Menus: Importe as Double, no Automatico.
    Ejecutar("CREATE TABLE Menus (Id_Menu LONG, Id_Grupo LONG, Id_Articulo LONG, Importe DOUBLE)");
    // The older table lacks Importe_Actual, Aditivos_A_Cero, Automatico and orden; its row with
    // Id_Menu 90 must survive the upgrade.
    Ejecutar("INSERT INTO Menus VALUES (90, 2, 10, 1.5)");
    EXPECT_TRUE(Generar_Menus(*db));
    EXPECT_TRUE(Generar_Menus_Grupos_Nombre(*db));
    EXPECT_EQ(Nombres("Menus"), (std::vector<std::string>{"Id_Menu", "Id_Grupo", "Id_Articulo", "Importe",
                                                          "Importe_Actual", "Aditivos_A_Cero", "Automatico", "orden"}));
    // The existing Importe keeps its Double type (7) and its value, written 1,5, while the added
    // Automatico reads FALSO on the old row.
    EXPECT_EQ(Columnas("Menus")[3].tipo, 7);
    EXPECT_EQ(Filas("SELECT Id_Menu, Importe, Automatico FROM Menus"), (std::vector<std::string>{"90|1,5|FALSO"}));
    Ejecutar("INSERT INTO Menus (Importe) VALUES (0)");
    Ejecutar("INSERT INTO Menus_Grupos_Nombre (Nombre) VALUES ('POSTRES')");
    // A row given only Importe reads 1 in each of Id_Menu, Id_Grupo, Id_Articulo and orden; the
    // group-name row likewise reads 1 for its Id_Grupo and orden, and separador FALSO.
    EXPECT_EQ(Filas("SELECT Id_Menu, Id_Grupo, Id_Articulo, orden FROM Menus WHERE Id_Menu<>90"),
              (std::vector<std::string>{"1|1|1|1"}));
    EXPECT_EQ(Filas("SELECT Id_Menu, Id_Grupo, Nombre, orden, separador FROM Menus_Grupos_Nombre"),
              (std::vector<std::string>{"1|1|POSTRES|1|FALSO"}));
}

TEST_F(Generadores, CatalogoDeFuncionesIconosTarjetasYMonitorDeCocina) {
    EXPECT_TRUE(Generar_FuncionesTPV(*db));
    EXPECT_TRUE(Generar_Iconos(*db));
    EXPECT_TRUE(Generar_Cashless(*db));
    EXPECT_TRUE(Generar_Monitor_Cocina(*db));
    // Each of these three tables has a single index, named Indice, on its key column and marked P.
    EXPECT_EQ(Indices("Iconos"), (std::vector<std::string>{"Indice:Id_Icono P"}));
    EXPECT_EQ(Indices("Cashless"), (std::vector<std::string>{"Indice:card_name P"}));
    EXPECT_EQ(Indices("Monitor_Cocina"), (std::vector<std::string>{"Indice:Id P"}));

    Ejecutar("INSERT INTO FuncionesTPV (Nombre) VALUES ('COBRAR')");
    EXPECT_EQ(Filas("SELECT Nombre, Color, color_letra, LlevaDatosExtra FROM FuncionesTPV"),
              (std::vector<std::string>{"COBRAR|-1|-1|FALSO"}));
    // The second insert of the same card name is refused, so only one row remains.
    Ejecutar("INSERT INTO Cashless (card_name) VALUES ('TARJETA 1')");
    Ejecutar("INSERT INTO Cashless (card_name) VALUES ('TARJETA 1')");
    EXPECT_EQ(Filas("SELECT Count(*) FROM Cashless"), (std::vector<std::string>{"1"}));
    Ejecutar("INSERT INTO Monitor_Cocina (Datos) VALUES ('A')");
    Ejecutar("INSERT INTO Monitor_Cocina (Datos) VALUES ('B')");
    // Id grows between the two rows and Fecha defaults to today, giving a difference of 0.
    const auto m = Filas("SELECT Id, CDbl(Fecha)-CDbl(Date()) FROM Monitor_Cocina ORDER BY Id");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_LT(std::stoi(m[0]), std::stoi(m[1]));
    EXPECT_EQ(m[0].substr(m[0].find('|')), "|0");
}

TEST_F(Generadores, ElAlmacenLeeLasTablasDeArticulosDeLaBaseMaestra) {
    auto maestra = Abrir("tpv.mdb");
    ASSERT_TRUE(Generar_Tallas_Colores(*maestra));
    // Gives each article table the master must offer a Long Id_Articulo column with default 0,
    // enough for it to exist and be linked.
    for (const char* t : {"Articulos", "Articulos_con_articulos", "Articulos_Familias", "Articulos_Familias_Nombres",
                          "Articulos_Precios_Turnos", "Articulos_Codigos", "Articulos_Tipos", "Articulos_Tipos_Nombres"})
        maestra->Generar(t, "Id_Articulo", 4, vb::Variant(0));
    maestra->ExecuteSQL("INSERT INTO Tallas (Id_Talla, Nombre) VALUES (1, 'XL')");

    // A local Tallas in the stock database gives way to the link.
    Ejecutar("CREATE TABLE Tallas (Id_Talla LONG)");
    // The local Tallas is replaced by the link: each of these linked tables has a Connect string
    // naming tpv.mdb, and the XL row of the master is read through it.
    EXPECT_TRUE(Vincular_Tablas_Articulos(*maestra, *db));
    for (const char* t : {"Articulos", "Articulos_Tipos_Nombres", "Grupos_Colores_Nombre", "Tallas", "Colores"}) {
        auto td = db->TAbla(t);
        ASSERT_TRUE(td) << t;
        EXPECT_NE(td->Connect().find("tpv.mdb"), std::string::npos) << t;
    }
    EXPECT_EQ(Filas("SELECT Nombre FROM Tallas"), (std::vector<std::string>{"XL"}));
    // Rows added in the master database are seen at once.
    maestra->ExecuteSQL("INSERT INTO Articulos (Id_Articulo) VALUES (10)");
    // Articulos in the stock file is a link, not a copy: a row inserted in the master is read
    // through it at once, and linking again still reports true.
    EXPECT_EQ(Filas("SELECT Id_Articulo FROM Articulos"), (std::vector<std::string>{"10"}));
    EXPECT_TRUE(Vincular_Tablas_Articulos(*maestra, *db));

    // A database object never opened cannot serve as the master, so the call reports false.
    cls_Db_Control sin_abrir;
    EXPECT_FALSE(Vincular_Tablas_Articulos(sin_abrir, *db));

    // A master without one of the tables (as a generated master has no prices per
    // shift) still links the others and counts as done.
    maestra->ExecuteSQL("DROP TABLE Articulos_Precios_Turnos");
    // With Articulos_Precios_Turnos absent from the master, that link is not made but
    // Articulos_Codigos is, and the call still reports true.
    db->ExecuteSQL("DROP TABLE Articulos_Precios_Turnos");
    EXPECT_TRUE(Vincular_Tablas_Articulos(*maestra, *db));
    EXPECT_FALSE(db->ExisteTabla("Articulos_Precios_Turnos"));
    EXPECT_TRUE(db->ExisteTabla("Articulos_Codigos"));
}

TEST_F(Generadores, ElConductorEncuentraLosGeneradoresPorSusNombres) {
    // Fills the name registry first; each name must then be found, and Ejecutar passes its Variant
    // arguments, here a table name, to the generator it finds: Alquileres_Devueltos gets 37
    // columns and PRGTactil3 brings a PRGTactil3Arbol table.
    Esquema::RegistrarTablasYConsultas();
    for (const char* n : {"Generar_Tabla_Ventas", "Generar_X_PENDIENTES", "Generar_Surtidos", "Generar_Tallas_Colores",
                          "Generar_Articulos_Familias_NO_Reprogramar_Tactil", "Crear_QRY_TotalesPorMesas",
                          "Crear_QRY_Articulos_Pendientes_Almacen", "Crear_QRY_Id_Tipo_Id_Articulo",
                          "Crear_QRY_Id_Familias_Menus_Totales", "Crear_QRY_Almacen_Estado_Necesario_TRC",
                          "Vincular_Tablas_Articulos", "Actualizar_Base_Logos"})
        EXPECT_TRUE(Esquema::Buscar(n)) << n;
    EXPECT_TRUE(Esquema::Ejecutar("Generar_Alquileres", *db, {vb::Variant(std::string("Alquileres_Devueltos"))}));
    EXPECT_EQ(Nombres("Alquileres_Devueltos").size(), 37u);
    EXPECT_TRUE(Esquema::Ejecutar("Generar_Tabla_Tactil", *db, {vb::Variant(std::string("PRGTactil3"))}));
    EXPECT_TRUE(db->TAbla("PRGTactil3Arbol"));
}
