// Table generators of the first groups on real files: new files, second runs,
// upgrades of older layouts holding rows, and the one-time conversions.
#include "data/schema/Generadores.h"
#include "data/schema/Generar_Tabla_Ventas.h"
#include "data/schema/TablasTactil.h"
#include "tests/data/schema/EsquemaPrueba.h"

using namespace mod_Generar_Bases;

namespace {

// Extends the schema fixture with two helpers that open a file through a database object for a
// single call.
class TablasPropias : public EsquemaPrueba {
protected:

    // Runs a generator on a file through a database object, twice when asked.
    bool Correr(const std::string& nombre, bool (*g)(cls_Db_Control&)) {
        auto db = Abrir(nombre);
        return g(*db);
    }
    // Returns the name of the table's autonumber column, as the database object reports it.
    std::string Contador(const std::string& nombre, const std::string& tabla) {
        auto db = Abrir(nombre);
        return db->CampoAutonumerico(tabla);
    }
};

// For every kind of base, generating twice must leave the catalogue text unchanged.
TEST_F(TablasPropias, CadaTipoDeBaseSegundaPasadaNoCambiaNada) {
    for (int tipo : {kEmpresas, kImpresoras, kVentas, kMesas, kTPV, kInformes, kClientes, kAlmacenes, kSalones,
                     kImportarArticulos, kInformesTPV, kTPVAct, kCashless}) {
        const std::string nombre = "tipo" + std::to_string(tipo) + ".mdb";
        const bool primera = Generar_Base(tipo, R(nombre), true);
        const std::string antes = Catalogo(nombre);
        const bool segunda = Generar_Base(tipo, R(nombre), true);
        EXPECT_EQ(Catalogo(nombre), antes) << tipo;
        // segunda must equal primera || segunda: with primera true and segunda false the check
        // reads false == true and fails, so the second run may report false only when the first
        // did too.
        EXPECT_EQ(segunda, primera || segunda) << tipo;
    }
}

TEST_F(TablasPropias, ArticulosNuevo) {
    ASSERT_TRUE(Correr("tpv.mdb", Generar_Articulos));
    auto cols = Columnas("tpv.mdb", "Articulos");
    // A new Articulos has 81 columns from Id_Articulo to visible7, with Tipo_Botella at index 61;
    // the newline in the default check pins that nothing else follows default=0 on that catalogue
    // line.
    ASSERT_EQ(cols.size(), 81u);
    EXPECT_EQ(cols.front(), "Id_Articulo");
    EXPECT_EQ(cols[61], "Tipo_Botella");
    EXPECT_EQ(cols.back(), "visible7");
    const std::string t = CatalogoTabla("tpv.mdb", "Articulos");
    // The primary key is the unique IXN on (Nombre, Id_Articulo); no index named Id_Articulo
    // exists, though Id_Articulo is the autonumber column.
    EXPECT_NE(t.find("INDEX IXN primary unique (Nombre, Id_Articulo)"), std::string::npos) << t;
    EXPECT_NE(t.find("COLUMN Id_Tipo_Periodo Long 4 default=0\n"), std::string::npos);
    EXPECT_EQ(t.find("INDEX Id_Articulo "), std::string::npos);
    EXPECT_EQ(Contador("tpv.mdb", "Articulos"), "Id_Articulo");
    // The side tables Articulos_Botellas and Contadores come with it, and a second run changes
    // nothing.
    EXPECT_NE(CatalogoTabla("tpv.mdb", "Articulos_Botellas"), "");
    EXPECT_NE(CatalogoTabla("tpv.mdb", "Contadores"), "");
    const std::string antes = Catalogo("tpv.mdb");
    EXPECT_TRUE(Correr("tpv.mdb", Generar_Articulos));
    EXPECT_EQ(Catalogo("tpv.mdb"), antes);
}

TEST_F(TablasPropias, ArticulosAntiguoConservaFilasYApartaTablasConDatos) {
    Abrir("tpv.mdb");
    // An older Articulos whose id_Familia, Precio_Base and Tipo columns, its own primary index and
    // IxFam are not in the current layout, with two rows to keep.
    Ejecutar("tpv.mdb",
             "CREATE TABLE Articulos (Id_Articulo LONG, Nombre TEXT(50), id_Familia LONG, Precio_Base CURRENCY, Tipo LONG)");
    Ejecutar("tpv.mdb", "CREATE UNIQUE INDEX Id_Articulo ON Articulos (Id_Articulo) WITH PRIMARY");
    Ejecutar("tpv.mdb", "CREATE INDEX IxFam ON Articulos (id_Familia)");
    Ejecutar("tpv.mdb", "INSERT INTO Articulos (Id_Articulo, Nombre, id_Familia, Precio_Base) VALUES (1, 'Caña', 3, 1.5)");
    Ejecutar("tpv.mdb", "INSERT INTO Articulos (Id_Articulo, Nombre, id_Familia, Precio_Base) VALUES (2, 'Tapa', 4, 2)");
    // Articulos_Grupos holds a row and Nombres_Articulos_Grupos none: the first is kept aside as
    // Articulos_Grupos_Antigua and registered, the second is gone.
    Ejecutar("tpv.mdb", "CREATE TABLE Articulos_Grupos (Id LONG, Nombre TEXT(50))");
    Ejecutar("tpv.mdb", "INSERT INTO Articulos_Grupos (Id, Nombre) VALUES (7, 'Bebidas')");
    Ejecutar("tpv.mdb", "CREATE TABLE Nombres_Articulos_Grupos (Id LONG)");

    EXPECT_TRUE(Correr("tpv.mdb", Generar_Articulos));
    EXPECT_EQ(Valores("tpv.mdb", "SELECT Nombre FROM Articulos ORDER BY Id_Articulo"),
              (std::vector<std::string>{"Caña", "Tapa"}));
    const std::string t = CatalogoTabla("tpv.mdb", "Articulos");
    // The spaces around Tipo keep the search from matching longer names such as Tipo_Botella; none
    // of the old columns or indexes remain, and IXN is the primary index.
    for (const char* ido : {"id_Familia", "Precio_Base", " Tipo ", "IxFam", "INDEX Id_Articulo "})
        EXPECT_EQ(t.find(ido), std::string::npos) << ido;
    EXPECT_NE(t.find("INDEX IXN primary"), std::string::npos);
    EXPECT_EQ(CatalogoTabla("tpv.mdb", "Articulos_Grupos"), "");
    EXPECT_EQ(Valores("tpv.mdb", "SELECT Nombre FROM Articulos_Grupos_Antigua"), std::vector<std::string>{"Bebidas"});
    EXPECT_EQ(CatalogoTabla("tpv.mdb", "Nombres_Articulos_Grupos"), "");
    EXPECT_TRUE(EnRegistro("Articulos_Grupos_Antigua"));
}

TEST_F(TablasPropias, LineasDeMesaNuevasYAntiguas) {
    ASSERT_TRUE(Correr("Mesas.mdb", Generar_Mesas));
    EXPECT_EQ(Columnas("Mesas.mdb", "Mesas").size(), 86u);
    const std::string t = CatalogoTabla("Mesas.mdb", "Mesas");
    // A new Mesas has 86 columns; IDD is an autonumber Long and ends both the primary index
    // (Numero, sid, IDD) and IDD_Enlace.
    EXPECT_NE(t.find("COLUMN IDD Long 4 auto"), std::string::npos);
    EXPECT_NE(t.find("INDEX Principal primary unique (Numero, sid, IDD)"), std::string::npos);
    EXPECT_NE(t.find("INDEX IDD_Enlace (IDD_Enlace, IDD)"), std::string::npos);

    // An older file: DTO1 held as text, no gtin_expire, rows in it.
    Abrir("Viejo.mdb");
    Ejecutar("Viejo.mdb", "CREATE TABLE Mesas (IDD COUNTER, Numero TEXT(50), DTO1 TEXT(50), Cantidad DOUBLE)");
    Ejecutar("Viejo.mdb", "INSERT INTO Mesas (Numero, DTO1, Cantidad) VALUES ('12', '10', 2)");
    EXPECT_FALSE(Correr("Viejo.mdb", Generar_Mesas));  // the conversion reports false once
    // The second run reports true; DTO1 is then Currency and keeps 10, and the added gtin_expire
    // reads empty.
    EXPECT_TRUE(Correr("Viejo.mdb", Generar_Mesas));
    const std::string v = CatalogoTabla("Viejo.mdb", "Mesas");
    EXPECT_NE(v.find("COLUMN DTO1 Currency"), std::string::npos) << v;
    EXPECT_NE(v.find("COLUMN Cantidad Double"), std::string::npos);  // not re-checked: left alone
    EXPECT_EQ(Valores("Viejo.mdb", "SELECT DTO1 FROM Mesas"), std::vector<std::string>{"10"});
    EXPECT_EQ(Valores("Viejo.mdb", "SELECT gtin_expire FROM Mesas"), std::vector<std::string>{""});
}

TEST_F(TablasPropias, PreciosTallaDeTextoPasaANumero) {
    Abrir("tpv.mdb");
    // Id_Talla stored as text '0' and '12': the first run reports false while converting, the
    // second true, and the values come through as Long 0 and 12.
    Ejecutar("tpv.mdb", "CREATE TABLE T_Precios (ID_Articulo LONG, Id_Talla TEXT(10))");
    Ejecutar("tpv.mdb", "INSERT INTO T_Precios (ID_Articulo, Id_Talla) VALUES (1, '0')");
    Ejecutar("tpv.mdb", "INSERT INTO T_Precios (ID_Articulo, Id_Talla) VALUES (2, '12')");
    Ejecutar("tpv.mdb", "CREATE TABLE Teclado (id_Codigo LONG)");
    EXPECT_FALSE(Correr("tpv.mdb", Generar_T_Precios));
    EXPECT_TRUE(Correr("tpv.mdb", Generar_T_Precios));
    EXPECT_NE(CatalogoTabla("tpv.mdb", "T_Precios").find("COLUMN Id_Talla Long"), std::string::npos);
    EXPECT_EQ(Valores("tpv.mdb", "SELECT Id_Talla FROM T_Precios ORDER BY ID_Articulo"),
              (std::vector<std::string>{"0", "12"}));
}

TEST_F(TablasPropias, PedidosRepetidosSeApartanNoSeBorran) {
    Abrir("Mesas.mdb");
    Ejecutar("Mesas.mdb", "CREATE TABLE Pedidos (Id_Pedido LONG, Ped_Cliente TEXT(50))");
    // Five rows with Id_Pedido 2 three times: one of them stays, the other two go to
    // Pedidos_Duplicados, after which the unique primary index IXPedido2 on Id_Pedido holds.
    const char* filas[][2] = {{"1", "a"}, {"2", "b"}, {"2", "c"}, {"2", "d"}, {"3", "e"}};
    for (const auto& f : filas)
        Ejecutar("Mesas.mdb", std::string("INSERT INTO Pedidos (Id_Pedido, Ped_Cliente) VALUES (") + f[0] + ", '" + f[1] + "')");
    {
        auto db = Abrir("Mesas.mdb");
        EXPECT_TRUE(Generar_Pedidos(*db, "Pedidos"));
    }
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Id_Pedido FROM Pedidos ORDER BY Id_Pedido"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Id_Pedido FROM Pedidos_Duplicados"), (std::vector<std::string>{"2", "2"}));
    EXPECT_NE(CatalogoTabla("Mesas.mdb", "Pedidos").find("INDEX IXPedido2 primary unique (Id_Pedido)"), std::string::npos);
    EXPECT_TRUE(EnRegistro("Pedidos_Duplicados"));
    // A second run finds nothing to move.
    Esquema::VaciarRegistro();
    auto db = Abrir("Mesas.mdb");
    EXPECT_TRUE(Generar_Pedidos(*db, "Pedidos"));
    EXPECT_FALSE(EnRegistro("Duplicados"));
}

TEST_F(TablasPropias, FilasSembradasYColumnasAnadidasUnaSolaVez) {
    {
        auto db = Abrir("tpv.mdb");
        EXPECT_TRUE(Generar_Agentes(*db));
        // Run twice, the seeded Agentes_Tipos row PERSONAL still appears once.
        EXPECT_TRUE(Generar_Agentes(*db));
        db->ExecuteSQL("INSERT INTO TCamarero (Nombre) VALUES ('Ana')");
    }
    EXPECT_EQ(Valores("tpv.mdb", "SELECT Nombre FROM Agentes_Tipos"), std::vector<std::string>{"PERSONAL"});

    Abrir("viejo.mdb");
    // An older TCamarero with one row and no Permisos2.
    Ejecutar("viejo.mdb", "CREATE TABLE TCamarero (Id_Camarero LONG, Nombre TEXT(50))");
    Ejecutar("viejo.mdb", "INSERT INTO TCamarero (Id_Camarero, Nombre) VALUES (1, 'Ana')");
    {
        auto db = Abrir("viejo.mdb");
        // Generar_TCamarero(db, true) does not make the existing Long Id_Camarero autonumber,
        // though a table it builds from nothing ends equal to one seeded with a COUNTER
        // Id_Camarero.
        EXPECT_TRUE(Generar_TCamarero(*db, true));
    }
    // The added Permisos2 is filled with -1 on the existing row; set by hand to 0, it stays 0
    // after the next run, so the fill happens only when the column is added.
    EXPECT_EQ(Valores("viejo.mdb", "SELECT Permisos2 FROM TCamarero"), std::vector<std::string>{"-1"});
    Ejecutar("viejo.mdb", "UPDATE TCamarero SET Permisos2 = 0");
    {
        auto db = Abrir("viejo.mdb");
        EXPECT_TRUE(Generar_TCamarero(*db, true));
    }
    EXPECT_EQ(Valores("viejo.mdb", "SELECT Permisos2 FROM TCamarero"), std::vector<std::string>{"0"});
    // Declared without the type re-check: a plain Long stays plain.
    EXPECT_EQ(CatalogoTabla("viejo.mdb", "TCamarero").find("Id_Camarero Long 4 auto"), std::string::npos);
}

TEST_F(TablasPropias, PendientesDeCobroSeMuevenUnaVez) {
    // Base_Mesas in the main INI names the file Mover_Pendiente_Cobro reads the pending rows from.
    Servicios::IniActual().Grabar(Servicios::Ruta_INI_Principal(), "Bases", "Base_Mesas", R("Mesas.mdb"));
    {
        auto mesas = Abrir("Mesas.mdb");
        ASSERT_TRUE(Generar_Pendiente_Cobro(*mesas));
        mesas->ExecuteSQL("INSERT INTO Pendiente_Cobro (Id_Cliente) VALUES (41)");
    }
    {
        auto clientes = Abrir("Clientes.mdb");
        // Row 41 is copied from Mesas.mdb into Clientes.mdb and the variable set to -1; the second
        // call copies nothing, so Clientes holds 41 once plus the 42 added by hand, and Mesas.mdb
        // keeps its row.
        EXPECT_TRUE(Mover_Pendiente_Cobro(*clientes));
        clientes->ExecuteSQL("INSERT INTO Pendiente_Cobro (Id_Cliente) VALUES (42)");
        EXPECT_EQ(Esquema::TextoVariable(*clientes, "Actualizado_Pendientes_Cobro"), "-1");
        EXPECT_TRUE(Mover_Pendiente_Cobro(*clientes));  // done: nothing copied again
    }
    EXPECT_EQ(Valores("Clientes.mdb", "SELECT Id_Cliente FROM Pendiente_Cobro ORDER BY Id_Cliente"),
              (std::vector<std::string>{"41", "42"}));
    EXPECT_EQ(Valores("Mesas.mdb", "SELECT Id_Cliente FROM Pendiente_Cobro"), std::vector<std::string>{"41"});
}

TEST_F(TablasPropias, PendientesVaciosNoBorranLosDelDestinoNiCreanElArchivo) {
    // Base_Mesas names a file that does not exist: the move creates no such file and leaves row 7
    // in Clientes.mdb.
    Servicios::IniActual().Grabar(Servicios::Ruta_INI_Principal(), "Bases", "Base_Mesas", R("NoEsta.mdb"));
    {
        auto clientes = Abrir("Clientes.mdb");
        ASSERT_TRUE(Generar_Pendiente_Cobro(*clientes));
        clientes->ExecuteSQL("INSERT INTO Pendiente_Cobro (Id_Cliente) VALUES (7)");
        EXPECT_TRUE(Mover_Pendiente_Cobro(*clientes));
    }
    EXPECT_FALSE(Existe("NoEsta.mdb"));
    EXPECT_EQ(Valores("Clientes.mdb", "SELECT Id_Cliente FROM Pendiente_Cobro"), std::vector<std::string>{"7"});
}

TEST_F(TablasPropias, DireccionesDeClientesSeIncorporanUnaVez) {
    {
        auto db = Abrir("Clientes.mdb");
        ASSERT_TRUE(Generar_Clientes(*db));
        // Customer 1's default address is Id_Direccion 5; the first call writes its Direccion into
        // Clientes, and the second, after Direcciones has changed, leaves Clientes as the first
        // left it.
        db->ExecuteSQL("ALTER TABLE Clientes ADD COLUMN Id_Direccion_Def LONG");
        db->ExecuteSQL("INSERT INTO Clientes (Id_Cliente, Id_Direccion_Def) VALUES (1, 5)");
        db->ExecuteSQL("CREATE TABLE Direcciones (Id_Direccion LONG, Telefono TEXT(20), Direccion TEXT(50), CPostal TEXT(10), "
                       "Localidad TEXT(50), Provincia TEXT(50), Dato_Extra TEXT(50), Fax TEXT(20), Contacto TEXT(50), "
                       "Email TEXT(50))");
        db->ExecuteSQL("INSERT INTO Direcciones (Id_Direccion, Direccion) VALUES (5, 'Calle Mayor 1')");
        EXPECT_TRUE(Quitar_Direcciones_Clientes(*db));
        db->ExecuteSQL("UPDATE Direcciones SET Direccion = 'Otra'");
        EXPECT_TRUE(Quitar_Direcciones_Clientes(*db));
    }
    EXPECT_EQ(Valores("Clientes.mdb", "SELECT Direccion FROM Clientes"), std::vector<std::string>{"Calle Mayor 1"});
}

TEST_F(TablasPropias, ImportacionDeArticulosCambiaApostrofos) {
    Abrir("TPVIMP.mdb");
    Ejecutar("TPVIMP.mdb", "CREATE TABLE Articulos_Familias_Nombres (Id_Familia LONG, Nombre TEXT(50))");
    // Generating an import base turns the apostrophe stored in D'Origen into ´ in family names,
    // and a new Articulos_Codigos row reads Codigo 2.
    Ejecutar("TPVIMP.mdb", "INSERT INTO Articulos_Familias_Nombres (Id_Familia, Nombre) VALUES (1, 'D''Origen')");
    Generar_Base(kImportarArticulos, R("TPVIMP.mdb"), true);
    EXPECT_EQ(Valores("TPVIMP.mdb", "SELECT Nombre FROM Articulos_Familias_Nombres"), std::vector<std::string>{"D´Origen"});
    Ejecutar("TPVIMP.mdb", "INSERT INTO Articulos_Codigos (Id_Articulo) VALUES (4)");
    EXPECT_EQ(Valores("TPVIMP.mdb", "SELECT Codigo FROM Articulos_Codigos"), std::vector<std::string>{"2"});
}

TEST_F(TablasPropias, ColumnasDeSincronizacionSeQuitanUnaVez) {
    {
        auto db = Abrir("Ventas.mdb");
        // Tickets gets Ticket plus two guid_sync columns, and SyncVer is 3; the call drops both
        // guid_sync columns and sets SyncVer to 0.
        db->Generar("Tickets", "Ticket", Esquema::kLong, vb::Variant::Long(0));
        db->Generar("Tickets", "guid_sync", Esquema::kText, vb::Variant(std::string()));
        db->Generar("Tickets", "guid_sync_crc_1", Esquema::kText, vb::Variant(std::string()));
        db->ValorVariableNumerica("SyncVer", false, vb::Currency(3));
        EXPECT_TRUE(Borrar_Campos_Sync(*db));
        EXPECT_EQ(db->ValorVariableNumerica("SyncVer", false), vb::Currency(0));
        // Afterwards a column of that name is left alone.
        db->Generar("Tickets", "guid_sync", Esquema::kText, vb::Variant(std::string()));
        // With SyncVer at 0 the guid_sync column added again is kept, so Tickets ends with Ticket
        // and guid_sync.
        EXPECT_TRUE(Borrar_Campos_Sync(*db));
    }
    // The information box is closed whether or not anything was dropped.
    EXPECT_EQ(m_cierres_info, 2);
    EXPECT_EQ(Columnas("Ventas.mdb", "Tickets"), (std::vector<std::string>{"Ticket", "guid_sync"}));
}

TEST_F(TablasPropias, VariablesDeCodigosSeEscribenSinRepetirse) {
    {
        auto db = Abrir("tpv.mdb");
        EXPECT_TRUE(Generar_Articulos_Codigos(*db));
        EXPECT_TRUE(Generar_Articulos_Codigos(*db));
    }
    // Two runs still leave 15 variable names, from Subtitulo to Antibiótico, none repeated.
    auto nombres = Valores("tpv.mdb", "SELECT Nombre FROM Articulos_Codigos_Variables ORDER BY Id_Variable");
    ASSERT_EQ(nombres.size(), 15u);
    EXPECT_EQ(nombres.front(), "Subtitulo");
    EXPECT_EQ(nombres.back(), "Antibiótico");
}

TEST_F(TablasPropias, MomentoDeLasLecturasSeQuedaComoSeDeclaroPrimero) {
    {
        auto db = Abrir("Mesas.mdb");
        ASSERT_TRUE(Generar_Dosificadores_articulos(*db));
        // As if the table had been declared on another day, at another hour.
        auto td = db->TAbla("Dosificadores_articulos");
        // Fecha and Hora get other defaults by hand; the next run leaves them, and the whole table
        // text, unchanged, and the newline in the check pins the Hora line to end at its default.
        db->CAmpo(td, "Fecha")->DefaultValue("2020/01/02");
        db->CAmpo(td, "Hora")->DefaultValue("08:00:00");
    }
    const std::string antes = CatalogoTabla("Mesas.mdb", "Dosificadores_articulos");
    ASSERT_NE(antes.find("COLUMN Hora Date 8 default=08:00:00\n"), std::string::npos) << antes;
    {
        auto db = Abrir("Mesas.mdb");
        EXPECT_TRUE(Generar_Dosificadores_articulos(*db));
    }
    EXPECT_EQ(CatalogoTabla("Mesas.mdb", "Dosificadores_articulos"), antes);
}

TEST_F(TablasPropias, TarjetaDeAgenteVaciaTomaSuCodigo) {
    Abrir("tpv.mdb");
    Ejecutar("tpv.mdb", "CREATE TABLE Agentes (Id_Agente LONG, Codigo LONG, Tarjeta TEXT(50))");
    // A Null Tarjeta takes the agent's Codigo, 25 as text; the filled T-9 is kept.
    Ejecutar("tpv.mdb", "INSERT INTO Agentes (Id_Agente, Codigo, Tarjeta) VALUES (1, 25, NULL)");
    Ejecutar("tpv.mdb", "INSERT INTO Agentes (Id_Agente, Codigo, Tarjeta) VALUES (2, 26, 'T-9')");
    {
        auto db = Abrir("tpv.mdb");
        EXPECT_TRUE(Generar_Agentes(*db));
    }
    EXPECT_EQ(Valores("tpv.mdb", "SELECT Tarjeta FROM Agentes ORDER BY Id_Agente"), (std::vector<std::string>{"25", "T-9"}));
}

// The touch-key table, made whole together with its primary index.
bool TeclasConfig(cls_Db_Control& db) { return Mod_Generar_Bases_Tablas::Generar_Tabla_Tactil(db, "ConfigTactil"); }

TEST_F(TablasPropias, TablaHechaEnteraIgualQueColumnaAColumna) {
    // A new table is made in one step; an existing one receives its columns one by one.
    // Both end the same, column for column, defaults and keys included.
    struct Caso {
        const char* tabla;
        bool (*generador)(cls_Db_Control&);
        const char* primera;
        const char* tipo;
    };
    const Caso casos[] = {{"ConfigTactil", TeclasConfig, "Id_Padre", "LONG"},
                          {"Mesas", Generar_Mesas, "IDD", "COUNTER"},
                          {"Clientes", Generar_Clientes, "Id_Cliente", "LONG"},
                          {"Articulos", Generar_Articulos, "Id_Articulo", "LONG"},
                          {"TurnosEspeciales", Generar_TurnosEspeciales, "id", "COUNTER"},
                          // Made with its indexes, the columns declared after them included.
                          {"VentaDia", [](cls_Db_Control& db) { return Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(db, "VentaDia", true); },
                           "Id_Venta", "COUNTER"},
                          {"Pedidos", [](cls_Db_Control& db) { return Generar_Pedidos(db, "Pedidos"); }, "Cliente_ACT", "BIT"},
                          // Declared in several groups, the key column first.
                          {"TCamarero", [](cls_Db_Control& db) { return Generar_TCamarero(db, true); }, "Id_Camarero", "COUNTER"},
                          {"TCamarero", [](cls_Db_Control& db) { return Generar_TCamarero(db, false); }, "Id_Camarero", "LONG"},
                          {"Agentes", Generar_Agentes, "Id_Agente", "LONG"},
                          {"Articulos_Codigos", Generar_Articulos_Codigos, "Id_Articulo", "LONG"},
                          {"Articulos_Codigos_Variables", Generar_Articulos_Codigos, "Id_Variable", "LONG"},
                          {"Articulos_Familias_Nombres", Generar_Articulos_Familias_Nombres, "Id_Familia", "LONG"},
                          {"Articulos_Familias_Reprogramar_Tactil", Mod_Generar_Bases_Tablas::Generar_Familias_Reprogramar_Tactil,
                           "Id_Familia", "LONG"},
                          {"DatosExtra", Mod_Generar_Bases_Tablas::Generar_DatosExtra, "ForeColor", "LONG"},
                          {"Datos", Mod_Generar_Bases_Tablas::Generar_Datos_Tactil, "Prefijo", "TEXT(50)"},
                          {"AditivosPorFamilia", [](cls_Db_Control& db) { return Generar_AditivosPorFamilia(db, true); },
                           "Id_Aditivo", "COUNTER"},
                          {"FamiliasDeAditivos", [](cls_Db_Control& db) { return Generar_FamiliasDeAditivos(db, false); },
                           "Id_Familia_Aditivos", "LONG"}};
    // n keeps the file names apart, as TCamarero appears twice.
    int n = 0;
    for (const auto& c : casos) {
        const std::string caso = std::string(c.tabla) + std::to_string(n++);
        const std::string entera = caso + "_entera.mdb", columnas = caso + "_columnas.mdb";
        // The _entera file gets the table from nothing; the _columnas file first gets a one-column
        // table by SQL and then two runs, the second finishing conversions a first run may leave,
        // as the older Mesas above shows; the two table texts must match.
        Correr(entera, c.generador);
        Abrir(columnas);
        Ejecutar(columnas, std::string("CREATE TABLE ") + c.tabla + " (" + c.primera + " " + c.tipo + ")");
        Correr(columnas, c.generador);
        Correr(columnas, c.generador);
        EXPECT_EQ(CatalogoTabla(entera, c.tabla), CatalogoTabla(columnas, c.tabla)) << c.tabla;
    }
}

TEST_F(TablasPropias, GuidDeClientesSeCopiaAVentasYMesasUnaVez) {
    // Outside test mode the sales lines of the sales database take the customer's data;
    // in test mode the sales statements go to the test sales database, the sales
    // database is left as it was and the conversion stays pending until a start outside
    // test mode, which then does it.
    for (const bool pruebas : {false, true}) {
        SCOPED_TRACE(pruebas ? "modo de pruebas" : "modo normal");
        // Each mode uses its own four files, prefixed n_ or p_.
        const std::string d = pruebas ? "p_" : "n_";
        auto clientes = Abrir(d + "Clientes.mdb");
        auto ventas = Abrir(d + "Ventas.mdb");
        auto ventasp = Abrir(d + "VentasP.mdb");
        auto mesas = Abrir(d + "Mesas.mdb");
        ASSERT_TRUE(Generar_Clientes(*clientes));
        clientes->ExecuteSQL(
            "INSERT INTO Clientes (Id_Cliente, Nombre, NIF, Contacto, Dato_Extra) VALUES (8, 'Lola', '123', 'Ana', 'x')");
        // Both sales files get a line for customer 8, who exists, and one for customer 5, who does
        // not.
        for (auto* db : {ventas.get(), ventasp.get()}) {
            ASSERT_TRUE(Mod_Generar_Bases_Tablas::Generar_Tabla_Ventas(*db, "VentaDia", true));
            db->ExecuteSQL("INSERT INTO VentaDia (Id_Cliente) VALUES (8)");
            db->ExecuteSQL("INSERT INTO VentaDia (Id_Cliente) VALUES (5)");
        }
        ASSERT_TRUE(Generar_Mesas_Estado(*mesas, "Mesas_Estado"));
        // Mesas gets the table-state and order tables, each with a row for customer 8.
        ASSERT_TRUE(Generar_Pedidos(*mesas, "Pedidos"));
        mesas->ExecuteSQL("INSERT INTO Mesas_Estado (Numero, Id_Cliente) VALUES ('3', 8)");
        mesas->ExecuteSQL("INSERT INTO Pedidos (Id_Pedido, Id_Cliente) VALUES (1, 8)");
        // The sales database kept a customers table of its own: it is never dropped.
        ventas->Generar("Clientes", "Id_Cliente", Esquema::kLong, vb::Variant::Long(0));
        ventas->ExecuteSQL("INSERT INTO Clientes (Id_Cliente) VALUES (99)");

        m_cierres_info = 0;
        // One call closes one information box, gives customer 8 a CliGuid and copies it to the
        // table-state and order rows in Mesas.
        EXPECT_TRUE(Actualizar_Guid_Clientes_Bases(*clientes, *ventas, pruebas ? *ventasp : *ventas, *mesas));
        EXPECT_EQ(m_cierres_info, 1);
        const auto guid = Valores(d + "Clientes.mdb", "SELECT CliGuid FROM Clientes");
        ASSERT_EQ(guid.size(), 1u);
        EXPECT_NE(guid[0], "<null>");
        EXPECT_EQ(Valores(d + "Mesas.mdb", "SELECT CliGuid FROM Mesas_Estado"), guid);
        EXPECT_EQ(Valores(d + "Mesas.mdb", "SELECT CliGuid FROM Pedidos"), guid);
        // No link is left behind; the local table of the sales database is kept aside.
        for (const char* f : {"Mesas.mdb", "Ventas.mdb", "VentasP.mdb"})
            EXPECT_EQ(CatalogoTabla(d + f, "Clientes"), "") << f;
        // No Clientes table remains in any of the three files, while the sales file's own table,
        // with customer 99, is kept aside as Clientes_Antigua.
        EXPECT_EQ(Valores(d + "Ventas.mdb", "SELECT Id_Cliente FROM Clientes_Antigua"), std::vector<std::string>{"99"});

        const std::string linea = "SELECT CliGuid & '|' & Nombre_Cliente & '|' & DNI_Cliente & '|' & Nombre_Persona & '|' & "
                                  "Dato_Extra FROM VentaDia ORDER BY Id_Cliente DESC";
        const std::string sin_cliente = "{00000000-0000-0000-0000-000000000000}||||";  // the columns' defaults
        const std::vector<std::string> convertidas{guid[0] + "|Lola|123|Ana|x", sin_cliente};
        const std::vector<std::string> intactas{sin_cliente, sin_cliente};
        EXPECT_EQ(Valores(d + "Ventas.mdb", linea), pruebas ? intactas : convertidas);
        EXPECT_EQ(Valores(d + "VentasP.mdb", linea), intactas);
        // ACT_Clientes_Guid_Bases reads SI only once the sales file is converted; in test mode it
        // stays empty so a later start does the conversion.
        EXPECT_EQ(Esquema::TextoVariable(*clientes, "ACT_Clientes_Guid_Bases"), pruebas ? "" : "SI");

        if (pruebas) {
            // The next start outside test mode converts the sales database.
            EXPECT_TRUE(Actualizar_Guid_Clientes_Bases(*clientes, *ventas, *ventas, *mesas));
            // Called again with the sales file third, the call converts its lines and sets the
            // flag.
            EXPECT_EQ(Valores(d + "Ventas.mdb", linea), convertidas);
            EXPECT_EQ(Esquema::TextoVariable(*clientes, "ACT_Clientes_Guid_Bases"), "SI");
        }

        // Done once: later rows are left alone, and the information box is still closed.
        mesas->ExecuteSQL("UPDATE Mesas_Estado SET CliGuid = Null");
        // With the flag set, a CliGuid cleared by hand stays Null, and the box is again closed
        // once.
        m_cierres_info = 0;
        EXPECT_TRUE(Actualizar_Guid_Clientes_Bases(*clientes, *ventas, *ventas, *mesas));
        EXPECT_EQ(Valores(d + "Mesas.mdb", "SELECT CliGuid FROM Mesas_Estado"), std::vector<std::string>{"<null>"});
        EXPECT_EQ(m_cierres_info, 1);
    }
}

}  // namespace
